#pragma once

#include <vector>

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/step.hpp"

namespace morvik::alg_layered::processors::inverted_port_processor {

// Redirects the edges entering EAST input ports and leaving WEST output ports of nodes with fixed
// port sides through turning dummies placed at the end of the node's layer.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
void create_east_port_side_dummies(graph::LGraphArena& store, graph::LGraphId graph, graph::LPortId port,
                                   graph::LEdgeId edge, std::vector<graph::LNodeId>& pending);
void create_west_port_side_dummies(graph::LGraphArena& store, graph::LGraphId graph, graph::LPortId port,
                                   graph::LEdgeId edge, std::vector<graph::LNodeId>& pending);
void set_long_edge_source_and_target(graph::LGraphArena& store, graph::LNodeId dummy, graph::LPortId input_port,
                                     graph::LPortId output_port);

}  // namespace morvik::alg_layered::processors::inverted_port_processor
