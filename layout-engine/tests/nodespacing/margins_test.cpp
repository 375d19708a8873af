// Node margins from labels, ports, port labels and edge end labels.
#include <gtest/gtest.h>

#include "alg_common/nodespacing/node_margin_calculator.hpp"
#include "nodespacing_fixture.hpp"

namespace {

using namespace nodespacing_test;
using morvik::alg_common::nodespacing::NodeMarginCalculator;
using morvik::graph::EnumSet;
using ELP = opt::EdgeLabelPlacement;

// Checks how far labels, ports and edge ends reach beyond a node's box, and so which margins the
// node gets. The tests build a small graph in an ArenaBuilder, then margins_of runs the calculator
// over the whole graph and reads back the MARGINS property left on the node. Spacing values list
// top, bottom, left, right. The calc argument can switch off one kind of content, and one builder
// can be measured several times because a new run replaces the earlier margins instead of adding
// to them.
Spacing margins_of(ArenaBuilder& b, NodeId n, NodeMarginCalculator calc = {}) {
    RuvGraphAdapter adapter = b.adapter();
    calc.process(adapter);
    // The -1 fallback cannot pass for a real zero margin, so a node left without MARGINS fails
    // even the tests that expect Spacing{}.
    return b.g.node(n).properties.try_get(opt::MARGINS).value_or(Spacing{-1, -1, -1, -1});
}

TEST(NodeSpacingMargins, BareNodeHasNoMargins) {
    ArenaBuilder b;
    NodeId n = b.node(20, 20);
    EXPECT_EQ(margins_of(b, n), Spacing{});
}

TEST(NodeSpacingMargins, NodeLabelSticksOut) {
    ArenaBuilder b;
    NodeId n = b.node(20, 20);
    // The node sits away from the origin, so a margin computed from absolute coordinates would
    // give visibly wrong numbers.
    b.g.node(n).x = 100;
    b.g.node(n).y = 50;
    b.node_label(n, 30, 15, -5, -20);
    // The 30 x 15 label spans x from -5 to 25 and y from -20 to -5: 20 above, 5 to the left, 25 -
    // 20 = 5 to the right, nothing below.
    EXPECT_EQ(margins_of(b, n), (Spacing{20, 0, 5, 5}));
    EXPECT_EQ(margins_of(b, n, {.include_labels = false}), Spacing{});
}

TEST(NodeSpacingMargins, PortsAndPortLabels) {
    ArenaBuilder b;
    NodeId n = b.node(20, 20);
    PortId p = b.port(n, PortSide::WEST, -10, 5, 10, 10);
    EXPECT_EQ(margins_of(b, n), (Spacing{0, 0, 10, 0}));
    EXPECT_EQ(margins_of(b, n, {.include_ports = false}), Spacing{});
    // The label position is relative to the port: -10 - 9 = -19, so it reaches 19 left of the
    // node. It counts by its own box, which is why turning the ports off below still gives 19.
    b.port_label(p, 8, 4, -9, 0);
    EXPECT_EQ(margins_of(b, n), (Spacing{0, 0, 19, 0}));
    EXPECT_EQ(margins_of(b, n, {.include_ports = false}), (Spacing{0, 0, 19, 0}));
    EXPECT_EQ(margins_of(b, n, {.include_port_labels = false}), (Spacing{0, 0, 10, 0}));
}

struct EndLabelCase {
    ELP placement;
    bool outgoing;
    Spacing expected;
};

class NodeSpacingEndLabelMargins : public testing::TestWithParam<EndLabelCase> {};

TEST_P(NodeSpacingEndLabelMargins, NodeLevelEdgeLabels) {
    const EndLabelCase& c = GetParam();
    ArenaBuilder b;
    NodeId n = b.node(40, 40);
    NodeId other = b.node(10, 10);
    EdgeId e = c.outgoing ? b.edge(ShapeId::node(n), ShapeId::node(other)) : b.edge(ShapeId::node(other), ShapeId::node(n));
    LabelId l = b.edge_label(e, 30, 10);
    b.g.label(l).properties.set(opt::EDGE_LABELS_PLACEMENT, c.placement);
    EXPECT_EQ(margins_of(b, n), c.expected);
    EXPECT_EQ(margins_of(b, n, {.include_edge_head_tail_labels = false}), Spacing{});
}

// A label counts at this node's own end of the edge: TAIL on an outgoing edge goes right, HEAD on
// an incoming one goes left, each 30 wide plus the default spacing of 5. Center labels and labels
// at the far end add nothing.
INSTANTIATE_TEST_SUITE_P(Cases, NodeSpacingEndLabelMargins,
                         testing::Values(EndLabelCase{ELP::TAIL, true, {0, 0, 0, 35}},
                                         EndLabelCase{ELP::HEAD, false, {0, 0, 35, 0}},
                                         EndLabelCase{ELP::CENTER, true, {}}, EndLabelCase{ELP::HEAD, true, {}},
                                         EndLabelCase{ELP::TAIL, false, {}}));

TEST(NodeSpacingMargins, TailLabelAtAnEastPortCountsTwice) {
    ArenaBuilder b;
    NodeId n = b.node(40, 40);
    NodeId other = b.node(10, 10);
    PortId p = b.port(n, PortSide::EAST, 40, 10, 4, 4);
    b.port_label(p, 12, 5, 5, 5);
    EdgeId e = b.edge(ShapeId::port(p), ShapeId::node(other));
    LabelId l = b.edge_label(e, 30, 10);
    b.g.label(l).properties.set(opt::EDGE_LABELS_PLACEMENT, ELP::TAIL);
    // Beyond the port and its outside labels: 40 + 4 + 12 + 2 x 5 + 30 = 96; at the node's top edge:
    // 40 + 5 + 30 = 75. Both count; the port's box reaches 10 + 10 = 20 below the top.
    EXPECT_EQ(margins_of(b, n), (Spacing{0, 0, 0, 56}));
    // Without outside port labels the extra room is 0.
    b.g.node(n).properties.set(opt::PORT_LABELS_PLACEMENT, EnumSet<opt::PortLabelPlacement>{opt::PortLabelPlacement::INSIDE});
    // 40 + 4 + 2 x 5 + 30 = 84, which is 44 beyond the right border.
    EXPECT_EQ(margins_of(b, n, {.include_port_labels = false}), (Spacing{0, 0, 0, 44}));
}

struct PortEndLabelCase {
    PortSide side;
    KVector port_position;
    Spacing expected;
};

class NodeSpacingPortEndLabelMargins : public testing::TestWithParam<PortEndLabelCase> {};

TEST_P(NodeSpacingPortEndLabelMargins, BeyondThePortOnItsSide) {
    const PortEndLabelCase& c = GetParam();
    ArenaBuilder b;
    NodeId n = b.node(40, 40);
    NodeId other = b.node(10, 10);
    PortId p = b.port(n, c.side, c.port_position.x, c.port_position.y, 4, 4);
    LabelId l = b.edge_label(b.edge(ShapeId::port(p), ShapeId::node(other)), 30, 10);
    b.g.label(l).properties.set(opt::EDGE_LABELS_PLACEMENT, ELP::TAIL);
    // The node-level copy of the edge always adds 35 on the right.
    EXPECT_EQ(margins_of(b, n), c.expected);
}

// WEST and EAST count the label's width, 4 + 2 x 5 + 30 = 44, while NORTH and SOUTH count its
// height, 4 + 2 x 5 + 10 = 24. For EAST the 44 covers the 35 of the node-level copy, since margins
// take the maximum and not the sum.
INSTANTIATE_TEST_SUITE_P(Cases, NodeSpacingPortEndLabelMargins,
                         testing::Values(PortEndLabelCase{PortSide::WEST, {-4, 10}, {0, 0, 44, 35}},
                                         PortEndLabelCase{PortSide::NORTH, {10, -4}, {24, 0, 0, 35}},
                                         PortEndLabelCase{PortSide::SOUTH, {10, 40}, {0, 24, 0, 35}},
                                         PortEndLabelCase{PortSide::EAST, {40, 10}, {0, 0, 0, 44}}));

TEST(NodeSpacingMargins, SpacingFromTheGraph) {
    ArenaBuilder b;
    b.g.node(b.g.root).properties.set(opt::SPACING_LABEL_NODE, 2.0);
    NodeId n = b.node(40, 40);
    NodeId other = b.node(10, 10);
    LabelId l = b.edge_label(b.edge(ShapeId::node(n), ShapeId::node(other)), 30, 10);
    b.g.label(l).properties.set(opt::EDGE_LABELS_PLACEMENT, ELP::TAIL);
    // The spacing on the root replaces the default of 5: 30 + 2 = 32.
    EXPECT_EQ(margins_of(b, n), (Spacing{0, 0, 0, 32}));
}

}  // namespace
