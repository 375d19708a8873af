// The simple placer (stacked layers centred on the tallest) and the interactive placer (input y
// kept unless too close to the node above); the failure every placer shares.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "alg_layered/p4nodes/p4nodes.hpp"
#include "layered/p4nodes/placer_fixture.hpp"

namespace {

using namespace placer_fixture;
namespace p4 = morvik::alg_layered::p4nodes;
namespace copt = morvik::core::options_gen;
namespace ip = morvik::alg_layered::internal_properties;
using morvik::graph::KVector;

// ---- simple

// A layer of heights 10 and 30 (spacing 20) and a layer of one node of height 20.
struct SimpleTwoLayers : ::testing::Test {
    BkGraph g;
    LayerId l0, l1;
    LNodeId a, b, c;

    // Each test gets a fresh graph. Nodes stack in the order they are added to their layer, so a
    // must be created before b for the expected values to hold.
    SimpleTwoLayers() {
        l0 = g.layer();
        l1 = g.layer();
        a = g.node_at(l0, 10);
        b = g.node_at(l0, 30);
        c = g.node_at(l1, 20);
    }
};

TEST_F(SimpleTwoLayers, StacksTheTallestLayerFromTheTopAndCentresTheOthers) {
    // The simple placer works in two steps: it stacks each layer from 0 and records its height,
    // then shifts every layer by half of what it lacks to the tallest. Layer l0 needs 10 + 20 + 30
    // = 60, so b starts at 10 + 20 = 30. Layer l1 is 20 high and c moves down by (60 - 20) / 2 =
    // 20.
    ASSERT_TRUE(p4::simple::process(g.store, g.graph));
    EXPECT_EQ(g.store.layer(l0).size.y, 60.0);
    EXPECT_EQ(g.store.layer(l1).size.y, 20.0);
    EXPECT_EQ(ys(g, {a, b, c}), (std::vector<double>{0.0, 30.0, 20.0}));
}

TEST_F(SimpleTwoLayers, TheLargerIndividualSpacingOfTwoNeighboursCounts) {
    individual_spacing(g, a, copt::SPACING_NODE_NODE, 5.0);
    individual_spacing(g, b, copt::SPACING_NODE_NODE, 35.0);
    // The gap is max(5, 35) = 35, neither the sum nor the graph's 20. The layer grows to 10 + 35 +
    // 30 = 75, b starts at 10 + 35 = 45 and c is centred at (75 - 20) / 2 = 27.5.
    ASSERT_TRUE(p4::simple::process(g.store, g.graph));
    EXPECT_EQ(g.store.layer(l0).size.y, 75.0);
    EXPECT_EQ(ys(g, {a, b, c}), (std::vector<double>{0.0, 45.0, 27.5}));
}

TEST_F(SimpleTwoLayers, MarginsWidenTheBoxesAndTheNodeSitsBelowItsTopMargin) {
    g.store.node(a).margin.top = 4.0;
    g.store.node(b).margin.bottom = 6.0;
    // Stacking uses the boxes with their margins: a takes 4 + 10 = 14 and b takes 30 + 6 = 36,
    // which with the spacing makes 70. The stored y is that of the node itself, so a sits at 4,
    // while b, without a top margin, starts at 14 + 20 = 34.
    ASSERT_TRUE(p4::simple::process(g.store, g.graph));
    EXPECT_EQ(g.store.layer(l0).size.y, 70.0);
    EXPECT_EQ(ys(g, {a, b, c}), (std::vector<double>{4.0, 34.0, 25.0}));
}

TEST(SimplePlacer, AnEmptyLayerHasHeightZeroAndAnEmptyGraphSucceeds) {
    BkGraph g;
    ASSERT_TRUE(p4::simple::process(g.store, g.graph));
    const LayerId empty = g.layer();
    const LayerId full = g.layer();
    // A stale height shows that the placer writes 0 for an empty layer rather than skipping it. If
    // 99 survived as the tallest height, n would be centred at (99 - 8) / 2 = 45.5 instead of 0.
    g.store.layer(empty).size.y = 99.0;
    const LNodeId n = g.node_at(full, 8);
    ASSERT_TRUE(p4::simple::process(g.store, g.graph));
    EXPECT_EQ(g.store.layer(empty).size.y, 0.0);
    EXPECT_EQ(y_of(g, n), 0.0);
}

// ---- interactive

struct InteractiveCase {
    double upper_y, lower_y, expected_lower_y;
};

class InteractiveNormalPair : public ::testing::TestWithParam<InteractiveCase> {};

// With heights of 10 and a spacing of 20, the lower node needs at least upper_y + 30. From 0 a
// wish of 5 becomes 30, while exactly 30 or a distant 100 is kept. The upper node is not clamped
// at 0: from -40 the lower one lands at -10.
TEST_P(InteractiveNormalPair, TheLowerNodeMovesOnlyWhenTooClose) {
    const InteractiveCase c = GetParam();
    BkGraph g;
    const LayerId l = g.layer();
    const LNodeId upper = g.node_at(l, 10), lower = g.node_at(l, 10);
    g.store.node(upper).position.y = c.upper_y;
    g.store.node(lower).position.y = c.lower_y;
    ASSERT_TRUE(p4::interactive::process(g.store, g.graph));
    EXPECT_EQ(y_of(g, upper), c.upper_y);
    EXPECT_EQ(y_of(g, lower), c.expected_lower_y);
}

INSTANTIATE_TEST_SUITE_P(Cases, InteractiveNormalPair,
                         ::testing::Values(InteractiveCase{0, 5, 30}, InteractiveCase{0, 100, 100},
                                           InteractiveCase{-40, -35, -10}, InteractiveCase{0, 30, 30}));

TEST(InteractivePlacer, AFirstLongEdgeDummyWithoutRecordedPositionGoesBelowTheTop) {
    BkGraph g;
    const LayerId l = g.layer();
    const LNodeId d = g.node_at(l, 0, NodeType::LONG_EDGE, 3.0);
    // The y of -500 must not count, because a dummy takes its wish from the recorded position and
    // there is none here. Unlike a NORMAL first node, which may keep a negative y, it is measured
    // from 0.
    g.store.node(d).position.y = -500.0;
    ASSERT_TRUE(p4::interactive::process(g.store, g.graph));
    EXPECT_EQ(y_of(g, d), 13.0);  // edge-node spacing 10 + margin top 3
}

TEST(InteractivePlacer, ADummyAtItsRecordedPositionIsPushedBelowTheNodeAbove) {
    BkGraph g;
    const LayerId l = g.layer();
    const LNodeId n = g.node_at(l, 30);
    const LNodeId d = g.node_at(l, 0, NodeType::LONG_EDGE, 2.0);
    const LNodeId free = g.node_at(l, 0, NodeType::LONG_EDGE);
    g.store.node(n).position.y = 50.0;  // margin box ends at 80
    g.store.node(d).properties.set(ip::ORIGINAL_DUMMY_NODE_POSITION, 50.0);
    // Only the property is set for this dummy, not its position, so a result of 400 proves that
    // the recorded value is what gets read. It lies far enough below d to stay unchanged.
    g.store.node(free).properties.set(ip::ORIGINAL_DUMMY_NODE_POSITION, 400.0);
    ASSERT_TRUE(p4::interactive::process(g.store, g.graph));
    EXPECT_EQ(y_of(g, d), 92.0);  // 80 + edge-node spacing 10 + margin top 2
    EXPECT_EQ(y_of(g, free), 400.0);
}

TEST(InteractivePlacer, ReadsOnlyTheGraphsSpacing) {
    BkGraph g;
    const LayerId l = g.layer();
    const LNodeId upper = g.node_at(l, 10), lower = g.node_at(l, 10);
    g.option(copt::SPACING_NODE_NODE, 7.0);
    // The simple placer would take the larger value, 50, and put the lower node at 60. Here the
    // graph's 7 decides, giving 10 + 7 = 17.
    individual_spacing(g, lower, copt::SPACING_NODE_NODE, 50.0);
    ASSERT_TRUE(p4::interactive::process(g.store, g.graph));
    EXPECT_EQ(y_of(g, upper), 0.0);
    EXPECT_EQ(y_of(g, lower), 17.0);
}

// ---- both

using Placer = morvik::alg_layered::StepResult (*)(LGraphArena&, LGraphId);

// All placers share one signature, so a plain function pointer lets the same test body run against
// each of them.
struct PlacerCase {
    const char* name;
    Placer process;
    // The text depends on the order in which a placer passes the two nodes to the spacing lookup:
    // the simple and interactive placers name the lower node first, the other two the upper one.
    const char* message;
};

class PlacerWithoutSpacing : public ::testing::TestWithParam<PlacerCase> {};

TEST_P(PlacerWithoutSpacing, APairWithoutWithinLayerSpacingEndsThePlacement) {
    BkGraph g;
    const LayerId l = g.layer();
    g.node_at(l, 10);
    g.node_at(l, 10, NodeType::PLACEHOLDER);
    const morvik::alg_layered::StepResult result = GetParam().process(g.store, g.graph);
    // A fatal assertion, so that the error is not read from a result that succeeded.
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Placers, PlacerWithoutSpacing,
    ::testing::Values(PlacerCase{"simple", p4::simple::process, "unspecified spacing between PLACEHOLDER and NORMAL"},
                      PlacerCase{"interactive", p4::interactive::process,
                                 "unspecified spacing between PLACEHOLDER and NORMAL"},
                      PlacerCase{"linear_segments", p4::linear_segments::process,
                                 "unspecified spacing between NORMAL and PLACEHOLDER"},
                      PlacerCase{"network_simplex", p4::network_simplex_placer::process,
                                 "unspecified spacing between NORMAL and PLACEHOLDER"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SimpleAndInteractivePlacers, NotANumberSpacingsAndSizesFinish) {
    BkGraph g;
    const LayerId l = g.layer();
    g.node_at(l, std::numeric_limits<double>::quiet_NaN());
    g.node_at(l, std::numeric_limits<double>::infinity());
    g.option(copt::SPACING_NODE_NODE, std::numeric_limits<double>::quiet_NaN());
    // Only completion is checked, since no meaningful position exists for such sizes. The
    // interactive placer then starts from the y values the simple one has just left in the same
    // graph.
    EXPECT_TRUE(p4::simple::process(g.store, g.graph));
    EXPECT_TRUE(p4::interactive::process(g.store, g.graph));
}

}  // namespace
