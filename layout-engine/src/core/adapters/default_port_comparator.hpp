// The default order of a node's ports: by side, then by index, then clockwise along the side.
#pragma once

#include <compare>

#include "graph/ids.hpp"
#include "graph/ruv_graph.hpp"

namespace morvik::core::adapters {

// UNDEFINED ports first, then NORTH left to right, EAST top to bottom, SOUTH right to left and
// WEST bottom to top; within a side two ports that both carry `org.vedidiz.ruv.port.index` and
// differ in it go by that index. Coordinates compare in the IEEE 754 total order.
//
// Not transitive when only some ports of a side carry an index: sort with a stable sort that
// tolerates inconsistent comparators.
std::weak_ordering default_port_comparator(const graph::RuvGraph& graph, graph::PortId a, graph::PortId b);

}  // namespace morvik::core::adapters
