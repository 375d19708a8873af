#include "geom/ops/ring_contacts.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geom/ops/shape.hpp"
#include "grid_paths.hpp"

namespace morvik::geom::ops {
namespace {

using ClipperLib::Path;
using ClipperLib::Paths;
using grid_paths::reversed;
using grid_paths::square;

struct ContactCase {
    const char* name;
    Paths rings;
    bool meet;
};

TEST(RingContacts, FindsEveryContact) {
    const ContactCase cases[] = {
        {"one square", {square(0, 0, 10)}, false},
        {"triangle", {{{0, 0}, {10, 0}, {0, 10}}}, false},
        {"apart", {square(0, 0, 10), square(20, 0, 10)}, false},
        {"nested", {square(0, 0, 10), square(3, 3, 2)}, false},
        {"crossing", {square(0, 0, 10), square(5, 5, 10)}, true},
        {"corner to corner", {square(0, 0, 10), square(10, 10, 10)}, true},
        {"corner on an edge", {square(0, 0, 10), {{10, 5}, {20, 0}, {20, 10}}}, true},
        {"shared edge", {square(0, 0, 10), square(10, 0, 10)}, true},
        {"bow tie", {{{0, 0}, {10, 10}, {10, 0}, {0, 10}}}, true},
        {"pinched ring", {{{0, 0}, {10, 0}, {5, 5}, {10, 10}, {0, 10}, {5, 5}}}, true},
        {"spike folding back", {{{0, 0}, {10, 0}, {20, 0}, {15, 0}, {10, 10}}}, true},
    };
    for (const ContactCase& c : cases) {
        EXPECT_EQ(rings_meet(c.rings), c.meet) << c.name;
    }
}

struct CleanCase {
    const char* name;
    Paths rings;
    bool clean;
};

TEST(RingContacts, CleanBoundariesTouchOnlyAtPoints) {
    // A diamond and a triangle that share its two side corners, passing through the diamond there.
    const Path diamond{{0, 0}, {4, -1}, {8, 0}, {4, 1}};
    const CleanCase cases[] = {
        {"one square", {square(0, 0, 10)}, true},
        {"apart", {square(0, 0, 10), square(20, 0, 10)}, true},
        {"nested", {square(0, 0, 10), reversed(square(3, 3, 2))}, true},
        {"corner to corner", {square(0, 0, 10), square(10, 10, 10)}, true},
        {"corner on an edge from outside", {square(0, 0, 10), {{10, 5}, {20, 0}, {20, 10}}}, true},
        {"hole touching its exterior inside an edge", {square(0, 0, 10), {{5, 0}, {3, 3}, {7, 3}}}, true},
        {"hole touching its exterior at a corner", {square(0, 0, 10), {{0, 0}, {3, 5}, {5, 3}}}, true},
        {"crossing", {square(0, 0, 10), square(5, 5, 10)}, false},
        {"shared edge", {square(0, 0, 10), square(10, 0, 10)}, false},
        {"part of an edge shared", {square(0, 0, 10), square(10, 5, 10)}, false},
        {"hole along its exterior's edge", {square(0, 0, 10), {{2, 0}, {5, 3}, {8, 0}}}, false},
        {"corner inside its own edge", {{{0, 0}, {10, 0}, {10, 10}, {5, 0}, {0, 10}}}, false},
        {"ring crossing itself", {{{0, 0}, {10, 10}, {10, 0}, {0, 10}}}, false},
        {"corner inside an edge, passing through it", {{{0, 0}, {10, -1}, {10, 1}}, {{0, 0}, {10, 0}, {12, 5}, {-10, 5}}}, false},
        {"crossing at shared corners only", {diamond, {{0, 0}, {8, 0}, {4, 5}}}, false},
        {"touching at shared corners only", {diamond, {{0, 0}, {4, -5}, {8, 0}, {4, 5}}}, true},
    };
    for (const CleanCase& c : cases) {
        EXPECT_EQ(rings_touch_cleanly(c.rings, {}), c.clean) << c.name;
    }
    // A ring left out plays no part: a copy of a ring cancels against it elsewhere.
    const std::uint8_t left_out[] = {0, 1};
    EXPECT_TRUE(rings_touch_cleanly({square(0, 0, 10), square(10, 0, 10)}, left_out));
}

Ring ring_square(double x0, double y0, double size) {
    return {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
}

// Growing a shape whose grown rings stay apart skips the overlay; growing one whose rings come
// to enclose others (an island covering the hole round it) must still merge them.
TEST(RingContacts, GrowingKeepsOrMergesPolygonsAsTheRegionRequires) {
    const double pi = 3.141592653589793;
    // Four quarter-circle corners of radius r drawn with n equal chords each.
    const auto corners = [pi](double r, int n) { return 4 * n * 0.5 * r * r * std::sin(pi / 2 / n); };
    const Shape apart = Shape::from_contours_evenodd({ring_square(0, 0, 2), ring_square(10, 0, 2)});
    const Shape grown_apart = apart.buffer(0.5);
    EXPECT_EQ(grown_apart.polygons().size(), 2u);
    EXPECT_NEAR(grown_apart.area(), 2 * (4 + 4 * 2 * 0.5 + corners(0.5, 7)), 1e-6);

    const Shape island_in_hole = Shape::from_contours_evenodd(
        {ring_square(0, 0, 10), ring_square(2, 2, 6), ring_square(4, 4, 2)});
    ASSERT_EQ(island_in_hole.polygons().size(), 2u);
    const Shape covered = island_in_hole.buffer(1.5);
    ASSERT_EQ(covered.polygons().size(), 1u);
    EXPECT_FALSE(covered.has_holes());
    EXPECT_NEAR(covered.area(), 100 + 4 * 10 * 1.5 + corners(1.5, 3), 1e-6);

    const Shape holed = Shape::from_contours_evenodd({ring_square(0, 0, 10), ring_square(3, 3, 4)});
    const Shape thin_hole = holed.buffer(1.0);
    ASSERT_EQ(thin_hole.polygons().size(), 1u);
    ASSERT_EQ(thin_hole.polygons()[0].size(), 2u);
    EXPECT_NEAR(thin_hole.area(), 100 + 40 + corners(1.0, 5) - 4, 1e-6);
}

// Halo pieces may overlap one another, but together they cover exactly the halo: polygons that
// grow into each other stay separate pieces, a polygon whose own grown rings cross (a notch
// narrower than the growth) is resolved on its own.
TEST(RingContacts, HaloPiecesCoverTheHalo) {
    const Shape shape = Shape::from_contours_evenodd(
        {ring_square(0, 0, 4), ring_square(4.5, 0, 4),
         {{10, 0}, {14, 0}, {14, 4}, {12.2, 4}, {12.2, 1}, {11.8, 1}, {11.8, 4}, {10, 4}}});
    for (const double dist : {0.1, 0.5, 2.0}) {
        const std::vector<Polygon> pieces = shape.halo_pieces(dist);
        const Shape merged = Shape(pieces).simplify();
        const Shape halo = shape.halo(dist);
        EXPECT_NEAR(merged.area(), halo.area(), 1e-9) << dist;
        EXPECT_NEAR(merged.xor_(halo).area(), 0.0, 1e-9) << dist;
    }
    EXPECT_EQ(shape.halo_pieces(0.5).size(), 3u);  // three polygons, none merged
    EXPECT_TRUE(shape.halo_pieces(0.0).empty());
}

}  // namespace
}  // namespace morvik::geom::ops
