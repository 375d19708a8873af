#pragma once

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/step.hpp"

namespace morvik::alg_layered::processors::single_edge_graph_wrapper {

// Folds the layer sequence into rows at the graph's cut indexes; always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::processors::single_edge_graph_wrapper
