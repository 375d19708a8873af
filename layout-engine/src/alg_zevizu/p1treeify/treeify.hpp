// Phase 1: turns a component into a forest by unlinking the edges that close cycles or give a node
// a second parent.
#pragma once

#include "alg_zevizu/graph/t_graph.hpp"

namespace morvik::alg_zevizu::p1treeify {

// Renumbers the component's nodes by position, searches it depth- or breadth-first (searchOrder),
// unlinks the edges that lead to an already reached node from both node lists and records them as
// the component's removed edges (they stay in its edge list).
void process(graph::TArena& arena, graph::TGraph& graph);

}  // namespace morvik::alg_zevizu::p1treeify
