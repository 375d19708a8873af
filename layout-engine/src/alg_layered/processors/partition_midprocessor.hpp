#pragma once

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/step.hpp"

namespace morvik::alg_layered::processors::partition_midprocessor {

// Connects each partition to the next higher one by constraint edges on dummy ports, before layering.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::processors::partition_midprocessor
