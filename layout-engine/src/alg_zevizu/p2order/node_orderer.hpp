// Phase 2: the left-to-right order of every node's children, by the component's weighting.
#pragma once

#include <vector>

#include "alg_zevizu/graph/t_graph.hpp"
#include "alg_zevizu/zevizu_options.hpp"

namespace morvik::alg_zevizu::p2order {

// Orders the whole component below its root (MODEL_ORDER leaves every list as it is). Aborts with
// "NodeOrderer: no root" when the component has no root.
void process(graph::TArena& arena, const graph::TGraph& graph);

// Orders one sibling group and everything below it by fan or descendants: each reached node's
// children end in decreasing value, equal values reversed. Leaves `group` sorted by ascending value.
void order_level_fan_descendants(graph::TArena& arena, std::vector<graph::TNodeId>& group,
                                 options::OrderWeighting weighting);

// Orders one sibling group and everything below it by the nodes' position constraints (slot wishes).
void order_level_constraint(graph::TArena& arena, std::vector<graph::TNodeId> group);

}  // namespace morvik::alg_zevizu::p2order
