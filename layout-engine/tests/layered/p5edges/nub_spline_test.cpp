// Clamped B-splines turned into Bezier pieces, Bezier sampling and the segment-rectangle test.
#include <gtest/gtest.h>

#include <vector>

#include "abort_text.hpp"
#include "alg_layered/p5edges/splines/nub_spline.hpp"
#include "alg_layered/p5edges/splines/splines_math.hpp"

namespace {

using morvik::alg_layered::p5edges::splines::NubSpline;
using morvik::graph::KVector;
using morvik::graph::RuvRectangle;
namespace sm = morvik::alg_layered::p5edges::splines_math;

void expect_points(const std::vector<KVector>& actual, const std::vector<KVector>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].x, expected[i].x) << "point " << i;
        EXPECT_EQ(actual[i].y, expected[i].y) << "point " << i;
    }
}

TEST(NubSpline, TwoPointsArePaddedWithCopiesOfTheFirst) {
    const KVector p{1, 2};
    const KVector q{7, -3};
    NubSpline spline = NubSpline::new_clamped(3, {p, q});
    EXPECT_EQ(spline.knots, (std::vector<double>{0, 0, 0, 1, 1, 1}));
    ASSERT_EQ(spline.polar_cps.size(), 4U);
    EXPECT_EQ(spline.polar_cps[1].label, (std::vector<double>{0, 0, 1}));
    expect_points(spline.get_bezier_cp(), {p, p, q});
    EXPECT_TRUE(spline.bezier);
}

TEST(NubSpline, ThreePointsGetOneCopy) {
    const KVector p{0, 0};
    const KVector m{10, 5};
    const KVector q{20, 0};
    expect_points(NubSpline::new_clamped(3, {p, m, q}).get_bezier_cp(), {p, m, q});
}

TEST(NubSpline, FivePointsBecomeTwoCubicPiecesByInsertingTheMiddleKnotTwice) {
    const std::vector<KVector> polygon{{0, 0}, {10, 0}, {20, 20}, {40, 0}, {50, 0}};
    NubSpline spline = NubSpline::new_clamped(3, polygon);
    EXPECT_EQ(spline.knots, (std::vector<double>{0, 0, 0, 0.5, 1, 1, 1}));
    spline.to_bezier();
    EXPECT_EQ(spline.knots, (std::vector<double>{0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1}));
    const std::vector<std::vector<double>> labels{{0, 0, 0},     {0, 0, 0.5}, {0, 0.5, 0.5}, {0.5, 0.5, 0.5},
                                                  {0.5, 0.5, 1}, {0.5, 1, 1}, {1, 1, 1}};
    ASSERT_EQ(spline.polar_cps.size(), labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(spline.polar_cps[i].label, labels[i]) << i;
    // (0,.5,.5) = half of (0,0,.5) and (0,.5,1); (.5,.5,1) = half of (0,.5,1) and (.5,1,1); the
    // curve point (.5,.5,.5) halves those two.
    expect_points(spline.get_bezier_cp(), {{10, 0}, {15, 10}, {22.5, 10}, {30, 10}, {40, 0}, {50, 0}});
}

TEST(NubSpline, LongPolygonGivesThreePointsPerPiece) {
    std::vector<KVector> polygon;
    for (int i = 0; i < 40; ++i) polygon.push_back({i * 10.0, (i % 3) * 7.0});
    NubSpline spline = NubSpline::new_clamped(3, polygon);
    const auto points = spline.get_bezier_cp();
    // 37 pieces: 3 * 37 + 1 control points, the first left out.
    ASSERT_EQ(points.size(), 3U * 37U);
    EXPECT_EQ(points.back().x, 390.0);
    for (std::size_t i = 1; i < points.size(); ++i) EXPECT_LE(points[i - 1].x, points[i].x) << i;
}

TEST(NubSpline, InvalidArgumentsAbort) {
    EXPECT_EQ(abort_text([] { NubSpline::new_clamped(0, {{0, 0}, {1, 1}}); }), "The dimension must be at least 1!");
    EXPECT_EQ(abort_text([] { NubSpline::new_clamped(3, {}); }),
              "At (least dimension + 1) control points are necessary!");
}

TEST(SplinesMath, ApproximateBezierSegment) {
    expect_points(sm::approximate_bezier_segment(2, {{0, 0}, {4, 8}, {8, 0}}), {{4, 4}, {8, 0}});
    EXPECT_TRUE(sm::approximate_bezier_segment(0, {{0, 0}, {4, 8}}).empty());
    EXPECT_TRUE(sm::approximate_bezier_segment(-3, {{0, 0}, {4, 8}}).empty());
    // t is accumulated: ten steps of 0.1 end just below 1.
    const auto ten = sm::approximate_bezier_segment(10, {{0, 0}, {1, 0}});
    ASSERT_EQ(ten.size(), 10U);
    EXPECT_EQ(ten.back().x, 0.9999999999999999);
    EXPECT_EQ(ten.front().x, 0.1);
}

TEST(SplinesMath, RectIntersectsLine) {
    const RuvRectangle rect{0, 0, 10, 10};
    struct Case {
        double x1, y1, x2, y2;
        bool crosses;
    };
    const Case cases[] = {
        {5, 5, 15, 5, true},      // inside to outside
        {-5, 5, 15, 5, true},     // straight through
        {2, 2, 8, 8, false},      // both inside
        {-5, 5, 5, -5, false},    // exactly through a corner
        {-5, -5, 0, 0, false},    // ends on a corner
        {5, -5, 5, 0, false},     // ends on a side
        {-5, 0, 15, 0, false},    // along the top side
        {-5, -1, 15, -1, false},  // parallel outside
        {20, 20, 30, 30, false},  // far away
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sm::rect_intersects_line(rect, c.x1, c.y1, c.x2, c.y2), c.crosses)
            << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
    }
}

}  // namespace
