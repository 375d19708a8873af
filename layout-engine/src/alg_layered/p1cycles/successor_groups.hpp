// The successor groups of the node-order cycle breakers: a node's outgoing edges grouped by a key
// from their target's model order, in ascending key order.
#pragma once

#include <cstdint>
#include <vector>

#include "alg_layered/graph/ids.hpp"

namespace morvik::alg_layered::graph {
class LGraphArena;
}

namespace morvik::alg_layered::p1cycles {

// A target with a model order is keyed by it (plus its cycle-breaking id times the owning graph's
// MAX_MODEL_ORDER_NODES when `enforced`); every edge to a target without one opens a group of its own
// keyed 2147483647 minus the number of keys so far. Groups whose first edge is a self-loop are left
// out: only the first edge of a group decides for the group.
std::vector<std::vector<graph::LEdgeId>> successor_groups(const graph::LGraphArena& store, graph::LNodeId node,
                                                         bool enforced);

}  // namespace morvik::alg_layered::p1cycles
