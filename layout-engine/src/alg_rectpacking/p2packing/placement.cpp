/*
 * Builds rows of blocks from a node's children and offers the steps that change them afterwards.
 * Rectangles are taken in order: each goes into the current block, into a new block beside it, or
 * into a new row once the target width is passed. Rows, blocks and stacks live in the arena and
 * are named by ids, while positions end up on the graph nodes. The simple strategy then wraps each
 * block in a stack and records the drawing size on the node. Stretching a block to its row's
 * height needs such a stack and fails without one.
 */
#include "alg_rectpacking/p2packing/placement.hpp"

#include <utility>

#include "alg_rectpacking/internal_properties.hpp"
#include "alg_rectpacking/rectpacking_options.hpp"
#include "core/duvaved/float_ops.hpp"
#include "fail.hpp"
#include "graph/ruv_graph.hpp"

namespace morvik::alg_rectpacking::p2packing {

namespace {

using core::duvaved::max_ignoring_nan;
using graph::NodeId;
using graph::RuvGraph;

// Writes the drawing size on the node: the content raised to the node's minimum size less its
// padding, and the height added to reach it.
void write_drawing_size(graph::PropertyMap& props, double width, double height) {
    const graph::Spacing padding = props.get(options::PADDING);
    const double min_width = props.get(MIN_WIDTH);
    const double min_height = props.get(MIN_HEIGHT);
    // With a content height of 50, a minimum height of 100 and a vertical padding of 20, the
    // drawing becomes 80 high and 30 is recorded as added. Content that is already higher adds 0.
    const double drawing_height = max_ignoring_nan(height, min_height - padding.vertical());
    props.set(ADDITIONAL_HEIGHT, drawing_height - height);
    props.set(DRAWING_WIDTH, max_ignoring_nan(width, min_width - padding.horizontal()));
    props.set(DRAWING_HEIGHT, drawing_height);
}

}  // namespace

// Both ranges include their ends. A block whose rectangles are all 20 high still takes one of 28,
// because the second range runs from 10 to 30.
bool size_compatible(const util::Block& block, double height) {
    return (block.min_height <= height && height <= block.max_height) ||
           (0.5 * block.average_height <= height && height <= 1.5 * block.average_height);
}

std::pair<double, double> rows_size(PackArena& arena, const std::vector<RowId>& rows, double spacing) {
    double width = 0.0;
    double height = 0.0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        width = max_ignoring_nan(width, arena.row_width(rows[i]));
        const double row_height = arena.row(rows[i]).height;
        // The first row brings no spacing: heights 10, 20 and 5 with spacing 2 add up to 10, 32
        // and 39. Without rows the size stays (0, 0).
        height = i == 0 ? row_height : height + (row_height + spacing);
    }
    return {width, height};
}

std::pair<double, double> children_extent(const RuvGraph& graph, NodeId node) {
    double right = 0.0;
    double bottom = 0.0;
    for (NodeId c : graph.node(node).children) {
        const graph::RuvNode& r = graph.node(c);
        // Starting from 0 keeps the corner from going negative, even when a child lies wholly left
        // of the origin.
        right = max_ignoring_nan(right, r.x + r.width);
        bottom = max_ignoring_nan(bottom, r.y + r.height);
    }
    return {right, bottom};
}

void no_placement(RuvGraph& graph, NodeId node) {
    const auto [right, bottom] = children_extent(graph, node);
    write_drawing_size(graph.node(node).properties, right, bottom);
}

std::vector<RowId> simple_placement(PackArena& arena, RuvGraph& graph, NodeId node) {
    graph::PropertyMap& props = graph.node(node).properties;
    const double target_width = props.get(TARGET_WIDTH);
    const double spacing = props.get(options::SPACING_NODE_NODE);
    (void)props.get(options::PADDING);
    const std::vector<NodeId> children = graph.node(node).children;
    for (NodeId c : children) {
        graph.node(c).x = 0.0;
        graph.node(c).y = 0.0;
    }
    const std::vector<RowId> rows = place(arena, graph, children, target_width, spacing);
    for (RowId row : rows) {
        const std::vector<BlockId> blocks = arena.row(row).children;
        for (BlockId b : blocks) {
            // The stack starts at the block's own position, so `place` must have run before.
            const util::StackId stack = arena.create_stack(arena.block(b).x, arena.block(b).y, spacing);
            arena.stack_add_block(stack, b);
            arena.row(row).stacks.push_back(stack);
        }
    }
    const auto [width, height] = rows_size(arena, rows, spacing);
    write_drawing_size(graph.node(node).properties, width, height);
    return rows;
}

std::vector<RowId> place(PackArena& arena, RuvGraph& graph, std::span<const NodeId> rects, double target_width,
                         double spacing) {
    std::vector<RowId> result;
    RowId row = arena.create_row(0.0, spacing);
    BlockId block = arena.create_block(0.0, 0.0, row, spacing);
    arena.row_add_block(row, block);
    double right_edge = 0.0;
    double top = 0.0;
    for (NodeId rect : rects) {
        const graph::RuvNode& r = graph.node(rect);
        const util::RectRow& current = arena.row(row);
        if (current.children.empty()) fail("row without blocks");
        const bool row_has_rects = !arena.block(current.children.front()).children.empty();
        // Spacing counts only after a first rectangle. A right edge of 40, a width of 30 and
        // spacing 5 give 75, which breaks the row at a target of 74 but not at 75.
        const double candidate = row_has_rects ? right_edge + r.width + spacing : right_edge + r.width;
        if (candidate > target_width || r.properties.get(options::IN_NEW_ROW)) {
            result.push_back(row);
            top = top + current.height + spacing;
            row = arena.create_row(top, spacing);
            block = arena.create_block(0.0, top, row, spacing);
            arena.row_add_block(row, block);
        } else {
            block = current.children.back();
        }
        if (!r.parent) fail("rectangle without parent");
        const bool reevaluate = graph.node(*r.parent).properties.get(options::PACKING_COMPACTION_ROW_HEIGHT_REEVALUATION);
        const util::Block& b = arena.block(block);
        // An empty block takes a rectangle of any height. With the reevaluation option on, each
        // further rectangle opens a block of its own; otherwise only an incompatible height does.
        if (!b.children.empty() && (reevaluate || !size_compatible(b, r.height))) {
            const double x = b.x + b.width + spacing;
            block = arena.create_block(x, arena.row(row).y, row, spacing);
            arena.row_add_block(row, block);
        }
        arena.block_add_child(graph, block, rect);
        // Needs the position that block_add_child has just given the rectangle. Since the edge is
        // set anew each time, a row break needs no reset.
        right_edge = r.x + r.width;
    }
    // The open row is added only here, so the result has at least one row; without rectangles that
    // row holds a single empty block.
    result.push_back(row);
    return result;
}

bool place_rect_in_block(PackArena& arena, RuvGraph& graph, RowId row_id, BlockId block_id, NodeId rect,
                         double target_width, double spacing) {
    const graph::RuvNode& r = graph.node(rect);
    const util::Block& block = arena.block(block_id);
    if (!size_compatible(block, r.height)) return false;
    if (block.rows.empty()) fail("block without rows");
    const util::BlockRow& last = block.rows.back();
    const util::RectRow& row = arena.row(row_id);
    // The rectangle may not rise above the row's height unless the block is alone in its row. In a
    // row at y 10 with height 30, a last block row at y 25 leaves 15 for it.
    if (last.x + last.width + r.width + spacing <= target_width &&
        (last.y - row.y + r.height <= row.height || row.children.size() == 1)) {
        arena.block_add_child(graph, block_id, rect);
        return true;
    }
    // A new block row has to stay within the row's height even when the block is alone.
    if (block.x + r.width <= target_width && block.y + block.height + r.height + spacing <= row.y + row.height) {
        arena.block_add_child_in_new_row(graph, block_id, rect);
        return true;
    }
    return false;
}

bool use_row_height(PackArena& arena, RuvGraph& graph, RowId row_id, BlockId block_id) {
    const util::Block& block = arena.block(block_id);
    if (!block.stack) fail("block without stack");
    const double row_height = arena.row(row_id).height;
    if (!(row_height > block.height)) return false;
    const util::StackId stack = *block.stack;
    // Read before the stack is laid out again, as the result compares the width before and after.
    const double old_width = arena.stack(stack).width;
    const double width = arena.stack_get_width_for_fixed_height(graph, stack, row_height);
    // Only a narrower stack is worth the change; otherwise the stack keeps its layout.
    if (!(arena.stack(stack).width > width)) return false;
    arena.stack_place_rects_in(graph, stack, width);
    return arena.stack(stack).width != old_width;
}

void copy_position(RuvGraph& graph, NodeId source, NodeId destination) {
    std::vector<std::pair<NodeId, NodeId>> pending{{source, destination}};
    while (!pending.empty()) {
        const auto [from, to] = pending.back();
        pending.pop_back();
        const graph::RuvNode& a = graph.node(from);
        graph::RuvNode& b = graph.node(to);
        b.x = a.x;
        b.y = a.y;
        b.width = a.width;
        b.height = a.height;
        if (b.children.size() < a.children.size()) fail("copy_position: index out of range");
        // Pushed last to first, so that children are taken off the list first to last. Further
        // children of the destination stay untouched; too few of them fail.
        for (std::size_t i = a.children.size(); i-- > 0;) pending.emplace_back(a.children[i], b.children[i]);
    }
}

}  // namespace morvik::alg_rectpacking::p2packing
