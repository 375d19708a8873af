#pragma once

#include <cstdint>

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/step.hpp"

namespace morvik::alg_layered::processors::hyperedge_dummy_merger {

// Merges neighbouring long-edge dummies of one hyperedge in each layer into the first of them.
// Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
// Gives the port and every port connected to it through edges and long-edge dummies, still numbered
// -1, the number as its id.
void dfs(graph::LGraphArena& store, graph::LPortId port, std::int32_t number);

}  // namespace morvik::alg_layered::processors::hyperedge_dummy_merger
