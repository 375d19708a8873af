/*
 * Checks the geometry helpers from the bottom up: number text first, then the point rings for
 * circles, arcs and capsules, then the path strings and halos made of such rings. The expected
 * paths rely on the two-decimal form that the number cases pin down, including "-0.00" and "NaN",
 * so a change in rounding shows up in the path tests too. Winding is part of the contract: circles
 * run counter-clockwise and capsules with distinct ends run clockwise, both measured with one
 * signed-area helper. The tests share no state and can run in any order.
 */
#include "geom/geom.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "geom/svg_number.hpp"

namespace morvik::geom {
namespace {

// Twice the ring's signed area (positive: counter-clockwise in a y-up frame).
double twice_signed_area(const Ring& ring) {
    // Sums the cross products of neighbouring points. The unit square (0,0), (1,0), (1,1), (0,1)
    // gives 2, the reversed square gives -2, and an empty ring gives 0.
    double sum = 0.0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        // Adding the size before subtracting one keeps the unsigned index from wrapping at i = 0;
        // with four points it yields 3, the last point, which closes the ring.
        const Point& a = ring[(i + ring.size() - 1) % ring.size()];
        const Point& b = ring[i];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

struct NumberCase {
    double value;
    const char* text;
};

// Rounding looks at the stored binary value, not at the decimal in the source. Just exact ties
// such as 0.125 go to the even digit. The sign of a negative value survives even when it rounds to
// zero, while NaN is written without a sign.
TEST(SvgNumber, TwoDecimalsRoundedFromTheExactDouble) {
    const double inf = std::numeric_limits<double>::infinity();
    const NumberCase cases[] = {
        {0.0, "0.00"},
        {1.0, "1.00"},
        {0.125, "0.12"},   // exact tie, to even
        {0.375, "0.38"},   // exact tie, to even
        {2.675, "2.67"},   // the double lies below 2.675
        {1.005, "1.00"},   // the double lies below 1.005
        {-0.001, "-0.00"},
        {-2.4e-16, "-0.00"},
        {-0.0, "-0.00"},
        {-1.735, "-1.74"},
        {1e21, "1000000000000000000000.00"},
        {1.5e-300, "0.00"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {-std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {inf, "inf"},
        {-inf, "-inf"},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(svg_number(c.value), c.text) << c.value;
    }
    // The largest double has 309 digits before the point, and ".00" adds three, so a fixed buffer
    // sized for ordinary coordinates would not hold it.
    EXPECT_EQ(svg_number(std::numeric_limits<double>::max()).size(), 309u + 3u);
}

TEST(CirclePolygon, StartsAtAngleZeroAndRunsCounterClockwise) {
    // Centre (1, 2), radius 3 and four points give quarter turns: (4, 2), (1, 5), (-2, 2), (1,
    // -1). The tolerance on x is there because the cosine of a rounded quarter turn is not exactly
    // zero.
    const Ring ring = circle_polygon(1.0, 2.0, 3.0, 4);
    ASSERT_EQ(ring.size(), 4u);
    EXPECT_EQ(ring[0], (Point{4.0, 2.0}));
    EXPECT_NEAR(ring[1].x, 1.0, 1e-15);
    EXPECT_EQ(ring[1].y, 5.0);
    EXPECT_EQ(ring[2].x, -2.0);
    const double twice_area = twice_signed_area(ring);
    EXPECT_GT(twice_area, 0.0);
}

TEST(CapArc, RunsHalfATurnThroughTheMiddleDirection) {
    // Two segments give three points at radius 2: along the first direction, along the second, and
    // opposite the first. Swapping the two directions would give a different half of the circle.
    const Ring arc = cap_arc(2, 0.0, 0.0, {0.0, 1.0}, {1.0, 0.0}, 2.0);
    ASSERT_EQ(arc.size(), 3u);
    EXPECT_EQ(arc[0], (Point{0.0, 2.0}));
    EXPECT_EQ(arc[1].x, 2.0);
    EXPECT_NEAR(arc[1].y, 0.0, 1e-15);
    EXPECT_NEAR(arc[2].x, 0.0, 1e-15);
    EXPECT_EQ(arc[2].y, -2.0);
}

struct CapsuleCountCase {
    std::uint32_t segments;
    double x2;
    std::size_t points;
};

// With distinct ends, each cap has max(segments / 2, 1) segments and so one more point than that,
// and the sides add four: 8 gives 2 * 5 + 4 = 14, and 9 rounds down to the same. Coinciding ends
// give a circle of at least three points.
TEST(CapsulePolygon, PointCounts) {
    const CapsuleCountCase cases[] = {
        {8, 10.0, 14}, {3, 10.0, 8}, {0, 10.0, 8}, {4, 10.0, 10}, {9, 10.0, 14},
        {8, 0.0, 8},   {3, 0.0, 3},  {0, 0.0, 3},  {5, 0.0, 5},
    };
    for (const CapsuleCountCase& c : cases) {
        EXPECT_EQ(capsule_polygon(c.segments, 0.0, 0.0, c.x2, 0.0, 1.0).size(), c.points)
            << c.segments << " " << c.x2;
    }
    EXPECT_TRUE(capsule_polygon(8, 0.0, 0.0, 1.0, 0.0, 0.0).empty());
    EXPECT_TRUE(capsule_polygon(8, 0.0, 0.0, 1.0, 0.0, -1.0).empty());
}

TEST(CapsulePolygon, RunsClockwiseWithUnmergedPoints) {
    const Ring ring = capsule_polygon(8, 0.0, 0.0, 10.0, 0.0, 1.0);
    const double twice_area = twice_signed_area(ring);
    EXPECT_LT(twice_area, 0.0);
    EXPECT_EQ(ring[0], (Point{0.0, 1.0}));
    // The repeated points are kept on purpose of the contract: the capsule halo text below lists
    // them twice, so merging them would change the written path.
    EXPECT_EQ(ring[1], ring[2]);  // P2 + o and the start of the far arc
}

TEST(PolygonToSvgD, WritesEveryPoint) {
    EXPECT_EQ(polygon_to_svg_d({{0, 0}, {1, 0}, {1, 1}}), "M 0.00 0.00 L 1.00 0.00 L 1.00 1.00 Z");
    // The minimum of three counts points, not distinct positions: two points write nothing, while
    // three equal ones still write a closed path.
    EXPECT_EQ(polygon_to_svg_d({{0, 0}, {1, 0}}), "");
    EXPECT_EQ(polygon_to_svg_d({}), "");
    EXPECT_EQ(polygon_to_svg_d({{0, 0}, {0, 0}, {0, 0}}), "M 0.00 0.00 L 0.00 0.00 L 0.00 0.00 Z");
}

TEST(PolygonToSvgD, MovedRingsAsTheMovedPointsWouldBeWritten) {
    // Short and long numbers (the latter take the general writer), negative zeros and offsets
    // that carry across the rounding.
    const Ring ring{{0.004, -0.004}, {12.345, 6.785}, {-0.0, 1e9}, {-3.995, 2.5e-3}, {1e17, -7.125}};
    // The last move has a negative zero because -0.0 + -0.0 stays negative, whereas -0.0 + 0.0
    // does not, and the two are written differently.
    const double moves[][2] = {{0.0, 0.0}, {0.001, -0.001}, {-12.345, 100.0}, {1e9, -1e9}, {-0.0, 0.005}};
    for (const auto& [dx, dy] : moves) {
        for (const std::size_t count : {0u, 2u, 3u, 4u, 5u}) {
            const Ring points(ring.begin(), ring.begin() + count);
            Ring moved;
            for (const Point& p : points) moved.push_back({p.x + dx, p.y + dy});
            // The text already in the string must survive, and counts below three must append
            // nothing to it.
            std::string written = "head";
            append_moved_polygon_svg_d(written, points, dx, dy);
            EXPECT_EQ(written, "head" + polygon_to_svg_d(moved)) << dx << " " << dy << " " << count;
        }
    }
}

TEST(DiskHalo, TwelveGon) {
    // The radius is ink plus grow, 1 + 1 = 2, with a point every 30 degrees: 2 * cos 30 = 1.73.
    // The "-0.00" is a cosine just below zero at 270 degrees.
    EXPECT_EQ(disk_halo_path_d(0, 0, 1, 1).value(),
              "M 2.00 0.00 L 1.73 1.00 L 1.00 1.73 L 0.00 2.00 L -1.00 1.73 L -1.73 1.00 "
              "L -2.00 0.00 L -1.73 -1.00 L -1.00 -1.73 L -0.00 -2.00 L 1.00 -1.73 "
              "L 1.73 -1.00 Z");
}

TEST(CapsuleHalo, DistinctAndCoincidingEnds) {
    EXPECT_EQ(capsule_halo_path_d(0, 0, 10, 0, 1, 1).value(),
              "M 0.00 2.00 L 10.00 2.00 L 10.00 2.00 L 11.41 1.41 L 12.00 0.00 "
              "L 11.41 -1.41 L 10.00 -2.00 L 10.00 -2.00 L 0.00 -2.00 L 0.00 -2.00 "
              "L -1.41 -1.41 L -2.00 -0.00 L -1.41 1.41 L -0.00 2.00 Z");
    // Coinciding ends turn into an eight-point circle that starts at angle zero and runs the other
    // way round from the capsule above.
    EXPECT_EQ(capsule_halo_path_d(5, 5, 5, 5, 1, 1).value(),
              "M 7.00 5.00 L 6.41 6.41 L 5.00 7.00 L 3.59 6.41 L 3.00 5.00 L 3.59 3.59 "
              "L 5.00 3.00 L 6.41 3.59 Z");
}

struct HaloPresenceCase {
    double ink_radius;
    double grow;
    bool present;
};

// A halo is refused when the ink radius is below zero or grow is not above zero. NaN is not
// refused in either place, so rewriting the test as "grow > 0" would change the last row.
TEST(Halos, PresenceFollowsTheGrowRule) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const HaloPresenceCase cases[] = {
        {1.0, 1.0, true}, {-0.1, 1.0, false}, {1.0, 0.0, false}, {1.0, -1.0, false},
        {0.0, 0.5, true}, {nan, 1.0, true},   {1.0, nan, true},
    };
    for (const HaloPresenceCase& c : cases) {
        EXPECT_EQ(disk_halo_path_d(0, 0, c.ink_radius, c.grow).has_value(), c.present)
            << c.ink_radius << " " << c.grow;
        EXPECT_EQ(capsule_halo_path_d(0, 0, 3, 4, c.ink_radius, c.grow).has_value(), c.present)
            << c.ink_radius << " " << c.grow;
    }
    // NaN passes through to the path text, so a caller that needs finite coordinates has to check
    // its own input.
    EXPECT_EQ(disk_halo_path_d(0, 0, 1, nan).value().substr(0, 10), "M NaN NaN ");
}

}  // namespace
}  // namespace morvik::geom
