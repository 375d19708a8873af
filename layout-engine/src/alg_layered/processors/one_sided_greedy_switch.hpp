#pragma once

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/step.hpp"

namespace morvik::core::javacompat {
class JavaRandom;
}

namespace morvik::alg_layered::processors::one_sided_greedy_switch {

// The layer sweep's one-sided greedy switch over the whole hierarchy, before node placement.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph, core::javacompat::JavaRandom& random);

}  // namespace morvik::alg_layered::processors::one_sided_greedy_switch
