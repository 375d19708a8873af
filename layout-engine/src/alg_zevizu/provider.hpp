// The tree algorithm's provider: lays out the children of one node as a forest of trees.
#pragma once

#include "alg_zevizu/graph/t_graph.hpp"
#include "core/registry/layout_provider.hpp"

namespace morvik::alg_zevizu {

// Runs every phase on one component, in order: treeification, roots, fans, levels, ordering,
// neighbours, level heights, placement, rotation, positions, compaction, level coordinates, bounds,
// untreeification and edge routing.
void layout_component(graph::TArena& arena, graph::TGraph& component);

}  // namespace morvik::alg_zevizu
