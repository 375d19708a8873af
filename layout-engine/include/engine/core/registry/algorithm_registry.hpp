// The registered layout algorithms: entries with identifier, display name, provider factory and
// supported-feature bits, and the lookup of an algorithm by name.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/registry/layout_provider.hpp"

namespace morvik::core {

// The graph features an algorithm handles, as a 64-bit set. The engine consults INSIDE_SELF_LOOPS,
// COMPOUND and CLUSTERS; the other bits are carried only.
struct SupportedFeatures {
    static constexpr std::uint64_t SELF_LOOPS = 1;
    static constexpr std::uint64_t INSIDE_SELF_LOOPS = 2;
    static constexpr std::uint64_t MULTI_EDGES = 4;
    static constexpr std::uint64_t EDGE_LABELS = 8;
    static constexpr std::uint64_t PORTS = 16;
    static constexpr std::uint64_t COMPOUND = 32;
    static constexpr std::uint64_t CLUSTERS = 64;
    static constexpr std::uint64_t DISCONNECTED = 128;

    std::uint64_t bits = 0;

    constexpr bool has(std::uint64_t feature) const noexcept { return (bits & feature) != 0; }
};

// Makes a new provider that the caller owns.
using LayoutProviderFactory = std::function<std::unique_ptr<LayoutProvider>()>;

// One registry entry.
struct AlgorithmData {
    std::string identifier;    // full identifier, e.g. "org.vedidiz.ruv.layered"
    std::string display_name;  // e.g. "RUV Layered"; stored, never consulted
    LayoutProviderFactory factory;
    SupportedFeatures supported_features;
};

// A factory for a provider type that is default-constructible.
template <class Provider>
LayoutProviderFactory provider_factory() {
    return [] { return std::unique_ptr<LayoutProvider>(std::make_unique<Provider>()); };
}

// The algorithms in registration order. Entries are only appended; identifiers are distinct.
class AlgorithmRegistry {
public:
    void push(AlgorithmData entry) { entries_.push_back(std::move(entry)); }

    // The entry for an algorithm name: the first entry whose identifier equals the text, else the
    // only entry whose identifier ends with the text right after a '.'; nothing for the empty text,
    // for no match and for two or more suffix matches. Case-sensitive; display names never match.
    const AlgorithmData* by_suffix(std::string_view text) const;
    // The first entry whose identifier equals the text exactly.
    const AlgorithmData* by_id(std::string_view identifier) const;

    const std::vector<AlgorithmData>& entries() const noexcept { return entries_; }
    std::size_t size() const noexcept { return entries_.size(); }

private:
    std::vector<AlgorithmData> entries_;
};

}  // namespace morvik::core
