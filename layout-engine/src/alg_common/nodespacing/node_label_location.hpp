// The 22 places where node spacing can put a node label.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/options_gen/core_enums.hpp"
#include "graph/enum_set.hpp"

namespace morvik::alg_common::nodespacing {

// Twelve locations outside the node, nine inside it, and UNDEFINED for labels that node spacing
// does not place.
enum class NodeLabelLocation : std::uint8_t {
    OUTSIDE_TOP_LEFT,
    OUTSIDE_TOP_CENTER,
    OUTSIDE_TOP_RIGHT,
    OUTSIDE_BOTTOM_LEFT,
    OUTSIDE_BOTTOM_CENTER,
    OUTSIDE_BOTTOM_RIGHT,
    OUTSIDE_LEFT_TOP,
    OUTSIDE_LEFT_CENTER,
    OUTSIDE_LEFT_BOTTOM,
    OUTSIDE_RIGHT_TOP,
    OUTSIDE_RIGHT_CENTER,
    OUTSIDE_RIGHT_BOTTOM,
    INSIDE_TOP_LEFT,
    INSIDE_TOP_CENTER,
    INSIDE_TOP_RIGHT,
    INSIDE_CENTER_LEFT,
    INSIDE_CENTER_CENTER,
    INSIDE_CENTER_RIGHT,
    INSIDE_BOTTOM_LEFT,
    INSIDE_BOTTOM_CENTER,
    INSIDE_BOTTOM_RIGHT,
    UNDEFINED,
};

inline constexpr std::size_t NODE_LABEL_LOCATION_COUNT = 22;

inline constexpr std::array<std::string_view, NODE_LABEL_LOCATION_COUNT> NODE_LABEL_LOCATION_NAMES{
    "OUTSIDE_TOP_LEFT",     "OUTSIDE_TOP_CENTER",   "OUTSIDE_TOP_RIGHT",    "OUTSIDE_BOTTOM_LEFT",
    "OUTSIDE_BOTTOM_CENTER", "OUTSIDE_BOTTOM_RIGHT", "OUTSIDE_LEFT_TOP",     "OUTSIDE_LEFT_CENTER",
    "OUTSIDE_LEFT_BOTTOM",  "OUTSIDE_RIGHT_TOP",    "OUTSIDE_RIGHT_CENTER", "OUTSIDE_RIGHT_BOTTOM",
    "INSIDE_TOP_LEFT",      "INSIDE_TOP_CENTER",    "INSIDE_TOP_RIGHT",     "INSIDE_CENTER_LEFT",
    "INSIDE_CENTER_CENTER", "INSIDE_CENTER_RIGHT",  "INSIDE_BOTTOM_LEFT",   "INSIDE_BOTTOM_CENTER",
    "INSIDE_BOTTOM_RIGHT",  "UNDEFINED",
};

constexpr std::size_t ordinal(NodeLabelLocation l) noexcept { return static_cast<std::size_t>(l); }
constexpr std::string_view name_of(NodeLabelLocation l) noexcept { return NODE_LABEL_LOCATION_NAMES[ordinal(l)]; }

constexpr bool is_outside_location(NodeLabelLocation l) noexcept { return ordinal(l) <= 11; }
constexpr bool is_inside_location(NodeLabelLocation l) noexcept { return ordinal(l) >= 12 && ordinal(l) <= 20; }

// The location whose placement sets contain exactly the given set, or UNDEFINED.
NodeLabelLocation from_node_label_placement(graph::EnumSet<core::options_gen::NodeLabelPlacement> placement) noexcept;

}  // namespace morvik::alg_common::nodespacing
