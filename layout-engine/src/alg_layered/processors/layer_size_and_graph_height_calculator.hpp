/*
 * Declares the step that sizes the layers and the graph vertically from final node positions.
 */
#pragma once

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/step.hpp"

namespace morvik::alg_layered::processors::layer_size_and_graph_height_calculator {

StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::processors::layer_size_and_graph_height_calculator
