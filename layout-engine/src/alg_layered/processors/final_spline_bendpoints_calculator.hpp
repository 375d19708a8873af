#pragma once

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/step.hpp"

namespace morvik::alg_layered::processors::final_spline_bendpoints_calculator {

// Replaces the spline segments left by the spline router with the Bezier control points of each edge
// chain's surviving edge; renumbers the nodes of every layer.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::processors::final_spline_bendpoints_calculator
