// Stacks overlapping rectangles of a strip apart along one direction.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "graph/ruv_rectangle.hpp"

namespace morvik::alg_common::overlaps {

// Direction in which the rectangles of a strip are stacked away from the start coordinate.
enum class StripDirection : std::uint8_t { UP, DOWN, LEFT, RIGHT };

inline constexpr std::array<std::string_view, 4> STRIP_DIRECTION_NAMES{"UP", "DOWN", "LEFT", "RIGHT"};

// A rectangle in the frame of the strip: the strip axis is the one along which extents are
// compared, the removal axis the one along which rectangles are moved.
struct NormalizedRectangle {
    double strip_position = 0.0;
    double removal_position = 0.0;
    double strip_extent = 0.0;
    double removal_extent = 0.0;
};

struct RectangleNode {
    // Indices of the nodes whose strip extents overlap this node's (touching counts).
    std::vector<std::size_t> overlap_list;
    // The caller's rectangle; remove_overlaps moves it along the removal axis.
    graph::RuvRectangle given_rectangle;
    NormalizedRectangle normalized_rectangle;
};

// Filled directly by its user: set gap, start coordinate and direction, add the rectangles,
// optionally move the start coordinate, then call remove_overlaps once and read the moved
// rectangles back from `nodes` by the indices add_rectangle returned.
struct RectangleStripOverlapRemover {
    std::vector<RectangleNode> nodes;
    // Distance kept between two stacked rectangles along the removal axis.
    double gap = 0.0;
    // Coordinate on the removal axis at which the stack begins.
    double start_coordinate = 0.0;
    StripDirection direction = StripDirection::UP;

    std::size_t add_rectangle(const graph::RuvRectangle& rectangle);

    // Places every rectangle and returns the strip size: the largest removal position plus
    // removal extent, at least 0.
    double remove_overlaps();
};

}  // namespace morvik::alg_common::overlaps
