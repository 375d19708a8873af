/*
 * Stores the rows, stacks and blocks of one packing in three vectors and changes them through ids.
 * Adding, removing or re-laying rectangles updates their places in the graph, recomputes the
 * block's size and then reports to its row, whose height is updated at once and whose width is
 * worked out when next asked for. Stacks are not told and need stack_update_size. Rows keep
 * running widths from the front and height maxima from both ends, so a change recomputes little.
 * The expand methods pass growth from row to stack to block to rectangle without refreshing these
 * stored values.
 */
#include "alg_rectpacking/util/pack_arena.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/duvaved/duvaved.hpp"
#include "core/duvaved/float_ops.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"
#include "graph/ruv_graph.hpp"

namespace morvik::alg_rectpacking::util {

namespace {

using core::duvaved::max_ignoring_nan;
using core::duvaved::min_ignoring_nan;
using graph::NodeId;
using graph::RuvGraph;

// Start value for minima, and negated for maxima, so that the first real size replaces it.
constexpr double INF = std::numeric_limits<double>::infinity();

// Places the rectangle at the end of the block row, after the row's spacing when it has rectangles.
void append_to_row(RuvGraph& graph, BlockRow& row, NodeId rect) {
    // Just the block row changes here; the caller still has to bring the block's own size up to
    // date. In a row at x 10 that is 40 wide with spacing 15, a rectangle 20 wide lands at x 65
    // and the row becomes 75 wide.
    graph::RuvNode& r = graph.node(rect);
    const double gap = row.rects.empty() ? 0.0 : row.spacing;
    r.x = row.x + row.width + gap;
    r.y = row.y;
    row.height = max_ignoring_nan(row.height, r.height);
    row.width += r.width + gap;
    row.rects.push_back(rect);
}

template <class Id>
void erase_first(std::vector<Id>& list, Id id) {
    // An id that is not in the list leaves the list unchanged.
    auto it = std::find(list.begin(), list.end(), id);
    if (it != list.end()) list.erase(it);
}

// A bisection step: the middle of the bounds, or nothing when it no longer lies strictly between
// them (an infinite bound, or bounds that are neighbouring doubles).
std::optional<double> midpoint(double lower, double upper) {
    const double mid = lower + (upper - lower) / 2.0;
    // Comparisons with NaN are false, so NaN bounds also give nothing and the caller's search
    // ends.
    if (mid > lower && mid < upper) return mid;
    return std::nullopt;
}

}  // namespace

// The reference points into a vector, so creating another row may leave it dangling; hold the id
// across such calls. The same goes for blocks and stacks.
const RectRow& PackArena::row(RowId id) const {
    if (to_index(id) >= rows.size()) fail("row id outside the packing arena");
    return rows[to_index(id)];
}

const Block& PackArena::block(BlockId id) const {
    if (to_index(id) >= blocks.size()) fail("block id outside the packing arena");
    return blocks[to_index(id)];
}

const BlockStack& PackArena::stack(StackId id) const {
    if (to_index(id) >= stacks.size()) fail("stack id outside the packing arena");
    return stacks[to_index(id)];
}

// The cast is valid because these overloads run on an arena that is not const, and it keeps the
// bounds check in one place.
RectRow& PackArena::row(RowId id) { return const_cast<RectRow&>(std::as_const(*this).row(id)); }
Block& PackArena::block(BlockId id) { return const_cast<Block&>(std::as_const(*this).block(id)); }
BlockStack& PackArena::stack(StackId id) { return const_cast<BlockStack&>(std::as_const(*this).stack(id)); }

// The id is the position in the vector. Entries are not erased one by one, so an id keeps its
// meaning until clear.
RowId PackArena::create_row(double y, double spacing) {
    RectRow r;
    r.y = y;
    r.spacing = spacing;
    rows.push_back(std::move(r));
    return graph::from_index<RowId>(rows.size() - 1);
}

// The block names its row here, but the row does not list it until row_add_block runs; listed_in
// tracks that second state. The two minima start at infinity so that the first rectangle sets
// them.
BlockId PackArena::create_block(double x, double y, RowId row, double spacing) {
    Block b;
    b.smallest_rect_width = INF;
    b.min_height = INF;
    b.x = x;
    b.y = y;
    b.row = row;
    b.spacing = spacing;
    blocks.push_back(std::move(b));
    return graph::from_index<BlockId>(blocks.size() - 1);
}

StackId PackArena::create_stack(double x, double y, double spacing) {
    BlockStack s;
    s.x = x;
    s.y = y;
    s.spacing = spacing;
    stacks.push_back(std::move(s));
    return graph::from_index<StackId>(stacks.size() - 1);
}

// Ids given out earlier must not be used after this: they name nothing, or an unrelated entry once
// the vectors fill again.
void PackArena::clear() noexcept {
    rows.clear();
    blocks.clear();
    stacks.clear();
}

// Finds a block's position among the row's children, trying likely places before a full search. A
// block listed in another row or in none gives no index, which the callers handle as a regular
// case.
std::optional<std::size_t> PackArena::index_in_row(RectRow& r, RowId row_id, BlockId block_id) const {
    if (block(block_id).listed_in != row_id) return std::nullopt;
    const std::size_t m = r.children.size();
    // Changes come at the ends of a row and near the index that the compaction walks.
    const std::size_t guesses[] = {m - 1, 0, r.hint, r.hint + 1, r.hint - 1, r.hint + 2};
    // m - 1 and hint - 1 can wrap from zero to the largest std::size_t. The test g < m rejects
    // such a guess before children is read.
    for (std::size_t g : guesses) {
        if (g < m && r.children[g] == block_id) return r.hint = g;
    }
    auto it = std::find(r.children.begin(), r.children.end(), block_id);
    // listed_in said that the block is here, so not finding it means that the two records have
    // drifted apart.
    if (it == r.children.end()) fail("block not among the children of its row");
    return r.hint = static_cast<std::size_t>(it - r.children.begin());
}

// Extends the running values to the first count children: entry t holds the width of children 0 to
// t with the spacing between them, and their greatest height. Widths 30, 40 and 20 with spacing 15
// give 30, 85 and 120.
void PackArena::fold_prefix(RectRow& r, std::size_t count) const {
    if (r.folded >= count) return;
    // The vectors grow but do not shrink. Entries from r.folded on may be stale and must not be
    // read.
    r.folded_width.resize(std::max(r.folded_width.size(), count));
    r.folded_height.resize(std::max(r.folded_height.size(), count));
    for (std::size_t t = r.folded; t < count; ++t) {
        const Block& b = block(r.children[t]);
        r.folded_width[t] = t == 0 ? b.width : r.folded_width[t - 1] + (b.width + r.spacing);
        r.folded_height[t] = max_ignoring_nan(t == 0 ? -INF : r.folded_height[t - 1], b.height);
    }
    r.folded = count;
}

double PackArena::height_before(RectRow& r, std::size_t index) const {
    if (index == 0) return -INF;
    fold_prefix(r, index);
    return r.folded_height[index - 1];
}

// Entry e holds the greatest height among the last e children, so d may be at most the number of
// children. Heights 10, 30 and 20 give minus infinity, 20, 30 and 30.
double PackArena::tail_height(RectRow& r, std::size_t d) const {
    const std::size_t m = r.children.size();
    if (r.tail_height.size() < m + 1) r.tail_height.resize(m + 1);
    r.tail_height[0] = -INF;
    for (std::size_t e = r.tail_folded + 1; e <= d; ++e) {
        r.tail_height[e] = max_ignoring_nan(block(r.children[m - e]).height, r.tail_height[e - 1]);
    }
    r.tail_folded = std::max(r.tail_folded, d);
    return r.tail_height[d];
}

// Keeps the stored values that do not involve the block at index: those over the blocks before it,
// and those over the blocks behind it. With 5 blocks and a change at index 3, up to 3 front
// entries and 1 tail entry survive. The index must be below old_count, or the subtraction wraps.
void PackArena::forget_from(RectRow& r, std::size_t index, std::size_t old_count) {
    r.folded = std::min(r.folded, index);
    r.tail_folded = std::min(r.tail_folded, old_count - 1 - index);
}

// Works out a pending width on demand. The kind tells how: a plain sum, or a sum that still has
// one removed or one appended block to account for.
double PackArena::row_width(RowId row_id) {
    RectRow& r = row(row_id);
    const std::size_t m = r.children.size();
    switch (r.width_kind) {
        case RowWidth::VALUE:
            return r.width_value;
        case RowWidth::SUM:
            fold_prefix(r, m);
            r.width_value = m == 0 ? 0.0 : r.folded_width[m - 1];
            break;
        case RowWidth::SUM_LESS_REMOVED: {
            // The sum over the children with the unlinked block back in its place, less that block.
            const std::size_t j = r.changed_index;
            const double removed = r.changed_width;
            // For widths 30, 40 and 20 with spacing 15, removing the middle block gives 30 + 55 +
            // 35 = 120, less 55, which is 65. Adding and then subtracting may differ in the last
            // digits from a sum over the remaining blocks alone.
            fold_prefix(r, j);
            double sum = j == 0 ? removed : r.folded_width[j - 1] + (removed + r.spacing);
            for (std::size_t t = j; t < m; ++t) sum += block(r.children[t]).width + r.spacing;
            r.width_value = sum - (m == 0 ? removed : removed + r.spacing);
            break;
        }
        case RowWidth::SUM_PLUS_APPENDED: {
            // The sum over the children before the last one, plus the last one.
            const std::size_t before = m - 1;
            // The last block counts with the width it had when it was appended, which
            // changed_width holds.
            fold_prefix(r, before);
            const double sum = before == 0 ? 0.0 : r.folded_width[before - 1];
            r.width_value = before == 0 ? sum + r.changed_width : sum + (r.changed_width + r.spacing);
            break;
        }
    }
    // The result is kept as a plain value, so asking again costs no new sum until the row is
    // changed.
    r.width_kind = RowWidth::VALUE;
    return r.width_value;
}

// The given width holds until the next row_update_size, which goes back to summing the children.
void PackArena::set_row_width(RowId row_id, double width) {
    RectRow& r = row(row_id);
    r.width_value = width;
    r.width_kind = RowWidth::VALUE;
}

void PackArena::row_add_block(RowId row_id, BlockId block_id) {
    RectRow& r = row(row_id);
    Block& b = block(block_id);
    r.height = max_ignoring_nan(r.height, b.height);
    if (r.width_kind == RowWidth::SUM && !r.children.empty()) {
        // The sum stays pending, and row_width later adds this block to it.
        r.width_kind = RowWidth::SUM_PLUS_APPENDED;
        r.changed_width = b.width;
    } else {
        const double width = row_width(row_id);
        r.width_value = r.children.empty() ? width + b.width : width + (b.width + r.spacing);
    }
    r.children.push_back(block_id);
    // Tail maxima count from the end, so an append shifts what they stand for and they are
    // dropped. The values from the front stay valid.
    r.tail_folded = 0;
    b.listed_in = row_id;
}

// Grows the stack by one block without reading the others: a stack 40 high that gets a block of
// height 20 with spacing 15 becomes 75 high.
void PackArena::stack_add_block(StackId stack_id, BlockId block_id) {
    Block& b = block(block_id);
    BlockStack& s = stack(stack_id);
    b.stack = stack_id;
    s.width = max_ignoring_nan(s.width, b.width);
    s.height += s.blocks.empty() ? b.height : b.height + s.spacing;
    s.blocks.push_back(block_id);
}

// Has to run after a block's size changed. The blocks on either side come from the stored maxima,
// so a single height is read anew: if the middle one of heights 10, 30 and 20 shrinks to 15, the
// row takes the greatest of 10, 15 and 20, which is 20.
void PackArena::row_update_size(RowId row_id, BlockId changed) {
    RectRow& r = row(row_id);
    const std::size_t m = r.children.size();
    const std::optional<std::size_t> index = index_in_row(r, row_id, changed);
    r.width_kind = RowWidth::SUM;
    if (m == 0) {
        r.height = -INF;
    } else if (index) {
        forget_from(r, *index, m);
        const double through = max_ignoring_nan(height_before(r, *index), block(changed).height);
        r.height = max_ignoring_nan(through, tail_height(r, m - 1 - *index));
    } else {
        // The block is not listed here, as can happen while it is filled before row_add_block, so
        // its size does not count and the listed heights decide.
        r.height = tail_height(r, m);
    }
}

void PackArena::row_remove_block(RowId row_id, BlockId block_id) {
    RectRow& r = row(row_id);
    const std::optional<std::size_t> index = index_in_row(r, row_id, block_id);
    Block& removed = block(block_id);
    if (index) {
        // Has to come before the erase, since it needs the old count.
        forget_from(r, *index, r.children.size());
        r.children.erase(r.children.begin() + static_cast<std::ptrdiff_t>(*index));
        removed.listed_in.reset();
    }
    const std::size_t m = r.children.size();
    if (index && r.width_kind == RowWidth::SUM) {
        r.width_kind = RowWidth::SUM_LESS_REMOVED;
        r.changed_index = *index;
        // The width is saved now because the block can change once it has left the row.
        r.changed_width = removed.width;
    } else {
        const double width = row_width(row_id);
        r.width_value = m == 0 ? width - removed.width : width - (removed.width + r.spacing);
    }
    // The tallest remaining block, from the smallest positive double on.
    double tallest = -INF;
    if (m > 0) {
        // After the erase, the first split blocks are those that stood in front of the removed
        // one, and the other m - split stood behind it.
        const std::size_t split = index ? *index : 0;
        tallest = max_ignoring_nan(height_before(r, split), tail_height(r, m - split));
    }
    // An emptied row thus ends with a tiny positive height, where row_update_size would leave
    // minus infinity.
    r.height = max_ignoring_nan(std::numeric_limits<double>::denorm_min(), tallest);
}

// Measures the blocks again from scratch. This is needed after a block of the stack was filled,
// emptied or re-laid, because those edits report to the row and not to the stack.
void PackArena::stack_update_size(StackId stack_id) {
    BlockStack& s = stack(stack_id);
    double width = 0.0;
    double height = 0.0;
    for (BlockId id : s.blocks) {
        const Block& b = block(id);
        width = max_ignoring_nan(width, b.width);
        height += b.height;
    }
    if (!s.blocks.empty()) height += static_cast<double>(s.blocks.size() - 1) * s.spacing;
    s.width = width;
    s.height = height;
}

// The block must have at least one row. The reference may be lost as soon as rows are added to or
// removed from the block.
BlockRow& PackArena::last_block_row(BlockId block_id) {
    Block& b = block(block_id);
    if (b.rows.empty()) fail("block without rows");
    return b.rows.back();
}

void PackArena::block_add_child(RuvGraph& graph, BlockId block_id, NodeId rect) {
    Block& b = block(block_id);
    if (b.rows.empty()) b.rows.push_back(BlockRow{{}, b.x, b.y, 0.0, 0.0, b.spacing});
    b.children.push_back(rect);
    // The order matters: block_adjust_size_add counts the children and reads the last row's width,
    // so the child list and the row must both hold the rectangle before it runs.
    append_to_row(graph, b.rows.back(), rect);
    block_adjust_size_add(graph, block_id, rect);
}

void PackArena::block_add_child_in_new_row(RuvGraph& graph, BlockId block_id, NodeId rect) {
    const BlockRow& last = last_block_row(block_id);
    Block& b = block(block_id);
    // Computed before push_back, which may move the rows and leave last dangling.
    const double y = last.y + last.height + b.spacing;
    b.children.push_back(rect);
    b.rows.push_back(BlockRow{{}, b.x, y, 0.0, 0.0, b.spacing});
    append_to_row(graph, b.rows.back(), rect);
    block_adjust_size_add(graph, block_id, rect);
}

void PackArena::block_adjust_size_add(RuvGraph& graph, BlockId block_id, NodeId rect) {
    const double last_width = last_block_row(block_id).width;
    Block& b = block(block_id);
    const graph::RuvNode& r = graph.node(rect);
    const double w = r.width;
    const double h = r.height;
    const double s = b.spacing;
    const double n = static_cast<double>(b.children.size());
    const double gap = b.children.size() == 1 ? 0.0 : s;
    b.smallest_rect_width = min_ignoring_nan(b.smallest_rect_width, w);
    b.min_width = max_ignoring_nan(b.min_width, w + gap);
    // No row but the last can have grown, so its width is enough to update the block's.
    b.width = max_ignoring_nan(b.width, last_width);
    b.min_height = min_ignoring_nan(b.min_height, h);
    b.height_sum += h + gap;
    b.max_height = max_ignoring_nan(b.max_height, h);
    double height = 0.0;
    for (const BlockRow& row : b.rows) height += row.height;
    b.height = height + static_cast<double>(b.rows.size() - 1) * s;
    // Takes the spacing back out of the mean. Heights 10 and 20 with spacing 15 give a sum of 45,
    // and 45 / 2 - 15 * 1 / 2 is 15.
    b.average_height = b.height_sum / n - s * (n - 1.0) / n;
    row_update_size(b.row, block_id);
}

void PackArena::block_remove_child(RuvGraph& graph, BlockId block_id, NodeId rect) {
    Block& b = block(block_id);
    erase_first(b.children, rect);
    for (std::size_t i = 0; i < b.rows.size(); ++i) {
        BlockRow& row = b.rows[i];
        auto it = std::find(row.rects.begin(), row.rects.end(), rect);
        if (it == row.rects.end()) continue;
        row.rects.erase(it);
        if (row.rects.empty()) {
            // The loop has to stop after this erase, as i would now name the row that followed.
            b.rows.erase(b.rows.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
        // The rest of the row closes up from its left edge. The totals carry one spacing too many,
        // which is taken off afterwards: widths 30 and 20 with spacing 15 give an offset of 80 and
        // a width of 65.
        double offset = 0.0;
        double tallest = 0.0;
        for (NodeId id : row.rects) {
            graph::RuvNode& r = graph.node(id);
            r.x = row.x + offset;
            r.y = row.y;
            offset += r.width + row.spacing;
            tallest = max_ignoring_nan(tallest, r.height + row.spacing);
        }
        row.width = offset - row.spacing;
        row.height = tallest - row.spacing;
        break;
    }
    block_adjust_size_after_remove(graph, block_id);
}

void PackArena::block_adjust_size_after_remove(RuvGraph& graph, BlockId block_id) {
    Block& b = block(block_id);
    const double s = b.spacing;
    std::erase_if(b.rows, [](const BlockRow& row) { return row.rects.empty(); });
    double width = 0.0;
    double height = 0.0;
    for (std::size_t i = 0; i < b.rows.size(); ++i) {
        width = max_ignoring_nan(width, b.rows[i].width);
        height = i == 0 ? b.rows[i].height : height + (b.rows[i].height + s);
    }
    b.width = width;
    b.height = height;
    // The removed rectangle may have been the one that set a minimum or maximum, so these values
    // are rebuilt from the remaining children instead of adjusted.
    b.smallest_rect_width = INF;
    b.min_height = INF;
    b.min_width = 0.0;
    b.max_height = 0.0;
    b.height_sum = 0.0;
    for (NodeId id : b.children) {
        const graph::RuvNode& r = graph.node(id);
        b.smallest_rect_width = min_ignoring_nan(b.smallest_rect_width, r.width);
        b.min_width = max_ignoring_nan(b.min_width, r.width);
        b.max_height = max_ignoring_nan(b.max_height, r.height);
        b.min_height = min_ignoring_nan(b.min_height, r.height);
        b.height_sum += r.height + s;
    }
    const double n = static_cast<double>(b.children.size());
    b.average_height = b.height_sum / n - s * (n - 1.0) / n;
    row_update_size(b.row, block_id);
}

// Shifts rectangles and block rows by the same distance, so the layout inside the block is kept.
// Sizes do not change, and the row needs no update.
void PackArena::block_set_location(RuvGraph& graph, BlockId block_id, double x, double y) {
    Block& b = block(block_id);
    const double dx = x - b.x;
    const double dy = y - b.y;
    for (NodeId id : b.children) {
        graph::RuvNode& r = graph.node(id);
        r.x += dx;
        r.y += dy;
    }
    for (BlockRow& row : b.rows) {
        row.x += dx;
        row.y += dy;
    }
    b.x = x;
    b.y = y;
}

void PackArena::stack_set_location(RuvGraph& graph, StackId stack_id, double x, double y) {
    BlockStack& s = stack(stack_id);
    const double dx = x - s.x;
    const double dy = y - s.y;
    for (BlockId id : s.blocks) {
        const Block& b = block(id);
        // Each block keeps its offset inside the stack, and its rectangles follow along.
        block_set_location(graph, id, b.x + dx, b.y + dy);
    }
    s.x = x;
    s.y = y;
}

void PackArena::row_set_y(RuvGraph& graph, RowId row_id, double y) {
    RectRow& r = row(row_id);
    const double dy = y - r.y;
    // The move goes through the stacks, so a block that the row lists but no stack holds stays
    // where it is.
    for (StackId id : r.stacks) {
        const BlockStack& s = stack(id);
        stack_set_location(graph, id, s.x, s.y + dy);
    }
    r.y = y;
}

// Measures how the rectangles would wrap at the given width without moving them. At width 100 and
// spacing 15, rectangles of 40x20, 40x30 and 30x10 fill one row of 95x30 and a second of 30x10,
// giving 95x55. A rectangle wider than the limit is still placed, so the answer can be wider than
// asked and callers have to check it.
graph::RuvRectangle PackArena::block_simulate_rects_in(const RuvGraph& graph, BlockId block_id, double width) const {
    const Block& b = block(block_id);
    const double s = b.spacing;
    double row_width = 0.0;
    double row_height = 0.0;
    double widest = 0.0;
    double above = 0.0;
    bool first = true;
    for (NodeId id : b.children) {
        const graph::RuvNode& r = graph.node(id);
        if (first) {
            row_width = r.width;
            row_height = r.height;
            first = false;
        } else if (row_width + r.width + s > width && row_height > 0.0) {
            // A row closes just when it already has some height, so leading rectangles of height
            // zero do not cause a break. A rectangle that fits exactly stays in the row.
            widest = max_ignoring_nan(widest, row_width);
            above += row_height + s;
            row_width = r.width;
            row_height = r.height;
        } else {
            row_width += r.width + s;
            row_height = max_ignoring_nan(row_height, r.height);
        }
    }
    if (first) return {b.x, b.y, 0.0, 0.0};
    return {b.x, b.y, max_ignoring_nan(widest, row_width), above + row_height};
}

// Lays the rectangles out by the same wrapping rule as block_simulate_rects_in. The two must stay
// in step, because the width searches rely on the simulation to predict this layout.
graph::RuvRectangle PackArena::block_place_rects_in_impl(RuvGraph& graph, BlockId block_id, double width) {
    Block& b = block(block_id);
    const double s = b.spacing;
    b.rows.clear();
    b.rows.push_back(BlockRow{{}, b.x, b.y, 0.0, 0.0, s});
    double offset = 0.0;
    double widest = 0.0;
    double above = 0.0;
    for (NodeId id : b.children) {
        const graph::RuvNode& r = graph.node(id);
        double gap = b.rows.back().rects.empty() ? 0.0 : s;
        if (offset + r.width + gap > width && b.rows.back().height > 0.0) {
            const BlockRow& closed = b.rows.back();
            widest = max_ignoring_nan(widest, closed.width);
            // Taken from closed before the push_back below, which may leave that reference
            // dangling.
            const double next_y = closed.y + closed.height + s;
            above += closed.height + s;
            b.rows.push_back(BlockRow{{}, b.x, next_y, 0.0, 0.0, s});
            gap = 0.0;
            offset = 0.0;
        }
        append_to_row(graph, b.rows.back(), id);
        offset += r.width + gap;
    }
    if (b.children.empty()) {
        b.width = 0.0;
        b.height = 0.0;
    } else {
        b.width = max_ignoring_nan(widest, b.rows.back().width);
        b.height = above + b.rows.back().height;
    }
    const graph::RuvRectangle result{b.x, b.y, b.width, b.height};
    row_update_size(b.row, block_id);
    return result;
}

void PackArena::stack_place_rects_in(RuvGraph& graph, StackId stack_id, double width) {
    double y = stack(stack_id).y;
    double widest = 0.0;
    for (std::size_t i = 0; i < stack(stack_id).blocks.size(); ++i) {
        const BlockId id = stack(stack_id).blocks[i];
        // The block is moved first because placing starts from its own corner. Its height is known
        // only after placing, so y for the next block is advanced last.
        block_set_location(graph, id, stack(stack_id).x, y);
        block_place_rects_in_impl(graph, id, width);
        const Block& b = block(id);
        y += b.height + stack(stack_id).spacing;
        widest = max_ignoring_nan(widest, b.width);
    }
    BlockStack& s = stack(stack_id);
    s.width = widest;
    s.height = s.blocks.empty() ? 0.0 : y;
}

// Searches for a narrow width at which the block's rectangles still wrap within the given height.
// The cheap answers at the minimum width are tried before the bisection.
double PackArena::block_get_width_for_target_height(const RuvGraph& graph, BlockId block_id, double height) const {
    const Block& b = block(block_id);
    // Even with one rectangle per row the height suffices, so no simulation is needed.
    if (height >= b.height_sum) return b.min_width;
    const graph::RuvRectangle narrow = block_simulate_rects_in(graph, block_id, b.min_width);
    if (narrow.width <= b.min_width && narrow.height <= height) return b.min_width;
    double lower = b.min_width;
    double upper = b.width;
    // upper is a width that was found to fit, or the block's present width, and lower is one that
    // did not. The search stops once they are at most 1 apart. From 40 and 100 the first try is
    // 70, and if that fits, the next is 55.
    while (upper > lower + 1.0) {
        const std::optional<double> mid = midpoint(lower, upper);
        if (!mid) break;
        const graph::RuvRectangle sim = block_simulate_rects_in(graph, block_id, *mid);
        if (sim.width <= *mid && sim.height <= height) {
            upper = *mid;
        } else {
            lower = *mid;
        }
    }
    return upper;
}

double PackArena::stack_get_width_for_fixed_height(const RuvGraph& graph, StackId stack_id, double height) const {
    const BlockStack& s = stack(stack_id);
    if (s.blocks.size() == 1) return block_get_width_for_target_height(graph, s.blocks.front(), height);
    double lower = 0.0;
    // One width has to serve all the blocks, so the search cannot start below the largest of their
    // minimum widths.
    for (BlockId id : s.blocks) lower = max_ignoring_nan(lower, block(id).min_width);
    double upper = s.width;
    double result = s.width;
    while (upper > lower + 1.0) {
        const std::optional<double> mid = midpoint(lower, upper);
        if (!mid) break;
        double sum = 0.0;
        for (BlockId id : s.blocks) sum += block_simulate_rects_in(graph, id, *mid).height;
        if (sum < height) {
            upper = *mid;
            // If no tried width fits, result keeps the stack's present width.
            result = *mid;
        } else {
            lower = *mid;
        }
    }
    return result;
}

void PackArena::row_expand(RuvGraph& graph, RowId row_id, double width, double additional_height) {
    // Read before the stacks grow, since growing changes the block widths that a pending sum would
    // read.
    const double row_width = this->row_width(row_id);
    const RectRow& r = row(row_id);
    const double row_height = r.height;
    const std::vector<StackId> row_stacks = r.stacks;
    const double extra = (width - row_width) / static_cast<double>(row_stacks.size());
    for (std::size_t i = 0; i < row_stacks.size(); ++i) {
        const StackId id = row_stacks[i];
        const BlockStack& s = stack(id);
        // The stacks to the left have each grown by extra, so stack i moves right by i times that.
        // A row 170 wide with 3 stacks in a drawing 200 wide gives 10 each, and moves of 0, 10 and
        // 20.
        stack_set_location(graph, id, s.x + static_cast<double>(i) * extra, s.y);
        // A stack lower than the row first catches up with the row's height and then takes the
        // additional height.
        stack_expand(graph, id, extra, row_height - stack(id).height + additional_height);
    }
}

// Splits the added height evenly over the blocks. The stack's own width and height are left as
// they were, so the blocks are all measured against the same width.
void PackArena::stack_expand(RuvGraph& graph, StackId stack_id, double width_to_add, double height_to_add) {
    const std::vector<BlockId> stack_blocks = stack(stack_id).blocks;
    const double share = height_to_add / static_cast<double>(stack_blocks.size());
    for (std::size_t i = 0; i < stack_blocks.size(); ++i) {
        const BlockId id = stack_blocks[i];
        const Block& b = block(id);
        block_set_location(graph, id, b.x, b.y + static_cast<double>(i) * share);
        // A block 80 wide in a stack 100 wide that gains 10 grows by 30, so the blocks end with a
        // common right edge at 110.
        block_expand(graph, id, stack(stack_id).width - block(id).width + width_to_add, share);
    }
}

// Grows the block and hands each of its rows the full new width and an even share of the height.
// The row that holds the block is not told, so its stored width and height stay as before.
void PackArena::block_expand(RuvGraph& graph, BlockId block_id, double width_to_add, double height_to_add) {
    Block& b = block(block_id);
    b.width += width_to_add;
    b.height += height_to_add;
    const double share = height_to_add / static_cast<double>(b.rows.size());
    for (std::size_t i = 0; i < b.rows.size(); ++i) b.rows[i].expand(graph, i, b.width, share);
}

// Spreads the free width evenly over the rectangles and stretches them to the row's new height.
// Two rectangles in a row 70 wide that grows to 100 gain 15 each, and the second also moves right
// by 15.
void BlockRow::expand(RuvGraph& graph, std::size_t index, double new_width, double additional_height) {
    namespace opt = core::options_gen;
    height += additional_height;
    const double extra = (new_width - width) / static_cast<double>(rects.size());
    width = new_width;
    for (std::size_t j = 0; j < rects.size(); ++j) {
        graph::RuvNode& r = graph.node(rects[j]);
        r.x += static_cast<double>(j) * extra;
        // The rows above in the same block have each grown by the same share, so row index moves
        // down by that many shares.
        r.y += static_cast<double>(index) * additional_height;
        r.width += extra;
        // Taken before the height is overwritten; it also contains what the rectangle lacked
        // against the tallest one in its row.
        const double height_growth = height - r.height;
        r.height = height;
        // This is the alignment set on the rectangle itself, not on the node being packed.
        const graph::EnumSet<opt::ContentAlignment> alignment = r.properties.get(opt::CONTENT_ALIGNMENT);
        double dx = 0.0;
        double dy = 0.0;
        if (extra > 0.0) {
            if (alignment.contains(opt::ContentAlignment::H_CENTER)) {
                dx = extra / 2.0;
            } else if (alignment.contains(opt::ContentAlignment::H_RIGHT)) {
                dx = extra;
            }
        }
        if (height_growth > 0.0) {
            if (alignment.contains(opt::ContentAlignment::V_CENTER)) {
                dy = height_growth / 2.0;
            } else if (alignment.contains(opt::ContentAlignment::V_BOTTOM)) {
                dy = height_growth;
            }
        }
        // Shifts what lies inside the rectangle into the room it gained; the rectangle's own place
        // and size are already set.
        core::duvaved::translate(graph, rects[j], dx, dy);
    }
}

}  // namespace morvik::alg_rectpacking::util
