// The dispatcher of the intermediate processors that run around the phases of every layered layout.
// Each processor lives in its own file of this folder with a small header named after its namespace;
// the pipeline table (pipeline.cpp) is the one place that includes them all.
#pragma once

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/step.hpp"

namespace morvik::core::javacompat {
class JavaRandom;
}

namespace morvik::alg_layered::processors {

// Runs the processor's operation on the graph; only the processors whose row says so may draw from
// the random state.
StepResult process(IntermediateProcessorStrategy strategy, graph::LGraphArena& store, graph::LGraphId graph,
                   core::javacompat::JavaRandom& random);

}  // namespace morvik::alg_layered::processors
