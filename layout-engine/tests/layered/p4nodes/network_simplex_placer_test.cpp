// The network simplex placer: whole positions, separation in a layer, flexible nodes, port
// coordinates made whole, straight chains, and the layouts it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "alg_layered/p4nodes/network_simplex_placer.hpp"
#include "alg_layered/p4nodes/p4nodes.hpp"
#include "layered/p4nodes/placer_fixture.hpp"

namespace {

using namespace placer_fixture;
namespace nsp = morvik::alg_layered::p4nodes::network_simplex_placer;
namespace lopt = morvik::alg_layered::options_gen;
namespace copt = morvik::core::options_gen;
using lopt::NodeFlexibility;

void place(BkGraph& g) { ASSERT_TRUE(nsp::process(g.store, g.graph)); }

TEST(NetworkSimplexPlacer, AnEmptyGraphAndASingleNode) {
    BkGraph g;
    place(g);
    const LNodeId n = g.node_at(g.layer(), 17.5);
    g.store.node(n).position.y = 99.0;
    place(g);
    EXPECT_EQ(y_of(g, n), 0.0);
}

TEST(NetworkSimplexPlacer, NeighboursInALayerKeepTheirHeightAndSpacingApart) {
    BkGraph g;
    const LayerId l = g.layer();
    const LNodeId a = g.node_at(l, 20), b = g.node_at(l, 30);
    place(g);
    EXPECT_GE(y_of(g, b) - y_of(g, a), 40.0);
}

TEST(NetworkSimplexPlacer, AChainOfDifferentHeightsComesOutStraight) {
    BkGraph g;
    const LNodeId a = g.node_at(g.layer(), 10), b = g.node_at(g.layer(), 40), c = g.node_at(g.layer(), 25);
    g.link(a, b, 5.0, 20.0);
    g.link(b, c, 20.0, 12.0);
    place(g);
    EXPECT_EQ(y_of(g, a) + 5.0, y_of(g, b) + 20.0);
    EXPECT_EQ(y_of(g, b) + 20.0, y_of(g, c) + 12.0);
}

struct Flexibility {
    NodeFlexibility flexibility;
    std::size_t west_ports;
    double height;
    bool flexible;
};

class FlexibleNode : public ::testing::TestWithParam<Flexibility> {};

TEST_P(FlexibleNode, NeedsTwoPortsAndRoomForThemUnlessItMayGrow) {
    const Flexibility c = GetParam();
    BkGraph g;
    const LNodeId n = g.node_at(g.layer(), c.height);
    g.store.node(n).properties.set(lopt::NODE_PLACEMENT_NETWORK_SIMPLEX_NODE_FLEXIBILITY, c.flexibility);
    for (std::size_t i = 0; i < c.west_ports; ++i) g.port(n, PortSide::WEST);
    g.port(n, PortSide::EAST);
    EXPECT_EQ(nsp::is_flexible_node(g.store, n), c.flexible);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FlexibleNode,
    ::testing::Values(Flexibility{NodeFlexibility::PORT_POSITION, 3, 15.0, false},
                      Flexibility{NodeFlexibility::PORT_POSITION, 3, 20.0, true},
                      Flexibility{NodeFlexibility::PORT_POSITION, 3, std::numeric_limits<double>::quiet_NaN(), true},
                      Flexibility{NodeFlexibility::NODE_SIZE, 3, 15.0, true},
                      Flexibility{NodeFlexibility::NONE, 3, 100.0, false},
                      Flexibility{NodeFlexibility::NODE_SIZE, 0, 15.0, false}));

TEST(NetworkSimplexPlacer, AFlexibilityOfAnotherTypeReadsNone) {
    BkGraph g;
    const LNodeId n = g.node_at(g.layer(), 50);
    g.port(n, PortSide::WEST);
    g.port(n, PortSide::EAST);
    g.option(lopt::NODE_PLACEMENT_NETWORK_SIMPLEX_NODE_FLEXIBILITY_DEFAULT, NodeFlexibility::NODE_SIZE);
    EXPECT_TRUE(nsp::is_flexible_node(g.store, n));
    const morvik::graph::Property<std::int32_t> as_number{
        "org.vedidiz.ruv.layered.nodePlacement.networkSimplex.nodeFlexibility"};
    g.store.node(n).properties.set(as_number, 3);
    EXPECT_FALSE(nsp::is_flexible_node(g.store, n));
}

TEST(NetworkSimplexPlacer, PortAttachmentsBecomeWhole) {
    BkGraph g;
    const LNodeId a = g.node_at(g.layer(), 30), b = g.node_at(g.layer(), 30);
    const LEdgeId e = g.link(a, b);
    const auto source = *g.store.edge(e).source;
    g.store.port(source).anchor.y = 3.25;
    g.store.port(source).explicit_anchor = true;
    place(g);
    EXPECT_EQ(g.store.port(source).anchor.y, 3.25);
    EXPECT_EQ(g.store.port(source).position.y, -0.25);
}

TEST(NetworkSimplexPlacer, AFlexibleNodeGrowsToMeetTwoEdges) {
    BkGraph g;
    const LayerId l0 = g.layer(), l1 = g.layer();
    const LNodeId a = g.node_at(l0, 10), b = g.node_at(l0, 10);
    const LNodeId n = g.node_at(l1, 30);
    g.store.node(n).properties.set(lopt::NODE_PLACEMENT_NETWORK_SIMPLEX_NODE_FLEXIBILITY, NodeFlexibility::NODE_SIZE);
    // WEST ports run from the bottom up in the port list.
    g.link(b, n, 5.0, 25.0);
    g.link(a, n, 5.0, 5.0);
    g.option(copt::SPACING_NODE_NODE, 40.0);
    place(g);
    EXPECT_EQ(y_of(g, b) - y_of(g, a), 50.0);
    EXPECT_EQ(g.store.node(n).size.y, 50.0);
}

TEST(NetworkSimplexPlacer, ALayoutBeyondThirtyTwoBitsIsRefused) {
    BkGraph g;
    const LayerId l = g.layer();
    g.node_at(l, 2e9);
    g.node_at(l, 2e9);
    g.node_at(l, 10);
    const morvik::alg_layered::StepResult result = nsp::process(g.store, g.graph);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "Network simplex node placement: the layout exceeds the 32-bit coordinate range");
}

TEST(NetworkSimplexPlacer, NotANumberSizesAndThoroughnessExtremesFinish) {
    for (const std::int32_t t : {0, -3, std::numeric_limits<std::int32_t>::max()}) {
        BkGraph g;
        const LNodeId a = g.node_at(g.layer(), std::numeric_limits<double>::quiet_NaN());
        const LNodeId b = g.node_at(g.layer(), 10);
        g.link(a, b, std::numeric_limits<double>::infinity(), 3.0);
        g.option(lopt::THOROUGHNESS, t);
        place(g);
        EXPECT_TRUE(std::isfinite(y_of(g, b))) << t;
    }
}

}  // namespace
