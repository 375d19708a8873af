// The way in and out of the tree algorithm: the children of one arena-graph node as a tree graph,
// and the packed tree graph written back.
#pragma once

#include <utility>

#include "alg_zevizu/graph/t_graph.hpp"
#include "graph/ruv_graph.hpp"

namespace morvik::alg_zevizu::importer {

// One tree node per child (numbered by child position, centred, at least 1 x 1) and one tree edge
// per appearance of an edge among a child's outgoing edges, skipping self loops, edges between
// hierarchy levels and edges to nodes outside the level. The arena keeps its options in fields:
// each node's position wish and priority are read from the child's map here, and the children's
// maps stay where they are.
std::pair<graph::TArena, graph::TGraph> import_graph(const morvik::graph::RuvGraph& graph, morvik::graph::NodeId node);

// Writes node positions, tree levels (into the nodes' maps, as the steps would have stored them)
// and routes back, and sizes the parent around its children.
void apply_layout(const graph::TArena& arena, const graph::TGraph& tree, morvik::graph::RuvGraph& graph);

}  // namespace morvik::alg_zevizu::importer
