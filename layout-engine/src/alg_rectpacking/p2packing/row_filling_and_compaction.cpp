/*
 * Packs a node's children into rows, closes gaps by pulling rectangles and blocks up from the row
 * below, and repeats this with other target widths. Each run first places the initial rows and
 * then walks them top to bottom; a finished row records how far the target width would have to
 * move to change it. These bounds are stored on the node and give the next trial its target.
 * Trials work on a scratch copy with an arena of their own, so a losing trial leaves the node's
 * geometry alone, while a winning one is copied back and its arena and rows replace the kept ones.
 */
#include "alg_rectpacking/p2packing/row_filling_and_compaction.hpp"

#include <cstdio>
#include <optional>

#include "alg_rectpacking/internal_properties.hpp"
#include "alg_rectpacking/p2packing/placement.hpp"
#include "alg_rectpacking/rectpacking_options.hpp"
#include "core/duvaved/float_ops.hpp"
#include "fail.hpp"
#include "graph/ruv_graph.hpp"

namespace morvik::alg_rectpacking::p2packing {

namespace {

using core::duvaved::max_ignoring_nan;
using core::duvaved::min_ignoring_nan;
using graph::NodeId;
using graph::RuvGraph;
using p1widthapproximation::DrawingData;
using util::Block;
using util::RectRow;
using util::StackId;

constexpr double INF = std::numeric_limits<double>::infinity();

// How a block step ends.
enum class StepEnd { NEXT_BLOCK, SAME_INDEX, FINISH_ROW, RESTART_ROW };

// One compaction run over the rows that `place` built.
class RowWalk {
public:
    // The settings are held by reference because finish_row writes the row bounds into them for
    // the caller. Arena and graph must outlive the walk; the rows are taken over.
    RowWalk(RowFillingAndCompaction& settings, util::PackArena& arena, RuvGraph& graph, NodeId node,
            std::vector<RowId> rows, double target_width)
        : settings_(settings), arena_(arena), graph_(graph), node_(node), rows_(std::move(rows)),
          width_(target_width), s_(settings.node_node_spacing) {}

    // The row count is read again on every turn because processing a row can empty and drop rows
    // below it. The rows are moved out at the end, so a walk runs once.
    std::vector<RowId> run() {
        std::size_t k = 0;
        while (k < rows_.size()) {
            if (!process_row(k)) ++k;
        }
        return std::move(rows_);
    }

private:
    // Processes the row at index k; true when it was restarted (and must be processed again).
    bool process_row(std::size_t k) {
        const RowId r = rows_[k];
        if (k > 0) {
            const RectRow& above = arena_.row(rows_[k - 1]);
            // The row above has its final height by now, and open_stack reads this y, so it must
            // be set before any block step. A row at y 0 with height 30 and spacing 5 puts this
            // one at 35.
            arena_.row_set_y(graph_, r, above.y + above.height + s_);
        }
        reevaluate_ = graph_.node(node_).properties.get(options::PACKING_COMPACTION_ROW_HEIGHT_REEVALUATION);
        changed_ = false;
        // Without a current stack the first block opens its stack at x 0, also when the row is
        // processed again after a restart.
        current_stack_.reset();
        std::size_t i = 0;
        // Steps add and remove blocks, so the size is read each time. SAME_INDEX leaves i alone:
        // the same block, or the one that slid into its place, is handled next.
        while (i < arena_.row(r).children.size()) {
            const StepEnd end = block_step(k, r, i);
            if (end == StepEnd::NEXT_BLOCK) {
                ++i;
            } else if (end == StepEnd::FINISH_ROW) {
                break;
            } else if (end == StepEnd::RESTART_ROW) {
                restart(r);
                return true;
            }
        }
        finish_row(k, r);
        return false;
    }

    // Looking at the front rectangle is enough, since `place` starts a new row, and with it a new
    // block, at each rectangle that asks for one.
    bool first_rect_in_new_row(BlockId block) {
        const Block& b = arena_.block(block);
        return !b.children.empty() && graph_.node(b.children.front()).properties.get(options::IN_NEW_ROW);
    }

    StackId stack_of(BlockId block) {
        const std::optional<StackId> stack = arena_.block(block).stack;
        if (!stack) fail("block without stack");
        return *stack;
    }

    // Moves a block of the next row into row r: appended to r and unlinked from the next row (when
    // there was one as the step began), which is dropped when it is left without blocks. The two
    // rows' updates are independent; unlinking first keeps every block in one row's list at a time.
    void move_to_row(std::size_t k, std::size_t rows_at_start, RowId r, BlockId block) {
        if (k + 1 < rows_at_start) {
            arena_.row_remove_block(rows_[k + 1], block);
            if (arena_.row(rows_[k + 1]).children.empty()) rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(k + 1));
        }
        arena_.row_add_block(r, block);
        // block_step compares this back reference with the current row to tell the row's own
        // blocks from those of the next row.
        arena_.block(block).row = r;
    }

    // Says when a stack that was not stretched still has its size updated: on every call, or only
    // while nothing in the row has changed yet.
    enum class Rule { ALWAYS, UNLESS_CHANGED };

    void use_the_row_height(RowId r, BlockId b, StackId stack, Rule rule) {
        if (use_row_height(arena_, graph_, r, b)) {
            // A fixed block is skipped by block_step, so the stretched layout is not filled again
            // unless the row restarts.
            arena_.block(b).fixed = true;
            changed_ = true;
        } else if (rule == Rule::ALWAYS || !changed_) {
            arena_.stack_update_size(stack);
        }
    }

    // Handles one block: gives it a stack, fills it from the block after it, then tries to put
    // what is left of that block below it or, if it comes from the next row, beside it. When none
    // of this works, the block is stretched to the row's height.
    StepEnd block_step(std::size_t k, RowId r, std::size_t i) {
        // Kept from before the step, because rows_ can shrink while blocks are moved.
        const std::size_t rows_at_start = rows_.size();
        const BlockId b = arena_.row(r).children[i];
        if (arena_.block(b).fixed) return StepEnd::NEXT_BLOCK;
        // `place` leaves such a block when the very first rectangle is wider than the target or
        // asks for a new row.
        if (arena_.block(b).children.empty()) {
            std::fputs(EMPTY_BLOCK_LINE, stderr);
            changed_ = true;
            arena_.row_remove_block(r, b);
            return StepEnd::SAME_INDEX;
        }
        // A block that was put below another one is already positioned and stays in that stack.
        if (!arena_.block(b).positioned) open_stack(r, b);
        const StackId stack = stack_of(b);

        std::optional<BlockId> next;
        if (i + 1 < arena_.row(r).children.size()) {
            next = arena_.row(r).children[i + 1];
        } else if (k + 1 < rows_at_start && !arena_.row(rows_[k + 1]).children.empty()) {
            // The last block of a row looks on to the first block of the next row; this is how
            // content moves up.
            next = arena_.row(rows_[k + 1]).children.front();
        }
        // Nothing follows the last block of the last row, so it can only be stretched.
        if (!next) {
            use_the_row_height(r, b, stack, Rule::ALWAYS);
            return StepEnd::NEXT_BLOCK;
        }
        const BlockId n = *next;
        // A rectangle that asks for a new row is a barrier: nothing from there on is pulled up,
        // and the row ends.
        if (arena_.block(n).children.empty() || first_rect_in_new_row(n)) {
            arena_.row_remove_block(r, n);
            return StepEnd::FINISH_ROW;
        }

        // Fill the block from the next one.
        arena_.block_place_rects_in_impl(graph_, b, width_ - arena_.block(b).x);
        arena_.stack_update_size(stack);
        const bool moved = pull_rects(r, b, n);
        const bool emptied = arena_.block(n).children.empty();
        if (emptied) arena_.row_remove_block(arena_.block(n).row, n);
        if (moved) {
            arena_.stack_update_size(stack);
            changed_ = true;
        }
        if (emptied) {
            if (k + 1 < rows_at_start) {
                arena_.row_remove_block(rows_[k + 1], n);
                // Rows without blocks are dropped until the next row has one again or no row is
                // left, since finish_row fails on an empty next row.
                while (k + 1 < rows_.size() && arena_.row(rows_[k + 1]).children.empty()) {
                    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(k + 1));
                }
            }
            // The current block gets another turn, now with the block that follows the emptied
            // one.
            return StepEnd::SAME_INDEX;
        }

        // Below is tried before beside because it stays within the width already available to the
        // current block. A block of the same row that does not fit below simply waits for its own
        // step.
        if (!first_rect_in_new_row(n) && stack_below(k, rows_at_start, r, b, n, stack)) return StepEnd::NEXT_BLOCK;
        if (arena_.block(n).row == r || first_rect_in_new_row(n)) {
            use_the_row_height(r, b, stack, Rule::UNLESS_CHANGED);
            return StepEnd::NEXT_BLOCK;
        }
        return move_up_beside(k, rows_at_start, r, b, n, stack);
    }

    // Gives the block a stack of its own right of the current stack.
    void open_stack(RowId r, BlockId b) {
        double x = 0.0;
        if (current_stack_) {
            // Blocks of the previous stack may have been laid out anew since it was opened, so its
            // width is refreshed first. A stack at x 0 that is 40 wide puts the next one at 45
            // with spacing 5.
            arena_.stack_update_size(*current_stack_);
            const util::BlockStack& c = arena_.stack(*current_stack_);
            x = c.x + c.width + s_;
        }
        const double y = arena_.row(r).y;
        const StackId stack = arena_.create_stack(x, y, s_);
        arena_.row(r).stacks.push_back(stack);
        arena_.block_set_location(graph_, b, x, y);
        arena_.stack_add_block(stack, b);
        arena_.block(b).positioned = true;
        current_stack_ = stack;
    }

    // Moves rectangles from the front of `n` into `b` while they fit; true when any moved.
    bool pull_rects(RowId r, BlockId b, BlockId n) {
        // Only the front rectangle is ever tried and the first misfit stops the pull, which keeps
        // the rectangles in their order. The source block may end up empty; block_step removes it
        // then.
        if (!place_rect_in_block(arena_, graph_, r, b, arena_.block(n).children.front(), width_, s_)) return false;
        // Taken from the old block only after the new one has accepted it, so a refused rectangle
        // stays where it is.
        arena_.block_remove_child(graph_, n, arena_.block(n).children.front());
        while (!arena_.block(n).children.empty()) {
            const NodeId front = arena_.block(n).children.front();
            if (!place_rect_in_block(arena_, graph_, r, b, front, width_, s_)) break;
            arena_.block_remove_child(graph_, n, front);
        }
        return true;
    }

    // Puts `n` below `b` in b's stack when both fit the room right of b and the row's height.
    bool stack_below(std::size_t k, std::size_t rows_at_start, RowId r, BlockId b, BlockId n, StackId stack) {
        const double w = width_ - arena_.block(b).x;
        const graph::RuvRectangle b1 = arena_.block_simulate_rects_in(graph_, b, w);
        // The layouts are committed only after this test and the height test pass. A NaN fails
        // either of them.
        if (!(arena_.block(n).min_width + s_ <= w)) return false;
        const RectRow& row = arena_.row(r);
        const double bottom = arena_.block(b).y - row.y + b1.height;
        const graph::RuvRectangle b2 = arena_.block_simulate_rects_in(graph_, n, w);
        // Measured from the row's top: if the upper block ends at 20, spacing is 5 and the row is
        // 60 high, the lower block may be at most 35 high.
        if (!(bottom + s_ + b2.height <= row.height)) return false;

        arena_.block_place_rects_in_impl(graph_, b, w);
        // The upper block must keep this layout, or it would run into the block placed below it.
        arena_.block(b).fixed = true;
        arena_.block_place_rects_in_impl(graph_, n, w);
        const Block& placed = arena_.block(b);
        arena_.block_set_location(graph_, n, placed.x, placed.y + placed.height + s_);
        // Keeps open_stack from giving the lower block a stack of its own when its step comes.
        arena_.block(n).positioned = true;
        arena_.stack_add_block(stack, n);
        changed_ = true;
        // A block of the same row is already in its list; only one from the next row has to change
        // rows.
        if (arena_.block(n).row != r) move_to_row(k, rows_at_start, r, n);
        return true;
    }

    // Moves `n`, the first block of the next row, up into the row right of b's stack.
    StepEnd move_up_beside(std::size_t k, std::size_t rows_at_start, RowId r, BlockId b, BlockId n, StackId stack) {
        // This height is copied now because the steps below may change the row, while the closing
        // test needs the value from before the move.
        const double h0 = arena_.row(r).height;
        const util::BlockStack& st = arena_.stack(stack);
        // The width the stack needs when it uses the height from its own top down to the row's
        // bottom.
        const double w2 = arena_.stack_get_width_for_fixed_height(graph_, stack, arena_.row(r).y + h0 - st.y);
        double room = width_ - arena_.stack(stack).x - w2 + s_;
        const graph::RuvRectangle d = arena_.block_simulate_rects_in(graph_, n, room);
        const double n_max_height = arena_.block(n).max_height;
        const bool tall = n_max_height > h0;
        if (tall && reevaluate_) {
            if (d.height > n_max_height) {
                use_the_row_height(r, b, stack, Rule::UNLESS_CHANGED);
                return StepEnd::NEXT_BLOCK;
            }
            double taken = 0.0;
            // The row would grow to the new block's tallest rectangle, so every stack is measured
            // at that height. Stacks of 50 and 40 with spacing 5 take 55 and 45, which leaves 100
            // of a width of 200.
            for (StackId t : arena_.row(r).stacks) taken += arena_.stack_get_width_for_fixed_height(graph_, t, n_max_height) + s_;
            room = width_ - taken;
        }
        // The block cannot get narrower than its min_width, so it stays in its row and the current
        // block is stretched instead.
        if (arena_.block(n).min_width > room) {
            use_the_row_height(r, b, stack, Rule::UNLESS_CHANGED);
            return StepEnd::NEXT_BLOCK;
        }
        // True when the next row is the last one and its whole width fits the room; with k = 1
        // that means three rows at the start of the step.
        const bool last_row_fits = k + 2 == rows_at_start && room >= arena_.row_width(rows_[k + 1]);
        bool raise = false;
        // A tall block under reevaluation moves up even when it is higher than the row. In the
        // other cases a higher block moves up only if the whole last row fits; otherwise the move
        // is given up.
        if (tall && reevaluate_) {
            raise = last_row_fits && d.height > h0;
        } else if (last_row_fits) {
            raise = d.height > h0;
        } else if (!(d.height <= h0)) {
            use_the_row_height(r, b, stack, Rule::UNLESS_CHANGED);
            return StepEnd::NEXT_BLOCK;
        }
        // When the row grows, the current block is laid out for the new height and stays open to
        // later changes. Otherwise its stack is narrowed to the row's height and the block is
        // fixed.
        if (raise) {
            arena_.block(b).height = d.height;
            const double wb = arena_.block_get_width_for_target_height(graph_, b, d.height);
            arena_.block_place_rects_in_impl(graph_, b, wb);
        } else {
            arena_.stack_place_rects_in(graph_, stack, w2);
            arena_.block(b).fixed = true;
        }
        const Block& placed = arena_.block(b);
        arena_.block_place_rects_in_impl(graph_, n, width_ - (placed.x + placed.width));
        const util::BlockStack& s = arena_.stack(stack);
        // This position is provisional: the block is not marked as positioned, so its own step or
        // the restarted row opens a stack for it and places it again.
        arena_.block_set_location(graph_, n, s.x + s.width, arena_.row(r).y);
        move_to_row(k, rows_at_start, r, n);
        changed_ = true;
        // A rectangle higher than the old row changes the height the earlier blocks were laid out
        // for, so the row starts over. With a row of 30 and a tallest rectangle of 45 it restarts;
        // with 30 it goes on.
        return n_max_height > h0 ? StepEnd::RESTART_ROW : StepEnd::NEXT_BLOCK;
    }

    void restart(RowId r) {
        // The row keeps the blocks it has gained; only their layout state is reset, so that each
        // goes through its step again.
        const std::vector<BlockId> blocks = arena_.row(r).children;
        for (BlockId id : blocks) {
            arena_.block(id).fixed = false;
            arena_.block(id).positioned = false;
            arena_.block_adjust_size_after_remove(graph_, id);
        }
        // open_stack appends to this list, so stacks left over from the first pass would be
        // counted again by finish_row.
        arena_.row(r).stacks.clear();
        arena_.set_row_width(r, width_);
    }

    void finish_row(std::size_t k, RowId r) {
        // Runs once per row, after its last pass, so passes that end in a restart leave no bounds
        // behind.
        const std::vector<StackId> stacks = arena_.row(r).stacks;
        double width = 0.0;
        double height = 0.0;
        for (StackId id : stacks) {
            arena_.stack_update_size(id);
            width += arena_.stack(id).width;
            height = max_ignoring_nan(height, arena_.stack(id).height);
        }
        // Widths 40, 30 and 20 with spacing 5 give 100. The guard matters because size() - 1 on an
        // empty list would wrap around to a huge number.
        if (!stacks.empty()) width += static_cast<double>(stacks.size() - 1) * s_;
        arena_.set_row_width(r, width);
        arena_.row(r).height = height;

        RowFillingAndCompaction& st = settings_;
        if (k + 1 < rows_.size()) {
            const RectRow& next = arena_.row(rows_[k + 1]);
            if (next.children.empty()) fail("next row without blocks");
            const double first_width = arena_.block(next.children.front()).width;
            // How much wider the target must be for the next row's first block to fit here: a row
            // of 90, spacing 5 and a block of 20 against a target of 100 give 15.
            const double increase = arena_.row_width(r) + s_ + first_width - width_;
            st.max_row_increase = max_ignoring_nan(st.max_row_increase, increase);
            st.min_row_increase = min_ignoring_nan(st.min_row_increase, increase);
            if (!stacks.empty()) {
                // How much narrower the row gets when its last stack leaves together with the gap
                // before it: a stack of 30 with spacing 5 gives 35, or 30 when it is the only
                // stack.
                double decrease = arena_.stack(stacks.back()).width;
                if (stacks.size() > 1) decrease += s_;
                st.max_row_decrease = max_ignoring_nan(st.max_row_decrease, decrease);
                st.min_row_decrease = min_ignoring_nan(st.min_row_decrease, decrease);
            }
        }
        // A single row has no next row to compare with, so the block rows of its last block give
        // the bounds. One of 30 in a block 50 wide, with spacing 5, gives a decrease of 20 and an
        // increase of 35.
        if (rows_.size() == 1) {
            if (stacks.empty()) fail("the only row has no stacks");
            const util::BlockStack& last_stack = arena_.stack(stacks.back());
            if (last_stack.blocks.empty()) fail("the last stack has no blocks");
            const Block& last = arena_.block(last_stack.blocks.back());
            for (const util::BlockRow& block_row : last.rows) {
                const double v = block_row.width;
                st.max_row_decrease = max_ignoring_nan(st.max_row_decrease, last.width - v);
                st.min_row_decrease = min_ignoring_nan(st.min_row_decrease, last.width - v);
                st.max_row_increase = max_ignoring_nan(st.max_row_increase, v + s_);
                st.min_row_increase = min_ignoring_nan(st.min_row_increase, v + s_);
            }
        }
    }

    RowFillingAndCompaction& settings_;
    util::PackArena& arena_;
    RuvGraph& graph_;
    NodeId node_;
    // Rows before the current one are finished; those after it are as `place` built them, less
    // what has been pulled up.
    std::vector<RowId> rows_;
    double width_;
    double s_;
    bool reevaluate_ = false;
    bool changed_ = false;
    // The stack opened last in this row. A block put below another joins that block's stack and
    // does not change this.
    std::optional<StackId> current_stack_;
};

// A parentless node that holds a copy of another node's properties and of its children's geometry,
// identifiers and properties, made once and refreshed for every further compaction run.
class ScratchCopy {
public:
    // The nodes are created on the first call and overwritten later, so the original must keep its
    // number of children between calls. Only direct children are copied, not their subtrees.
    NodeId refresh(RuvGraph& graph, NodeId original) {
        const std::vector<NodeId> originals = graph.node(original).children;
        if (!copy_) {
            copy_ = graph.create_node(std::nullopt);
            for (std::size_t i = 0; i < originals.size(); ++i) children_.push_back(graph.create_node(*copy_));
        }
        // Also discards the target width and additional height that the previous trial left on the
        // copy.
        graph.node(*copy_).properties = graph.node(original).properties;
        for (std::size_t i = 0; i < originals.size(); ++i) {
            const graph::RuvNode& from = graph.node(originals[i]);
            graph::RuvNode& to = graph.node(children_[i]);
            to.x = from.x;
            to.y = from.y;
            to.width = from.width;
            to.height = from.height;
            to.identifier = from.identifier;
            to.properties = from.properties;
        }
        return *copy_;
    }

    // The original child that a copied child stands for.
    NodeId original_of(const RuvGraph& graph, NodeId original, NodeId copied_child) const {
        // Children are created one after another, so the distance from the first id is the index:
        // 15 with a first id of 12 gives 3. The check that follows compares the id itself and
        // fails if the ids have gaps.
        if (children_.empty() || copied_child.value < children_.front().value) fail("rectangle outside the copied node");
        const std::size_t index = copied_child.value - children_.front().value;
        if (index >= children_.size() || children_[index] != copied_child) fail("rectangle outside the copied node");
        return graph.node(original).children.at(index);
    }

private:
    std::optional<NodeId> copy_;
    std::vector<NodeId> children_;
};

void store_row_changes(graph::PropertyMap& props, const RowFillingAndCompaction& settings) {
    props.set(MIN_ROW_INCREASE, settings.min_row_increase);
    props.set(MAX_ROW_INCREASE, settings.max_row_increase);
    props.set(MIN_ROW_DECREASE, settings.min_row_decrease);
    props.set(MAX_ROW_DECREASE, settings.max_row_decrease);
}

}  // namespace

// Places, compacts and measures once. The bounds gather in this object, so each run needs a fresh
// one.
std::pair<DrawingData, std::vector<RowId>> RowFillingAndCompaction::start(util::PackArena& arena, RuvGraph& graph,
                                                                          NodeId node, const graph::Spacing& padding) {
    graph::PropertyMap& props = graph.node(node).properties;
    const double target_width = props.get(TARGET_WIDTH);
    const double min_width = props.get(MIN_WIDTH);
    const double min_height = props.get(MIN_HEIGHT);
    const std::vector<NodeId> children = graph.node(node).children;
    for (NodeId c : children) {
        graph.node(c).x = 0.0;
        graph.node(c).y = 0.0;
    }
    std::vector<RowId> rows = place(arena, graph, children, target_width, node_node_spacing);
    rows = RowWalk(*this, arena, graph, node, std::move(rows), target_width).run();

    const auto [width, height] = rows_size(arena, rows, node_node_spacing);
    const double drawing_width = max_ignoring_nan(width, min_width - padding.horizontal());
    const double drawing_height = max_ignoring_nan(height, min_height - padding.vertical());
    // Only the added height is written here; the drawing size is returned, and the compactor
    // stores it once the best run is known.
    graph.node(node).properties.set(ADDITIONAL_HEIGHT, drawing_height - height);
    return {DrawingData::make(aspect_ratio, drawing_width, drawing_height, p1widthapproximation::placement::FINISHED),
            std::move(rows)};
}

std::vector<RowId> compactor(util::PackArena& arena, RuvGraph& graph, NodeId node) {
    graph::PropertyMap& props = graph.node(node).properties;
    const double aspect_ratio = props.get(ASPECT_RATIO);
    const double spacing = props.get(options::SPACING_NODE_NODE);
    const graph::Spacing padding = props.get(options::PADDING);

    RowFillingAndCompaction first{aspect_ratio, spacing};
    auto [drawing, rows] = first.start(arena, graph, node, padding);
    double best = drawing.scale_measure;
    double kept_width = drawing.width;
    double kept_height = drawing.height;
    const double desired = drawing.desired_aspect_ratio;
    store_row_changes(graph.node(node).properties, first);

    const std::int32_t iterations = graph.node(node).properties.get(options::PACKING_COMPACTION_ITERATIONS);
    ScratchCopy copy;
    util::PackArena trial_arena;
    // The first run counts as an iteration: a setting of 3 allows two trials, and 1 or less allows
    // none.
    for (std::int32_t it = 1; it < iterations; ++it) {
        const NodeId q = copy.refresh(graph, node);
        graph::PropertyMap& p_props = graph.node(node).properties;
        if (graph.node(node).children.size() >= 2) {
            // The ratio includes the padding, so it describes the whole node and not just its
            // content.
            const double ratio = (kept_width + padding.horizontal()) / (kept_height + padding.vertical());
            const double min_increase = p_props.get(MIN_ROW_INCREASE);
            const double min_decrease = p_props.get(MIN_ROW_DECREASE);
            // A drawing too narrow for the wanted ratio gets the smallest increase that lets a
            // block move up. At 200 by 200 the ratio is 1, so with 1.3 wanted and an increase of
            // 15, a target of 200 becomes 215. Only the copy's target changes.
            if (min_increase < INF && aspect_ratio > ratio) {
                graph.node(q).properties.set(TARGET_WIDTH, p_props.get(TARGET_WIDTH) + min_increase);
            } else if (min_decrease < INF && ratio > aspect_ratio) {
                graph::PropertyMap& q_props = graph.node(q).properties;
                // The narrower target never falls below the minimum width: 200 less 35 gives 165,
                // but a minimum of 180 holds it at 180.
                q_props.set(TARGET_WIDTH, max_ignoring_nan(p_props.get(MIN_WIDTH), q_props.get(TARGET_WIDTH) - min_decrease));
            }
        }
        // Removes the previous trial's rows or, after a swap, those of the run that was replaced.
        trial_arena.clear();
        RowFillingAndCompaction trial{aspect_ratio, spacing};
        auto [trial_drawing, trial_rows] = trial.start(trial_arena, graph, q, padding);
        // A tie replaces the kept run. The negated test also drops a trial whose measure is NaN.
        if (!(trial_drawing.scale_measure >= best)) continue;

        const std::vector<NodeId> originals = graph.node(node).children;
        const std::vector<NodeId> copies = graph.node(q).children;
        // The copied children have no children of their own, so only each child's own position and
        // size are written.
        for (std::size_t i = 0; i < copies.size(); ++i) copy_position(graph, copies[i], originals[i]);
        const double previous_height = kept_height;
        kept_width = trial_drawing.width;
        kept_height = trial_drawing.height;
        store_row_changes(graph.node(node).properties, trial);
        if (kept_width > 0.0 && previous_height > 0.0) best = p1widthapproximation::scale_measure(desired, kept_width, previous_height);
        if (kept_width > 0.0 && kept_height > 0.0) best = p1widthapproximation::scale_measure(desired, kept_width, kept_height);

        // The winning run's rows go on to the white-space elimination, naming the node's own children.
        std::swap(arena, trial_arena);
        arena.rename_rects([&](NodeId rect) { return copy.original_of(graph, node, rect); });
        // Row ids are valid only in the arena that made them, so the rows must change together
        // with the arena.
        rows = std::move(trial_rows);
        // The trial wrote its additional height on the copy, so it has to be brought over to match
        // the kept drawing.
        graph.node(node).properties.set(ADDITIONAL_HEIGHT, graph.node(q).properties.get(ADDITIONAL_HEIGHT));
    }
    graph::PropertyMap& p_props = graph.node(node).properties;
    // Written once after the loop, so the node carries the size of the run whose rows are
    // returned.
    p_props.set(DRAWING_HEIGHT, kept_height);
    p_props.set(DRAWING_WIDTH, kept_width);
    return rows;
}

}  // namespace morvik::alg_rectpacking::p2packing
