#pragma once

#include <vector>

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/step.hpp"

namespace morvik::alg_layered::processors::hierarchical_port_dummy_size_processor {

// Staggers the widths of each layer's north and south dummies. Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
// Widths 0, delta, 2 delta, ... top-down, else the reverse ending at 0; the east ports on the right
// border; the dummies centred.
void set_widths(graph::LGraphArena& store, const std::vector<graph::LNodeId>& nodes, bool top_down, double delta);

}  // namespace morvik::alg_layered::processors::hierarchical_port_dummy_size_processor
