// The node micro layout that the radial, force, stress and rectangle-packing providers run before
// their own phases: the children of one node get their sizes, port, label and port-label positions
// and their margins.
#pragma once

#include <expected>
#include <string>

#include "graph/ids.hpp"

namespace morvik::graph {
class RuvGraph;
}

namespace morvik::alg_common::nodespacing {

// Sorts the children's port lists, sizes the children and places their labels and ports, then
// computes their margins (node labels, ports, port labels, edge head and tail labels), all over an
// arena-graph adapter on `node` without an option override. A node-sizing failure is returned
// unchanged and leaves the margins untouched.
std::expected<void, std::string> execute_node_micro_layout(graph::RuvGraph& graph, graph::NodeId node);

}  // namespace morvik::alg_common::nodespacing
