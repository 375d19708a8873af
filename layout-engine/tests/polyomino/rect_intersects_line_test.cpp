// The segment-against-rectangle test with which cells are found under outlines.
#include <gtest/gtest.h>

#include "alg_common/ruvmath/rect_intersects_line.hpp"

namespace {

using morvik::alg_common::ruvmath::rect_intersects_line;

struct SegmentCase {
    double x1, y1, x2, y2;
    bool expected;
};

TEST(RectIntersectsLine, Cases) {
    const morvik::graph::RuvRectangle r{0, 0, 10, 10};
    const SegmentCase cases[] = {
        {-5, 5, 5, 5, true},        // from outside into the interior
        {-5, 5, 15, 5, true},       // through both sides
        {2, -3, 12, 7, true},       // across a corner region
        {0, 0, 10, 0, false},       // along the top edge
        {-5, 0, 15, 0, false},      // along the top edge's line
        {-5, 5, 0, 5, false},       // ending on an edge
        {5, 15, 5, 10, false},      // ending on the bottom edge from below
        {2, 2, 8, 8, false},        // wholly inside
        {-5, 5, 5, -5, false},      // touching the corner
        {-1e-6, 5, 5, 5, false},    // crossing within the tolerance of the segment's start
        {-5, 5, 5, 5 + 1e-9, true}, // nearly parallel to nothing: still a crossing
    };
    for (const SegmentCase& c : cases) {
        EXPECT_EQ(rect_intersects_line(r, c.x1, c.y1, c.x2, c.y2), c.expected)
            << "(" << c.x1 << ", " << c.y1 << ") - (" << c.x2 << ", " << c.y2 << ")";
    }
}

}  // namespace
