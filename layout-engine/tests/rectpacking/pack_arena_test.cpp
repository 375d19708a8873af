// The packing arena: adding and removing rectangles with their measures, unlinking blocks, stacks,
// simulated and real block layouts, the width searches and the expansion of block rows.
#include <gtest/gtest.h>

#include <limits>

#include "alg_rectpacking/util/pack_arena.hpp"
#include "core/options_gen/core_options.hpp"
#include "rectpacking_fixture.hpp"

namespace {

using rectpacking_fixture::BlockId;
using rectpacking_fixture::Packing;
using rectpacking_fixture::RowId;
using rectpacking_fixture::StackId;
namespace opt = morvik::core::options_gen;

// With spacing 5 the rectangles start at 0, 10 + 5 = 15 and 15 + 20 + 5 = 40, and the row is 40 +
// 30 = 70 wide. The height sum is taken as if they were stacked one above the other: 15 of height
// plus two gaps of 5. It does not describe the current single row, whose tallest rectangle is 6.
TEST(PackArena, AddingPlacesRectanglesSideBySideWithTheirMeasures) {
    Packing p({{10, 4}, {20, 6}, {30, 5}});
    const BlockId block = p.block_in_new_row(0, 0, 5);
    for (auto r : p.rects) p.arena.block_add_child(p.b.g, block, r);
    EXPECT_EQ(p.rect(0).x, 0.0);
    EXPECT_EQ(p.rect(1).x, 15.0);
    EXPECT_EQ(p.rect(2).x, 40.0);
    const auto& b = p.arena.block(block);
    ASSERT_EQ(b.rows.size(), 1u);
    EXPECT_EQ(b.rows[0].width, 70.0);
    EXPECT_EQ(b.min_width, 35.0);
    EXPECT_EQ(b.height_sum, 4.0 + 6.0 + 5.0 + 10.0);
    EXPECT_EQ(b.smallest_rect_width, 10.0);
    EXPECT_EQ(b.max_height, 6.0);
    EXPECT_EQ(b.min_height, 4.0);
    EXPECT_EQ(p.arena.row_width(b.row), 70.0);
}

TEST(PackArena, RemovingTheOnlyRectangleOfABlockRowDropsIt) {
    Packing p({{10, 10}, {10, 20}, {10, 30}});
    const BlockId block = p.block_in_new_row(0, 0, 5);
    p.arena.block_add_child(p.b.g, block, p.rects[0]);
    p.arena.block_add_child_in_new_row(p.b.g, block, p.rects[1]);
    p.arena.block_add_child_in_new_row(p.b.g, block, p.rects[2]);
    // Each block row starts one spacing below the one before: 0, then 10 + 5 = 15, then 15 + 20 +
    // 5 = 40.
    EXPECT_EQ(p.rect(2).y, 40.0);
    p.arena.block_remove_child(p.b.g, block, p.rects[1]);
    const auto& b = p.arena.block(block);
    ASSERT_EQ(b.rows.size(), 2u);
    // Removal does not close the gap. The last row keeps y = 40, while the block's height already
    // counts only the two remaining rows and one spacing, 45. Positions and height therefore
    // disagree until the rectangles are placed again.
    EXPECT_EQ(b.rows[1].y, 40.0);
    EXPECT_EQ(p.rect(2).y, 40.0);
    EXPECT_EQ(b.height, 10.0 + 30.0 + 5.0);
}

TEST(PackArena, ARowLeftWithoutBlocksShrinksByTheBlockWidthOnly) {
    Packing p({{10, 10}});
    const BlockId block = p.block_in_new_row(0, 0, 5);
    p.arena.block_add_child(p.b.g, block, p.rects[0]);
    const RowId row = p.arena.block(block).row;
    // A width set by hand, unlike the block's 10, shows that removal subtracts 100 - 10 = 90 and
    // does not recompute the width from the blocks that remain, which would give 0. The height, by
    // contrast, falls to the smallest positive double, not to zero.
    p.arena.set_row_width(row, 100.0);
    p.arena.row_remove_block(row, block);
    EXPECT_EQ(p.arena.row_width(row), 90.0);
    EXPECT_EQ(p.arena.row(row).height, std::numeric_limits<double>::denorm_min());
}

TEST(PackArena, RealLayoutWrapsAtTheWidth) {
    Packing p({{10, 10}, {20, 10}, {30, 10}});
    const BlockId block = p.block_in_new_row(0, 0, 5);
    for (auto r : p.rects) p.arena.block_add_child(p.b.g, block, r);
    // A bound narrower than every rectangle still puts one in each row, so the result may be wider
    // than asked: 30 wide, and 3 * 10 + 2 * 5 = 40 high.
    auto narrow = p.arena.block_place_rects_in_impl(p.b.g, block, 1.0);
    EXPECT_EQ(p.arena.block(block).rows.size(), 3u);
    EXPECT_EQ(narrow.width, 30.0);
    EXPECT_EQ(narrow.height, 40.0);
    // The simulation has to report the same size as the real placement for the same bound, because
    // a width chosen by simulating is only right if placing then gives that size.
    auto simulated = p.arena.block_simulate_rects_in(p.b.g, block, 1.0);
    EXPECT_EQ(simulated, narrow);
    auto wide = p.arena.block_place_rects_in_impl(p.b.g, block, std::numeric_limits<double>::infinity());
    EXPECT_EQ(p.arena.block(block).rows.size(), 1u);
    EXPECT_EQ(wide.width, 70.0);
    EXPECT_EQ(wide.height, 10.0);
}

// The stack starts at y = 100 with spacing 10. The second block begins at 100 + 20 + 10 = 130, and
// the stack's height is 130 + 30 + 10 = 170: it includes the start and a spacing after the last
// block, so it is not an extent.
TEST(PackArena, AStackEndsAtAnAbsoluteBottomWithTrailingSpacing) {
    Packing p({{10, 20}, {10, 30}});
    const RowId row = p.arena.create_row(0, 10);
    const StackId stack = p.arena.create_stack(0, 100, 10);
    for (std::size_t i = 0; i < 2; ++i) {
        const BlockId block = p.arena.create_block(0, 0, row, 10);
        p.arena.row_add_block(row, block);
        p.arena.block_add_child(p.b.g, block, p.rects[i]);
        p.arena.stack_add_block(stack, block);
    }
    p.arena.stack_place_rects_in(p.b.g, stack, 100.0);
    EXPECT_EQ(p.rect(0).y, 100.0);
    EXPECT_EQ(p.rect(1).y, 130.0);
    EXPECT_EQ(p.arena.stack(stack).height, 170.0);
}

// For height 20 the search tries 25 (fits), 17.5 (too narrow), 21.25 (fits), 19.375 (too narrow)
// and 20.3125 (fits). The bounds are then 0.9375 apart, less than 1, and the upper one is
// returned, as it is known to fit.
TEST(PackArena, WidthSearches) {
    Packing p({{10, 10}, {10, 10}, {10, 10}, {10, 10}});
    const RowId row = p.arena.create_row(0, 0);
    const StackId stack = p.arena.create_stack(0, 0, 0);
    const BlockId first = p.arena.create_block(0, 0, row, 0);
    p.arena.row_add_block(row, first);
    for (std::size_t i = 0; i < 4; ++i) p.arena.block_add_child(p.b.g, first, p.rects[i]);
    p.arena.stack_add_block(stack, first);
    // 40 wide in one block row; the bisection from 10 to 40 ends within 1 above the two-column 20.
    EXPECT_EQ(p.arena.block_get_width_for_target_height(p.b.g, first, 20.0), 20.3125);
    // One column of four is 40 high, so the lower bound already fits and is returned exactly;
    // bisecting would have stopped at 10.9375.
    EXPECT_EQ(p.arena.block_get_width_for_target_height(p.b.g, first, 40.0), 10.0);
    // With a single block, the stack's answer is the one of that block.
    EXPECT_EQ(p.arena.stack_get_width_for_fixed_height(p.b.g, stack, 20.0), 20.3125);
    // Two blocks: a stack no wider than the largest minimum width plus 1 keeps its width.
    const BlockId second = p.arena.create_block(0, 0, row, 0);
    p.arena.row_add_block(row, second);
    p.arena.stack_add_block(stack, second);
    // The minimum width is 10, and 10.5 is within 10 + 1, so the width stays although no width
    // could bring 10 high rectangles down to a height of 5.
    p.arena.stack(stack).width = 10.5;
    EXPECT_EQ(p.arena.stack_get_width_for_fixed_height(p.b.g, stack, 5.0), 10.5);
}

// Three widths of 1e308 overflow to infinity, and so do two. Height 15 needs all three in one row,
// so only the infinite bound fits. The midpoint of 1e308 and infinity is infinity again, so the
// gap never falls below 1 and the search must also end when its bounds stop moving.
TEST(PackArena, BisectionsEndAtInfiniteBounds) {
    Packing p({{1e308, 10}, {1e308, 10}, {1e308, 10}});
    const BlockId block = p.block_in_new_row(0, 0, 0);
    for (auto r : p.rects) p.arena.block_add_child(p.b.g, block, r);
    EXPECT_EQ(p.arena.block(block).width, std::numeric_limits<double>::infinity());
    EXPECT_EQ(p.arena.block_get_width_for_target_height(p.b.g, block, 15.0), std::numeric_limits<double>::infinity());
}

// The alignment is written to the rectangles only if set_alignment is true; otherwise the option's
// default is used. content_dx is the expected shift of the nodes inside each rectangle.
struct ExpandCase {
    const char* name;
    opt::ContentAlignment alignment;
    bool set_alignment;
    double content_dx;
};

class BlockRowExpand : public testing::TestWithParam<ExpandCase> {};

TEST_P(BlockRowExpand, WidensTheRectanglesAndMovesTheirContent) {
    Packing p({{10, 10}, {20, 10}});
    auto& b = p.b;
    const auto inner0 = b.node("i0", 1, 1, 2, 2, p.rects[0]);
    const auto inner1 = b.node("i1", 1, 1, 2, 2, p.rects[1]);
    if (GetParam().set_alignment) {
        for (auto r : p.rects) b.set(r, opt::CONTENT_ALIGNMENT, {GetParam().alignment});
    }
    const BlockId block = p.block_in_new_row(0, 0, 5);
    for (auto r : p.rects) p.arena.block_add_child(b.g, block, r);
    // Taken after all rectangles are added, as it refers into the block's own list of rows.
    auto& row = p.arena.block(block).rows[0];
    ASSERT_EQ(row.width, 35.0);
    // Growing from 35 to 55 leaves 20 to share, 10 for each rectangle whatever its width: 10
    // becomes 20 and 20 becomes 30. The second also moves right by the first one's gain, from 15
    // to 25.
    row.expand(b.g, 0, 55.0, 0.0);
    EXPECT_EQ(p.rect(0).width, 20.0);
    EXPECT_EQ(p.rect(1).width, 30.0);
    EXPECT_EQ(p.rect(1).x, 25.0);
    EXPECT_EQ(b.g.node(inner0).x, 1.0 + GetParam().content_dx);
    EXPECT_EQ(b.g.node(inner1).x, 1.0 + GetParam().content_dx);
    // The read stores the default alignment on the rectangle.
    EXPECT_EQ(b.g.node(p.rects[0]).properties.has(opt::CONTENT_ALIGNMENT), true);
}

// Each rectangle gains 10, so right-aligned content moves by the full 10, centred content by half
// of it, and content under the default alignment stays where it is.
INSTANTIATE_TEST_SUITE_P(Alignments, BlockRowExpand,
                         testing::Values(ExpandCase{"default", opt::ContentAlignment::H_LEFT, false, 0.0},
                                         ExpandCase{"h_right", opt::ContentAlignment::H_RIGHT, true, 10.0},
                                         ExpandCase{"h_center", opt::ContentAlignment::H_CENTER, true, 5.0}),
                         [](const testing::TestParamInfo<ExpandCase>& info) { return info.param.name; });

}  // namespace
