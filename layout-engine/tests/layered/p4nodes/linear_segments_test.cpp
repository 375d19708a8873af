// The linear segments placer: segments split where two chains swap places, the balancing steps, the
// room a segment has, the choice among straightening moves, priorities, and odd input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "alg_layered/p4nodes/linear_segments.hpp"
#include "alg_layered/p4nodes/p4nodes.hpp"
#include "layered/p4nodes/placer_fixture.hpp"

namespace {

using namespace placer_fixture;
namespace ls = morvik::alg_layered::p4nodes::linear_segments;
namespace lopt = morvik::alg_layered::options_gen;
namespace copt = morvik::core::options_gen;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

void place(BkGraph& g) { ASSERT_TRUE(ls::process(g.store, g.graph)); }

TEST(LinearSegments, AGraphWithoutNodesIsLeftAlone) {
    BkGraph g;
    place(g);
    g.layer();
    g.layer();
    place(g);
}

// Two long edges whose dummy chains swap places between the first and the second layer: the
// chain that comes first in the second layer is split there and placed on its own, before the
// other chain; the rest of the other chain stays one segment.
TEST(LinearSegments, ChainsThatSwapPlacesAreSplitWhereTheySwap) {
    BkGraph g;
    const LayerId l0 = g.layer(), l1 = g.layer();
    const LNodeId d1 = g.node_at(l0, 0, NodeType::LONG_EDGE), d2 = g.node_at(l0, 0, NodeType::LONG_EDGE);
    const LNodeId e2 = g.node_at(l1, 0, NodeType::LONG_EDGE), e1 = g.node_at(l1, 0, NodeType::LONG_EDGE);
    g.link(d1, e1);
    g.link(d2, e2);
    place(g);
    const auto id = [&](LNodeId n) { return g.store.node(n).id; };
    EXPECT_EQ(id(e2), 0);
    EXPECT_EQ(id(d1), 1);
    EXPECT_EQ(id(e1), 1);
    EXPECT_EQ(id(d2), 2);
    EXPECT_EQ(y_of(g, d1), y_of(g, e1));
}

TEST(LinearSegments, ASegmentFollowsTheFirstFreeDummySuccessorOnly) {
    BkGraph g;
    const LayerId l0 = g.layer(), l1 = g.layer();
    const LNodeId d = g.node_at(l0, 0, NodeType::LONG_EDGE);
    const LNodeId n = g.node_at(l1, 10);
    const LNodeId e1 = g.node_at(l1, 0, NodeType::LONG_EDGE), e2 = g.node_at(l1, 0, NodeType::LONG_EDGE);
    g.link(d, n);
    g.link(d, e1);
    g.link(d, e2);
    place(g);
    EXPECT_EQ(g.store.node(d).id, g.store.node(e1).id);
    EXPECT_NE(g.store.node(d).id, g.store.node(e2).id);
    EXPECT_NE(g.store.node(d).id, g.store.node(n).id);
}

// a in the first layer pulls b in the second through an edge whose source anchor lies 10 lower.
struct PendulumGraph {
    BkGraph g;
    LNodeId a, b;

    PendulumGraph() {
        const LayerId l0 = g.layer(), l1 = g.layer();
        a = g.node_at(l0, 10);
        b = g.node_at(l1, 10);
        g.link(a, b, 10.0, 0.0);
    }
};
struct Pendulum : ::testing::Test, PendulumGraph {};

// Undamped, the first (incoming-only) iteration moves b the full 10 and nothing moves after.
TEST_F(Pendulum, UndampedTheFirstIterationStraightensTheEdge) {
    g.option(lopt::NODE_PLACEMENT_LINEAR_SEGMENTS_DEFLECTION_DAMPENING, 1.0);
    place(g);
    EXPECT_EQ(y_of(g, a), 10.0);
    EXPECT_EQ(y_of(g, b), 20.0);
}

// With the default 0.3: b +3.0, a -2.1, b +1.47, a -1.029 (pendulum), then four rubber
// iterations pulling both ends, and a last straightening move of a.
TEST_F(Pendulum, DampedThePendulumAlternatesThenBothEndsMove) {
    place(g);
    EXPECT_NEAR(y_of(g, a), 5.6397672, 1e-9);
    EXPECT_NEAR(y_of(g, b), 15.6397672, 1e-9);
    EXPECT_EQ(g.store.node(a).properties.get(ls::OUTPUT_PRIO), 0);
    EXPECT_EQ(g.store.node(a).properties.get(ls::INPUT_PRIO), std::numeric_limits<std::int32_t>::min());
}

// a pulls b (priority 0) with its anchor `offset` below b's; a's other edge has priority 5, so
// balancing ignores the pull from both ends. b is last in its layer, below d.
struct RoomBelow : ::testing::TestWithParam<std::pair<double, double>> {};

TEST_P(RoomBelow, TheLastNodeOfALayerHasTwiceItsYBelowIt) {
    const auto [offset, expected] = GetParam();
    BkGraph g;
    const LayerId l0 = g.layer(), l1 = g.layer();
    const LNodeId a = g.node_at(l0, 10);
    const LNodeId d = g.node_at(l1, 10), b = g.node_at(l1, 10);
    g.link(a, b, 40.0 + offset, 0.0);
    g.link(a, d, 0.0, 0.0, 5);
    place(g);
    EXPECT_EQ(y_of(g, a), 10.0);
    EXPECT_EQ(y_of(g, d), 10.0);
    EXPECT_EQ(y_of(g, b), expected);
}

// b at 40: room below 80. A move of 70 is made, one of 160 is not.
INSTANTIATE_TEST_SUITE_P(Moves, RoomBelow, ::testing::Values(std::pair{60.0, 110.0}, std::pair{150.0, 40.0}));

// b alone in the middle layer between a and c, both edges of priority 0; a and c have edges of
// priority 5 to aligned partners, so balancing moves nothing. The straightening moves of b through
// its incoming and its outgoing edge have the same length.
struct Tie : ::testing::TestWithParam<std::pair<double, double>> {};

TEST_P(Tie, TheIncomingEdgeOfTheFirstNodeWinsATie) {
    const auto [incoming, expected] = GetParam();
    BkGraph g;
    const LayerId l0 = g.layer(), l1 = g.layer(), l2 = g.layer();
    const LNodeId y = g.node_at(l0, 10), a = g.node_at(l0, 10);
    const LNodeId b = g.node_at(l1, 10);
    const LNodeId c = g.node_at(l2, 10), x = g.node_at(l2, 10);
    g.link(a, b, incoming - 30.0, 0.0);  // a at 40, b at 10
    g.link(b, c, 0.0, -incoming);
    g.link(a, x, 0.0, 0.0, 5);
    g.link(y, c, 0.0, 0.0, 5);
    place(g);
    EXPECT_EQ(ys(g, {y, a, c, x}), (std::vector<double>{10.0, 40.0, 10.0, 40.0}));
    EXPECT_EQ(y_of(g, b), expected);
}

INSTANTIATE_TEST_SUITE_P(Directions, Tie, ::testing::Values(std::pair{-5.0, 5.0}, std::pair{5.0, 15.0}));

TEST(LinearSegments, AGapAboveTheFirstNodeOfALayerIsTheEdgeSpacingBelowItsStartingHeight) {
    BkGraph g;
    const LayerId l = g.layer();
    g.store.layer(l).size.y = 7.0;
    const LNodeId n = g.node_at(l, 10, NodeType::NORMAL, 2.0, 3.0);
    g.option(copt::SPACING_EDGE_EDGE, 4.0);
    place(g);
    EXPECT_EQ(y_of(g, n), 13.0);
    EXPECT_EQ(g.store.layer(l).size.y, 26.0);
}

TEST(LinearSegments, NotANumberDampeningFinishes) {
    PendulumGraph p;
    p.g.option(lopt::NODE_PLACEMENT_LINEAR_SEGMENTS_DEFLECTION_DAMPENING, NaN);
    place(p.g);
    EXPECT_TRUE(std::isnan(y_of(p.g, p.b)));
}

// Under a negative node spacing, two nodes without edges overlap by their spacing and merge; the
// merged region has no pull and does not move.
TEST(LinearSegments, RegionsWithoutPullMergeWithoutMoving) {
    BkGraph g;
    const LayerId l = g.layer();
    const LNodeId u = g.node_at(l, 10), w = g.node_at(l, 10);
    g.option(copt::SPACING_NODE_NODE, -5.0);
    place(g);
    EXPECT_EQ(y_of(g, u), 10.0);
    EXPECT_EQ(y_of(g, w), 15.0);
}

TEST(LinearSegments, ThoroughnessZeroAndNegativeFinish) {
    for (const std::int32_t t : {0, -1, std::numeric_limits<std::int32_t>::min()}) {
        PendulumGraph p;
        p.g.option(lopt::THOROUGHNESS, t);
        place(p.g);
        EXPECT_TRUE(std::isfinite(y_of(p.g, p.b))) << t;
    }
}

// A long edge through 100,000 layers is one segment, built and walked without recursion.
TEST(LinearSegments, ALongEdgeThroughManyLayersStaysStraight) {
    BkGraph g;
    std::vector<LNodeId> chain;
    for (int i = 0; i < 100000; ++i) {
        chain.push_back(g.node_at(g.layer(), i == 0 ? 10.0 : 0.0, i == 0 ? NodeType::NORMAL : NodeType::LONG_EDGE));
        if (i > 0) g.link(chain[i - 1], chain[i]);
    }
    place(g);
    for (const LNodeId n : chain) ASSERT_EQ(y_of(g, n), y_of(g, chain[1]));
}

}  // namespace
