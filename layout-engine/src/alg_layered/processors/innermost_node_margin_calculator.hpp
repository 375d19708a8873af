/*
 * Declares the step that gives the nodes in a graph's layers their margins.
 */
#pragma once

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/step.hpp"

namespace morvik::alg_layered::processors::innermost_node_margin_calculator {

StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::processors::innermost_node_margin_calculator
