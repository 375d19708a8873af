#pragma once

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/step.hpp"

namespace morvik::alg_layered::processors::hierarchical_port_constraint_processor {

// Chains the west/east dummies of the first and last layer under a fixed port order; under fixed
// sides replaces every north/south dummy by dummies in the layer gaps next to its nodes and lists the
// replaced ones in the graph's EXT_PORT_REPLACED_DUMMIES. Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
// Appends each west/east external-port dummy of the layer, in its port's order, to the successor
// constraints of the previous one. The layer's own order does not change.
void process_ew_layer(graph::LGraphArena& store, graph::LayerId layer);
// A replacement for the north/south dummy: a copy of its properties, FIXED_POS, centred, a WEST input
// and an EAST output port; owned by the graph and in no layer.
graph::LNodeId create_dummy(graph::LGraphArena& store, graph::LGraphId graph, graph::LNodeId replaced);

}  // namespace morvik::alg_layered::processors::hierarchical_port_constraint_processor
