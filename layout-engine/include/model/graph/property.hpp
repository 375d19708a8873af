// Typed option keys. Identifier texts are interned once into small integer keys, which is what a
// property map compares.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace morvik::graph {

// The interned form of an identifier text. Keys start at 1; equal texts give equal keys.
using KeyId = std::uint32_t;

// The key of a text, interning it on first sight.
KeyId intern_key(std::string_view id);
// The key of a text that has been interned before, or nothing (interns nothing).
std::optional<KeyId> find_key(std::string_view id) noexcept;
// The text of an interned key.
std::string_view key_text(KeyId key) noexcept;

// The untyped part of an option key: its identifier and interned key (interned on first use).
class PropertyKey {
public:
    constexpr explicit PropertyKey(std::string_view id) noexcept : id_(id) {}
    // Another key for the shared key's identifier (and so for its map entry).
    constexpr explicit PropertyKey(const PropertyKey& shared, std::nullptr_t) noexcept : shared_(&shared) {}
    PropertyKey(const PropertyKey& other) noexcept
        : id_(other.id_), shared_(other.shared_), key_(other.key_.load(std::memory_order_relaxed)) {}
    PropertyKey& operator=(const PropertyKey&) = delete;

    constexpr std::string_view id() const noexcept { return shared_ != nullptr ? shared_->id() : id_; }
    KeyId key() const {
        KeyId k = key_.load(std::memory_order_relaxed);
        if (k == 0) [[unlikely]] {
            k = shared_ != nullptr ? shared_->key() : intern_key(id_);
            key_.store(k, std::memory_order_relaxed);
        }
        return k;
    }

private:
    std::string_view id_;
    const PropertyKey* shared_ = nullptr;
    mutable std::atomic<KeyId> key_{0};
};

// A typed option key: identifier, optional default function and optional bounds (which no map
// operation consults). Declare keys as constants, e.g.
//   inline constinit const Property<double> SPACING_WIDGET{"org.vedidiz.ruv.spacing.widget",
//                                                         [] { return 20.0; }};
// Several keys may share one identifier; they address the same map entry. A family's own default of
// a shared option is the shared key with another default, its identifier written once:
//   inline constinit const Property<double> SPACING_NODE_NODE{core::options_gen::SPACING_NODE_NODE,
//                                                            [] { return 80.0; }};
template <class T>
class Property : public PropertyKey {
public:
    using value_type = T;
    using Fn = T (*)();

    constexpr explicit Property(std::string_view id, Fn default_fn = nullptr, Fn lower_bound = nullptr,
                                Fn upper_bound = nullptr) noexcept
        : PropertyKey(id), default_fn_(default_fn), lower_bound_(lower_bound), upper_bound_(upper_bound) {}
    // The shared key with another default (and no bounds).
    constexpr Property(const Property& shared, Fn default_fn) noexcept
        : PropertyKey(shared, nullptr), default_fn_(default_fn), lower_bound_(nullptr), upper_bound_(nullptr) {}

    constexpr bool has_default() const noexcept { return default_fn_ != nullptr; }
    // Calls the default function anew; only valid when has_default().
    T make_default() const { return default_fn_(); }
    std::optional<T> default_value() const {
        if (default_fn_) return default_fn_();
        return std::nullopt;
    }
    constexpr Fn default_fn() const noexcept { return default_fn_; }
    constexpr Fn lower_bound() const noexcept { return lower_bound_; }
    constexpr Fn upper_bound() const noexcept { return upper_bound_; }

private:
    Fn default_fn_;
    Fn lower_bound_;
    Fn upper_bound_;
};

}  // namespace morvik::graph
