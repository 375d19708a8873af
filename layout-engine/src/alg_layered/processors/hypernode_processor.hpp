#pragma once

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/step.hpp"

namespace morvik::alg_layered::processors::hypernode_processor {

// Moves hypernodes onto the vertical segment of their routed edges, which then leave or enter them
// through new north and south ports. Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::processors::hypernode_processor
