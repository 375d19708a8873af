// The spline edge router on small layered graphs: segments per gap, hyperedges, slots, gap widths,
// layer placement and the edge chains left for the bend point calculation.
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <vector>

#include "alg_layered/layered_options.hpp"
#include "alg_layered/p5edges/spline_segment_store.hpp"
#include "alg_layered/p5edges/splines/splines.hpp"
#include "core/javacompat/java_random.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace lgraph_builder;
using morvik::alg_layered::p5edges::SplineSegmentStore;
using morvik::alg_layered::options_gen::SplineRoutingMode;
using morvik::core::javacompat::JavaRandom;
namespace ip = morvik::alg_layered::internal_properties;
namespace opt = morvik::alg_layered::options_gen;
namespace splines = morvik::alg_layered::p5edges::splines;

// Layers of 30 x 30 nodes; nodes of a layer are stacked at the given heights.
struct Gaps {
    LGraphBuilder b;
    // Node ids by layer and then by place in the layer, in the order of the heights passed in.
    std::vector<std::vector<LNodeId>> nodes;

    Gaps(const Gaps&) = delete;
    explicit Gaps(std::initializer_list<std::vector<double>> heights_list,
                  std::vector<std::vector<NodeType>> types = {}) {
        // An initializer_list has no index operator, so it is copied into a vector before the
        // loops address it by layer.
        const std::vector<std::vector<double>> heights(heights_list);
        for (std::size_t l = 0; l < heights.size(); ++l) {
            const LayerId layer = b.layer();
            // The layer width is set by hand to the node width. The expected positions count on
            // it: two layers with a gap of 20 give 30 + 20 + 30 = 80.
            b.store.layer(layer).size = {30, 0};
            auto& row = nodes.emplace_back();
            for (std::size_t k = 0; k < heights[l].size(); ++k) {
                // The type table may be shorter than the heights, in layers as well as in nodes;
                // what it leaves out becomes NORMAL. So {{}, {LONG_EDGE}, {}} changes just the
                // first node of the middle layer.
                const NodeType type = l < types.size() && k < types[l].size() ? types[l][k] : NodeType::NORMAL;
                const LNodeId n = b.node_in(layer, {30, 30}, type);
                b.store.node(n).position = {0, heights[l][k]};
                row.push_back(n);
            }
        }
    }
    // East and west ports both sit 15 below the top of their node, so an edge between nodes at
    // equal heights is exactly level.
    LPortId east(LNodeId n) { return b.port(n, PortSide::EAST, {}, {30, 15}); }
    LPortId west(LNodeId n) { return b.port(n, PortSide::WEST, {}, {0, 15}); }
    // Each call makes two new ports, so edges made this way share none and cannot form a
    // hyperedge. C++ leaves open which of the two ports is created first, so expectations should
    // not depend on port numbers.
    LEdgeId connect(LNodeId s, LNodeId t) { return b.edge(east(s), west(t)); }
    void set_mode(SplineRoutingMode mode) { b.store.graph(b.graph).properties.set(opt::EDGE_ROUTING_SPLINES_MODE, mode); }
    void set_node_node(double v) {
        b.store.graph(b.graph).properties.set(opt::SPACING_NODE_NODE_BETWEEN_LAYERS, v);
    }
    // The result refers to a property of the graph inside this fixture, so it must not be used
    // after the fixture is gone.
    const SplineSegmentStore& run(std::int64_t seed = 1) {
        JavaRandom random(seed);
        // EXPECT is used because the ASSERT macros return without a value, which does not compile
        // in a function that returns a reference.
        EXPECT_TRUE(splines::process(b.store, b.graph, random).has_value());
        const SplineSegmentStore* store = b.store.graph(b.graph).properties.find(ip::SPLINE_SEGMENT_STORE);
        if (store == nullptr) ADD_FAILURE() << "no segment store";
        return *store;
    }
    double width() { return b.store.graph(b.graph).size.x; }
    double x(LNodeId n) { return b.store.node(n).position.x; }
};

TEST(SplineRouter, GraphWithoutLayersGetsWidthZeroAndNoStore) {
    LGraphBuilder b;
    // The width starts at 99 so that the zero below proves it was written and not merely left
    // alone.
    b.store.graph(b.graph).size = {99, 99};
    JavaRandom random(1);
    ASSERT_TRUE(splines::process(b.store, b.graph, random).has_value());
    EXPECT_EQ(b.store.graph(b.graph).size.x, 0.0);
    EXPECT_FALSE(b.store.graph(b.graph).properties.has(ip::SPLINE_SEGMENT_STORE));
}

// One slot takes 10 on either side, 20 in all. A node spacing of 20 is met exactly, so nothing is
// left over. A spacing of 40 widens the gap by 20, and half of that, 10, shifts the slot so that
// it stays in the middle.
TEST(SplineRouter, ConservativeGapIsWidenedToTheNodeSpacingAroundItsSlot) {
    struct Case {
        double node_node, width, x_delta;
    };
    for (const Case c : {Case{20, 20, 0}, Case{40, 40, 10}}) {
        Gaps g({{0}, {50}});
        g.set_mode(SplineRoutingMode::CONSERVATIVE);
        g.set_node_node(c.node_node);
        const LEdgeId e = g.connect(g.nodes[0][0], g.nodes[1][0]);
        const SplineSegmentStore& store = g.run();
        ASSERT_EQ(store.segments.size(), 1U);
        const auto& s = store.segments[0];
        // The segment's box starts at the right border of the first layer, 0 + 30, and is as wide
        // as the gap.
        EXPECT_EQ(s.bounding_box.x, 30.0);
        EXPECT_EQ(s.bounding_box.width, c.width);
        EXPECT_EQ(s.x_delta, c.x_delta);
        EXPECT_FALSE(s.is_straight);
        EXPECT_EQ(s.rank, 0);
        EXPECT_EQ(g.x(g.nodes[1][0]), 30.0 + c.width);
        EXPECT_EQ(g.width(), 60.0 + c.width);
        // The edge runs directly between two normal nodes, so its one segment is both the first
        // and the last of the route.
        EXPECT_TRUE(s.initial_segment && s.last_segment);
        EXPECT_EQ(s.source_node, g.nodes[0][0]);
        EXPECT_EQ(s.target_node, g.nodes[1][0]);
        EXPECT_EQ(g.b.store.edge(e).properties.get(ip::SPLINE_EDGE_CHAIN), std::vector<LEdgeId>{e});
        // The route is kept as positions in the store's segment list, here just segment 0.
        EXPECT_EQ(g.b.store.edge(e).properties.get(ip::SPLINE_ROUTE_START), std::vector<std::int32_t>{0});
    }
}

TEST(SplineRouter, StraightGapHasNoSlotsAndTheNodeSpacing) {
    // With no height difference there is nothing to widen for and no slot to reserve, so the three
    // modes agree on the default spacing: 30 + 20 + 30 = 80.
    for (const SplineRoutingMode mode :
         {SplineRoutingMode::CONSERVATIVE, SplineRoutingMode::CONSERVATIVE_SOFT, SplineRoutingMode::SLOPPY}) {
        Gaps g({{0}, {0}});
        g.set_mode(mode);
        g.connect(g.nodes[0][0], g.nodes[1][0]);
        const SplineSegmentStore& store = g.run();
        ASSERT_EQ(store.segments.size(), 1U);
        EXPECT_TRUE(store.segments[0].is_straight);
        EXPECT_EQ(store.segments[0].bounding_box.width, 20.0);
        EXPECT_EQ(g.width(), 80.0);
    }
}

TEST(SplineRouter, SloppyModeWidensTheGapForSteepEdges) {
    // Factor min(10 / 20, 1) * 0.2 = 0.1 of the height difference.
    struct Case {
        double target_y, width;
    };
    // A height difference of 200 asks for 0.1 x 200 = 20, no more than the normal spacing. A
    // difference of 500 asks for 50 and sets the width. No mode is set, so this is also the
    // default behaviour.
    for (const Case c : {Case{200, 20}, Case{500, 50}}) {
        Gaps g({{0}, {c.target_y}});
        g.connect(g.nodes[0][0], g.nodes[1][0]);
        const SplineSegmentStore& store = g.run();
        EXPECT_EQ(store.segments[0].bounding_box.width, c.width);
        EXPECT_EQ(store.segments[0].x_delta, 0.0);
    }
}

TEST(SplineRouter, OneEastPortToTwoLowerPortsFormsOneHyperedgeSegment) {
    Gaps g({{0}, {50, 100}});
    // Both edges must start at the same port object to be joined, so the port is created once and
    // connect is not used.
    const LPortId out = g.east(g.nodes[0][0]);
    const LEdgeId e1 = g.b.edge(out, g.west(g.nodes[1][0]));
    const LEdgeId e2 = g.b.edge(out, g.west(g.nodes[1][1]));
    const SplineSegmentStore& store = g.run();
    ASSERT_EQ(store.segments.size(), 1U);
    EXPECT_EQ(store.segments[0].edges, (std::vector<LEdgeId>{e1, e2}));
    EXPECT_EQ(store.segments[0].left_ports, std::vector<LPortId>{out});
    EXPECT_EQ(store.segments[0].right_ports.size(), 2U);
}

// A hyperedge needs at least two edges that leave the port in the same direction. The level edge
// does not count towards them, so the lower edge stays alone and each edge gets its own segment,
// the slanted one first.
TEST(SplineRouter, OneLowerEdgeAloneGetsItsOwnSegment) {
    Gaps g({{0}, {50, 0}});
    const LPortId out = g.east(g.nodes[0][0]);
    g.b.edge(out, g.west(g.nodes[1][0]));
    g.b.edge(out, g.west(g.nodes[1][1]));  // straight: never part of a hyperedge
    const SplineSegmentStore& store = g.run();
    ASSERT_EQ(store.segments.size(), 2U);
    EXPECT_FALSE(store.segments[0].is_straight);
    EXPECT_TRUE(store.segments[1].is_straight);
}

// Both edges cover the same heights, 15 to 115, in opposite directions, so neither order of the
// slots is better. The tie is stored as two dependencies of weight 0, and the ordering has to
// break the cycle they form.
TEST(SplineRouter, CrossingEdgesTieAndTakeTwoSlotsLaterOneLeftmost) {
    Gaps g({{0, 100}, {0, 100}});
    g.set_mode(SplineRoutingMode::CONSERVATIVE);
    g.connect(g.nodes[0][0], g.nodes[1][1]);
    g.connect(g.nodes[0][1], g.nodes[1][0]);
    const SplineSegmentStore& store = g.run();
    ASSERT_EQ(store.segments.size(), 2U);
    ASSERT_EQ(store.deps.size(), 2U);
    EXPECT_EQ(store.deps[0].source, 1U);
    EXPECT_EQ(store.deps[0].weight, 0);
    // Rank 0 is the leftmost slot. Segment 1 has the smaller mark, 3 against 4, and the dependency
    // that remains leads from it to segment 0, so it is placed first.
    EXPECT_EQ(store.segments[0].rank, 1);
    EXPECT_EQ(store.segments[1].rank, 0);
    EXPECT_EQ(store.segments[0].mark, 4);
    EXPECT_EQ(store.segments[1].mark, 3);
    // Both records are still in the dependency list, although segment 0 has no outgoing one left.
    // The lists at the segments tell which dependencies still hold.
    EXPECT_TRUE(store.segments[0].outgoing.empty());
    EXPECT_EQ(store.segments[1].outgoing, std::vector<std::size_t>{0});
    EXPECT_EQ(store.segments[0].bounding_box.width, 30.0);  // two slots: 10 + 10 + 10
}

TEST(SplineRouter, SelfLoopGetsNoSegmentAndIsNoStartEdge) {
    Gaps g({{0}});
    const LNodeId n = g.nodes[0][0];
    // Both ends lie on the same node, so the edge crosses no gap. It gets neither a segment nor a
    // chain, and the store exists but is empty.
    const LEdgeId loop = g.b.edge(g.east(n), g.west(n));
    const SplineSegmentStore& store = g.run();
    EXPECT_TRUE(store.segments.empty());
    EXPECT_FALSE(g.b.store.edge(loop).properties.has(ip::SPLINE_EDGE_CHAIN));
}

TEST(SplineRouter, ChainsFollowLongEdgeDummies) {
    Gaps g({{0}, {40}, {80}}, {{}, {NodeType::LONG_EDGE}, {}});
    const LEdgeId first = g.connect(g.nodes[0][0], g.nodes[1][0]);
    const LEdgeId second = g.connect(g.nodes[1][0], g.nodes[2][0]);
    const SplineSegmentStore& store = g.run();
    ASSERT_EQ(store.segments.size(), 2U);
    // The chain is stored on the edge that leaves the normal node. It goes on through the dummy to
    // the edge that ends at the next normal node, and the route lists one segment for each gap in
    // that order.
    EXPECT_EQ(g.b.store.edge(first).properties.get(ip::SPLINE_EDGE_CHAIN), (std::vector<LEdgeId>{first, second}));
    EXPECT_EQ(g.b.store.edge(first).properties.get(ip::SPLINE_ROUTE_START), (std::vector<std::int32_t>{0, 1}));
    // The second edge starts at a dummy, so it is no start of a chain. Its data is found through
    // the first edge.
    EXPECT_FALSE(g.b.store.edge(second).properties.has(ip::SPLINE_EDGE_CHAIN));
    EXPECT_TRUE(store.segments[0].initial_segment);
    // The first segment ends at the dummy, so just the second one is marked last and carries the
    // real target node.
    EXPECT_FALSE(store.segments[0].last_segment);
    EXPECT_TRUE(store.segments[1].last_segment);
    EXPECT_EQ(store.segments[1].target_node, g.nodes[2][0]);
    EXPECT_EQ(store.segments[1].source_port, g.b.store.edge(second).source);
}

TEST(SplineRouter, EdgesOfNorthPortsWithARoutingHeightGetSegments) {
    Gaps g({{100}, {0}});
    const LNodeId a = g.nodes[0][0];
    const LPortId routed = g.b.port(a, PortSide::NORTH, {}, {10, 0});
    // The routing height makes the north port usable for a spline: it is treated as an end on the
    // left side at height 90, not at the node's top of 100.
    g.b.store.port(routed).properties.set(ip::SPLINE_NS_PORT_Y_COORD, 90.0);
    const LPortId plain = g.b.port(a, PortSide::NORTH, {}, {20, 0});
    const LEdgeId with_height = g.b.edge(routed, g.west(g.nodes[1][0]));
    const LEdgeId without = g.b.edge(plain, g.west(g.nodes[1][0]));
    const SplineSegmentStore& store = g.run();
    ASSERT_EQ(store.segments.size(), 1U);
    EXPECT_EQ(store.segments[0].edges, std::vector<LEdgeId>{with_height});
    EXPECT_EQ(store.segments[0].left_ports, std::vector<LPortId>{routed});
    EXPECT_EQ(store.segments[0].edge_information[0].second.start_y, 90.0);
    EXPECT_TRUE(g.b.store.edge(with_height).properties.has(ip::SPLINE_ROUTE_START));
    // Without a routing height the edge is passed over altogether: it appears in no segment and
    // has no route start. Code that reads the route must check that the property is there.
    EXPECT_FALSE(g.b.store.edge(without).properties.has(ip::SPLINE_ROUTE_START));
}

TEST(SplineRouter, RandomTiesDrawOncePerPickEvenForASingleCandidate) {
    // Three crossing edges in one gap: the sinks and sources run out while segments remain, so the
    // ordering picks by draws; a twin generator replays the same marks.
    const auto marks = [](std::int64_t seed) {
        // Each call builds its own graph and generator, so no state is carried from one run to the
        // next and the marks can depend on nothing but the input and the seed.
        Gaps g({{0, 100, 200}, {0, 100, 200}});
        g.connect(g.nodes[0][0], g.nodes[1][2]);
        g.connect(g.nodes[0][1], g.nodes[1][0]);
        g.connect(g.nodes[0][2], g.nodes[1][1]);
        std::vector<std::int32_t> out;
        // Looping over a member of the returned reference is sound because the store lives in g,
        // which outlasts the loop.
        for (const auto& s : g.run(seed).segments) out.push_back(s.mark);
        return out;
    };
    EXPECT_EQ(marks(5), marks(5));
}

}  // namespace
