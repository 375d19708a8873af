#pragma once

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/step.hpp"

namespace morvik::alg_layered::processors::end_label_postprocessor {

// Makes the cells of NORMAL and EXTERNAL_PORT nodes absolute, lays their labels out in them and
// removes END_LABELS from those nodes.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::processors::end_label_postprocessor
