// The child orders that rectangle packing may impose before it packs: tallest first, or the
// positions the user asked for in interactive mode.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "graph/ids.hpp"

namespace morvik::graph {
class RuvGraph;
}

namespace morvik::alg_rectpacking {

// Sorts the node's children by height, tallest first in the IEEE total order, keeping the order of
// equal heights.
void order_by_size(graph::RuvGraph& graph, graph::NodeId node);

// The list with each fixed child (paired with its desired position) inserted, in ascending position
// order, at min(position, current length) read as unsigned; the fixed children must not be in
// `others`. Equal positions end in their order in `fixed`.
std::vector<graph::NodeId> insert_at_positions(std::vector<graph::NodeId> others,
                                               const std::vector<std::pair<graph::NodeId, std::int32_t>>& fixed);

// Moves the children that carry a desired position to it, the others keeping their order, and
// records every child's resulting index as its current position.
void interactive_order(graph::RuvGraph& graph, graph::NodeId node);

}  // namespace morvik::alg_rectpacking
