// What overlap removal and both compactions share: the overlap test on boxes grown by half the
// spacing, the test of a level's neighbours, and the move of a level along the rays from the root.
#pragma once

#include <span>

#include "graph/ids.hpp"

namespace morvik::graph {
class RuvGraph;
}

namespace morvik::alg_radial::compaction {

// A move loop ends at the latest after this many moves; a loop that needs more cannot finish in
// reasonable time (coordinates far too large for the step).
inline constexpr int MAX_LEVEL_MOVES = 1 << 20;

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
    // The inward move, unless it would bring a node to or across the root's centre (or leave a
    // coordinate undefined) or would change nothing: then nothing moves and the answer is false.
    bool try_contract_inward(graph::RuvGraph& graph, std::span<const graph::NodeId> level) const;
};

}  // namespace morvik::alg_radial::compaction
