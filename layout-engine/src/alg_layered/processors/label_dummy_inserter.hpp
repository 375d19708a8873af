#pragma once

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/step.hpp"

namespace morvik::alg_layered::processors::label_dummy_inserter {

// Splices a label dummy into every edge (self-loops aside) that carries centre labels; the dummy
// takes the labels over and is as large as they need. Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
// True for a label dummy whose represented labels are all inline (also when it represents none);
// false for every other node.
bool is_inline_edge_label(const graph::LGraphArena& store, graph::LNodeId node);

}  // namespace morvik::alg_layered::processors::label_dummy_inserter
