#pragma once

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/step.hpp"

namespace morvik::alg_layered::processors::long_edge_splitter {

// Splits the edge at the dummy (which the caller created, typed and placed) and returns the new edge
// that leaves the dummy; the dummy gets its WEST input and EAST output port here.
graph::LEdgeId split_edge(graph::LGraphArena& store, graph::LEdgeId edge, graph::LNodeId dummy);
// The ports of a dummy that an edge passes through: the dummy takes the edge's thickness as its
// height (a negative thickness is stored on the edge as 0) and gets a WEST input and an EAST output
// port at half that height, rounded down.
struct DummyPorts {
    graph::LPortId input;
    graph::LPortId output;
};
DummyPorts add_dummy_ports(graph::LGraphArena& store, graph::LEdgeId edge, graph::LNodeId dummy);
// A new edge with the properties of `edge`, less its junction points.
graph::LEdgeId copy_edge(graph::LGraphArena& store, graph::LEdgeId edge);
// Moves the HEAD labels of `old_edge` onto `new_edge`, remembering the edge they came from.
void move_head_labels(graph::LGraphArena& store, graph::LEdgeId old_edge, graph::LEdgeId new_edge);
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::processors::long_edge_splitter
