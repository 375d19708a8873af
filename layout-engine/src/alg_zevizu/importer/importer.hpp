// The way in and out of the tree algorithm: the children of one arena-graph node as a tree graph,
// and the packed tree graph written back.
#pragma once

#include <utility>

#include "alg_zevizu/graph/t_graph.hpp"
#include "graph/ruv_graph.hpp"

namespace morvik::alg_zevizu::importer {

// One tree node per child (numbered by child position, centred, at least 1 x 1) and one tree edge
// per appearance of an edge among a child's outgoing edges, skipping self loops, edges between
// hierarchy levels and edges to nodes outside the level. Each child's option map moves into its
// tree node (the tree edges get none; the tree steps read no edge options), so between this call
// and apply_layout_moving_options the children's maps in the arena graph are empty.
std::pair<graph::TArena, graph::TGraph> import_graph_moving_options(morvik::graph::RuvGraph& graph,
                                                                    morvik::graph::NodeId node);

// Writes node positions and routes back, moves the option maps back with whatever the tree steps
// stored (they remove nothing from a node's map), and sizes the parent around its children.
void apply_layout_moving_options(graph::TArena& arena, const graph::TGraph& tree, morvik::graph::RuvGraph& graph);

}  // namespace morvik::alg_zevizu::importer
