// Clamped B-splines turned into Bezier pieces, Bezier sampling and the segment-rectangle test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "abort_text.hpp"
#include "alg_layered/p5edges/splines/nub_spline.hpp"
#include "alg_layered/p5edges/splines/splines_math.hpp"
#include "split_mix.hpp"

namespace {

using morvik::alg_layered::p5edges::splines::NubSpline;
using morvik::graph::KVector;
using morvik::graph::RuvRectangle;
namespace sm = morvik::alg_layered::p5edges::splines_math;

// Compares coordinates exactly, without a tolerance. The ASSERT on the sizes leaves this helper
// before the loop could index past the shorter list, but it does not stop the calling test.
void expect_points(const std::vector<KVector>& actual, const std::vector<KVector>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].x, expected[i].x) << "point " << i;
        EXPECT_EQ(actual[i].y, expected[i].y) << "point " << i;
    }
}

// Dimension 3 needs at least four control points, so {p, q} becomes p, p, p, q. The Bezier list
// leaves out the curve's start, which gives p, p, q.
TEST(NubSpline, TwoPointsArePaddedWithCopiesOfTheFirst) {
    const KVector p{1, 2};
    const KVector q{7, -3};
    NubSpline spline = NubSpline::new_clamped(3, {p, q});
    EXPECT_EQ(spline.knots, (std::vector<double>{0, 0, 0, 1, 1, 1}));
    ASSERT_EQ(spline.polar_cps.size(), 4U);
    // A label is the run of dimension knots starting at the control point's own index: for index
    // 1, knots 1 to 3, which are 0, 0, 1.
    EXPECT_EQ(spline.polar_cps[1].label, (std::vector<double>{0, 0, 1}));
    expect_points(spline.get_bezier_cp(), {p, p, q});
    EXPECT_TRUE(spline.bezier);
}

// The padded polygon is p, p, m, q, already a single cubic piece; dropping the first point gives
// the input back.
TEST(NubSpline, ThreePointsGetOneCopy) {
    const KVector p{0, 0};
    const KVector m{10, 5};
    const KVector q{20, 0};
    expect_points(NubSpline::new_clamped(3, {p, m, q}).get_bezier_cp(), {p, m, q});
}

TEST(NubSpline, FivePointsBecomeTwoCubicPiecesByInsertingTheMiddleKnotTwice) {
    const std::vector<KVector> polygon{{0, 0}, {10, 0}, {20, 20}, {40, 0}, {50, 0}};
    NubSpline spline = NubSpline::new_clamped(3, polygon);
    // Five points of dimension 3 take 5 + 3 - 1 = 7 knots. Three at each end are clamped, leaving
    // one inner knot at 0.5.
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
    // Inserted points are weighted means of their neighbours, so a polygon with ascending x keeps
    // ascending x after the conversion.
    for (std::size_t i = 1; i < points.size(); ++i) EXPECT_LE(points[i - 1].x, points[i].x) << i;
}

// Knot insertion written out plainly: find the place by a scan from the front, insert into the
// knot vector and the point list in place. Quadratic, for comparing on small polygons.
void reference_to_bezier(NubSpline& spline) {
    const std::size_t d = spline.dimension;
    auto& knots = spline.knots;
    auto& cps = spline.polar_cps;
    const auto insert = [&](double w) {
        // k is the first knot greater than w, so a repeated knot lands behind its equals.
        std::size_t k = 0;
        while (k < knots.size() && knots[k] <= w) ++k;
        knots.insert(knots.begin() + static_cast<std::ptrdiff_t>(k), w);
        // Only the d labels that contain the new knot change, those starting at k + 1 - d up to k.
        const std::size_t lo = k + 1 >= d ? k + 1 - d : 0;
        const std::size_t hi = std::min(k, cps.size());
        // The new points are collected apart, because each is computed from the old cps[i - 1] and
        // cps[i], which writing in place would overwrite.
        std::vector<morvik::alg_layered::p5edges::splines::PolarCP> fresh;
        for (std::size_t i = lo; i <= hi; ++i) {
            morvik::alg_layered::p5edges::splines::PolarCP cp;
            cp.label.assign(knots.begin() + static_cast<std::ptrdiff_t>(i),
                            knots.begin() + static_cast<std::ptrdiff_t>(i + d));
            if (i < cps.size() && cps[i].label == cp.label) {
                cp.point = cps[i].point;
            } else if (i >= 1 && cps[i - 1].label == cp.label) {
                cp.point = cps[i - 1].point;
            } else {
                // No old point has this label, so the point is interpolated between its two old
                // neighbours. Their outer knots satisfy a1 <= w < an, so the divisor is not zero.
                // In the five-point test, label (0, 0.5, 0.5) has a1 = 0 and an = 1: x = 0.5 * 20
                // + 0.5 * 10 = 15.
                const double a1 = cps[i - 1].label.front();
                const double an = cps[i].label.back();
                const double r = 1.0 / (an - a1);
                cp.point.x = r * ((w - a1) * cps[i].point.x + cps[i - 1].point.x * (an - w));
                cp.point.y = r * ((w - a1) * cps[i].point.y + cps[i - 1].point.y * (an - w));
            }
            fresh.push_back(cp);
        }
        // The d new points replace d - 1 old ones, and the last is inserted behind them, so each
        // call adds one knot and one control point.
        for (std::size_t i = lo; i < hi; ++i) cps[i] = fresh[i - lo];
        cps.insert(cps.begin() + static_cast<std::ptrdiff_t>(hi), fresh.back());
    };
    // The walk skips the d clamped knots at the start and stops at the first knot within 1e-6 of
    // max_knot, so the ends are never raised further.
    std::size_t pos = d;
    while (pos < knots.size() && spline.max_knot - knots[pos] > 1e-6) {
        // w is a copy because insert grows the knot vector while it is still needed.
        const double w = knots[pos];
        std::size_t m = 0;
        while (pos + m < knots.size() && std::abs(knots[pos + m] - w) <= 1e-6) ++m;
        // A knot met m times is raised to multiplicity d, and pos then jumps past the whole group.
        // With knots 0, 0, 0, 0.5, 1, 1, 1, pos is 3 and m is 1: two insertions, then pos 6 is at
        // knot 1 and the loop ends.
        for (std::size_t i = m; i < d; ++i) insert(w);
        pos += std::max(m, d);
    }
}

// Steps of at least 1 keep x strictly ascending, which VeryLongPolygonConverts relies on. Dividing
// by 7 and 3 gives coordinates that are mostly not exact in binary, so a different order of
// arithmetic can show up in the exact comparison.
std::vector<KVector> random_polygon(std::size_t n, std::uint64_t seed) {
    SplitMix r{seed};
    std::vector<KVector> polygon;
    double x = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        x += 1.0 + r.below(1000) / 7.0;
        polygon.push_back({x, r.below(100000) / 3.0 - 5000.0});
    }
    return polygon;
}

TEST(NubSpline, KnotInsertionAgreesWithThePlainReferenceBitForBit) {
    for (const std::size_t dimension : {1U, 2U, 3U, 4U, 5U}) {
        for (const std::size_t n : {2U, 4U, 5U, 9U, 64U, 301U}) {
            // Every n is below 1000, so each pair of dimension and n has its own seed.
            const auto polygon = random_polygon(n, 1000 * dimension + n);
            NubSpline spline = NubSpline::new_clamped(dimension, polygon);
            // Copied before the conversion, since to_bezier changes the spline in place.
            NubSpline reference = spline;
            spline.to_bezier();
            reference_to_bezier(reference);
            ASSERT_EQ(spline.knots, reference.knots) << dimension << " " << n;
            ASSERT_EQ(spline.polar_cps.size(), reference.polar_cps.size()) << dimension << " " << n;
            for (std::size_t i = 0; i < spline.polar_cps.size(); ++i) {
                EXPECT_EQ(spline.polar_cps[i].label, reference.polar_cps[i].label) << dimension << " " << n << " " << i;
                EXPECT_EQ(spline.polar_cps[i].point.x, reference.polar_cps[i].point.x) << dimension << " " << n << " " << i;
                EXPECT_EQ(spline.polar_cps[i].point.y, reference.polar_cps[i].point.y) << dimension << " " << n << " " << i;
            }
        }
    }
}

// An edge across a hundred thousand layers: insertion at the place of the last one keeps the
// conversion linear (inserting into flat vectors took minutes here). Each piece ends on the curve
// point of its knot, halfway between its neighbours' inner points.
TEST(NubSpline, VeryLongPolygonConverts) {
    const std::size_t n = 100000;
    NubSpline spline = NubSpline::new_clamped(3, random_polygon(n, 7));
    const auto points = spline.get_bezier_cp();
    ASSERT_EQ(points.size(), 3 * (n - 3));
    // Each of the n - 4 inner knots ends up three times, plus three clamped knots at each end.
    EXPECT_EQ(spline.knots.size(), 3 * (n - 4) + 6);
    for (std::size_t i = 1; i < points.size(); ++i) ASSERT_LT(points[i - 1].x, points[i].x) << i;
    // With the start left out, index 2 is the end of the first piece and every third point after
    // it ends another. The bound leaves out the curve's last point, which has no right neighbour.
    for (std::size_t j = 2; j + 1 < points.size(); j += 3) {
        const double mid = 0.5 * (points[j - 1].x + points[j + 1].x);
        // The tolerance is relative because x runs into the millions along this polygon.
        ASSERT_NEAR(points[j].x, mid, 1e-6 * std::abs(mid)) << j;
    }
}

TEST(NubSpline, InvalidArgumentsAbort) {
    EXPECT_EQ(abort_text([] { NubSpline::new_clamped(0, {{0, 0}, {1, 1}}); }), "The dimension must be at least 1!");
    // Too few points are normally padded with copies of the first, but an empty list has no first
    // point to copy.
    EXPECT_EQ(abort_text([] { NubSpline::new_clamped(3, {}); }),
              "At (least dimension + 1) control points are necessary!");
}

TEST(SplinesMath, ApproximateBezierSegment) {
    // Two samples fall at t = 0.5 and t = 1; the start point is not returned. At 0.5, x = 0.5 * 4
    // + 0.25 * 8 = 4 and y = 0.5 * 8 = 4.
    expect_points(sm::approximate_bezier_segment(2, {{0, 0}, {4, 8}, {8, 0}}), {{4, 4}, {8, 0}});
    EXPECT_TRUE(sm::approximate_bezier_segment(0, {{0, 0}, {4, 8}}).empty());
    EXPECT_TRUE(sm::approximate_bezier_segment(-3, {{0, 0}, {4, 8}}).empty());
    // t is accumulated: ten steps of 0.1 end just below 1.
    const auto ten = sm::approximate_bezier_segment(10, {{0, 0}, {1, 0}});
    ASSERT_EQ(ten.size(), 10U);
    // On this straight line from 0 to 1, x equals t, so the accumulated rounding can be read off
    // directly.
    EXPECT_EQ(ten.back().x, 0.9999999999999999);
    EXPECT_EQ(ten.front().x, 0.1);
}

// Touching the border does not count, and neither does lying wholly inside: in the true cases the
// line passes through a side between interior and exterior.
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
