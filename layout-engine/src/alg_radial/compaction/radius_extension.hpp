// What overlap removal and both compactions share: the overlap test on boxes grown by half the
// spacing, the test of a level's neighbours, and the move of a level along the rays from the root.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>

#include "graph/ids.hpp"

namespace morvik::graph {
class RuvGraph;
}

namespace morvik::alg_radial::compaction {

// A move loop ends at the latest after this many moves; a loop that needs more cannot finish in
// reasonable time (coordinates far too large for the step).
inline constexpr int MAX_LEVEL_MOVES = 1 << 20;

// Whether two boxes (top-left corner and size), each grown by spacing/2 on every side, overlap.
inline bool boxes_overlap(double ax, double ay, double aw, double ah, double bx, double by, double bw, double bh,
                          double spacing) noexcept {
    const double half = spacing / 2.0;
    const double x1 = ax - half;
    const double y1 = ay - half;
    const double w1 = aw + spacing;
    const double h1 = ah + spacing;
    const double x2 = bx - half;
    const double y2 = by - half;
    const double w2 = bw + spacing;
    const double h2 = bh + spacing;
    return ((x2 < x1 && x1 < x2 + w2) || (x1 < x2 && x2 < x1 + w1)) &&
           ((y2 < y1 && y1 < y2 + h2) || (y1 < y2 && y2 < y1 + h1));
}

// One move of a box (top-left x, y; size w, h) by `step` along the ray from the origin (ox, oy)
// through its centre, inward or outward; x and y are set from the moved centre. A box centred on
// the origin stays; the answer is false then.
inline bool step_along_ray(double& x, double& y, double w, double h, double ox, double oy, double step,
                           bool inward) noexcept {
    double cx = x + w / 2.0;
    double cy = y + h / 2.0;
    const double vx = cx - ox;
    const double vy = cy - oy;
    const double length = std::sqrt(vx * vx + vy * vy);
    if (length == 0.0) return false;
    const double k = step / length;
    if (inward) {
        cx = cx - vx * k;
        cy = cy - vy * k;
    } else {
        cx = cx + vx * k;
        cy = cy + vy * k;
    }
    x = cx - w / 2.0;
    y = cy - h / 2.0;
    return true;
}

struct RadiusExtension {
    double spacing;
    std::int32_t step;
    graph::NodeId root;

    // Whether the boxes of a and b, each grown by spacing/2 on every side, overlap; strict on every
    // edge (equal left or top edges never overlap, NaN never overlaps).
    bool overlap(const graph::RuvGraph& graph, graph::NodeId a, graph::NodeId b) const;
    // Whether some pair of neighbours (the last node's neighbour is the first) overlaps. With
    // `separable_only`, pairs whose centres coincide (which no move along the rays separates) do not
    // count.
    bool neighbours_overlap(const graph::RuvGraph& graph, std::span<const graph::NodeId> level,
                            bool separable_only = false) const;
    // Moves every node of the level by the step along the ray from the root's centre through its own
    // centre (a node listed twice moves twice); a node on the root's centre stays. Answers whether
    // any coordinate changed.
    bool contract_layer(graph::RuvGraph& graph, std::span<const graph::NodeId> level, bool inward) const;
};

}  // namespace morvik::alg_radial::compaction
