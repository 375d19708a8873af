#pragma once

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/step.hpp"

namespace morvik::alg_layered::processors::port_list_sorter {

// Negative, zero or positive as in a three-way comparison.
int cmp_combined(const graph::LGraphArena& store, graph::LPortId a, graph::LPortId b);
int cmp_port_degree_east_west(const graph::LGraphArena& store, graph::LPortId a, graph::LPortId b);
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::processors::port_list_sorter
