#pragma once

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/options/layered_enums.hpp"
#include "alg_layered/step.hpp"

namespace morvik::alg_layered::processors::edge_and_layer_constraint_edge_reverser {

StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
// Reverses the qualifying edges of one node: OUTGOING_ONLY reverses its incoming edges,
// INCOMING_ONLY its outgoing ones, NONE both.
void reverse_edges(graph::LGraphArena& store, graph::LNodeId node, options_gen::EdgeConstraint edge_constraint);

}  // namespace morvik::alg_layered::processors::edge_and_layer_constraint_edge_reverser
