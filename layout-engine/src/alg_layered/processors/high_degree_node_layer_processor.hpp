#pragma once

#include <cstdint>

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/step.hpp"

namespace morvik::alg_layered::processors::high_degree_node_layer_processor {

// The side of a high-degree node that a tree hangs off.
enum class Side : unsigned char { INCOMING, OUTGOING };
// The height of the tree that hangs off the node on the side (a lone leaf has height 1), or -1 when
// the node is no such tree's root: a node of degree at or above the threshold, or one whose edges
// towards the parent lead to several nodes, or a tree taller than the limit.
std::int32_t is_tree_root(graph::LGraphArena& store, graph::LNodeId node, Side side, std::int32_t threshold,
                          std::int32_t height_limit);
// Moves the trees of the high-degree nodes of each layer into new layers around it.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::processors::high_degree_node_layer_processor
