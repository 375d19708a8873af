// Connected components: split before the phases, packed into rows after them.
#pragma once

#include <optional>
#include <vector>

#include "alg_zevizu/graph/t_graph.hpp"

namespace morvik::alg_zevizu::components {

// The connected components of the imported graph (edges followed both ways), each listing its nodes
// in depth-first order and every edge twice, once from each end; renumbers the nodes by position
// when there are two or more. With separateConnectedComponents false the graph stays whole.
std::vector<graph::TGraph> split(graph::TArena& arena, graph::TGraph graph);

// Moves the node records within the arena into the order of the components' node lists (a node in
// no list after the listed ones, in its old order), renaming the nodes in those lists, in the edges'
// ends and in the records' links. The steps walk the lists and the trees in them, so they then read
// the records nearly in sequence; no result depends on where a record stands.
void store_in_component_order(graph::TArena& arena, std::vector<graph::TGraph>& components);

// Joins the laid-out components into one graph: rows of components, largest priority first, the
// whole placed at the padding corner.
graph::TGraph pack(graph::TArena& arena, std::vector<graph::TGraph> components);

// Moves the source's nodes and routes so that its upper-left corner lands on (x, y), appending them
// to the target when one is given (each edge once).
void move_graph(graph::TArena& arena, graph::TGraph* target, const graph::TGraph& source, double x, double y);

}  // namespace morvik::alg_zevizu::components
