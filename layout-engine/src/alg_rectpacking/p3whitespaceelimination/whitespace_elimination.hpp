// The last phase of rectangle packing: the packed rectangles grow to fill the drawing, the free width
// of each row spread over its stacks, blocks and rectangles and the additional height over the rows.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "alg_rectpacking/util/pack_arena.hpp"
#include "graph/ids.hpp"

namespace morvik::graph {
class RuvGraph;
}

namespace morvik::alg_rectpacking::p3whitespaceelimination {

// Spreads the drawing's free width over every row and its additional height evenly over the rows;
// fails without rows.
std::expected<void, std::string> equal_whitespace_eliminator(util::PackArena& arena, graph::RuvGraph& graph,
                                                             graph::NodeId node,
                                                             const std::optional<std::vector<util::RowId>>& rows);
// Widens or heightens the drawing to the desired aspect ratio first, then spreads as above.
std::expected<void, std::string> to_aspectratio_node_expander(util::PackArena& arena, graph::RuvGraph& graph,
                                                              graph::NodeId node,
                                                              const std::optional<std::vector<util::RowId>>& rows);

}  // namespace morvik::alg_rectpacking::p3whitespaceelimination
