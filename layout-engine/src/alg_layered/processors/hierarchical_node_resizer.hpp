#pragma once

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/step.hpp"

namespace morvik::alg_layered::processors::hierarchical_node_resizer {

// Dissolves the layers, fits the graph to its minimum size, and resizes the parent node with its
// ports where the external-port dummies ended up. Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::processors::hierarchical_node_resizer
