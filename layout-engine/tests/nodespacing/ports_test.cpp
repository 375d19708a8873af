// Port margins, the length each side's ports need, node padding for ports, and port placement.
#include <gtest/gtest.h>

#include <cmath>

#include "alg_common/nodespacing/node_size_and_label_driver.hpp"
#include "nodespacing_fixture.hpp"

namespace {

using namespace nodespacing_test;
using namespace morvik::alg_common::nodespacing;
using morvik::graph::EnumSet;
using PLP = opt::PortLabelPlacement;
using SC = opt::SizeConstraint;
using SO = opt::SizeOptions;
using PA = opt::PortAlignment;
using Context = NodeContext<RuvGraphAdapter>;

// The node context with port contexts and all cells, as the driver has it before the size steps.
Context prepare(RuvGraphAdapter& adapter, NodeId n) {
    // Creates the context, then the port contexts, then the cells. The order matters because the
    // inside port label cells are sized from the labels held by the port contexts.
    auto ctx = Context::create(adapter, n);
    EXPECT_TRUE(ctx.has_value());
    // Passing false keeps the inside port labels, so the port contexts get label cells.
    EXPECT_TRUE(create_port_contexts(adapter, *ctx, false).has_value());
    create_node_label_cells(adapter, *ctx, false, true);
    create_inside_port_label_cells(*ctx);
    return std::move(*ctx);
}

// Reads the length a side needs from where the size calculators leave it: the minimum content size
// of that side's inside port label cell. East and west run vertically, so their length is y; north
// and south use x.
double side_length(Context& ctx, PortSide side) {
    const CellId c = *ctx.inside_port_label_cell(side);
    const KVector m = ctx.cell_system.atomic(c).min_content_area_size;
    return side == PortSide::EAST || side == PortSide::WEST ? m.y : m.x;
}

struct LengthCase {
    int ports;
    PA alignment;
    double length;
};

class NodeSpacingFreeLength : public testing::TestWithParam<LengthCase> {};

// Covers ports without labels, where the needed length is just port sizes plus the default spacing
// of 10. The same numbers must come out for vertical and horizontal sides.
TEST_P(NodeSpacingFreeLength, SumOfPortsAndSpacings) {
    const LengthCase& c = GetParam();
    for (PortSide side : {PortSide::EAST, PortSide::WEST, PortSide::NORTH}) {
        ArenaBuilder b;
        NodeId n = b.node(100, 100);
        b.g.node(n).properties.set(opt::PORT_ALIGNMENT_DEFAULT, c.alignment);
        for (int i = 0; i < c.ports; ++i) b.port(n, side, 0, 20.0 * i);
        RuvGraphAdapter adapter = b.adapter();
        Context ctx = prepare(adapter, n);
        // Both calculators run for each side tested, and the cell of the side in question then
        // holds the result of the one that handles its direction.
        vertical_port_placement_size_calculator::calculate_vertical_port_placement_size(adapter, ctx);
        horizontal_port_placement_size_calculator::calculate_horizontal_port_placement_size(adapter, ctx);
        EXPECT_EQ(side_length(ctx, side), c.length);
    }
}

// Three ports of 10 with two gaps of 10 need 50. DISTRIBUTED also keeps a gap before the first and
// after the last port: 30 + 4 x 10 = 70, and for a single port 10 + 2 x 10 = 30.
INSTANTIATE_TEST_SUITE_P(Cases, NodeSpacingFreeLength,
                         testing::Values(LengthCase{1, PA::BEGIN, 10}, LengthCase{1, PA::CENTER, 10},
                                         LengthCase{1, PA::END, 10}, LengthCase{1, PA::JUSTIFIED, 10},
                                         LengthCase{1, PA::DISTRIBUTED, 30}, LengthCase{3, PA::BEGIN, 50},
                                         LengthCase{3, PA::DISTRIBUTED, 70}));

// Shows what happens to a side with no ports. Free and ratio-based ports leave its cell untouched,
// while fixed positions still write a length and padding to it.
TEST(NodeSpacingPortSizes, SideWithoutPortsGetsNoCellPadding) {
    for (auto constraints : {opt::PortConstraints::FREE, opt::PortConstraints::FIXED_RATIO, opt::PortConstraints::FIXED_POS}) {
        ArenaBuilder b;
        NodeId n = b.node(100, 100);
        b.g.node(n).properties.set(opt::PORT_CONSTRAINTS, constraints);
        b.g.node(b.g.root).properties.set(opt::SPACING_PORTS_SURROUNDING, Spacing{2, 3, 4, 5});
        RuvGraphAdapter adapter = b.adapter();
        Context ctx = prepare(adapter, n);
        const CellId east = *ctx.inside_port_label_cell(PortSide::EAST);
        // Plants a recognizable value, so that a cell that was skipped (still 17) can be told from
        // one that was computed (0).
        ctx.cell_system.atomic(east).min_content_area_size.y = 17;
        vertical_port_placement_size_calculator::calculate_vertical_port_placement_size(adapter, ctx);
        const Spacing& pad = ctx.cell_system.cell(east).padding;
        if (constraints == opt::PortConstraints::FIXED_POS) {
            EXPECT_EQ(side_length(ctx, PortSide::EAST), 0.0);
            EXPECT_EQ(pad.top, 0.0);
            // With fixed positions the surrounding spacing is applied even without ports: the
            // bottom 3 becomes padding, while the top one leaves the padding at 0.
            EXPECT_EQ(pad.bottom, 3.0);
        } else {
            EXPECT_EQ(side_length(ctx, PortSide::EAST), 17.0);
            EXPECT_EQ(pad.top, 0.0);
            EXPECT_EQ(pad.bottom, 0.0);
        }
    }
}

// One port with labels and the extra room its labels claim before and after it along the side.
// Before means top or left, after means bottom or right, depending on the side.
struct MarginCase {
    const char* title;
    PortSide side;
    EnumSet<PLP> placement;
    bool group;
    bool compound;
    std::vector<double> label_extents;  // along the side's axis; the other extent is 5
    double before;
    double after;
};

class NodeSpacingPortMargins : public testing::TestWithParam<MarginCase> {};

TEST_P(NodeSpacingPortMargins, LabelsClaimRoomAlongTheSide) {
    const MarginCase& c = GetParam();
    ArenaBuilder b;
    NodeId n = b.node(100, 100);
    auto& props = b.g.node(n).properties;
    props.set(opt::PORT_LABELS_PLACEMENT, c.placement);
    props.set(opt::PORT_LABELS_TREAT_AS_GROUP, c.group);
    // Makes the node count as compound, so its inside labels are no longer centered next to the
    // port but placed after it.
    props.set(opt::INSIDE_SELF_LOOPS_ACTIVATE, c.compound);
    // The node is asked to make room for ports and their labels, so the labels turn into port
    // margins.
    props.set(opt::NODE_SIZE_CONSTRAINTS, EnumSet<SC>{SC::PORTS, SC::PORT_LABELS});
    const bool vertical = c.side == PortSide::EAST || c.side == PortSide::WEST;
    PortId p = b.port(n, c.side);
    // The extent is given along the side, so it becomes the label's height on east and west and
    // its width on north and south.
    for (double e : c.label_extents) {
        if (vertical) {
            b.port_label(p, 5, e);
        } else {
            b.port_label(p, e, 5);
        }
    }
    RuvGraphAdapter adapter = b.adapter();
    Context ctx = prepare(adapter, n);
    vertical_port_placement_size_calculator::calculate_vertical_port_placement_size(adapter, ctx);
    horizontal_port_placement_size_calculator::calculate_horizontal_port_placement_size(adapter, ctx);
    const Spacing m = ctx.port_contexts[0].port_margin;
    EXPECT_EQ(vertical ? m.top : m.left, c.before) << c.title;
    EXPECT_EQ(vertical ? m.bottom : m.right, c.after) << c.title;
}

// The port is 10 long. As a group, labels of 14 + 16 = 30 stick out by 20, split into 10 and 10.
// Without grouping the first label is centered, (14 - 10) / 2 = 2 on each side, and the second
// follows below: 2 + 16 = 18. A single label of 30 on the north side gives (30 - 10) / 2 = 10 both
// ways. After the port the label needs its 12 plus a gap of 1. A label of 6 fits within the port,
// and the margin stays 0 instead of going negative.
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeSpacingPortMargins,
    testing::Values(
        MarginCase{"next to port, as a group", PortSide::EAST, {PLP::INSIDE}, true, false, {14, 16}, 10, 10},
        MarginCase{"next to port, first label centred", PortSide::EAST, {PLP::INSIDE}, false, false, {14, 16}, 2, 18},
        MarginCase{"horizontal side ignores the group setting", PortSide::NORTH, {PLP::INSIDE}, false, false, {30}, 10, 10},
        MarginCase{"not next to the port: after the port", PortSide::EAST, {PLP::INSIDE}, true, true, {12}, 0, 13},
        MarginCase{"labels smaller than the port", PortSide::WEST, {PLP::INSIDE}, true, false, {6}, 0, 0}));

TEST(NodeSpacingPortMargins, FixedLabelsReachingBeyondThePort) {
    ArenaBuilder b;
    NodeId n = b.node(100, 100);
    // An empty placement set means the labels keep the positions they were given, so the margins
    // follow from those positions.
    b.g.node(n).properties.set(opt::PORT_LABELS_PLACEMENT, EnumSet<PLP>{});
    b.g.node(n).properties.set(opt::NODE_SIZE_CONSTRAINTS, EnumSet<SC>{SC::PORTS, SC::PORT_LABELS});
    PortId p = b.port(n, PortSide::EAST);
    b.port_label(p, 5, 20, 12, -4);
    RuvGraphAdapter adapter = b.adapter();
    Context ctx = prepare(adapter, n);
    vertical_port_placement_size_calculator::calculate_vertical_port_placement_size(adapter, ctx);
    // The label spans y from -4 to 16 relative to a port 10 high: 4 above it and 16 - 10 = 6 below
    // it.
    EXPECT_EQ(ctx.port_contexts[0].port_margin.top, 4.0);
    EXPECT_EQ(ctx.port_contexts[0].port_margin.bottom, 6.0);
}

// Three ports with outside labels of height 8, 9 and 10. The label of the last port may hang past
// the end of the row, so it claims no room, and uniform spacing then gives the ports before it the
// same margin.
TEST(NodeSpacingPortMargins, OutsideLabelsAndUniformSpacing) {
    for (bool uniform : {false, true}) {
        ArenaBuilder b;
        NodeId n = b.node(100, 100);
        auto& props = b.g.node(n).properties;
        props.set(opt::NODE_SIZE_CONSTRAINTS, EnumSet<SC>{SC::PORTS, SC::PORT_LABELS});
        // This replaces the whole option set, so the default minimum size option is gone in the
        // uniform run.
        if (uniform) props.set(opt::NODE_SIZE_OPTIONS, EnumSet<SO>{SO::UNIFORM_PORT_SPACING});
        for (int i = 0; i < 3; ++i) b.port_label(b.port(n, PortSide::EAST, 0, 20.0 * i), 5, 8.0 + i);
        RuvGraphAdapter adapter = b.adapter();
        Context ctx = prepare(adapter, n);
        vertical_port_placement_size_calculator::calculate_vertical_port_placement_size(adapter, ctx);
        // Labels below the port (not next to it): after = label height + 1.
        const auto& pcs = ctx.port_contexts;
        EXPECT_EQ(pcs[0].port_margin.top, 0.0);
        // The last margin is cleared before the uniform value is chosen. Otherwise its 10 + 1 = 11
        // would raise the others to 11 instead of 10.
        EXPECT_EQ(pcs[2].port_margin.bottom, 0.0);
        EXPECT_EQ(pcs[0].port_margin.bottom, uniform ? 10.0 : 9.0);
        EXPECT_EQ(pcs[1].port_margin.bottom, uniform ? 10.0 : 10.0);
        // 30 for the ports, the margins of 9 + 10 = 19 or 10 + 10 = 20, 20 for the two gaps
        // between ports and 20 for the two outer gaps: 89 or 90 in total.
        EXPECT_EQ(side_length(ctx, PortSide::EAST), 30 + (uniform ? 20.0 : 19.0) + 20 + 20);
    }
}

// Two ports are a special case. With three ports the first one keeps a margin for its label, here
// 8 + 1 = 9, but with two both labels can point away from each other, so neither port needs room
// between them.
TEST(NodeSpacingPortMargins, OutsideWithTwoPortsClearsTheFirstPortsTrailingMargin) {
    ArenaBuilder b;
    NodeId n = b.node(100, 100);
    b.g.node(n).properties.set(opt::NODE_SIZE_CONSTRAINTS, EnumSet<SC>{SC::PORTS, SC::PORT_LABELS});
    b.port_label(b.port(n, PortSide::EAST, 0, 0), 5, 8);
    b.port_label(b.port(n, PortSide::EAST, 0, 20), 5, 8);
    RuvGraphAdapter adapter = b.adapter();
    Context ctx = prepare(adapter, n);
    vertical_port_placement_size_calculator::calculate_vertical_port_placement_size(adapter, ctx);
    for (const auto& pc : ctx.port_contexts) {
        EXPECT_EQ(pc.port_margin.top, 0.0);
        EXPECT_EQ(pc.port_margin.bottom, 0.0);
    }
}

// Ratios for the ports of one side and the side length needed to keep them apart. A nullopt leaves
// the property off the port, which differs from storing 0.
struct RatioCase {
    const char* title;
    std::vector<std::optional<double>> ratios;
    Spacing surrounding;
    double length;
};

class NodeSpacingFixedRatioLength : public testing::TestWithParam<RatioCase> {};

// With fixed ratios the ports move with the node's size, so the calculator has to find the length
// at which their relative distance is large enough. The largest demand wins.
TEST_P(NodeSpacingFixedRatioLength, LengthThatKeepsPortsApart) {
    const RatioCase& c = GetParam();
    ArenaBuilder b;
    NodeId n = b.node(100, 100);
    b.g.node(n).properties.set(opt::PORT_CONSTRAINTS, opt::PortConstraints::FIXED_RATIO);
    // The surrounding spacing is set on the root; its first value is the room before the first
    // port and its second the room after the last.
    b.g.node(b.g.root).properties.set(opt::SPACING_PORTS_SURROUNDING, c.surrounding);
    for (std::size_t i = 0; i < c.ratios.size(); ++i) {
        PortId p = b.port(n, PortSide::EAST, 0, 10.0 * static_cast<double>(i));
        if (c.ratios[i]) b.g.port(p).properties.set(port_placement_calculator::PORT_RATIO_OR_POSITION, *c.ratios[i]);
    }
    RuvGraphAdapter adapter = b.adapter();
    Context ctx = prepare(adapter, n);
    vertical_port_placement_size_calculator::calculate_vertical_port_placement_size(adapter, ctx);
    EXPECT_EQ(side_length(ctx, PortSide::EAST), c.length) << c.title;
}

// Ports start at ratio times length. Two ports 0.5 apart need 10 + 10 between their starts, so 20
// / 0.5 = 40. Ratios that are equal or nearly so are skipped, since 20 / 0.004 would demand a
// length of 5000. A leading 5 at ratio 0.25 needs 5 / 0.25 = 20, which is less than 40 and so
// shows only when alone. A trailing 5 needs (10 + 5) / (1 - 0.75) = 60. Without a stored ratio the
// leading term is left out, which avoids dividing by zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeSpacingFixedRatioLength,
    testing::Values(RatioCase{"two ratios", {0.25, 0.75}, {}, 40},
                    RatioCase{"equal ratios", {0.5, 0.5}, {}, 0},
                    RatioCase{"ratios 0.004 apart", {0.5, 0.504}, {}, 0},
                    RatioCase{"leading margin", {0.25, 0.75}, {5, 0, 0, 0}, 40},
                    RatioCase{"leading margin alone", {0.25}, {5, 0, 0, 0}, 20},
                    RatioCase{"trailing margin", {0.25, 0.75}, {0, 5, 0, 0}, 60},
                    RatioCase{"no stored ratio skips the leading term", {std::nullopt}, {5, 0, 0, 0}, 0}));

// A negative offset pushes the port into the node, and the content has to keep clear of it: -5
// gives 5 of top padding. Offsets of zero or more keep the port outside and add nothing.
TEST(NodeSpacingNodePadding, NegativeBorderOffsetRaisesThePadding) {
    for (double offset : {-5.0, 0.0, 3.0}) {
        ArenaBuilder b;
        NodeId n = b.node(100, 100);
        PortId p = b.port(n, PortSide::NORTH);
        b.g.port(p).properties.set(opt::PORT_BORDER_OFFSET, offset);
        RuvGraphAdapter adapter = b.adapter();
        Context ctx = prepare(adapter, n);
        node_label_and_size_utilities::setup_node_padding_for_ports_with_offset(adapter, ctx);
        EXPECT_EQ(ctx.cell_system.cell(ctx.node_container).padding.top, offset < 0 ? 5.0 : 0.0);
    }
}

// Labels with fixed positions can also reach into the node and claim padding there. Unless the
// node is ASYMMETRICAL, the opposite side gets the same padding, so the content stays centered.
TEST(NodeSpacingNodePadding, FixedLabelsReachingInsideAreMirrored) {
    for (bool asymmetrical : {false, true}) {
        ArenaBuilder b;
        NodeId n = b.node(100, 100);
        b.g.node(n).properties.set(opt::PORT_LABELS_PLACEMENT, EnumSet<PLP>{});
        if (asymmetrical) b.g.node(n).properties.set(opt::NODE_SIZE_OPTIONS, EnumSet<SO>{SO::ASYMMETRICAL});
        PortId p = b.port(n, PortSide::EAST);
        b.port_label(p, 30, 5, -20, 0);  // 20 into the node
        RuvGraphAdapter adapter = b.adapter();
        Context ctx = prepare(adapter, n);
        node_label_and_size_utilities::setup_node_padding_for_ports_with_offset(adapter, ctx);
        const Spacing pad = ctx.cell_system.cell(ctx.node_container).padding;
        EXPECT_EQ(pad.right, 20.0);
        EXPECT_EQ(pad.left, asymmetrical ? 0.0 : 20.0);
    }
}

// The minimum size applies to the client area, the space left inside the padding, just when the
// node opts in. Otherwise the grid keeps no minimum of its own.
TEST(NodeSpacingNodePadding, MinimumClientArea) {
    for (bool accounts : {true, false}) {
        ArenaBuilder b;
        NodeId n = b.node(10, 10);
        auto& props = b.g.node(n).properties;
        props.set(opt::NODE_SIZE_CONSTRAINTS, EnumSet<SC>{SC::MINIMUM_SIZE});
        props.set(opt::NODE_SIZE_OPTIONS, accounts ? EnumSet<SO>{SO::DEFAULT_MINIMUM_SIZE, SO::MINIMUM_SIZE_ACCOUNTS_FOR_PADDING}
                                                   : EnumSet<SO>{SO::DEFAULT_MINIMUM_SIZE});
        props.set(opt::NODE_SIZE_MINIMUM, KVector{0, 30});
        RuvGraphAdapter adapter = b.adapter();
        Context ctx = prepare(adapter, n);
        node_label_and_size_utilities::setup_minimum_client_area_size(adapter, ctx);
        const auto& grid = ctx.cell_system.grid(*ctx.inside_node_label_container);
        if (accounts) {
            ASSERT_TRUE(grid.min_client_area_size.has_value());
            // The width of 0 counts as not given and is replaced by the default of 20, while the
            // height of 30 is kept.
            EXPECT_EQ(*grid.min_client_area_size, (KVector{20, 30}));
        } else {
            EXPECT_FALSE(grid.min_client_area_size.has_value());
        }
    }
}

TEST(NodeSpacingNodePadding, ComputePaddingFromTheClientArea) {
    for (bool compute : {true, false}) {
        ArenaBuilder b;
        NodeId n = b.node(10, 10);
        if (compute) b.g.node(n).properties.set(opt::NODE_SIZE_OPTIONS, EnumSet<SO>{SO::COMPUTE_PADDING});
        RuvGraphAdapter adapter = b.adapter();
        Context ctx = prepare(adapter, n);
        // The rectangles are set by hand because no layout step has run; set_node_padding derives
        // its result from these two alone.
        ctx.cell_system.cell(ctx.node_container).rect = {0, 0, 100, 60};
        ctx.cell_system.grid(*ctx.inside_node_label_container).client_area = {12, 8, 70, 40};
        node_label_and_size_utilities::set_node_padding(adapter, ctx);
        if (compute) {
            // Top 8 and left 12 are the client area's offset. Bottom is 60 - (8 + 40) = 12 and
            // right is 100 - (12 + 70) = 18.
            EXPECT_EQ(b.g.node(n).properties.try_get(opt::PADDING), (Spacing{8, 12, 12, 18}));
        } else {
            EXPECT_FALSE(b.g.node(n).properties.has(opt::PADDING));
        }
    }
}

TEST(NodeSpacingNodePadding, ComputedPaddingLeavesOutTheLabelColumns) {
    // An inside label in the middle-left grid cell: the client area starts right of its column.
    ArenaBuilder b;
    NodeId n = b.node(10, 10);
    auto& props = b.g.node(n).properties;
    props.set(opt::NODE_SIZE_CONSTRAINTS, EnumSet<SC>{SC::NODE_LABELS, SC::MINIMUM_SIZE});
    props.set(opt::NODE_SIZE_OPTIONS, EnumSet<SO>{SO::DEFAULT_MINIMUM_SIZE, SO::COMPUTE_PADDING});
    props.set(opt::NODE_SIZE_MINIMUM, KVector{100, 50});
    props.set(opt::NODE_LABELS_PLACEMENT,
              EnumSet<opt::NodeLabelPlacement>{opt::NodeLabelPlacement::INSIDE, opt::NodeLabelPlacement::V_CENTER,
                                               opt::NodeLabelPlacement::H_LEFT});
    LabelId label = b.node_label(n, 30, 10);
    RuvGraphAdapter adapter = b.adapter();
    // Runs the complete calculation for one node, so the padding here comes from real cell
    // rectangles and not from ones set by the test.
    ASSERT_TRUE(process_node_size(adapter, n, true, false).has_value());
    EXPECT_EQ(b.node_size(n), (KVector{100, 50}));
    // The label starts after the padding of 5 and is centered vertically: (50 - 10) / 2 = 20.
    EXPECT_EQ(b.label_position(label), (KVector{5, 20}));
    // Left is the padding of 5 plus the label column of 30. The right side gets the same 35
    // although it has no label, because the grid is symmetrical.
    EXPECT_EQ(b.g.node(n).properties.try_get(opt::PADDING), (Spacing{5, 5, 35, 35}));
}

// Heights needed by east and west ports influence the node height when ports are free. With fixed
// ratios or positions, neither the middle row nor the east cell contributes its height.
TEST(NodeSpacingCellContributions, FixedPortsDoNotCountTowardsTheMiddleRowHeight) {
    for (auto pc : {opt::PortConstraints::FREE, opt::PortConstraints::FIXED_RATIO, opt::PortConstraints::FIXED_POS}) {
        ArenaBuilder b;
        NodeId n = b.node(10, 10);
        b.g.node(n).properties.set(opt::PORT_CONSTRAINTS, pc);
        b.g.node(n).properties.set(opt::NODE_SIZE_CONSTRAINTS, EnumSet<SC>{SC::PORTS});
        RuvGraphAdapter adapter = b.adapter();
        Context ctx = prepare(adapter, n);
        cell_system_configurator::configure_cell_system_size_contributions(ctx);
        const bool counts = pc == opt::PortConstraints::FREE;
        const auto& cells = ctx.cell_system;
        EXPECT_EQ(cells.cell(ctx.node_container_middle_row).contributes_to_min_height, counts);
        EXPECT_EQ(cells.cell(*ctx.inside_port_label_cell(PortSide::EAST)).contributes_to_min_height, counts);
        // The north cell contributes its width for each of the three constraints, so the exception
        // is limited to the vertical direction.
        EXPECT_TRUE(cells.cell(*ctx.inside_port_label_cell(PortSide::NORTH)).contributes_to_min_width);

        // Gives just the east cell a padding, so the checks below also show whether the west cell
        // is brought into line with it.
        ctx.cell_system.cell(*ctx.inside_port_label_cell(PortSide::EAST)).padding.top = 9;
        cell_system_configurator::update_vertical_inside_port_label_cell_padding(ctx);
        // NORTH cell: padding.top 1 (vertical port label spacing), so 9 - 1 remain.
        EXPECT_EQ(cells.cell(*ctx.inside_port_label_cell(PortSide::EAST)).padding.top, counts ? 8.0 : 9.0);
        // For free ports both vertical cells get the larger value, so west rises from 0 to 8. For
        // fixed ports the update changes nothing: east keeps 9 and west keeps 0.
        EXPECT_EQ(cells.cell(*ctx.inside_port_label_cell(PortSide::WEST)).padding.top, counts ? 8.0 : 0.0);
    }
}

// Port placement: an EAST inside port label cell at y = 0, 100 high, no padding; ports 10 high.
struct PlacementCase {
    const char* title;
    int ports;
    PA alignment;
    bool overhang;
    // Expected y positions in the order of the port contexts, which for the east side runs from
    // top to bottom.
    std::vector<double> ys;
};

class NodeSpacingPortPlacement : public testing::TestWithParam<PlacementCase> {};

// Tests placement on its own: the size step runs as usual, but the cell gets a hand-set height of
// 100, so the expected positions depend on the alignment alone.
TEST_P(NodeSpacingPortPlacement, SpreadAlongTheSide) {
    const PlacementCase& c = GetParam();
    ArenaBuilder b;
    NodeId n = b.node(50, 100);
    b.g.node(n).properties.set(opt::PORT_ALIGNMENT_EAST, c.alignment);
    b.g.node(n).properties.set(opt::PORT_ALIGNMENT_DEFAULT, PA::END);  // the side's own alignment wins
    if (c.overhang) b.g.node(n).properties.set(opt::NODE_SIZE_OPTIONS, EnumSet<SO>{SO::PORTS_OVERHANG});
    // The small increasing y values only fix the order of the ports; the placement replaces them.
    for (int i = 0; i < c.ports; ++i) b.port(n, PortSide::EAST, 0, i);
    RuvGraphAdapter adapter = b.adapter();
    Context ctx = prepare(adapter, n);
    // This has to run before the placement, which compares the length the ports need with the
    // length available.
    vertical_port_placement_size_calculator::calculate_vertical_port_placement_size(adapter, ctx);
    ctx.cell_system.cell(*ctx.inside_port_label_cell(PortSide::EAST)).rect = {0, 0, 0, 100};
    port_placement_calculator::place_vertical_ports(adapter, ctx);
    ASSERT_EQ(ctx.port_contexts.size(), c.ys.size());
    for (std::size_t i = 0; i < c.ys.size(); ++i) {
        EXPECT_NEAR(ctx.port_contexts[i].port_position.y, c.ys[i], 1e-9) << c.title << " port " << i;
        // East ports start exactly at the right border, at the node width of 50.
        EXPECT_EQ(ctx.port_contexts[i].port_position.x, 50.0);
    }
}

// Builds the positions of eight ports of height 10: each starts one port height plus the gap after
// the one before.
std::vector<double> eight_ports(double first, double gap) {
    std::vector<double> ys;
    for (int i = 0; i < 8; ++i) ys.push_back(first + i * (10 + gap));
    return ys;
}

// Two ports leave 80 free. DISTRIBUTED splits that into three gaps of 80 / 3, JUSTIFIED puts it
// all between the ports, and CENTER starts the block of 30 at (100 - 30) / 2 = 35. Eight ports
// need 8 x 10 + 7 x 10 = 150. Without overhang the missing 50 is taken from the seven gaps, 10 -
// 50 / 7 each; with overhang the gaps stay at 10 and the block sticks out by 25 at both ends.
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeSpacingPortPlacement,
    testing::Values(PlacementCase{"distributed", 2, PA::DISTRIBUTED, false, {80.0 / 3, 190.0 / 3}},
                    PlacementCase{"justified", 2, PA::JUSTIFIED, false, {0, 90}},
                    PlacementCase{"begin", 2, PA::BEGIN, false, {0, 20}},
                    PlacementCase{"center", 2, PA::CENTER, false, {35, 55}},
                    PlacementCase{"end", 2, PA::END, false, {70, 90}},
                    PlacementCase{"one distributed port is centred", 1, PA::DISTRIBUTED, false, {45}},
                    PlacementCase{"one justified port is centred", 1, PA::JUSTIFIED, false, {45}},
                    PlacementCase{"too many ports squeeze", 8, PA::BEGIN, false, eight_ports(0, 10 - 50.0 / 7)},
                    PlacementCase{"too many ports overhang", 8, PA::BEGIN, true, eight_ports(-25, 10)}));

// A positive offset moves the port away from the node on each side, a negative one into it. The
// ports are 8 x 6, so a mix-up of width and height would show.
TEST(NodeSpacingPortPlacement, PortsSitOnTheBorderShiftedByTheirOffset) {
    for (double offset : {0.0, 3.0, -3.0}) {
        ArenaBuilder b;
        NodeId n = b.node(60, 40);
        PortId north = b.port(n, PortSide::NORTH, 0, 0, 8, 6);
        PortId east = b.port(n, PortSide::EAST, 0, 0, 8, 6);
        PortId south = b.port(n, PortSide::SOUTH, 0, 0, 8, 6);
        PortId west = b.port(n, PortSide::WEST, 0, 0, 8, 6);
        for (PortId p : {north, east, south, west}) b.g.port(p).properties.set(opt::PORT_BORDER_OFFSET, offset);
        RuvGraphAdapter adapter = b.adapter();
        ASSERT_TRUE(process_node_size(adapter, n, true, false).has_value());
        // North and west ports subtract their own size as well, because a position names the top
        // left corner: with offset 3 the north port is at -6 - 3 = -9.
        EXPECT_EQ(b.port_position(north).y, -6 - offset);
        EXPECT_EQ(b.port_position(east).x, 60 + offset);
        EXPECT_EQ(b.port_position(south).y, 40 + offset);
        EXPECT_EQ(b.port_position(west).x, -8 - offset);
    }
}

TEST(NodeSpacingPortPlacement, OffsetOfAnotherTypeCountsAsZero) {
    ArenaBuilder b;
    NodeId n = b.node(60, 40);
    PortId east = b.port(n, PortSide::EAST);
    // Stores a string under the option's id, which the typed setter would not allow. The value
    // must be treated as absent and not parsed, or the port would end up at 63.
    b.g.port(east).properties.set_by_id("org.vedidiz.ruv.port.borderOffset", morvik::graph::make_value(std::string("3")));
    RuvGraphAdapter adapter = b.adapter();
    ASSERT_TRUE(process_node_size(adapter, n, true, false).has_value());
    EXPECT_EQ(b.port_position(east).x, 60.0);
}

// Both constraints fix the position along the side, but the coordinate across the side is still
// computed from the border.
TEST(NodeSpacingPortPlacement, FixedRatioAndFixedPosition) {
    ArenaBuilder b;
    NodeId ratio_node = b.node(40, 80);
    b.g.node(ratio_node).properties.set(opt::PORT_CONSTRAINTS, opt::PortConstraints::FIXED_RATIO);
    PortId with_ratio = b.port(ratio_node, PortSide::WEST, 0, 0);
    b.g.port(with_ratio).properties.set(port_placement_calculator::PORT_RATIO_OR_POSITION, 0.25);
    PortId without_ratio = b.port(ratio_node, PortSide::EAST, 0, 33);
    NodeId pos_node = b.node(40, 80);
    b.g.node(pos_node).properties.set(opt::PORT_CONSTRAINTS, opt::PortConstraints::FIXED_POS);
    PortId fixed = b.port(pos_node, PortSide::EAST, 7, 33);
    PortId fixed_north = b.port(pos_node, PortSide::NORTH, 12, 5);
    RuvGraphAdapter adapter = b.adapter();
    ASSERT_TRUE(calculate_label_and_node_sizes(adapter).has_value());
    EXPECT_EQ(b.port_position(with_ratio), (KVector{-10, 20}));
    // Without a stored ratio the port goes to the start of the side; its old y of 33 is not turned
    // into a ratio. The line above gives 0.25 x 80 = 20.
    EXPECT_EQ(b.port_position(without_ratio), (KVector{40, 0}));
    // The y of 33 is kept, while the x of 7 is replaced by the node width of 40. For the north
    // port it is the other way round: x stays 12 and y becomes minus the port height.
    EXPECT_EQ(b.port_position(fixed), (KVector{40, 33}));
    EXPECT_EQ(b.port_position(fixed_north), (KVector{12, -10}));
}

}  // namespace
