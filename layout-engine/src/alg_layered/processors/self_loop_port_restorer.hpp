#pragma once

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/step.hpp"

namespace morvik::alg_layered::processors::self_loop_port_restorer {

// Puts the hidden self-loop ports back into their nodes' port lists, with sides when the node's sides
// are free, and computes every hyper loop's ports per side and kind. Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::processors::self_loop_port_restorer
