// The packing phase's placement strategies (none and simple) and the operations that row filling
// and compaction builds on: the initial rows and blocks, moving a rectangle into a block, stretching
// a block's stack to its row's height, and copying positions between node trees.
#pragma once

#include <span>
#include <utility>
#include <vector>

#include "alg_rectpacking/util/pack_arena.hpp"
#include "graph/ids.hpp"

namespace morvik::graph {
class RuvGraph;
}

namespace morvik::alg_rectpacking::p2packing {

using util::BlockId;
using util::PackArena;
using util::RowId;

// Whether a rectangle of the height may join the block: within its height range, or within half
// and one and a half times its average height.
bool size_compatible(const util::Block& block, double height);

// The rows' size: the widest row, and the row heights with the spacing between them.
std::pair<double, double> rows_size(PackArena& arena, const std::vector<RowId>& rows, double spacing);
// The bottom-right corner of the node's children, from (0, 0).
std::pair<double, double> children_extent(const graph::RuvGraph& graph, graph::NodeId node);

// Leaves the children where they stand and writes the drawing size they give.
void no_placement(graph::RuvGraph& graph, graph::NodeId node);
// Rows of blocks by the target width, each block in a stack of its own; writes the drawing size and
// returns the rows top to bottom.
std::vector<RowId> simple_placement(PackArena& arena, graph::RuvGraph& graph, graph::NodeId node);
// The initial rows and blocks for the rectangles in their order; positions every rectangle.
std::vector<RowId> place(PackArena& arena, graph::RuvGraph& graph, std::span<const graph::NodeId> rects,
                         double target_width, double spacing);
// Adds the rectangle to the block (at the end of its last block row or in a new one) when it is
// size-compatible and fits; true when it was added.
bool place_rect_in_block(PackArena& arena, graph::RuvGraph& graph, RowId row, BlockId block, graph::NodeId rect,
                         double target_width, double spacing);
// Re-lays the block's stack for its row's height when the row is taller; true when the stack's
// width changed.
bool use_row_height(PackArena& arena, graph::RuvGraph& graph, RowId row, BlockId block);
// Copies x, y, width and height from the source tree onto the destination tree, child by child.
void copy_position(graph::RuvGraph& graph, graph::NodeId source, graph::NodeId destination);

}  // namespace morvik::alg_rectpacking::p2packing
