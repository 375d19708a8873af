// The closing size computation: the drawing moves so that it starts at the padding, the layout
// node takes its size (unless fixed) and the child area options, optionally centred on the root.
#pragma once

#include "graph/ids.hpp"

namespace morvik::graph {
class RuvGraph;
}

namespace morvik::alg_radial::intermediate {

void calculate_graph_size(graph::RuvGraph& graph, graph::NodeId layout_node, graph::NodeId root);

// Stores the direction of each of the root's own edges, from its section, as the target angle of
// the edge's first target (the port itself when that is a port). Edges without a section or a
// target are skipped.
void edge_angle_calculator(graph::RuvGraph& graph, graph::NodeId layout_node, graph::NodeId root);

}  // namespace morvik::alg_radial::intermediate
