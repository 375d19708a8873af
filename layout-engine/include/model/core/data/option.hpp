// A registered layout option, defined once: the typed key that code reads (identifier, default,
// bounds) together with what its registration record adds (the element kinds it applies to, its
// legacy identifiers). The record's value kind and text parser follow from the value type
// (core/data/option_kind.hpp), so a key and its record cannot disagree.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "graph/property.hpp"

namespace morvik::core::data {

// Bit set of the element kinds an option applies to.
using OptionTargets = std::uint8_t;
inline constexpr OptionTargets TARGET_PARENTS = 1;
inline constexpr OptionTargets TARGET_NODES = 2;
inline constexpr OptionTargets TARGET_EDGES = 4;
inline constexpr OptionTargets TARGET_PORTS = 8;
inline constexpr OptionTargets TARGET_LABELS = 16;

// The value type of a registered option whose values no text gives and no code reads yet.
struct Unparseable {
    friend bool operator==(const Unparseable&, const Unparseable&) = default;
};

// Declare options as constants, e.g.
//   inline constinit const data::Option<double> SPACING_NODE_NODE{
//       "org.vedidiz.ruv.spacing.nodeNode", data::TARGET_PARENTS, [] { return 20.0; }};
// and list them, in registration order, in the family's register function
// (data::register_options). A key that reads a registered identifier with a default of its own is
// a plain graph::Property.
template <class T>
class Option : public graph::Property<T> {
public:
    using Fn = typename graph::Property<T>::Fn;

    constexpr Option(std::string_view id, OptionTargets targets, Fn default_fn = nullptr, Fn lower_bound = nullptr,
                     Fn upper_bound = nullptr, std::span<const std::string_view> legacy_ids = {}) noexcept
        : graph::Property<T>(id, default_fn, lower_bound, upper_bound), targets_(targets), legacy_ids_(legacy_ids) {}

    constexpr OptionTargets targets() const noexcept { return targets_; }
    constexpr std::span<const std::string_view> legacy_ids() const noexcept { return legacy_ids_; }

private:
    OptionTargets targets_;
    std::span<const std::string_view> legacy_ids_;
};

}  // namespace morvik::core::data
