#pragma once

#include <cstdint>

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/step.hpp"

namespace morvik::alg_layered::processors::partition_preprocessor {

// The partition value of a node: its integer under the partition key, 0 when absent or not an integer.
std::int32_t partition_of(const graph::LGraphArena& store, graph::LNodeId node);
// Turns round the edges that run against the partition order, before cycle breaking.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::processors::partition_preprocessor
