// Bend points of spline routes: the router's segments on small layered graphs become Bezier control
// points on each chain's edge, and the routing data leaves the graph.
#include <gtest/gtest.h>

#include <vector>

#include "alg_layered/layered_options.hpp"
#include "alg_layered/p5edges/spline_segment_store.hpp"
#include "alg_layered/p5edges/splines/splines.hpp"
#include "alg_layered/processors/final_spline_bendpoints_calculator.hpp"
#include "core/javacompat/java_random.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace lgraph_builder;
using morvik::alg_layered::options_gen::SplineRoutingMode;
using morvik::core::javacompat::JavaRandom;
namespace ip = morvik::alg_layered::internal_properties;
namespace opt = morvik::alg_layered::options_gen;
namespace calculator = morvik::alg_layered::processors::final_spline_bendpoints_calculator;

// One 30 x 30 node per layer at the given heights, consecutive nodes joined east to west.
struct Chain {
    LGraphBuilder b;
    std::vector<LNodeId> nodes;
    std::vector<LEdgeId> edges;

    Chain(std::vector<double> heights, std::vector<NodeType> types, SplineRoutingMode mode) {
        b.store.graph(b.graph).properties.set(opt::EDGE_ROUTING_SPLINES_MODE, mode);
        for (std::size_t i = 0; i < heights.size(); ++i) {
            const LayerId layer = b.layer();
            b.store.layer(layer).size = {30, 0};
            nodes.push_back(b.node_in(layer, {30, 30}, i < types.size() ? types[i] : NodeType::NORMAL));
            b.store.node(nodes.back()).position = {0, heights[i]};
        }
        for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
            const LPortId out = b.port(nodes[i], PortSide::EAST, {}, {30, 15});
            const LPortId in = b.port(nodes[i + 1], PortSide::WEST, {}, {0, 15});
            edges.push_back(b.edge(out, in));
        }
    }
    void route_and_calculate() {
        JavaRandom random(1);
        ASSERT_TRUE(morvik::alg_layered::p5edges::splines::process(b.store, b.graph, random).has_value());
        ASSERT_TRUE(calculator::process(b.store, b.graph).has_value());
    }
    const std::vector<KVector>& bends(std::size_t i) { return b.store.edge(edges[i]).bend_points; }
};

void expect_points(const std::vector<KVector>& actual, const std::vector<KVector>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].x, expected[i].x) << "point " << i;
        EXPECT_EQ(actual[i].y, expected[i].y) << "point " << i;
    }
}

TEST(FinalSplineBendpoints, WithoutAStoreOnlyRenumbersTheNodesOfEachLayer) {
    LGraphBuilder b;
    const auto layers = b.layers({2, 1});
    b.store.node(layers[0][1]).id = 9;
    ASSERT_TRUE(calculator::process(b.store, b.graph).has_value());
    EXPECT_EQ(b.store.node(layers[0][0]).id, 0);
    EXPECT_EQ(b.store.node(layers[0][1]).id, 1);
    EXPECT_EQ(b.store.node(layers[1][0]).id, 0);
}

TEST(FinalSplineBendpoints, StraightEdgeEndsWithItsAnchorAndTheMiddleOfTheGap) {
    for (const SplineRoutingMode mode : {SplineRoutingMode::SLOPPY, SplineRoutingMode::CONSERVATIVE_SOFT}) {
        Chain c({0, 0}, {}, mode);
        c.route_and_calculate();
        expect_points(c.bends(0), {{30, 15}, {40, 15}});
        EXPECT_FALSE(c.b.store.graph(c.b.graph).properties.has(ip::SPLINE_SEGMENT_STORE));
        EXPECT_FALSE(c.b.store.edge(c.edges[0]).properties.has(ip::SPLINE_ROUTE_START));
        EXPECT_FALSE(c.b.store.edge(c.edges[0]).properties.has(ip::SPLINE_EDGE_CHAIN));
    }
}

TEST(FinalSplineBendpoints, SloppySingleEdgeBetweenLoneNodesCurvesThroughOnePoint) {
    // The gap is 0.1 of the height difference wide; out- and in-degree are equal, so the point lies
    // halfway between the two heights.
    Chain c({0, 200}, {}, SplineRoutingMode::SLOPPY);
    c.route_and_calculate();
    expect_points(c.bends(0), {{30, 15}, {40, 115}});
}

TEST(FinalSplineBendpoints, ConservativeRouteGivesCubicPiecesWithPortDirectionPoints) {
    Chain c({0, 50}, {}, SplineRoutingMode::CONSERVATIVE);
    c.route_and_calculate();
    // Anchor, port step, (x0, sy), (cx, sy), (cx, ey), (x1, ey), port step, anchor: five pieces.
    ASSERT_EQ(c.bends(0).size(), 14U);
    EXPECT_EQ(c.bends(0).front().x, 30.0);
    for (std::size_t i = 1; i < c.bends(0).size(); ++i) EXPECT_LE(c.bends(0)[i - 1].x, c.bends(0)[i].x) << i;
}

TEST(FinalSplineBendpoints, ChainThroughADummyJoinsOnTheFirstEdgeWithOneMidpoint) {
    Chain c({0, 0, 0}, {NodeType::NORMAL, NodeType::LONG_EDGE, NodeType::NORMAL}, SplineRoutingMode::SLOPPY);
    c.route_and_calculate();
    EXPECT_TRUE(c.bends(1).empty());
    // Points: anchor (30,15), (40,15), the midpoint (65,15), (90,15), anchor (100,15): two pieces,
    // their control points after the first one and without the last one.
    const auto& bends = c.bends(0);
    ASSERT_EQ(bends.size(), 5U);
    EXPECT_EQ(bends.front().x, 40.0);
    for (const KVector& p : bends) EXPECT_EQ(p.y, 15.0);
}

TEST(FinalSplineBendpoints, SloppyPointsOfAnEdgeCutLooseByAJoinerCountNoEdgesAtThatEnd) {
    Chain c({0, 100, 300}, {NodeType::NORMAL, NodeType::LONG_EDGE, NodeType::NORMAL}, SplineRoutingMode::SLOPPY);
    JavaRandom random(1);
    ASSERT_TRUE(morvik::alg_layered::p5edges::splines::process(c.b.store, c.b.graph, random).has_value());
    // A joiner has already taken the later edge of the chain off its source.
    c.b.store.edge(c.edges[1]).source.reset();
    ASSERT_TRUE(calculator::process(c.b.store, c.b.graph).has_value());
    EXPECT_FALSE(c.bends(0).empty());
}

// The NORTH port of an external-port dummy has no routing height: the route ends at its plain
// anchor, with no point above it, where a NORMAL node's NORTH port would abort without its height.
TEST(FinalSplineBendpoints, NorthPortOfAnExternalPortDummyEndsAtItsPlainAnchor) {
    for (const SplineRoutingMode mode : {SplineRoutingMode::SLOPPY, SplineRoutingMode::CONSERVATIVE}) {
        Chain c({0, 0}, {NodeType::NORMAL, NodeType::EXTERNAL_PORT}, mode);
        c.b.store.port(*c.b.store.edge(c.edges[0]).target).side = PortSide::NORTH;
        c.route_and_calculate();
        if (mode == SplineRoutingMode::SLOPPY) {
            expect_points(c.bends(0), {{30, 15}, {40, 15}});
        } else {
            // Anchor 30, the port step to 35, the middle of the gap 40, the NORTH step (5 cos of
            // 3 pi / 2 = -9.18e-16 across, lost at 50; the step down is cut to the distance 0),
            // anchor 50: two cubic pieces at height 15.
            expect_points(c.bends(0), {{35, 15}, {37.5, 15}, {41.25, 15}, {45, 15}, {50, 15}});
        }
    }
}

TEST(FinalSplineBendpoints, SourceThatIsADummyEndsTheRunWithItsMessage) {
    Chain c({0, 50}, {NodeType::LABEL, NodeType::NORMAL}, SplineRoutingMode::CONSERVATIVE_SOFT);
    JavaRandom random(1);
    ASSERT_TRUE(morvik::alg_layered::p5edges::splines::process(c.b.store, c.b.graph, random).has_value());
    // A chain never starts at a label dummy; hand one over to see the message.
    c.b.store.edge(c.edges[0]).properties.set(ip::SPLINE_ROUTE_START, std::vector<std::int32_t>{0});
    c.b.store.edge(c.edges[0]).properties.set(ip::SPLINE_EDGE_CHAIN, std::vector<LEdgeId>{c.edges[0]});
    EXPECT_EQ(calculator::process(c.b.store, c.b.graph).error(),
              "The target node of the edge must be a normal node or a northSouthPort.");
}

}  // namespace
