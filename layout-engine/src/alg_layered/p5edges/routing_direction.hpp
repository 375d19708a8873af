// The direction in which an orthogonal routing generator routes the edges of one gap, and what it
// fixes: the port sides of the gap's two ends and the axis the ports are measured along.
#pragma once

#include <cstdint>

#include "core/options_gen/core_enums.hpp"
#include "graph/ruv_enum.hpp"

namespace morvik::alg_layered::p5edges {

// WEST_TO_EAST routes between two layers of a left-to-right graph with vertical segments; the two
// vertical directions route along the top and bottom sides of a graph with horizontal segments.
MORVIK_RUV_ENUM(RoutingDirection, WEST_TO_EAST, NORTH_TO_SOUTH, SOUTH_TO_NORTH)

// The side of the ports where the gap's edges start: EAST, SOUTH, NORTH.
constexpr core::options_gen::PortSide source_side(RoutingDirection d) noexcept {
    using core::options_gen::PortSide;
    switch (d) {
        case RoutingDirection::WEST_TO_EAST: return PortSide::EAST;
        case RoutingDirection::NORTH_TO_SOUTH: return PortSide::SOUTH;
        case RoutingDirection::SOUTH_TO_NORTH: return PortSide::NORTH;
    }
    return PortSide::EAST;
}

// The side of the ports where the gap's edges end: WEST, NORTH, SOUTH.
constexpr core::options_gen::PortSide target_side(RoutingDirection d) noexcept {
    using core::options_gen::PortSide;
    switch (d) {
        case RoutingDirection::WEST_TO_EAST: return PortSide::WEST;
        case RoutingDirection::NORTH_TO_SOUTH: return PortSide::NORTH;
        case RoutingDirection::SOUTH_TO_NORTH: return PortSide::SOUTH;
    }
    return PortSide::WEST;
}

// Whether the ports are measured along y (vertical segments) rather than along x.
constexpr bool measures_y(RoutingDirection d) noexcept { return d == RoutingDirection::WEST_TO_EAST; }

// The sign of a routing slot's offset from the start position.
constexpr double slot_sign(RoutingDirection d) noexcept { return d == RoutingDirection::SOUTH_TO_NORTH ? -1.0 : 1.0; }

}  // namespace morvik::alg_layered::p5edges
