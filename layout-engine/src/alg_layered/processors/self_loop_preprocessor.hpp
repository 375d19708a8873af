#pragma once

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/step.hpp"

namespace morvik::alg_layered::processors::self_loop_preprocessor {

// Gives every node with self-loops its holder, detaches the self-loops from their ports and takes the
// ports that carry only self-loops out of their node (unless the node's port order or positions are
// fixed, or its nested graph has external ports). Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::processors::self_loop_preprocessor
