// Port label placement and node label placement, seen through the positions written to the graph.
#include <gtest/gtest.h>

#include "alg_common/nodespacing/node_size_and_label_driver.hpp"
#include "nodespacing_fixture.hpp"

namespace {

using namespace nodespacing_test;
using namespace morvik::alg_common::nodespacing;
using morvik::graph::EnumSet;
using PLP = opt::PortLabelPlacement;
using NLP = opt::NodeLabelPlacement;
using SC = opt::SizeConstraint;
using SO = opt::SizeOptions;

// Sizes one node and writes the results, so tests can read label positions from the builder. A
// failed ASSERT returns from this helper only; the calling test goes on and its own expectations
// run.
void size(ArenaBuilder& b, NodeId n) {
    RuvGraphAdapter adapter = b.adapter();
    auto result = process_node_size(adapter, n, true, false);
    ASSERT_TRUE(result.has_value()) << result.error();
}

// Label positions are relative to their port, which is 10 x 10. The left label ends 1 before its
// port, -30 - 1 = -31, and the right one starts 1 after it, 10 + 1 = 11. Both end 1 above the
// port: -12 - 1 = -13.
TEST(NodeSpacingPortLabels, TwoNorthPortsGetLabelsOnBothSides) {
    ArenaBuilder b;
    NodeId n = b.node(100, 40);
    PortId left = b.port(n, PortSide::NORTH, 20, 0);
    PortId right = b.port(n, PortSide::NORTH, 60, 0);
    LabelId ll = b.port_label(left, 30, 12);
    LabelId rl = b.port_label(right, 30, 12);
    size(b, n);
    EXPECT_EQ(b.label_position(ll), (KVector{-31, -13}));
    EXPECT_EQ(b.label_position(rl), (KVector{11, -13}));
}

// Measured along the node, the labels cover 11..41, 31..61 and 51..81. The outer two do not touch
// and can share the lower row. The middle one moves up by its height and the spacing, 12 + 1, from
// -13 to -26.
TEST(NodeSpacingPortLabels, ThreeNorthPortsStackOverlappingLabels) {
    ArenaBuilder b;
    NodeId n = b.node(100, 40);
    std::vector<LabelId> labels;
    std::vector<PortId> ports;
    for (double x : {0.0, 20.0, 40.0}) {
        ports.push_back(b.port(n, PortSide::NORTH, x, 0));
        labels.push_back(b.port_label(ports.back(), 30, 12));
    }
    size(b, n);
    // All right of their port; the middle one overlaps both neighbours and moves up a row.
    EXPECT_EQ(b.label_position(labels[0]), (KVector{11, -13}));
    EXPECT_EQ(b.label_position(labels[1]), (KVector{11, -26}));
    EXPECT_EQ(b.label_position(labels[2]), (KVector{11, -13}));
}

TEST(NodeSpacingPortLabels, SouthPortsOutsideHangBelowTheLowestPort) {
    ArenaBuilder b;
    NodeId n = b.node(100, 40);
    std::vector<LabelId> labels;
    // Labels are stored in creation order, so labels[0] belongs to the port at x 70 and labels[2]
    // to the one at x 10.
    for (double x : {70.0, 40.0, 10.0}) labels.push_back(b.port_label(b.port(n, PortSide::SOUTH, x, 0), 35, 12));
    RuvGraphAdapter adapter = b.adapter();
    sort_port_lists(adapter);
    size(b, n);
    // Ports sorted SOUTH right to left; the contexts run left to right: x 10, 40, 70.
    // Labels at 10+10+1 = 21..56, 51..86, 81..116 overlap pairwise in a chain.
    EXPECT_EQ(b.label_position(labels[2]), (KVector{11, 11}));
    EXPECT_EQ(b.label_position(labels[1]), (KVector{11, 24}));
    EXPECT_EQ(b.label_position(labels[0]), (KVector{11, 11}));
}

// Both labels start below the port at 10 + 1 = 11. Horizontally the east label begins at 10 + 1 =
// 11 and the west label ends 1 before its port, at -20 - 1 = -21.
TEST(NodeSpacingPortLabels, EastAndWestOutsideLabelsBesideAndBelowThePort) {
    ArenaBuilder b;
    NodeId n = b.node(100, 100);
    LabelId east = b.port_label(b.port(n, PortSide::EAST, 0, 0), 20, 8);
    LabelId west = b.port_label(b.port(n, PortSide::WEST, 0, 0), 20, 8);
    size(b, n);
    EXPECT_EQ(b.label_position(east), (KVector{11, 11}));
    EXPECT_EQ(b.label_position(west), (KVector{-21, 11}));
}

// The ports and labels are those of the stacking test above. With fixed positions the overlap is
// resolved and the middle label moves to the second row at -26. With a fixed order it stays in the
// first row at -13.
TEST(NodeSpacingPortLabels, FixedPositionsUseTheOverlapPlacementFixedOrderTheSimpleOne) {
    for (auto constraints : {opt::PortConstraints::FIXED_POS, opt::PortConstraints::FIXED_ORDER}) {
        ArenaBuilder b;
        NodeId n = b.node(100, 40);
        b.g.node(n).properties.set(opt::NODE_SIZE_CONSTRAINTS, EnumSet<SC>{SC::PORT_LABELS});
        b.g.node(n).properties.set(opt::PORT_CONSTRAINTS, constraints);
        std::vector<LabelId> labels;
        for (double x : {0.0, 20.0, 40.0}) labels.push_back(b.port_label(b.port(n, PortSide::NORTH, x, 0), 30, 12));
        size(b, n);
        const double middle_y = constraints == opt::PortConstraints::FIXED_POS ? -26.0 : -13.0;
        EXPECT_EQ(b.label_position(labels[1]).y, middle_y);
    }
}

TEST(NodeSpacingPortLabels, NothingToPlaceLeavesLabelsAlone) {
    // No INSIDE or OUTSIDE: the labels keep their given positions; unlabelled ports are fine.
    ArenaBuilder b;
    NodeId n = b.node(100, 40);
    b.g.node(n).properties.set(opt::PORT_LABELS_PLACEMENT, EnumSet<PLP>{PLP::NEXT_TO_PORT_IF_POSSIBLE});
    // The last two arguments are the label's starting position, which has to survive sizing
    // unchanged.
    LabelId fixed = b.port_label(b.port(n, PortSide::NORTH, 20, 0), 30, 12, 7, 8);
    b.port(n, PortSide::SOUTH, 20, 0);
    size(b, n);
    EXPECT_EQ(b.label_position(fixed), (KVector{7, 8}));
}

// Runs the stages by hand instead of through process_node_size, because the assertions look at
// cells in the context rather than at positions in the graph. The order matters: the contexts and
// cells must exist before labels are placed in them.
TEST(NodeSpacingPortLabels, SimpleInsidePlacementReservesTheTallestLabel) {
    ArenaBuilder b;
    NodeId n = b.node(100, 60);
    auto& props = b.g.node(n).properties;
    props.set(opt::PORT_LABELS_PLACEMENT, EnumSet<PLP>{PLP::INSIDE});
    props.set(opt::NODE_SIZE_CONSTRAINTS, EnumSet<SC>{SC::PORTS, SC::PORT_LABELS});
    PortId p = b.port(n, PortSide::NORTH, 0, 0, 10, 10);
    LabelId short_label = b.port_label(p, 30, 12);
    LabelId other = b.port_label(b.port(n, PortSide::NORTH, 0, 0, 10, 10), 20, 16);
    RuvGraphAdapter adapter = b.adapter();
    auto ctx = NodeContext<RuvGraphAdapter>::create(adapter, n);
    ASSERT_TRUE(ctx.has_value());
    ASSERT_TRUE(create_port_contexts(adapter, *ctx, false).has_value());
    create_node_label_cells(adapter, *ctx, false, true);
    create_inside_port_label_cells(*ctx);
    port_label_placement_calculator::place_port_labels(adapter, *ctx, PortSide::NORTH);
    // Centred on the port (labels next to it), starting the port-label spacing inside the node.
    const auto& rect = ctx->cell_system.cell(*ctx->port_contexts[0].label_cell).rect;
    EXPECT_EQ(rect, (RuvRectangle{-10, 11, 30, 12}));
    EXPECT_EQ(ctx->cell_system.atomic(*ctx->inside_port_label_cell(PortSide::NORTH)).min_content_area_size.y, 16.0);
    (void)short_label;
    (void)other;
}

// Centred on its port, the left label would cover 0..30 and is pushed to 5..35. The right one
// would cover 80..110; its port ends at 100, beyond the limit of 95, so it is pushed to 70..100.
// The wide label runs from 5 to 125 and overlaps both, which puts it in the second row. The
// expected values subtract each port's x.
TEST(NodeSpacingPortLabels, InsideOverlapPlacementKeepsLabelsWithinTheLimits) {
    ArenaBuilder b;
    NodeId n = b.node(100, 60);
    b.g.node(n).properties.set(opt::PORT_LABELS_PLACEMENT, EnumSet<PLP>{PLP::INSIDE});
    b.g.node(n).properties.set(opt::PORT_CONSTRAINTS, opt::PortConstraints::FIXED_POS);
    LabelId near_left = b.port_label(b.port(n, PortSide::NORTH, 10, -10), 30, 12);
    LabelId near_right = b.port_label(b.port(n, PortSide::NORTH, 90, -10), 30, 12);
    LabelId wide = b.port_label(b.port(n, PortSide::NORTH, 45, -10), 120, 12);
    size(b, n);
    // Limits 5 (node-label spacing) from both inside edges, widened to a port that lies beyond them;
    // a too-wide label starts at the left limit. Labels hang below the ports, 1 below the lowest
    // port bottom (y 0), the wide one in a second row.
    EXPECT_EQ(b.label_position(near_left), (KVector{5 - 10, 11}));
    EXPECT_EQ(b.label_position(near_right), (KVector{70 - 90, 11}));
    EXPECT_EQ(b.label_position(wide), (KVector{5 - 45, 24}));
}

// A label wider than the node stays centred and sticks out on both sides: 160 on 100 gives x =
// -30. Its bottom edge keeps 5 above the node, so y is -10 - 5 = -15.
TEST(NodeSpacingNodeLabels, OutsideTopCenterLabelEndsAboveTheNode) {
    for (double width : {30.0, 160.0}) {
        ArenaBuilder b;
        NodeId n = b.node(100, 40);
        LabelId l = b.node_label(n, width, 10);
        b.g.label(l).properties.set(opt::NODE_LABELS_PLACEMENT, EnumSet<NLP>{NLP::OUTSIDE, NLP::V_TOP, NLP::H_CENTER});
        size(b, n);
        EXPECT_EQ(b.label_position(l), (KVector{(100 - width) / 2, -15}));
    }
}

TEST(NodeSpacingNodeLabels, SideContainersBesideTheNode) {
    ArenaBuilder b;
    NodeId n = b.node(100, 40);
    LabelId east = b.node_label(n, 15, 10);
    // H_PRIORITY puts this top right label beside the node, level with its top edge, instead of
    // above it.
    b.g.label(east).properties.set(opt::NODE_LABELS_PLACEMENT, EnumSet<NLP>{NLP::OUTSIDE, NLP::V_TOP, NLP::H_RIGHT, NLP::H_PRIORITY});
    LabelId west = b.node_label(n, 15, 10);
    b.g.label(west).properties.set(opt::NODE_LABELS_PLACEMENT, EnumSet<NLP>{NLP::OUTSIDE, NLP::V_CENTER, NLP::H_LEFT});
    // Neither this label nor its node has a placement, so its given position is kept.
    LabelId untouched = b.node_label(n, 15, 10, 3, 4);
    size(b, n);
    EXPECT_EQ(b.label_position(east), (KVector{105, 0}));
    EXPECT_EQ(b.label_position(west), (KVector{-20, 15}));
    EXPECT_EQ(b.label_position(untouched), (KVector{3, 4}));
}

// The labels have no placement of their own and use the node's. They stack without a gap, so the
// node becomes 40 + 2 x 5 = 50 wide and 10 + 10 + 2 x 5 = 30 high. The narrower label is centred
// at (50 - 20) / 2 = 15.
TEST(NodeSpacingNodeLabels, InsideLabelsSizeTheNode) {
    ArenaBuilder b;
    NodeId n = b.node(1, 1);
    b.g.node(n).properties.set(opt::NODE_SIZE_CONSTRAINTS, EnumSet<SC>{SC::NODE_LABELS});
    b.g.node(n).properties.set(opt::NODE_SIZE_OPTIONS, EnumSet<SO>{});
    b.g.node(n).properties.set(opt::NODE_LABELS_PLACEMENT, EnumSet<NLP>{NLP::INSIDE, NLP::V_CENTER, NLP::H_CENTER});
    LabelId a = b.node_label(n, 40, 10);
    LabelId c = b.node_label(n, 20, 10);
    size(b, n);
    EXPECT_EQ(b.node_size(n), (KVector{50, 30}));
    EXPECT_EQ(b.label_position(a), (KVector{5, 5}));
    EXPECT_EQ(b.label_position(c), (KVector{15, 15}));
}

// The same labels as in the test above, but with the root's direction DOWN they sit side by side:
// 40 + 20 + 2 x 5 = 70 wide and 10 + 2 x 5 = 20 high.
TEST(NodeSpacingNodeLabels, VerticalDirectionLinesLabelsUp) {
    ArenaBuilder b;
    b.g.node(b.g.root).properties.set(opt::DIRECTION, opt::Direction::DOWN);
    NodeId n = b.node(1, 1);
    b.g.node(n).properties.set(opt::NODE_SIZE_CONSTRAINTS, EnumSet<SC>{SC::NODE_LABELS});
    b.g.node(n).properties.set(opt::NODE_SIZE_OPTIONS, EnumSet<SO>{});
    b.g.node(n).properties.set(opt::NODE_LABELS_PLACEMENT, EnumSet<NLP>{NLP::INSIDE, NLP::V_CENTER, NLP::H_CENTER});
    b.node_label(n, 40, 10);
    b.node_label(n, 20, 10);
    size(b, n);
    EXPECT_EQ(b.node_size(n), (KVector{70, 20}));
}

}  // namespace
