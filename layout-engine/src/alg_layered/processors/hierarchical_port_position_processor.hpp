#pragma once

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/step.hpp"

namespace morvik::alg_layered::processors::hierarchical_port_position_processor {

// Under FIXED_RATIO or FIXED_POS gives the west/east dummies of the first and last layer their ports'
// heights. Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
void fix_coordinates(graph::LGraphArena& store, graph::LayerId layer, graph::LGraphId graph);

}  // namespace morvik::alg_layered::processors::hierarchical_port_position_processor
