// Delaunay edges of small point sets, in the order and direction the hash sets give them.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "alg_common/triangulation/bowyer_watson.hpp"
#include "split_mix.hpp"

namespace {

using morvik::alg_common::jhash::JavaHashSet;
using morvik::alg_common::triangulation::bowyer_watson_triangulate;
using morvik::alg_common::triangulation::in_circumcircle;
using morvik::alg_common::triangulation::TTriangle;
using morvik::alg_common::triangulation::TEdge;
using morvik::graph::KVector;

// The cast to int drops fractions and the sign of -0.0 and is undefined for NaN, so this suits
// only small whole coordinates.
std::string text(const KVector& p) { return "(" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + ")"; }

// "(u)-(v)" per edge in iteration order.
std::vector<std::string> edges_of(const std::vector<KVector>& points) {
    std::vector<std::string> out;
    // Each edge is written as stored, u before v, so a change of direction shows up as well as a
    // change of order.
    for (const TEdge& e : bowyer_watson_triangulate(points)) out.push_back(text(e.u) + "-" + text(e.v));
    return out;
}

struct Case {
    // Becomes part of the test's name, so it must be unique in the suite and hold only letters,
    // digits and underscores.
    const char* name;
    std::vector<KVector> points;
    std::vector<std::string> edges;
};

class BowyerWatsonTest : public testing::TestWithParam<Case> {};

TEST_P(BowyerWatsonTest, EdgesInIterationOrder) { EXPECT_EQ(edges_of(GetParam().points), GetParam().edges); }

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Points on one line form no triangle among themselves, yet neighbours must still be joined: those
// edges come from triangles that use a corner of the enclosing triangle. A repeated point and a
// point with a NaN coordinate must leave the result of "line" as it is, down to order and
// direction.
INSTANTIATE_TEST_SUITE_P(
    Cases, BowyerWatsonTest,
    testing::Values(Case{"empty", {}, {}}, Case{"single", {{5, 5}}, {}},
                    Case{"pair", {{0, 0}, {10, 0}}, {"(0,0)-(10,0)"}},
                    Case{"line", {{0, 0}, {10, 0}, {20, 0}}, {"(10,0)-(0,0)", "(20,0)-(10,0)"}},
                    Case{"repeated", {{0, 0}, {10, 0}, {0, 0}, {20, 0}}, {"(10,0)-(0,0)", "(20,0)-(10,0)"}},
                    Case{"nan_ignored", {{0, 0}, {NaN, 3}, {10, 0}, {20, 0}}, {"(10,0)-(0,0)", "(20,0)-(10,0)"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The four corners lie on one circle, so either diagonal would do. The expected one is a side of
// the triangle made by the first three points: the fourth lies on that triangle's circumcircle and
// does not break it up.
TEST(BowyerWatsonSquareTest, FourSidesAndTheDiagonalDecidedByInsertionOrder) {
    const std::vector<std::string> edges = edges_of({{0, 0}, {10, 0}, {0, 10}, {10, 10}});
    ASSERT_EQ(edges.size(), 5u);
    // Takes either direction, as only the presence of the sides matters here.
    const auto holds = [&](const std::string& a, const std::string& b) {
        for (const std::string& e : edges) {
            if (e == a + "-" + b || e == b + "-" + a) return true;
        }
        return false;
    };
    EXPECT_TRUE(holds("(0,0)", "(10,0)"));
    EXPECT_TRUE(holds("(0,0)", "(0,10)"));
    EXPECT_TRUE(holds("(10,0)", "(10,10)"));
    EXPECT_TRUE(holds("(0,10)", "(10,10)"));
    EXPECT_TRUE(holds("(0,10)", "(10,0)"));
}

// The count holds whichever diagonal each cell gets: 2 * 9 * 8 = 144 lattice sides plus one
// diagonal in each of the 64 cells make 208.
TEST(BowyerWatsonLatticeTest, NineByNineLatticeTriangulatesDespiteLongChains) {
    std::vector<KVector> points;
    for (int i = 0; i < 9; ++i) {
        for (int j = 0; j < 9; ++j) points.push_back({10.0 * i + 5, 10.0 * j + 5});
    }
    const auto edges = bowyer_watson_triangulate(points);
    // A triangulation of 81 points with 32 on the hull has 3 * 81 - 3 - 32 edges.
    EXPECT_EQ(edges.size(), 208u);
}

// The method as written: every point walks the whole triangle set, and an edge of a bad triangle
// is shared when another bad triangle has the same ends in either direction.
JavaHashSet<TEdge> walked(const std::vector<KVector>& points) {
    JavaHashSet<TEdge> edges;
    // Without points the bounds would stay infinite and give no usable enclosing triangle.
    if (points.empty()) return edges;
    double min_x = INFINITY, min_y = INFINITY, max_x = -INFINITY, max_y = -INFINITY;
    for (const KVector& p : points) {
        // Four separate tests, because the first point has to set both the minimum and the
        // maximum. A NaN compares false and leaves the bounds alone, but the other coordinate of
        // the same point still counts.
        if (p.x < min_x) min_x = p.x;
        if (p.y < min_y) min_y = p.y;
        if (p.x > max_x) max_x = p.x;
        if (p.y > max_y) max_y = p.y;
    }
    const double w = max_x - min_x;
    const double half = (max_y - min_y) * 0.5;
    // The enclosing triangle. For points from (0, 0) to (20, 0) w is 20 and half is 0, which gives
    // (-50, -70), (-50, 70) and (70, 0). Without the margin of 50 the slanted sides would run
    // exactly through the right corners of the bounding box; the margin puts every finite point of
    // ordinary size strictly inside.
    const KVector sa{min_x - 50.0, (min_y - w) - 50.0};
    const KVector sb{min_x - 50.0, (max_y + w) + 50.0};
    const KVector sc{(max_x + half) + 50.0, min_y + half};
    JavaHashSet<TTriangle> triangles;
    triangles.add(TTriangle::make(sa, sb, sc));
    const auto sides = [](const TTriangle& t) {
        return std::vector<TEdge>{{t.a, t.b}, {t.b, t.c}, {t.c, t.a}};
    };
    for (const KVector& p : points) {
        // Bad triangles are collected first, so the set is not changed while it is being iterated.
        // If none is bad, the point changes nothing.
        std::vector<TTriangle> bad;
        for (const TTriangle& t : triangles) {
            if (in_circumcircle(t, p)) bad.push_back(t);
        }
        std::vector<TEdge> boundary;
        for (std::size_t i = 0; i < bad.size(); ++i) {
            for (const TEdge& e : sides(bad[i])) {
                bool shared = false;
                for (std::size_t j = 0; j < bad.size(); ++j) {
                    for (const TEdge& o : sides(bad[j])) {
                        // The test j != i keeps a side from matching itself, which would leave no
                        // boundary at all. Sides shared by two bad triangles lie inside the hole
                        // and vanish; the others form its outline. Two bad triangles with one
                        // common side have six sides, four of them unshared, so four new triangles
                        // replace the two.
                        shared = shared || (j != i && ((e.u == o.u && e.v == o.v) || (e.u == o.v && e.v == o.u)));
                    }
                }
                if (!shared) boundary.push_back(e);
            }
        }
        // Removal comes before adding, so that a new triangle equal to a removed one would stay in
        // the set.
        for (const TTriangle& t : bad) triangles.remove(t);
        for (const TEdge& e : boundary) triangles.add(TTriangle::make(p, e.u, e.v));
    }
    for (const TTriangle& t : triangles) {
        edges.add({t.a, t.b});
        edges.add({t.b, t.c});
        edges.add({t.c, t.a});
    }
    // Edges at the enclosing triangle's corners are added with the rest and taken out afterwards,
    // not skipped: they can make the table grow, and the agreement test compares bucket counts.
    std::vector<TEdge> outer;
    for (const TEdge& e : edges) {
        for (const KVector& q : {sa, sb, sc}) {
            if (e.u == q || e.v == q) {
                outer.push_back(e);
                break;
            }
        }
    }
    for (const TEdge& e : outer) edges.remove(e);
    return edges;
}

// Compares stricter than ==: it tells 0.0 from -0.0 and lets a NaN match itself.
std::uint64_t bits(double d) { return std::bit_cast<std::uint64_t>(d); }

struct PointSet {
    const char* name;
    std::function<std::vector<KVector>(SplitMix&)> make;
};

class BowyerWatsonAgreementTest : public testing::TestWithParam<PointSet> {};

// Same edges, same directions, same bits, same iteration order and the same table as the walk.
TEST_P(BowyerWatsonAgreementTest, AgreesWithTheWalkOfTheWholeSet) {
    // A fixed seed repeats the same sets on every run, and the generator is passed by reference,
    // so the six rounds differ.
    SplitMix rng{7};
    for (int round = 0; round < 6; ++round) {
        const std::vector<KVector> points = GetParam().make(rng);
        const JavaHashSet<TEdge> got = bowyer_watson_triangulate(points);
        const JavaHashSet<TEdge> expected = walked(points);
        // Must stop the test on a mismatch, since the loop below steps the iterator g without
        // checking for its end.
        ASSERT_EQ(got.size(), expected.size()) << "round " << round;
        EXPECT_EQ(got.bucket_count(), expected.bucket_count()) << "round " << round;
        auto g = got.begin();
        for (const TEdge& e : expected) {
            const TEdge& h = *g++;
            ASSERT_TRUE(bits(h.u.x) == bits(e.u.x) && bits(h.u.y) == bits(e.u.y) && bits(h.v.x) == bits(e.v.x) &&
                        bits(h.v.y) == bits(e.v.y))
                << "round " << round;
        }
    }
}

// The shift leaves 53 bits, which a double holds exactly; scaling by 2 to the power of -53 gives a
// fraction from 0 up to but not including 1.
double uniform(SplitMix& rng, double side) { return side * static_cast<double>(rng.next() >> 11) * 0x1.0p-53; }

std::vector<KVector> scattered(SplitMix& rng, int n, double side) {
    std::vector<KVector> points;
    // Braces evaluate from left to right, so x is drawn before y and the sets stay the same on
    // every compiler.
    for (int i = 0; i < n; ++i) points.push_back({uniform(rng, side), uniform(rng, side)});
    return points;
}

INSTANTIATE_TEST_SUITE_P(
    Sets, BowyerWatsonAgreementTest,
    testing::Values(
        PointSet{"scattered", [](SplitMix& r) { return scattered(r, 300, 170.0); }},
        PointSet{"few", [](SplitMix& r) { return scattered(r, 2 + static_cast<int>(r.below(8)), 50.0); }},
        // Cocircular quadruples everywhere, and hash codes that share their bits.
        PointSet{"lattice",
                 [](SplitMix& r) {
                     std::vector<KVector> points;
                     const int n = 5 + static_cast<int>(r.below(10));
                     for (int i = 0; i < n; ++i) {
                         for (int j = 0; j < n; ++j) points.push_back({10.0 * i + 5, 10.0 * j + 5});
                     }
                     // A shuffle from the back. The insertion order decides between equally good
                     // diagonals, so each round settles them differently.
                     for (std::size_t i = points.size(); i > 1; --i) std::swap(points[i - 1], points[r.below(i)]);
                     return points;
                 }},
        PointSet{"coarse", [](SplitMix& r) {
                     // Rounding down leaves coordinates 0 to 11, at most 144 places for 250
                     // points, so repeats are certain.
                     std::vector<KVector> points = scattered(r, 250, 12.0);
                     for (KVector& p : points) p = {std::floor(p.x), std::floor(p.y)};
                     return points;
                 }},
        PointSet{"collinear", [](SplitMix& r) {
                     std::vector<KVector> points;
                     // A slope of 0, 0.5 or 1 multiplies without rounding, so the points lie
                     // exactly on one line.
                     const double slope = r.below(3) * 0.5;
                     for (int i = 0; i < 120; ++i) {
                         const double x = uniform(r, 500.0);
                         points.push_back({x, slope * x});
                     }
                     return points;
                 }},
        PointSet{"duplicates_and_signed_zeros", [](SplitMix& r) {
                     std::vector<KVector> points = scattered(r, 80, 40.0);
                     points.push_back({0.0, 0.0});
                     for (int i = 0; i < 40; ++i) points.push_back(points[r.below(static_cast<std::uint32_t>(points.size()))]);
                     // These two equal the origin under == but differ from it in their bits.
                     points.push_back({-0.0, 0.0});
                     points.push_back({0.0, -0.0});
                     return points;
                 }},
        // Closer than the tolerance of the circumcircle test: the wiggle of coinciding centres.
        PointSet{"near_duplicates", [](SplitMix& r) {
                     std::vector<KVector> points = scattered(r, 60, 60.0);
                     for (int i = 0; i < 60; ++i) {
                         const KVector p = points[r.below(60)];
                         // Each offset lies within 0.0005 of an original point in x and in y.
                         points.push_back({p.x + (uniform(r, 1.0) - 0.5) * 0.001, p.y + (uniform(r, 1.0) - 0.5) * 0.001});
                     }
                     return points;
                 }},
        PointSet{"clustered", [](SplitMix& r) {
                     // One hundred points within a thousandth of the origin, then as many spread
                     // over 100000 units.
                     std::vector<KVector> points = scattered(r, 100, 1e-3);
                     for (KVector& p : scattered(r, 100, 1e5)) points.push_back(p);
                     return points;
                 }},
        PointSet{"huge_and_nan", [](SplitMix& r) {
                     // Squares of such coordinates overflow to infinity, and the margin of 50 is
                     // lost in rounding. Both methods must still agree.
                     std::vector<KVector> points = scattered(r, 40, 1e200);
                     points.push_back({std::numeric_limits<double>::quiet_NaN(), 1.0});
                     for (KVector& p : scattered(r, 40, 100.0)) points.push_back(p);
                     return points;
                 }},
        PointSet{"with_nan", [](SplitMix& r) {
                     std::vector<KVector> points = scattered(r, 100, 100.0);
                     // Only y is lost here, so x can still widen the bounds; the next line loses
                     // both.
                     points[r.below(100)].y = std::numeric_limits<double>::quiet_NaN();
                     points[r.below(100)] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
                     return points;
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
