// Phase 3: integer centres for a downward tree. Breadth positions come from a Walker-style placement
// in two walks, depths from the level heights; the same spacing separates siblings, neighbouring
// subtrees and levels.
#pragma once

#include "alg_zevizu/graph/t_graph.hpp"

namespace morvik::alg_zevizu::p3place {

// Places the component below its root; stores DOWN as the component's direction when it was
// UNDEFINED. Aborts with "NodePlacer: no root" when the component has no root.
void process(graph::TArena& arena, graph::TGraph& graph);
// The same with the tree levels below the graph's root.
void process(graph::TArena& arena, graph::TGraph& graph, const std::vector<std::vector<graph::TNodeId>>& levels);

}  // namespace morvik::alg_zevizu::p3place
