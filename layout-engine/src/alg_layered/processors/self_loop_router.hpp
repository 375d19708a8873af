#pragma once

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/step.hpp"

namespace morvik::core::javacompat {
class JavaRandom;
}

namespace morvik::alg_layered::processors::self_loop_router {

// Routes every node's self-loops relative to the node and widens its margins to hold them and their
// labels. Draws from the random state only where the loops' nesting has a cycle. Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph, core::javacompat::JavaRandom& random);

}  // namespace morvik::alg_layered::processors::self_loop_router
