// Network simplex layering: integral layers with layer(target) - layer(source) >= delta on every edge
// and a small weighted sum of edge lengths.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "alg_common/networksimplex/n_graph.hpp"

namespace morvik::alg_common::networksimplex {

// One solver run over one graph. Build it with the graph and the three settings, then call execute()
// once. The results are written into the graph: every listed node's `layer` (the smallest is 0), the
// order of the node list (nodes peeled off as leaves come back at its end), the edge lists of the nodes
// they hang on, and the `tree_edge` flags of the final spanning tree.
//
// The graph must be connected when it has edges and must not contain a directed cycle.
struct NetworkSimplex {
    NGraph& graph;
    // Upper bound on the number of tree edge exchanges; 0 or less keeps the first feasible tree.
    std::int32_t iteration_limit = 0;
    // Move nodes with as many incoming as outgoing edges to less crowded layers afterwards.
    bool balance = false;
    // Node counts per layer of graphs laid out before this one; they count towards the balancing.
    std::optional<std::vector<std::uint32_t>> previous_layer_counts;
    // Written by execute(): the tree edge exchanges it made (for benchmarks; nothing reads it).
    std::int64_t exchanges = 0;

    void execute();
};

}  // namespace morvik::alg_common::networksimplex
