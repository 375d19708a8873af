// The working structures of rectangle packing: rows of blocks, stacks of blocks within a row, and the
// block rows in which a block lays out its rectangles. The rectangles are the child nodes of the
// laid-out node; every operation reads their sizes from the graph and writes their positions (and,
// when expanding, their sizes) straight back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "graph/id.hpp"
#include "graph/ids.hpp"
#include "graph/ruv_rectangle.hpp"

namespace morvik::graph {
class RuvGraph;
}

namespace morvik::alg_rectpacking::util {

struct RowTag { static constexpr const char* name = "RowId"; };
struct BlockTag { static constexpr const char* name = "BlockId"; };
struct StackTag { static constexpr const char* name = "StackId"; };

using RowId = graph::Id<RowTag, std::uint64_t>;
using BlockId = graph::Id<BlockTag, std::uint64_t>;
using StackId = graph::Id<StackTag, std::uint64_t>;

// One line of rectangles inside a block, left to right.
struct BlockRow {
    std::vector<graph::NodeId> rects;
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
    double spacing = 0.0;

    // Gives the block row the new width and `additional_height` more height, shares the extra width
    // equally among its rectangles (moving each right by the shares before it and down by `index`
    // times the additional height) and moves every rectangle's content by its content alignment.
    void expand(graph::RuvGraph& graph, std::size_t index, double new_width, double additional_height);
};

// How a row's width is known: as a value, or (after a size update) as the sum over its blocks, not
// computed until needed, possibly followed by one unlinked or appended block.
enum class RowWidth : std::uint8_t { VALUE, SUM, SUM_LESS_REMOVED, SUM_PLUS_APPENDED };

// A row of the packing: blocks side by side, gathered into stacks by the compaction. Its width is
// read and written through PackArena::row_width and PackArena::set_row_width.
struct RectRow {
    std::vector<BlockId> children;
    std::vector<StackId> stacks;
    double height = 0.0;
    double y = 0.0;
    double spacing = 0.0;

    // The width: `width_value` when `width_kind` is VALUE; otherwise see RowWidth, with the index
    // and width of the block that left or arrived.
    double width_value = 0.0;
    RowWidth width_kind = RowWidth::VALUE;
    std::size_t changed_index = 0;
    double changed_width = 0.0;

    // Caches of the size update, so that a change anywhere costs about the distance to the last one:
    // the running width sum and running tallest height after each of the first `folded` blocks, and
    // the tallest of the last d blocks for d up to `tail_folded` (`tail_height[d]`).
    std::vector<double> folded_width;
    std::vector<double> folded_height;
    std::size_t folded = 0;
    std::vector<double> tail_height;
    std::size_t tail_folded = 0;
    std::size_t hint = 0;  // where a block was last found
};

// A group of rectangles of similar height, laid out in block rows.
struct Block {
    std::optional<StackId> stack;
    std::vector<graph::NodeId> children;  // in the order they were added
    std::vector<BlockRow> rows;           // top to bottom
    double smallest_rect_width = 0.0;
    double min_width = 0.0;
    double width = 0.0;
    double max_height = 0.0;
    double min_height = 0.0;
    double average_height = 0.0;
    double height_sum = 0.0;
    double height = 0.0;
    double x = 0.0;
    double y = 0.0;
    RowId row;
    std::optional<RowId> listed_in;  // the row whose children list holds the block
    double spacing = 0.0;
    bool fixed = false;
    bool positioned = false;
};

// Blocks one above the other within a row.
struct BlockStack {
    std::vector<BlockId> blocks;  // top to bottom
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
    double spacing = 0.0;
};

// Owns every row, block and stack of one layout run. Records are appended and never removed; a
// record that leaves the structure is only unlinked from its parent's list.
class PackArena {
public:
    std::vector<RectRow> rows;
    std::vector<Block> blocks;
    std::vector<BlockStack> stacks;

    // Checked access: an id outside its list aborts.
    RectRow& row(RowId id);
    Block& block(BlockId id);
    BlockStack& stack(StackId id);
    const RectRow& row(RowId id) const;
    const Block& block(BlockId id) const;
    const BlockStack& stack(StackId id) const;

    RowId create_row(double y, double spacing);
    BlockId create_block(double x, double y, RowId row, double spacing);
    StackId create_stack(double x, double y, double spacing);

    // Drops every record (ids handed out before become invalid).
    void clear() noexcept;

    // The row's width, computed now if a size update left it pending.
    double row_width(RowId row);
    void set_row_width(RowId row, double width);

    // Appends the block to the row, growing the row's width and height.
    void row_add_block(RowId row, BlockId block);
    // Appends the block to the stack and records the stack on the block.
    void stack_add_block(StackId stack, BlockId block);
    // Width and height of the row recomputed from its blocks after `changed` (one of them, or a block
    // that left the row) changed its size.
    void row_update_size(RowId row, BlockId changed);
    // Unlinks the block (when listed) and shrinks the row.
    void row_remove_block(RowId row, BlockId block);
    // Width and height of the stack recomputed from its blocks.
    void stack_update_size(StackId stack);

    // Adds the rectangle at the end of the block's last block row.
    void block_add_child(graph::RuvGraph& graph, BlockId block, graph::NodeId rect);
    // Opens a new block row below the last one and adds the rectangle there.
    void block_add_child_in_new_row(graph::RuvGraph& graph, BlockId block, graph::NodeId rect);
    // The block's measures and its row's size after the rectangle was added.
    void block_adjust_size_add(graph::RuvGraph& graph, BlockId block, graph::NodeId rect);
    // Removes the rectangle and closes the gap in its block row.
    void block_remove_child(graph::RuvGraph& graph, BlockId block, graph::NodeId rect);
    // The block's measures recomputed from scratch, then its row's size.
    void block_adjust_size_after_remove(graph::RuvGraph& graph, BlockId block);

    // Moves the block, its rectangles and block rows to the position.
    void block_set_location(graph::RuvGraph& graph, BlockId block, double x, double y);
    // Moves the stack and all its blocks to the position.
    void stack_set_location(graph::RuvGraph& graph, StackId stack, double x, double y);
    // Moves the row and its stacks vertically.
    void row_set_y(graph::RuvGraph& graph, RowId row, double y);

    // The block's position and the size it would take laid out for the width; changes nothing.
    graph::RuvRectangle block_simulate_rects_in(const graph::RuvGraph& graph, BlockId block, double width) const;
    // Lays the block's rectangles out anew for the width; returns its position and new size.
    graph::RuvRectangle block_place_rects_in_impl(graph::RuvGraph& graph, BlockId block, double width);
    // Lays every block of the stack out for the width, top to bottom.
    void stack_place_rects_in(graph::RuvGraph& graph, StackId stack, double width);
    // The narrowest width at which the block fits the height.
    double block_get_width_for_target_height(const graph::RuvGraph& graph, BlockId block, double height) const;
    // The narrowest width at which the stack's blocks fit the height.
    double stack_get_width_for_fixed_height(const graph::RuvGraph& graph, StackId stack, double height) const;

    // Spreads the extra width (up to `width`) and height over the row's stacks.
    void row_expand(graph::RuvGraph& graph, RowId row, double width, double additional_height);
    // Spreads extra width and height over the stack's blocks.
    void stack_expand(graph::RuvGraph& graph, StackId stack, double width_to_add, double height_to_add);
    // Spreads extra width and height over the block's block rows.
    void block_expand(graph::RuvGraph& graph, BlockId block, double width_to_add, double height_to_add);

    // Replaces every rectangle id of the blocks by the one the mapping gives.
    template <class Map>
    void rename_rects(Map&& map) {
        for (Block& b : blocks) {
            for (graph::NodeId& r : b.children) r = map(r);
            for (BlockRow& row : b.rows) {
                for (graph::NodeId& r : row.rects) r = map(r);
            }
        }
    }

private:
    BlockRow& last_block_row(BlockId block);
    // The block's index among the row's children, if listed.
    std::optional<std::size_t> index_in_row(RectRow& row, RowId row_id, BlockId block) const;
    // Extends the running sums to cover the first `count` blocks.
    void fold_prefix(RectRow& row, std::size_t count) const;
    // The tallest of the last d blocks (d from 0), extending the cache as needed.
    double tail_height(RectRow& row, std::size_t d) const;
    // The running tallest height before the block at `index` (negative infinity for the first).
    double height_before(RectRow& row, std::size_t index) const;
    // The row's children unlinked at `index` or appended: the caches that stay valid.
    static void forget_from(RectRow& row, std::size_t index, std::size_t old_count);
};

}  // namespace morvik::alg_rectpacking::util
