/*
 * Declares the step that turns edges marked REVERSED back, across a graph's layers.
 */
#pragma once

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/step.hpp"

namespace morvik::alg_layered::processors::reversed_edge_restorer {

StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::processors::reversed_edge_restorer
