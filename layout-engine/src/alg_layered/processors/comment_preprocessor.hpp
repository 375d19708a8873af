#pragma once

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/step.hpp"

namespace morvik::alg_layered::processors::comment_preprocessor {

// Takes the comment boxes that annotate one node out of the graph and records them at that node.
// Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::processors::comment_preprocessor
