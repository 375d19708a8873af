// Stacking overlapping rectangles of a strip apart, in all four directions.
#include <gtest/gtest.h>

#include <vector>

#include "alg_common/overlaps/rectangle_strip_overlap_remover.hpp"

namespace {

using morvik::alg_common::overlaps::RectangleStripOverlapRemover;
using morvik::alg_common::overlaps::StripDirection;
using morvik::graph::RuvRectangle;

// One row of the table. The gap, start and direction configure the remover, and expected[i] is the
// rectangle that input[i] must become, so both vectors need the same length. The members are
// filled by position, so their order must match the initialisers below.
struct StripCase {
    const char* title;
    StripDirection direction;
    double gap;
    double start;
    std::vector<RuvRectangle> input;
    std::vector<RuvRectangle> expected;
    double strip_size;
};

class StripOverlapRemoval : public testing::TestWithParam<StripCase> {};

TEST_P(StripOverlapRemoval, MovesRectanglesAlongTheRemovalAxis) {
    const StripCase& c = GetParam();
    RectangleStripOverlapRemover remover;
    remover.gap = c.gap;
    remover.start_coordinate = c.start;
    remover.direction = c.direction;
    // The returned ids index remover.nodes, so each result is traced back to its input through its
    // id and not through an assumed node order.
    std::vector<std::size_t> ids;
    for (const RuvRectangle& r : c.input) ids.push_back(remover.add_rectangle(r));
    // The call has to come before the loop, because it writes the new positions into
    // given_rectangle and returns the total extent along the removal axis.
    EXPECT_EQ(remover.remove_overlaps(), c.strip_size) << c.title;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const RuvRectangle& got = remover.nodes[ids[i]].given_rectangle;
        EXPECT_EQ(got, c.expected[i]) << c.title << " rectangle " << i << ": " << got.x << "," << got.y;
    }
}

// In the LEFT case the first rectangle ends at the start, 100 - 20 = 80, and the second goes a gap
// further, 80 - 1 - 30 = 49, for a strip of 20 + 1 + 30 = 51. RIGHT begins at 100 and continues at
// 100 + 20 + 1 = 121. UP likewise subtracts the height, so a start of 5 and a height of 4 give y =
// 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, StripOverlapRemoval,
    testing::Values(
        StripCase{"no rectangles", StripDirection::UP, 1, 5, {}, {}, 0.0},
        StripCase{"one rectangle UP", StripDirection::UP, 1, 5, {{3, 99, 10, 4}}, {{3, 1, 10, 4}}, 4.0},
        StripCase{"one rectangle DOWN", StripDirection::DOWN, 1, 5, {{3, 99, 10, 4}}, {{3, 5, 10, 4}}, 4.0},
        StripCase{"touching extents overlap, DOWN", StripDirection::DOWN, 2, 0,
                  {{0, 0, 10, 5}, {10, 0, 10, 5}}, {{0, 0, 10, 5}, {10, 7, 10, 5}}, 12.0},
        StripCase{"separate extents stay side by side, UP", StripDirection::UP, 2, 0,
                  {{0, 50, 10, 5}, {11, 50, 10, 5}}, {{0, -5, 10, 5}, {11, -5, 10, 5}}, 5.0},
        // A (0..10), B (5..10), C (8..12): B and C end where A ends or later; every overlapping
        // pair is stacked apart, so C lands above both A and B.
        StripCase{"equal strip ends still overlap later rectangles", StripDirection::DOWN, 0, 0,
                  {{0, 0, 10, 10}, {5, 0, 5, 10}, {8, 0, 4, 10}},
                  {{0, 0, 10, 10}, {5, 10, 5, 10}, {8, 20, 4, 10}}, 30.0},
        StripCase{"LEFT moves x only", StripDirection::LEFT, 1, 100,
                  {{7, 0, 20, 10}, {7, 5, 30, 10}}, {{80, 0, 20, 10}, {49, 5, 30, 10}}, 51.0},
        StripCase{"RIGHT moves x only", StripDirection::RIGHT, 1, 100,
                  {{7, 0, 20, 10}, {7, 5, 30, 10}}, {{100, 0, 20, 10}, {121, 5, 30, 10}}, 51.0},
        StripCase{"UP stacks away from the start", StripDirection::UP, 1, 0,
                  {{0, 0, 10, 5}, {5, 0, 10, 6}}, {{0, -5, 10, 5}, {5, -12, 10, 6}}, 12.0},
        StripCase{"a gap that fits takes the lower free row", StripDirection::DOWN, 0, 0,
                  {{0, 0, 30, 10}, {0, 0, 10, 10}, {20, 0, 10, 10}},
                  {{0, 0, 30, 10}, {0, 10, 10, 10}, {20, 10, 10, 10}}, 20.0}));

}  // namespace
