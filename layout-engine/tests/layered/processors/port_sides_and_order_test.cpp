// Port sides before crossing minimization and the port order of side-fixed nodes.
#include <gtest/gtest.h>

#include "abort_text.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/processors/port_list_sorter.hpp"
#include "alg_layered/processors/port_side_processor.hpp"
#include "core/options_gen/core_options.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace lgraph_builder;
namespace pr = morvik::alg_layered::processors;
namespace ip = morvik::alg_layered::internal_properties;
namespace lo = morvik::alg_layered::options_gen;
namespace copt = morvik::core::options_gen;
using copt::PortConstraints;
using Ports = std::vector<LPortId>;

void constrain(LGraphBuilder& b, LNodeId n, PortConstraints c) {
    b.store.node(n).properties.set(copt::PORT_CONSTRAINTS, c);
}
void sides(LGraphBuilder& b) { ASSERT_TRUE(pr::port_side_processor::process(b.store, b.graph)); }
void sort(LGraphBuilder& b) { ASSERT_TRUE(pr::port_list_sorter::process(b.store, b.graph)); }

TEST(PortSideProcessor, FreeNodesGetSidesByFlowAndBecomeFixedSide) {
    LGraphBuilder b;
    const LNodeId empty = b.node();
    // This node has no ports and sits in no layer, yet it must still end up as FIXED_SIDE. The
    // node n below is in a layer and has no constraint set, which is treated as free too.
    constrain(b, empty, PortConstraints::FREE);
    const LNodeId n = b.node_in(b.layer()), other = b.node();
    // The side given here is overwritten on a free node: the one outgoing edge sends the port to
    // EAST.
    const LPortId out = b.port(n, PortSide::NORTH, {4.0, 2.0});
    const LPortId balanced = b.port(n, PortSide::EAST, {4.0, 2.0});
    const LPortId idle = b.port(n, PortSide::UNDEFINED, {4.0, 2.0});
    b.edge(out, b.port(other));
    // One edge out and one edge in cancel out, and a port without surplus outgoing edges goes to
    // WEST, as does the idle port without edges.
    b.edge(balanced, b.port(other));
    b.edge(b.port(other), balanced);
    sides(b);
    EXPECT_EQ(b.store.node(empty).properties.get(copt::PORT_CONSTRAINTS), PortConstraints::FIXED_SIDE);
    EXPECT_EQ(b.store.port(out).side, PortSide::EAST);
    // The anchor moves to the middle of the outer border of the 4 by 2 port: x is the full width 4
    // for EAST and 0 for WEST, y is half the height, 2 / 2 = 1.
    EXPECT_EQ(b.store.port(out).anchor, (KVector{4.0, 1.0}));
    EXPECT_EQ(b.store.port(balanced).side, PortSide::WEST);
    EXPECT_EQ(b.store.port(balanced).anchor, (KVector{0.0, 1.0}));
    EXPECT_EQ(b.store.port(idle).side, PortSide::WEST);
    EXPECT_EQ(b.store.node(n).properties.get(copt::PORT_CONSTRAINTS), PortConstraints::FIXED_SIDE);
}

TEST(PortSideProcessor, FixedNodesOnlyFillUndefinedSides) {
    LGraphBuilder b;
    const LNodeId n = b.node(), other = b.node();
    constrain(b, n, PortConstraints::FIXED_ORDER);
    const LPortId north = b.port(n, PortSide::NORTH, {2.0, 2.0});
    b.store.port(north).anchor = {9.0, 9.0};
    const LPortId open = b.port(n, PortSide::UNDEFINED, {2.0, 2.0});
    // An outgoing edge would send this port to EAST on a free node. Here the side is already
    // defined, so both it and the anchor stay.
    b.edge(north, b.port(other));
    sides(b);
    EXPECT_EQ(b.store.port(north).side, PortSide::NORTH);
    EXPECT_EQ(b.store.port(north).anchor, (KVector{9.0, 9.0}));
    // With no edges the open port falls back to WEST, by the same rule as on a free node.
    EXPECT_EQ(b.store.port(open).side, PortSide::WEST);
    EXPECT_EQ(b.store.node(n).properties.get(copt::PORT_CONSTRAINTS), PortConstraints::FIXED_ORDER);
}

TEST(PortSideProcessor, PortDummiesAndExplicitAnchors) {
    LGraphBuilder b;
    const LNodeId n = b.node(), other = b.node();
    const LNodeId south_dummy = b.node({}, NodeType::EXTERNAL_PORT), bare_dummy = b.node({}, NodeType::EXTERNAL_PORT);
    // Only this dummy gets an external side; bare_dummy keeps the default, which its port then
    // takes over.
    b.store.node(south_dummy).properties.set(ip::EXT_PORT_SIDE, PortSide::SOUTH);
    const LPortId south = b.port(n, PortSide::UNDEFINED, {4.0, 2.0});
    const LPortId undefined = b.port(n, PortSide::UNDEFINED, {4.0, 2.0});
    const LPortId pinned = b.port(n, PortSide::UNDEFINED, {4.0, 2.0});
    b.store.port(undefined).anchor = {7.0, 7.0};
    b.store.port(pinned).explicit_anchor = true;
    b.store.port(pinned).anchor = {3.0, 3.0};
    b.port_dummy(south, south_dummy);
    b.port_dummy(undefined, bare_dummy);
    // The outgoing edge alone would give EAST, so the SOUTH expected below shows that the side of
    // the dummy wins over the edge flow.
    b.edge(south, b.port(other));
    b.edge(pinned, b.port(other));
    sides(b);
    EXPECT_EQ(b.store.port(south).side, PortSide::SOUTH);
    // For SOUTH the anchor is half the width and the full height: 4 / 2 = 2 and 2.
    EXPECT_EQ(b.store.port(south).anchor, (KVector{2.0, 2.0}));
    EXPECT_EQ(b.store.port(undefined).side, PortSide::UNDEFINED);
    // A side that stays undefined gives no border to place the anchor on, so the old value is
    // left.
    EXPECT_EQ(b.store.port(undefined).anchor, (KVector{7.0, 7.0}));
    EXPECT_EQ(b.store.port(pinned).side, PortSide::EAST);
    // An explicit anchor holds back only the anchor: the side still follows the flow to EAST,
    // where the computed point would have been (4, 1).
    EXPECT_EQ(b.store.port(pinned).anchor, (KVector{3.0, 3.0}));
}

// W1, E1, S1, N1, S2, W2, E2 on a FIXED_SIDE node in a layer.
struct SevenPorts {
    LGraphBuilder b;
    LNodeId n, other;
    LPortId w1, e1, s1, n1, s2, w2, e2;
    SevenPorts() {
        // The node has to be in a layer, because the sorter does not touch layerless nodes.
        n = b.node_in(b.layer());
        other = b.node();
        constrain(b, n, PortConstraints::FIXED_SIDE);
        // The sides are interleaved on purpose, so that both the grouping and the order inside
        // each group show in the result.
        w1 = b.port(n, PortSide::WEST);
        e1 = b.port(n, PortSide::EAST);
        s1 = b.port(n, PortSide::SOUTH);
        n1 = b.port(n, PortSide::NORTH);
        s2 = b.port(n, PortSide::SOUTH);
        w2 = b.port(n, PortSide::WEST);
        e2 = b.port(n, PortSide::EAST);
    }
};

TEST(PortListSorter, FixedSideGroupsBySideClockwise) {
    SevenPorts g;
    sort(g.b);
    // The sides run north, east, south, west. North and east keep the creation order, while south
    // and west reverse it, so s2 comes before s1 and w2 before w1.
    EXPECT_EQ(g.b.store.node(g.n).ports, (Ports{g.n1, g.e1, g.e2, g.s2, g.s1, g.w2, g.w1}));
    // The end is exclusive: n1 is at 0, the east ports at 1 and 2, and the south ports at 3 and 4.
    const auto range = g.b.store.node_port_side_range(g.n, PortSide::SOUTH);
    EXPECT_EQ(range.start, 3u);
    EXPECT_EQ(range.end, 5u);
}

TEST(PortListSorter, PortDegreeOrdersEastAndWestRuns) {
    SevenPorts g;
    g.b.store.graph(g.b.graph).properties.set(lo::PORT_SORTING_STRATEGY, lo::PortSortingStrategy::PORT_DEGREE);
    for (int i = 0; i < 3; ++i) g.b.edge(g.e2, g.b.port(g.other));
    g.b.edge(g.e1, g.b.port(g.other));
    const LEdgeId reversed = g.b.edge(g.e1, g.b.port(g.other));  // reversed edges do not count
    g.b.store.edge(reversed).properties.set(ip::REVERSED, true);
    for (int i = 0; i < 2; ++i) g.b.edge(g.b.port(g.other), g.w1);
    sort(g.b);
    // In the east run the larger degree comes first, e2 with 3 before e1 with 1. In the west run
    // it comes last, w2 with 0 before w1 with 2. West is listed from bottom to top, so the busiest
    // port is the top one on both sides. The south run keeps its usual order.
    EXPECT_EQ(g.b.store.node(g.n).ports, (Ports{g.n1, g.e2, g.e1, g.s2, g.s1, g.w2, g.w1}));
}

TEST(PortListSorter, FixedOrderByIndexElsePosition) {
    LGraphBuilder b;
    const LNodeId n = b.node_in(b.layer());
    constrain(b, n, PortConstraints::FIXED_ORDER);
    const LPortId p2 = b.port(n, PortSide::NORTH, {}, {0.0, 0.0});
    const LPortId p0 = b.port(n, PortSide::NORTH, {}, {20.0, 0.0});
    const LPortId p1 = b.port(n, PortSide::NORTH, {}, {10.0, 0.0});
    const LPortId plus = b.port(n, PortSide::NORTH, {}, {0.0, 0.0});
    const LPortId minus = b.port(n, PortSide::NORTH, {}, {-0.0, 0.0});
    b.store.port(p2).properties.set(copt::PORT_INDEX, 2);
    b.store.port(p0).properties.set(copt::PORT_INDEX, 0);
    b.store.port(p1).properties.set(copt::PORT_INDEX, 1);
    sort(b);
    // Indexed and unindexed ports mixed: whatever the order, every port is kept once.
    auto ports = b.store.node(n).ports;
    // Sorting by id brings back the creation order, so the comparison shows only that no port was
    // lost or doubled.
    std::sort(ports.begin(), ports.end());
    EXPECT_EQ(ports, (Ports{p2, p0, p1, plus, minus}));

    LGraphBuilder c;
    const LNodeId m = c.node_in(c.layer());
    constrain(c, m, PortConstraints::FIXED_ORDER);
    // The indexes run against the positions: by x the north ports would come out as q2, q1, q0, by
    // index as q0, q1, q2.
    const LPortId q2 = c.port(m, PortSide::NORTH, {}, {0.0, 0.0});
    const LPortId q0 = c.port(m, PortSide::NORTH, {}, {20.0, 0.0});
    const LPortId q1 = c.port(m, PortSide::NORTH, {}, {10.0, 0.0});
    const LPortId plus_q = c.port(m, PortSide::EAST, {}, {0.0, 0.0});
    // The two east ports have no index and differ only in the sign of zero. The negative zero must
    // come first although it was created second; a plain < sees the two as equal and could not
    // decide this.
    const LPortId minus_q = c.port(m, PortSide::EAST, {}, {0.0, -0.0});
    c.store.port(q2).properties.set(copt::PORT_INDEX, 2);
    c.store.port(q0).properties.set(copt::PORT_INDEX, 0);
    c.store.port(q1).properties.set(copt::PORT_INDEX, 1);
    sort(c);
    EXPECT_EQ(c.store.node(m).ports, (Ports{q0, q1, q2, minus_q, plus_q}));
}

TEST(PortListSorter, FixedPosIgnoresIndexes) {
    LGraphBuilder b;
    const LNodeId n = b.node_in(b.layer());
    constrain(b, n, PortConstraints::FIXED_POS);
    const LPortId s_left = b.port(n, PortSide::SOUTH, {}, {0.0, 10.0});
    const LPortId s_right = b.port(n, PortSide::SOUTH, {}, {10.0, 10.0});
    const LPortId w_top = b.port(n, PortSide::WEST, {}, {0.0, 0.0});
    const LPortId w_bottom = b.port(n, PortSide::WEST, {}, {0.0, 5.0});
    // The indexes ask for s_left first, but by position the south side runs from right to left and
    // the west side from bottom to top.
    b.store.port(s_left).properties.set(copt::PORT_INDEX, 0);
    b.store.port(s_right).properties.set(copt::PORT_INDEX, 1);
    sort(b);
    EXPECT_EQ(b.store.node(n).ports, (Ports{s_right, s_left, w_bottom, w_top}));
}

TEST(PortListSorter, FreeNodesKeepTheirOrderAndLayerlessNodesAreUntouched) {
    LGraphBuilder b;
    const LNodeId free = b.node_in(b.layer());
    // Clockwise order would put e before w, so an unchanged list shows that the free node was not
    // sorted.
    const LPortId w = b.port(free, PortSide::WEST), e = b.port(free, PortSide::EAST);
    const LNodeId layerless = b.node();
    constrain(b, layerless, PortConstraints::FIXED_SIDE);
    const LPortId lw = b.port(layerless, PortSide::WEST), le = b.port(layerless, PortSide::EAST);
    sort(b);
    EXPECT_EQ(b.store.node(free).ports, (Ports{w, e}));
    // The side cache is filled even though no order changed. The layerless node stays without it,
    // although its FIXED_SIDE would have led to sorting in a layer.
    EXPECT_TRUE(b.store.node(free).port_sides_cached);
    EXPECT_EQ(b.store.node(layerless).ports, (Ports{lw, le}));
    EXPECT_FALSE(b.store.node(layerless).port_sides_cached);
}

TEST(PortListSorter, UndefinedSidesOnAFixedOrderNodeAbort) {
    LGraphBuilder b;
    const LNodeId n = b.node_in(b.layer());
    constrain(b, n, PortConstraints::FIXED_POS);
    // Ports made without a side stay undefined, and two of them give the sorter a pair to compare.
    b.port(n);
    b.port(n);
    EXPECT_EQ(abort_text([&] { (void)pr::port_list_sorter::process(b.store, b.graph); }), "Port side is undefined");
}

}  // namespace
