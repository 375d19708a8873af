// Tolerant comparison, touching, ray tracing distances and the overlap sweep.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "alg_common/ruvmath/trace_rays.hpp"
#include "alg_common/vovav/fuzzy_compare.hpp"
#include "alg_common/vovav/geometry.hpp"
#include "alg_common/vovav/scanline_overlap_check.hpp"
#include "vovav_fixture.hpp"

namespace {

using namespace morvik::alg_common::vovav;
using morvik::graph::KVector;
using vovav_fixture::node;
using vovav_fixture::nodes;

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(FuzzyCompareTest, ToleranceNanAndOrder) {
    struct Case {
        double a, b;
        int expected;
    };
    for (const Case& c : {Case{1.0, 1.0, 0}, Case{1.0, 1.0001, 0}, Case{1.0, 1.00011, -1}, Case{2.0, 1.0, 1},
                          Case{NaN, NaN, 0}, Case{NaN, 1.0, 1}, Case{1.0, NaN, -1}, Case{INF, INF, 0}, Case{-INF, 0.0, -1}}) {
        EXPECT_EQ(fuzzy_compare(c.a, c.b, TOLERANCE), c.expected) << c.a << " vs " << c.b;
    }
}

TEST(TouchesTest, RectanglesApartByAtMostTheToleranceTouch) {
    EXPECT_TRUE(touches(node(0, 0, 10, 10), node(10.0001, 0, 10, 10)));
    EXPECT_TRUE(touches(node(0, 0, 10, 10), node(5, 5, 10, 10)));
    EXPECT_FALSE(touches(node(0, 0, 10, 10), node(10.001, 0, 10, 10)));
    EXPECT_FALSE(touches(node(0, 0, 10, 10), node(0, 10.001, 10, 10)));
}

TEST(DistanceTest, TravelAlongTheVectorLimitedByItsLength) {
    const Node n = node(0, 0, 10, 10);
    const Node m = node(20, 0, 10, 10);
    EXPECT_EQ(distance(n, m, {-100, 0}), 10.0);
    EXPECT_EQ(distance(n, m, {100, 0}), INF);
    EXPECT_EQ(distance(n, m, {-5, 0}), INF);
}

TEST(TraceRaysTest, SegmentMovesOntoAnotherAndStopsAtIt) {
    // B = the vertical segment x = 20 moving left meets A = x = 10 after 10.
    EXPECT_EQ(morvik::alg_common::ruvmath::trace_rays({10, 0}, {10, 10}, {20, 0}, {20, 10}, {-50, 0}), 10.0);
    // Parallel segments that never meet.
    EXPECT_EQ(morvik::alg_common::ruvmath::trace_rays({0, 0}, {10, 0}, {0, 5}, {10, 5}, {10, 0}), INF);
}

std::vector<std::pair<int, int>> sweep(const std::vector<Node>& ns) {
    std::vector<std::pair<int, int>> calls;
    const auto r = scanline_overlap_check(ns, [&](VertexId f, VertexId c) {
        calls.emplace_back(static_cast<int>(f.value), static_cast<int>(c.value));
    });
    EXPECT_TRUE(r.has_value());
    return calls;
}

TEST(ScanlineTest, ThreeNodesReportOnlyTheOverlappingPair) {
    const auto ns = nodes({{0, 0, 10, 10}, {5, 5, 10, 10}, {20, 0, 10, 10}});
    std::vector<std::pair<int, bool>> events;
    for (const Timestamp& t : sorted_timestamps(ns)) events.emplace_back(static_cast<int>(t.node.value), t.start);
    EXPECT_EQ(events, (std::vector<std::pair<int, bool>>{{0, true}, {2, true}, {1, true}, {0, false}, {2, false}, {1, false}}));
    EXPECT_EQ(sweep(ns), (std::vector<std::pair<int, int>>{{1, 0}}));
}

TEST(ScanlineTest, OnlyTheFirstUnbrokenRunOfOverlapsIsReported) {
    // Open in key order A, B, C, then f starts: A and C overlap f in x, B does not. At f's start
    // only (f, A) is reported (B and C reported A at their own starts).
    EXPECT_EQ(sweep(nodes({{0, 0, 55, 10}, {10, 0, 5, 10}, {20, 0, 35, 10}, {50, 5, 10, 10}})),
              (std::vector<std::pair<int, int>>{{1, 0}, {2, 0}, {3, 0}}));
    // A left of f and D right of f both overlap it: f itself ends the run.
    EXPECT_EQ(sweep(nodes({{0, 0, 55, 10}, {60, 0, 20, 10}, {50, 5, 20, 10}})),
              (std::vector<std::pair<int, int>>{{2, 0}}));
}

TEST(ScanlineTest, EdgeCasesOfTheSweep) {
    // Overlap in x by exactly the tolerance: not reported.
    EXPECT_TRUE(sweep(nodes({{0, 0, 10, 10}, {9.9999, 5, 10, 10}})).empty());
    // A top equal to a bottom: the end comes first.
    EXPECT_TRUE(sweep(nodes({{0, 0, 10, 10}, {5, 10, 10, 10}})).empty());
    // A negative height leaves the node open to the end of the sweep.
    EXPECT_EQ(sweep(nodes({{0, 10, 10, -5}, {5, 50, 10, 10}})), (std::vector<std::pair<int, int>>{{1, 0}}));
}

TEST(ScanlineTest, TwoOpenNodesWithTheSameKeyStopTheSweep) {
    auto ns = nodes({{0, 0, 10, 10}, {0, 2, 10, 10}});
    ns[1].initial_vertex = ns[0].initial_vertex;
    const auto r = scanline_overlap_check(ns, [](VertexId, VertexId) {});
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error(), "two nodes share the centre (5, 5) and cannot be told apart");
}

}  // namespace
