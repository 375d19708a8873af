#pragma once

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/step.hpp"

namespace morvik::alg_layered::processors::alternating_layer_unzipper {

// Deals the nodes of each layer taller than its split out over sub-layers; always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::processors::alternating_layer_unzipper
