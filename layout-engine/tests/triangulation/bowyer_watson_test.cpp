// Delaunay edges of small point sets, in the order and direction the hash sets give them.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "alg_common/triangulation/bowyer_watson.hpp"

namespace {

using morvik::alg_common::triangulation::bowyer_watson_triangulate;
using morvik::alg_common::triangulation::TEdge;
using morvik::graph::KVector;

std::string text(const KVector& p) { return "(" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + ")"; }

// "(u)-(v)" per edge in iteration order.
std::vector<std::string> edges_of(const std::vector<KVector>& points) {
    std::vector<std::string> out;
    for (const TEdge& e : bowyer_watson_triangulate(points)) out.push_back(text(e.u) + "-" + text(e.v));
    return out;
}

struct Case {
    const char* name;
    std::vector<KVector> points;
    std::vector<std::string> edges;
};

class BowyerWatsonTest : public testing::TestWithParam<Case> {};

TEST_P(BowyerWatsonTest, EdgesInIterationOrder) { EXPECT_EQ(edges_of(GetParam().points), GetParam().edges); }

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, BowyerWatsonTest,
    testing::Values(Case{"empty", {}, {}}, Case{"single", {{5, 5}}, {}},
                    Case{"pair", {{0, 0}, {10, 0}}, {"(0,0)-(10,0)"}},
                    Case{"line", {{0, 0}, {10, 0}, {20, 0}}, {"(10,0)-(0,0)", "(20,0)-(10,0)"}},
                    Case{"repeated", {{0, 0}, {10, 0}, {0, 0}, {20, 0}}, {"(10,0)-(0,0)", "(20,0)-(10,0)"}},
                    Case{"nan_ignored", {{0, 0}, {NaN, 3}, {10, 0}, {20, 0}}, {"(10,0)-(0,0)", "(20,0)-(10,0)"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BowyerWatsonSquareTest, FourSidesAndTheDiagonalDecidedByInsertionOrder) {
    const std::vector<std::string> edges = edges_of({{0, 0}, {10, 0}, {0, 10}, {10, 10}});
    ASSERT_EQ(edges.size(), 5u);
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

TEST(BowyerWatsonLatticeTest, NineByNineLatticeTriangulatesDespiteLongChains) {
    std::vector<KVector> points;
    for (int i = 0; i < 9; ++i) {
        for (int j = 0; j < 9; ++j) points.push_back({10.0 * i + 5, 10.0 * j + 5});
    }
    const auto edges = bowyer_watson_triangulate(points);
    // A triangulation of 81 points with 32 on the hull has 3 * 81 - 3 - 32 edges.
    EXPECT_EQ(edges.size(), 208u);
}

}  // namespace
