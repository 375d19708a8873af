#pragma once

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/internal_properties/target_node_model_order.hpp"
#include "alg_layered/step.hpp"

namespace morvik::alg_layered::processors::sort_by_input_order_of_model {

// Sorts the nodes of every layer, and the ports of their nodes (unless the port order is fixed), by
// the input order of the model, before crossing minimisation. Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
// The model orders of the nodes that the node's ports lead to (through long-edge dummies), stored on
// the node on first use together with each port's long-edge target node; later calls reuse it.
internal_properties::TargetNodeModelOrder long_edge_target_node_preprocessing(graph::LGraphArena& store,
                                                                              graph::LNodeId node);

}  // namespace morvik::alg_layered::processors::sort_by_input_order_of_model
