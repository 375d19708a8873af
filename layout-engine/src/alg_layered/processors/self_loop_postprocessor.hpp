#pragma once

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/step.hpp"

namespace morvik::alg_layered::processors::self_loop_postprocessor {

// Attaches the self-loops to their ports again, moves their bend points by the node's position and
// places their labels. Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::processors::self_loop_postprocessor
