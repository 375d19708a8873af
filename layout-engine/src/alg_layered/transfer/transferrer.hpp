// The write-back of a layered layout into the arena graph: positions and sizes of nodes, port
// positions and sides, label positions, one section per edge with its junction points, and the
// size of the laid-out node. Every layered element finds its input element through ORIGIN; input
// elements without a layered counterpart keep their values.
#pragma once

#include <expected>
#include <string>

#include "alg_layered/graph/ids.hpp"
#include "graph/ids.hpp"

namespace morvik::graph {
class RuvGraph;
}

namespace morvik::alg_layered::graph {
class LGraphArena;
}

namespace morvik::alg_layered::transferrer {

// Transfers the layered graph into the graph node it was imported from, then each nested layered
// graph into its own graph node, depth first in node order.
std::expected<void, std::string> apply_layout(graph::LGraphArena& store, morvik::graph::RuvGraph& ruv,
                                              graph::LGraphId layered, morvik::graph::NodeId graph_node);

}  // namespace morvik::alg_layered::transferrer
