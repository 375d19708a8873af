// The phases of rectangle packing on small hand-made graphs: width approximation, initial placement,
// simple placement, row filling and compaction, and white-space elimination.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "alg_rectpacking/internal_properties.hpp"
#include "alg_rectpacking/p1widthapproximation/edge_frontier.hpp"
#include "alg_rectpacking/p1widthapproximation/width_approximation.hpp"
#include "alg_rectpacking/p2packing/placement.hpp"
#include "alg_rectpacking/p2packing/row_filling_and_compaction.hpp"
#include "alg_rectpacking/p3whitespaceelimination/whitespace_elimination.hpp"
#include "alg_rectpacking/rectpacking_options.hpp"
#include "rectpacking_fixture.hpp"
#include "split_mix.hpp"

namespace {

namespace rp = morvik::alg_rectpacking;
namespace p1 = morvik::alg_rectpacking::p1widthapproximation;
namespace p2 = morvik::alg_rectpacking::p2packing;
namespace p3 = morvik::alg_rectpacking::p3whitespaceelimination;
using rectpacking_fixture::Packing;
using rectpacking_fixture::RowId;
using morvik::graph::Spacing;

// ---- width approximation

TEST(GreedyWidth, TwoSquaresSideBySide) {
    // The default spacing of 15 puts the second square at 10 + 15 = 25, and the target width is
    // its right edge, 25 + 10 = 35, without the padding.
    Packing p({{10, 10}, {10, 10}});
    p1::greedy_width_approximator(p.b.g, p.parent);
    EXPECT_EQ(p.rect(1).x, 25.0);
    EXPECT_EQ(p.rect(1).y, 0.0);
    EXPECT_EQ(p.props().get(rp::TARGET_WIDTH), 35.0);
}

TEST(GreedyWidth, ASingleChildGivesItsWidth) {
    // With nothing to place beside it, the rectangle adds neither spacing nor padding to the
    // target width.
    Packing p({{42, 10}});
    p1::greedy_width_approximator(p.b.g, p.parent);
    EXPECT_EQ(p.props().get(rp::TARGET_WIDTH), 42.0);
}

TEST(GreedyWidth, NoRemainingCandidateTakesTheRightOfTheDrawing) {
    // All sizes, the padding and the spacing 0: every aspect value is NaN and no candidate remains.
    Packing p({{0, 0}, {0, 0}, {0, 0}});
    p.props().set(rp::options::PADDING, Spacing::uniform(0));
    p.props().set(rp::options::SPACING_NODE_NODE, 0.0);
    p1::greedy_width_approximator(p.b.g, p.parent);
    EXPECT_EQ(p.props().get(rp::TARGET_WIDTH), 0.0);
}

TEST(GreedyWidth, FourEqualCandidatesTakeTheFirst) {
    // A second rectangle of size 0 with no spacing leaves the drawing at 10 x 10 wherever it goes,
    // so the candidates tie. The expected (10, 0) is the place to the right of the first
    // rectangle; one below it would have given y = 10.
    Packing p({{10, 10}, {0, 0}});
    p.props().set(rp::options::SPACING_NODE_NODE, 0.0);
    p1::greedy_width_approximator(p.b.g, p.parent);
    EXPECT_EQ(p.rect(1).x, 10.0);
    EXPECT_EQ(p.rect(1).y, 0.0);
}

TEST(TargetWidth, TakesTheOptionOrFails) {
    Packing p({{10, 10}});
    auto missing = p1::target_width_width_approximator(p.b.g, p.parent);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "A target width has to be set if the TargetWidthWidthApproximator should be used.");
    // The failure must leave the property unset, so that no later phase takes a width that was
    // never chosen. The same graph then succeeds once the option is there.
    EXPECT_FALSE(p.props().has(rp::TARGET_WIDTH));
    p.props().set(rp::options::WIDTH_APPROXIMATION_TARGET_WIDTH, 400.0);
    ASSERT_TRUE(p1::target_width_width_approximator(p.b.g, p.parent));
    EXPECT_EQ(p.props().get(rp::TARGET_WIDTH), 400.0);
}

// The frontier's answer equals a scan of every point for random points and thresholds.
TEST(EdgeFrontier, AnswersLikeAScanOfAllPoints) {
    SplitMix random{7};
    for (int round = 0; round < 50; ++round) {
        p1::EdgeFrontier frontier;
        std::vector<std::pair<double, double>> points;
        for (std::size_t i = 0; i < 40; ++i) {
            // Coordinates from a small range of whole numbers make duplicates and ties frequent
            // among the 40 points of a round.
            const double near = static_cast<double>(random.below(20));
            const double far = static_cast<double>(random.below(20));
            frontier.add(near, far, i);
            points.emplace_back(near, far);
            // Steps of 0.5 are exact in binary, so the thresholds hit the whole numbers exactly as
            // well as the gaps between them. A point whose near value equals t must not count, and
            // the scan is repeated after each insertion to cover the intermediate states too.
            for (double t = -1.0; t <= 20.0; t += 0.5) {
                // An empty optional means that no point lies beyond t, and the frontier has to
                // answer with an empty one as well. The first match is taken whatever its value,
                // so a far value of 0 is still an answer.
                std::optional<double> best;
                for (const auto& [n, f] : points) {
                    if (n > t && (!best || f > *best)) best = f;
                }
                ASSERT_EQ(frontier.best_beyond(t), best) << "round " << round << " point " << i << " t " << t;
            }
        }
    }
}

// ---- placement

TEST(InitialPlacement, WithoutRectanglesOneEmptyRow) {
    // Placement starts from a row that already holds a block, so callers get one row and one block
    // even for no input and have to cope with a block without children.
    Packing p({});
    auto rows = p2::place(p.arena, p.b.g, p.rects, 100, 15);
    ASSERT_EQ(rows.size(), 1u);
    const auto& row = p.arena.row(rows[0]);
    EXPECT_EQ(row.y, 0.0);
    EXPECT_EQ(p.arena.row_width(rows[0]), 0.0);
    EXPECT_EQ(row.height, 0.0);
    ASSERT_EQ(row.children.size(), 1u);
    EXPECT_TRUE(p.arena.block(row.children[0]).children.empty());
}

TEST(InitialPlacement, AFirstRectangleWiderThanTheTargetLeavesTheFirstRowEmpty) {
    // The width 50 exceeds the target 40, so the rectangle opens a second row. The empty first row
    // has height 0 but is still followed by the spacing, which gives y = 0 + 15.
    Packing p({{50, 10}});
    auto rows = p2::place(p.arena, p.b.g, p.rects, 40, 15);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(p.arena.row(rows[0]).height, 0.0);
    EXPECT_EQ(p.rect(0).y, 15.0);
}

TEST(InitialPlacement, InNewRowStartsARowEvenWhenTheRectangleFits) {
    Packing p({{10, 10}, {10, 10}});
    p.b.set(p.rects[1], rp::options::IN_NEW_ROW, true);
    // Both squares would fit into the width of 1000, so only the option can cause the second row,
    // which starts at y = 10 + 15 = 25.
    auto rows = p2::place(p.arena, p.b.g, p.rects, 1000, 15);
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_EQ(p.rect(1).x, 0.0);
    EXPECT_EQ(p.rect(1).y, 25.0);
}

// Rectangle sizes and the re-evaluation flag go in; the number of blocks in the single row and the
// x of the last rectangle are expected.
struct BlockCase {
    std::vector<std::pair<double, double>> sizes;
    bool reevaluate;
    std::size_t blocks;
    double last_x;
};

TEST(InitialPlacement, SizeCompatibleRectanglesShareABlock) {
    const BlockCase cases[] = {
        {{{10, 20}, {10, 20}, {10, 30}}, false, 1, 50.0},  // 30 is at most 1.5 times the average 20
        {{{10, 20}, {10, 31}}, false, 2, 25.0},            // 31 opens a block at 10 + 15
        {{{10, 20}, {10, 20}, {10, 20}}, true, 3, 50.0},   // row height re-evaluation: one block each
    };
    // The width of 1000 keeps each case in one row. Three rectangles of width 10 end at x = 2 *
    // (10 + 15) = 50 whether they share a block or not, so the block count is what tells the first
    // and the last case apart.
    for (const BlockCase& c : cases) {
        Packing p(c.sizes);
        p.props().set(rp::options::PACKING_COMPACTION_ROW_HEIGHT_REEVALUATION, c.reevaluate);
        auto rows = p2::place(p.arena, p.b.g, p.rects, 1000, 15);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(p.arena.row(rows[0]).children.size(), c.blocks);
        EXPECT_EQ(p.rect(c.sizes.size() - 1).x, c.last_x);
    }
}

TEST(InitialPlacement, ARectangleMayReachBelowARowHoldingOneBlock) {
    Packing p({{10, 10}, {10, 14}});
    // Only the first rectangle is placed here; the second is offered to its block by hand. It is
    // 14 tall against a row height of 10 and is accepted because no other block shares the row,
    // landing at x = 10 + 5 = 15.
    auto rows = p2::place(p.arena, p.b.g, std::span(p.rects).first(1), 1000, 5);
    const auto block = p.arena.row(rows[0]).children[0];
    EXPECT_TRUE(p2::place_rect_in_block(p.arena, p.b.g, rows[0], block, p.rects[1], 1000, 5));
    EXPECT_EQ(p.rect(1).x, 15.0);
}

TEST(InitialPlacement, UseRowHeightLeavesABlockAsTallAsItsRow) {
    Packing p({{10, 10}});
    auto rows = p2::simple_placement(p.arena, p.b.g, p.parent);
    const auto block = p.arena.row(rows[0]).children[0];
    // The only block sets the height of its row, so both are 10 and there is no height to gain;
    // false reports that nothing was changed.
    EXPECT_FALSE(p2::use_row_height(p.arena, p.b.g, rows[0], block));
}

TEST(SimplePlacement, RowsOfBlocksInStacksOfTheirOwn) {
    Packing p({{10, 10}, {10, 10}, {10, 10}});
    // Two squares need 10 + 15 + 10 = 35 and fit into 40, a third would need 60. It starts the
    // next row at y = 25, which makes the drawing 35 wide and 25 + 10 = 35 high.
    p.props().set(rp::TARGET_WIDTH, 40.0);
    auto rows = p2::simple_placement(p.arena, p.b.g, p.parent);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(p.arena.row(rows[0]).stacks.size(), 1u);
    EXPECT_EQ(p.rect(2).y, 25.0);
    EXPECT_EQ(p.props().get(rp::DRAWING_WIDTH), 35.0);
    EXPECT_EQ(p.props().get(rp::DRAWING_HEIGHT), 35.0);
}

TEST(NoPlacement, MinimumHeightAddsHeight) {
    Packing p({{100, 50}});
    // The minimum height includes the padding of 15 at the top and bottom: 200 - 30 = 170 remain
    // for the drawing, and 170 - 50 = 120 is the height to add. The width is left alone.
    p.props().set(rp::MIN_HEIGHT, 200.0);
    p2::no_placement(p.b.g, p.parent);
    EXPECT_EQ(p.props().get(rp::ADDITIONAL_HEIGHT), 120.0);
    EXPECT_EQ(p.props().get(rp::DRAWING_HEIGHT), 170.0);
    EXPECT_EQ(p.props().get(rp::DRAWING_WIDTH), 100.0);
}

// ---- row filling and compaction

TEST(RowCompaction, MinimumHeightAddsHeight) {
    // Compaction has to arrive at the same numbers as the run without placement: 200 - 30 - 50 =
    // 120 extra and a drawing of 170.
    Packing p({{100, 50}});
    p.props().set(rp::TARGET_WIDTH, 100.0);
    p.props().set(rp::MIN_HEIGHT, 200.0);
    p2::compactor(p.arena, p.b.g, p.parent);
    EXPECT_EQ(p.props().get(rp::ADDITIONAL_HEIGHT), 120.0);
    EXPECT_EQ(p.props().get(rp::DRAWING_HEIGHT), 170.0);
}

TEST(RowCompaction, AnEmptyFirstRowIsReportedAndKept) {
    Packing p({{10, 10}});
    // Asking the very first rectangle to start a new row leaves the initial row with an empty
    // block.
    p.b.set(p.rects[0], rp::options::IN_NEW_ROW, true);
    p.props().set(rp::TARGET_WIDTH, 100.0);
    p.props().set(rp::options::PACKING_COMPACTION_ITERATIONS, 3);
    // The capture encloses just the compactor call, because the text is compared as a whole and
    // any other output to stderr would break the match.
    testing::internal::CaptureStderr();
    auto rows = p2::compactor(p.arena, p.b.g, p.parent);
    const std::string err = testing::internal::GetCapturedStderr();
    // Three runs, each meeting the empty block once.
    EXPECT_EQ(err, std::string(p2::EMPTY_BLOCK_LINE) + p2::EMPTY_BLOCK_LINE + p2::EMPTY_BLOCK_LINE);
    ASSERT_EQ(rows.size(), 2u);
    // The kept empty row has height 0 plus the spacing of 15, so the rectangle sits at y = 15 and
    // the drawing ends at 25.
    EXPECT_EQ(p.rect(0).y, 15.0);
    EXPECT_EQ(p.props().get(rp::DRAWING_HEIGHT), 25.0);
    // Three runs over the same rectangles must not pile up entries: the block lists the rectangle
    // exactly once.
    EXPECT_EQ(p.arena.block(p.arena.row(rows[1]).children[0]).children, p.rects);
}

TEST(RowCompaction, AnEqualScaleMeasureCountsAsBetter) {
    // The first run draws 80 x 80, the second 55 x 80: both measure min(1.3 / w, 1 / 80) = 1 / 80,
    // and the second run's positions are kept.
    const std::string children = R"J({"id":"a","width":10,"height":80},{"id":"b","width":10,"height":10},
                                     {"id":"c","width":30,"height":20})J";
    const std::string one = R"J({"id":"r","layoutOptions":{"algorithm":"rectpacking"},"children":[)J" + children + "]}";
    const std::string two = R"J({"id":"r","layoutOptions":{"algorithm":"rectpacking",
                                 "packing.compaction.iterations":2},"children":[)J" + children + "]}";
    // In the first run c stands beside b at 40 + 10 + 15 = 65. The second moves it below b, to y =
    // 15 + 10 + 15 = 40, which still fits beside the 80 tall a and saves 25 in width. If a tie
    // kept the earlier run, both results would be 110 wide.
    EXPECT_EQ(ruv_fixture::placement(ruv_fixture::layout(one)),
              "a 15.0 15.0 10.0 80.0; b 40.0 15.0 10.0 10.0; c 65.0 15.0 30.0 20.0; node 110.0 110.0");
    EXPECT_EQ(ruv_fixture::placement(ruv_fixture::layout(two)),
              "a 15.0 15.0 10.0 80.0; b 40.0 15.0 10.0 10.0; c 40.0 40.0 30.0 20.0; node 85.0 110.0");
}

TEST(RowCompaction, ASingleRowTakesItsChangeValuesFromItsLastBlock) {
    Packing p({{10, 10}, {10, 10}, {10, 10}});
    // Compaction pulls all three squares into one row of 3 * 10 + 2 * 15 = 60, although the target
    // is 40, so the target width is no upper bound for the result.
    p.props().set(rp::TARGET_WIDTH, 40.0);
    auto rows = p2::compactor(p.arena, p.b.g, p.parent);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(p.rect(0).x, 0.0);
    EXPECT_EQ(p.rect(1).x, 25.0);
    EXPECT_EQ(p.rect(2).x, 50.0);
    // The increase of 25 equals one square plus the spacing. With a single row the minimum and the
    // maximum coincide.
    EXPECT_EQ(p.props().get(rp::MIN_ROW_INCREASE), 25.0);
    EXPECT_EQ(p.props().get(rp::MAX_ROW_INCREASE), 25.0);
    EXPECT_EQ(p.props().get(rp::MIN_ROW_DECREASE), 0.0);
    EXPECT_EQ(p.props().get(rp::MAX_ROW_DECREASE), 0.0);
    EXPECT_EQ(p.props().get(rp::DRAWING_WIDTH), 60.0);
    EXPECT_EQ(p.props().get(rp::DRAWING_HEIGHT), 10.0);
}

// ---- white-space elimination

TEST(WhiteSpaceElimination, EqualBetweenStructuresSpreadsWidthAndHeight) {
    Packing p({{10, 10}, {10, 10}});
    p.props().set(rp::TARGET_WIDTH, 10.0);
    auto rows = p2::simple_placement(p.arena, p.b.g, p.parent);
    ASSERT_EQ(rows.size(), 2u);
    // These values have to be set after the placement, which writes the drawing width itself.
    p.props().set(rp::DRAWING_WIDTH, 100.0);
    p.props().set(rp::ADDITIONAL_HEIGHT, 20.0);
    ASSERT_TRUE(p3::equal_whitespace_eliminator(p.arena, p.b.g, p.parent, rows));
    EXPECT_EQ(p.rect(0).y, 0.0);
    // The extra 20 is split evenly over the two rows, 10 each. Both grow to a height of 20, and
    // the second moves down by the first one's share, from 25 to 35.
    EXPECT_EQ(p.rect(1).y, 35.0);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(p.rect(i).width, 100.0);
        EXPECT_EQ(p.rect(i).height, 20.0);
    }
}

// The first line holds the input size and the wanted ratio, the second the expected values; the
// additional height starts at 5 in each case.
struct AspectCase {
    double width, height, ratio;
    double drawing_width, drawing_height, additional_height;
};

TEST(WhiteSpaceElimination, ToAspectRatioWidensOrHeightens) {
    // 100 x 100 is too narrow for ratio 2, so the width becomes 2 * 100 = 200 and the heights
    // stay. 300 x 100 is too wide for 1.5: the height needs 300 / 1.5 = 200, so 100 is added to
    // the earlier 5, and the resulting 105 goes on top of the old height, giving 205.
    const AspectCase cases[] = {
        {100, 100, 2.0, 200, 100, 5},
        {300, 100, 1.5, 300, 205, 105},
    };
    for (const AspectCase& c : cases) {
        Packing p({});
        p.props().set(rp::DRAWING_WIDTH, c.width);
        p.props().set(rp::DRAWING_HEIGHT, c.height);
        p.props().set(rp::ADDITIONAL_HEIGHT, 5.0);
        p.props().set(rp::ASPECT_RATIO, c.ratio);
        ASSERT_TRUE(p3::to_aspectratio_node_expander(p.arena, p.b.g, p.parent, std::vector<RowId>{}));
        EXPECT_EQ(p.props().get(rp::DRAWING_WIDTH), c.drawing_width);
        EXPECT_EQ(p.props().get(rp::DRAWING_HEIGHT), c.drawing_height);
        EXPECT_EQ(p.props().get(rp::ADDITIONAL_HEIGHT), c.additional_height);
    }
}

TEST(WhiteSpaceElimination, WithoutRowsFails) {
    Packing p({{10, 10}});
    // The rows are an optional argument, and std::nullopt is reported as an error value even
    // though the parent does have a rectangle.
    auto equal = p3::equal_whitespace_eliminator(p.arena, p.b.g, p.parent, std::nullopt);
    ASSERT_FALSE(equal);
    EXPECT_EQ(equal.error(), "The graph does not contain rows.");
}

}  // namespace
