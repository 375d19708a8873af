// The way in and out of the tree algorithm: the children of one arena-graph node as a tree graph,
// and the packed tree graph written back.
#pragma once

#include <utility>

#include "alg_zevizu/graph/t_graph.hpp"
#include "graph/ruv_graph.hpp"

namespace morvik::alg_zevizu::importer {

// One tree node per child (numbered by child position, centred, at least 1 x 1) and one tree edge
// per appearance of an edge among a child's outgoing edges, skipping self loops, edges between
// hierarchy levels and edges to nodes outside the level.
std::pair<graph::TArena, graph::TGraph> import_graph(const morvik::graph::RuvGraph& graph, morvik::graph::NodeId node);

// Writes node positions, options and routes back and sizes the parent around its children.
void apply_layout(const graph::TArena& arena, const graph::TGraph& tree, morvik::graph::RuvGraph& graph);

// The same pair without copying option maps: each child's map moves into its tree node (the tree
// edges get none; the tree steps read no edge options), and apply_layout_moving_options moves the
// maps back with whatever the tree steps stored. Between the two calls the children's maps in the
// arena graph are empty; the tree steps only remove nothing from a node's map, so the map moved back
// is the one the copying write-back would give.
std::pair<graph::TArena, graph::TGraph> import_graph_moving_options(morvik::graph::RuvGraph& graph,
                                                                    morvik::graph::NodeId node);
void apply_layout_moving_options(graph::TArena& arena, const graph::TGraph& tree, morvik::graph::RuvGraph& graph);

}  // namespace morvik::alg_zevizu::importer
