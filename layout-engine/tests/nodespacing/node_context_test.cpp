// Node context defaults and validation, port contexts, node label locations and label cells.
#include <gtest/gtest.h>

#include "alg_common/nodespacing/inside_port_label_cell_creator.hpp"
#include "alg_common/nodespacing/node_context.hpp"
#include "alg_common/nodespacing/node_label_cell_creator.hpp"
#include "alg_common/nodespacing/node_size_and_label_driver.hpp"
#include "nodespacing_fixture.hpp"

namespace {

using namespace nodespacing_test;
using namespace morvik::alg_common::nodespacing;
using morvik::graph::EnumSet;
using NLP = opt::NodeLabelPlacement;
using PLP = opt::PortLabelPlacement;
using Context = NodeContext<RuvGraphAdapter>;

// Checks the state the node size calculation works on: the options read into a context, the
// validation of placements, and the cells that labels are sorted into. A context is created from
// the adapter first, port contexts are added next, and label cells are then built into the
// context's cell system, which the tests inspect through cell ids. The helper unwraps the result
// of create, so it is meant for nodes with valid placements; tests of invalid ones call create
// themselves. The adapter reads the builder's graph, so options must be set before the context is
// created.
Context make_context(ArenaBuilder& b, RuvGraphAdapter& adapter, NodeId n) {
    auto ctx = Context::create(adapter, n);
    EXPECT_TRUE(ctx.has_value());
    return std::move(*ctx);
}

TEST(NodeSpacingNodeContext, DefaultsWithoutOptions) {
    ArenaBuilder b;
    NodeId n = b.node(30, 20);
    RuvGraphAdapter adapter = b.adapter();
    Context ctx = make_context(b, adapter, n);
    // Neither the node nor the root has an option set here, so apart from the node size the values
    // below are pure defaults. Other tests rely on them, for example the 10 between ports and the
    // 1 between a port and its label.
    EXPECT_EQ(ctx.node_size, (KVector{30, 20}));
    EXPECT_TRUE(ctx.size_constraints.empty());
    EXPECT_EQ(ctx.size_options, EnumSet<opt::SizeOptions>{opt::SizeOptions::DEFAULT_MINIMUM_SIZE});
    EXPECT_EQ(ctx.port_label_placement, EnumSet<PLP>{PLP::OUTSIDE});
    EXPECT_TRUE(ctx.node_label_placement.empty());
    EXPECT_TRUE(ctx.port_labels_treat_as_group);
    EXPECT_EQ(ctx.port_constraints, opt::PortConstraints::UNDEFINED);
    // The padding inside the node and the node label spacing are both 5, which is where the 5 in
    // many expected positions and margins comes from.
    EXPECT_EQ(ctx.node_labels_padding, Spacing::uniform(5));
    EXPECT_EQ(ctx.node_label_spacing, 5.0);
    EXPECT_EQ(ctx.label_label_spacing, 0.0);
    EXPECT_EQ(ctx.label_cell_spacing, 0.0);
    EXPECT_EQ(ctx.port_port_spacing, 10.0);
    EXPECT_EQ(ctx.port_label_spacing_horizontal, 1.0);
    EXPECT_EQ(ctx.port_label_spacing_vertical, 1.0);
    EXPECT_EQ(ctx.surrounding_port_margins, Spacing{});
    EXPECT_FALSE(ctx.treat_as_compound_node);
    // Two root strips: a column holding a row in its center slot.
    ASSERT_EQ(ctx.cell_system.size(), 2u);
    EXPECT_FALSE(ctx.cell_system.strip(ctx.node_container).horizontal);
    EXPECT_TRUE(ctx.cell_system.strip(ctx.node_container_middle_row).horizontal);
    // The center slot holds the id of the middle row, so the two strips are linked by id and not
    // by nesting.
    EXPECT_EQ(ctx.cell_system.strip(ctx.node_container).center, ctx.node_container_middle_row);
}

// Spacings are looked up in the node's SPACING_INDIVIDUAL overrides first and on the parent graph
// second. A spacing set straight on the node is not consulted.
TEST(NodeSpacingNodeContext, SpacingsComeFromTheGraphOrTheIndividualOverride) {
    ArenaBuilder b;
    b.g.node(b.g.root).properties.set(opt::SPACING_LABEL_NODE, 8.0);
    NodeId plain = b.node(10, 10);
    NodeId individual = b.node(10, 10);
    NodeId direct = b.node(10, 10);
    morvik::graph::IndividualSpacings overrides;
    overrides.properties.set(opt::SPACING_LABEL_NODE, 3.0);
    b.g.node(individual).properties.set(opt::SPACING_INDIVIDUAL, overrides);
    b.g.node(direct).properties.set(opt::SPACING_LABEL_NODE, 3.0);
    RuvGraphAdapter adapter = b.adapter();
    EXPECT_EQ(individual_or_inherited(adapter, plain, opt::SPACING_LABEL_NODE), 8.0);
    EXPECT_EQ(individual_or_inherited(adapter, individual, opt::SPACING_LABEL_NODE), 3.0);
    // The node's own 3.0 is ignored and the graph's 8.0 wins, unlike the same value wrapped in
    // IndividualSpacings above.
    EXPECT_EQ(individual_or_inherited(adapter, direct, opt::SPACING_LABEL_NODE), 8.0);
}

// Reading an option is not free of side effects: some defaults are written back to the property
// map they were read from. Code that later asks whether a property is present sees the difference.
TEST(NodeSpacingNodeContext, ReadingStoresDefaultsOnTheMapsRead) {
    ArenaBuilder b;
    NodeId n = b.node(10, 10);
    b.node_label(n, 5, 5);
    RuvGraphAdapter adapter = b.adapter();
    ASSERT_TRUE(morvik::alg_common::nodespacing::calculate_label_and_node_sizes(adapter).has_value());
    // The checks use try_get and has after the run, so what they find was stored by the
    // calculation and not by the test.
    const auto& graph_props = b.g.node(b.g.root).properties;
    EXPECT_EQ(graph_props.try_get(opt::NODE_LABELS_PADDING), Spacing::uniform(5));
    EXPECT_EQ(graph_props.try_get(opt::SPACING_PORTS_SURROUNDING), Spacing{});
    EXPECT_FALSE(graph_props.has(opt::SPACING_LABEL_NODE));  // float defaults are not stored
    const auto& node_props = b.g.node(n).properties;
    // An empty set is a stored value here. A property that was never written would give an empty
    // optional, which does not equal an empty set.
    EXPECT_EQ(node_props.try_get(opt::NODE_SIZE_CONSTRAINTS), EnumSet<opt::SizeConstraint>{});
    EXPECT_EQ(node_props.try_get(opt::NODE_SIZE_OPTIONS), EnumSet<opt::SizeOptions>{opt::SizeOptions::DEFAULT_MINIMUM_SIZE});
    EXPECT_EQ(node_props.try_get(opt::PORT_LABELS_PLACEMENT), EnumSet<PLP>{PLP::OUTSIDE});
    EXPECT_EQ(node_props.try_get(opt::NODE_LABELS_PLACEMENT), EnumSet<NLP>{});
}

// The message holds the set as text in the enum's own order, whatever order the case lists:
// {INSIDE, OUTSIDE, V_TOP, H_LEFT} prints as [H_LEFT, V_TOP, INSIDE, OUTSIDE].
struct InvalidPlacementCase {
    EnumSet<PLP> port;
    EnumSet<NLP> node;
    std::string message;
};

class NodeSpacingInvalidPlacement : public testing::TestWithParam<InvalidPlacementCase> {};

TEST_P(NodeSpacingInvalidPlacement, FailsWithTheSetsText) {
    const auto& c = GetParam();
    ArenaBuilder b;
    NodeId n = b.node(10, 10);
    b.g.node(n).properties.set(opt::PORT_LABELS_PLACEMENT, c.port);
    b.g.node(n).properties.set(opt::NODE_LABELS_PLACEMENT, c.node);
    RuvGraphAdapter adapter = b.adapter();
    auto ctx = Context::create(adapter, n);
    ASSERT_FALSE(ctx.has_value());
    EXPECT_EQ(ctx.error(), c.message);
    // The per-node entry point must hand on the same text, so a caller sees one message whether it
    // creates the context itself or not.
    auto size = process_node_size(adapter, n, true, false);
    ASSERT_FALSE(size.has_value());
    EXPECT_EQ(size.error(), c.message);
}

// Two values on one axis, inside together with outside, or two competing port label modes make a
// set invalid. In the fourth case both sets are wrong and the port message is expected, which pins
// the port check before the node check.
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeSpacingInvalidPlacement,
    testing::Values(
        InvalidPlacementCase{{PLP::OUTSIDE}, {NLP::INSIDE, NLP::OUTSIDE, NLP::V_TOP, NLP::H_LEFT},
                             "Invalid node label placement: [H_LEFT, V_TOP, INSIDE, OUTSIDE]"},
        InvalidPlacementCase{{PLP::OUTSIDE}, {NLP::H_LEFT, NLP::H_RIGHT}, "Invalid node label placement: [H_LEFT, H_RIGHT]"},
        InvalidPlacementCase{{PLP::OUTSIDE}, {NLP::V_CENTER, NLP::V_BOTTOM},
                             "Invalid node label placement: [V_CENTER, V_BOTTOM]"},
        InvalidPlacementCase{{PLP::OUTSIDE, PLP::INSIDE}, {NLP::INSIDE, NLP::OUTSIDE},
                             "Invalid port label placement: [OUTSIDE, INSIDE]"},
        InvalidPlacementCase{{PLP::OUTSIDE, PLP::ALWAYS_SAME_SIDE, PLP::SPACE_EFFICIENT}, {},
                             "Invalid port label placement: [OUTSIDE, ALWAYS_SAME_SIDE, SPACE_EFFICIENT]"}));

TEST(NodeSpacingNodeContext, PortWithoutSideFails) {
    ArenaBuilder b;
    NodeId n = b.node(10, 10);
    // The first port is valid, so the failure shows that one port without a side is enough to
    // reject the node.
    b.port(n, PortSide::NORTH);
    b.port(n, PortSide::UNDEFINED);
    RuvGraphAdapter adapter = b.adapter();
    auto size = process_node_size(adapter, n, true, false);
    ASSERT_FALSE(size.has_value());
    EXPECT_EQ(size.error(), "Label and node size calculator can only be used with ports that have port sides assigned.");
    // The run over the whole graph stops with the node's error, unchanged.
    auto all = calculate_label_and_node_sizes(adapter);
    ASSERT_FALSE(all.has_value());
    EXPECT_EQ(all.error(), size.error());
}

// Ports are created with the sides mixed, because the contexts must come out grouped as north,
// east, south, west regardless of creation order. Later steps walk a side as one run of
// neighbours.
TEST(NodeSpacingNodeContext, PortContextsGroupedBySideInCoordinateOrder) {
    ArenaBuilder b;
    NodeId n = b.node(10, 10);
    PortId w1 = b.port(n, PortSide::WEST);
    PortId s1 = b.port(n, PortSide::SOUTH);
    PortId n1 = b.port(n, PortSide::NORTH);
    PortId e1 = b.port(n, PortSide::EAST);
    PortId s2 = b.port(n, PortSide::SOUTH);
    PortId n2 = b.port(n, PortSide::NORTH);
    RuvGraphAdapter adapter = b.adapter();
    Context ctx = make_context(b, adapter, n);
    ASSERT_TRUE(create_port_contexts(adapter, ctx, false).has_value());
    std::vector<PortId> order;
    for (const auto& pc : ctx.port_contexts) order.push_back(pc.port);
    // The south ports come out as s2, s1, the reverse of their creation, while the north ports
    // keep theirs. Ports listed clockwise run right to left along the bottom, so reversing them
    // gives left to right.
    EXPECT_EQ(order, (std::vector<PortId>{n1, n2, e1, s2, s1, w1}));
    // The index refers to the node's port list and not to the sorted contexts: n1 was created
    // third, so it has 2, and w1 was created first, so it has 0.
    EXPECT_EQ(ctx.port_contexts[0].port_index, 2u);
    EXPECT_EQ(ctx.port_contexts[5].port_index, 0u);
}

TEST(NodeSpacingNodeContext, LabelsNextToPortWhenThePortHasNoEdges) {
    ArenaBuilder b;
    NodeId n = b.node(10, 10);
    NodeId other = b.node(10, 10);
    b.g.node(n).properties.set(opt::PORT_LABELS_PLACEMENT, EnumSet<PLP>{PLP::OUTSIDE, PLP::NEXT_TO_PORT_IF_POSSIBLE});
    PortId free_port = b.port(n, PortSide::NORTH, 0);
    PortId connected = b.port(n, PortSide::NORTH, 20);
    // The edge is the one relevant difference between the two ports: it would run through a label
    // placed beside the port, so the connected port loses labels_next_to_port.
    b.edge(ShapeId::port(connected), ShapeId::node(other));
    RuvGraphAdapter adapter = b.adapter();
    Context ctx = make_context(b, adapter, n);
    ASSERT_TRUE(create_port_contexts(adapter, ctx, false).has_value());
    EXPECT_EQ(ctx.port_contexts[0].port, free_port);
    EXPECT_TRUE(ctx.port_contexts[0].labels_next_to_port);
    EXPECT_FALSE(ctx.port_contexts[1].labels_next_to_port);
}

// The flag passed to create_port_contexts decides whether ports get label cells at all. When it is
// false, a port without labels still gets a cell, an empty one, so later code can rely on the cell
// being there.
TEST(NodeSpacingNodeContext, InsideLabelCellsOnlyWhenNotIgnored) {
    for (bool ignore : {true, false}) {
        ArenaBuilder b;
        NodeId n = b.node(10, 10);
        b.g.node(n).properties.set(opt::PORT_LABELS_PLACEMENT, EnumSet<PLP>{PLP::INSIDE});
        PortId labelled = b.port(n, PortSide::EAST);
        b.port_label(labelled, 7, 3);
        b.port_label(labelled, 5, 4);
        b.port(n, PortSide::EAST);
        RuvGraphAdapter adapter = b.adapter();
        Context ctx = make_context(b, adapter, n);
        ASSERT_TRUE(create_port_contexts(adapter, ctx, ignore).has_value());
        for (const auto& pc : ctx.port_contexts) EXPECT_EQ(pc.label_cell.has_value(), !ignore);
        if (!ignore) {
            const auto& cell = ctx.cell_system.label(*ctx.port_contexts[0].label_cell);
            EXPECT_EQ(cell.labels.size(), 2u);
            // The labels are stacked: the width is the larger one, max(7, 5) = 7, and the heights
            // add up with a label spacing of 0, 3 + 4 = 7.
            EXPECT_EQ(cell.min_content_area_size, (KVector{7, 7}));
            EXPECT_TRUE(ctx.cell_system.label(*ctx.port_contexts[1].label_cell).labels.empty());
        }
    }
}

// Pairs a placement set with the one location it must map to. The set is matched as a whole, so an
// extra or absent value changes the result.
struct LocationCase {
    EnumSet<NLP> set;
    NodeLabelLocation location;
};

class NodeSpacingLabelLocation : public testing::TestWithParam<LocationCase> {};

TEST_P(NodeSpacingLabelLocation, MapsTheExactSet) {
    EXPECT_EQ(from_node_label_placement(GetParam().set), GetParam().location)
        << GetParam().set.java_string_impl();
}

using L = NodeLabelLocation;
// H_PRIORITY decides the outside corners: OUTSIDE, V_TOP, H_LEFT means above the node at its left
// end, and adding H_PRIORITY moves the label to the left side at its top end. Where the placement
// is centered on one axis, the flag changes nothing. Sets that lack a row, a column or the
// inside/outside choice, that contradict themselves, or that ask for the center outside the node
// give UNDEFINED.
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeSpacingLabelLocation,
    testing::Values(
        LocationCase{{NLP::OUTSIDE, NLP::V_TOP, NLP::H_LEFT}, L::OUTSIDE_TOP_LEFT},
        LocationCase{{NLP::OUTSIDE, NLP::V_TOP, NLP::H_CENTER}, L::OUTSIDE_TOP_CENTER},
        LocationCase{{NLP::OUTSIDE, NLP::V_TOP, NLP::H_CENTER, NLP::H_PRIORITY}, L::OUTSIDE_TOP_CENTER},
        LocationCase{{NLP::OUTSIDE, NLP::V_TOP, NLP::H_RIGHT}, L::OUTSIDE_TOP_RIGHT},
        LocationCase{{NLP::OUTSIDE, NLP::V_BOTTOM, NLP::H_LEFT}, L::OUTSIDE_BOTTOM_LEFT},
        LocationCase{{NLP::OUTSIDE, NLP::V_BOTTOM, NLP::H_CENTER}, L::OUTSIDE_BOTTOM_CENTER},
        LocationCase{{NLP::OUTSIDE, NLP::V_BOTTOM, NLP::H_CENTER, NLP::H_PRIORITY}, L::OUTSIDE_BOTTOM_CENTER},
        LocationCase{{NLP::OUTSIDE, NLP::V_BOTTOM, NLP::H_RIGHT}, L::OUTSIDE_BOTTOM_RIGHT},
        LocationCase{{NLP::OUTSIDE, NLP::V_TOP, NLP::H_LEFT, NLP::H_PRIORITY}, L::OUTSIDE_LEFT_TOP},
        LocationCase{{NLP::OUTSIDE, NLP::V_CENTER, NLP::H_LEFT}, L::OUTSIDE_LEFT_CENTER},
        LocationCase{{NLP::OUTSIDE, NLP::V_CENTER, NLP::H_LEFT, NLP::H_PRIORITY}, L::OUTSIDE_LEFT_CENTER},
        LocationCase{{NLP::OUTSIDE, NLP::V_BOTTOM, NLP::H_LEFT, NLP::H_PRIORITY}, L::OUTSIDE_LEFT_BOTTOM},
        LocationCase{{NLP::OUTSIDE, NLP::V_TOP, NLP::H_RIGHT, NLP::H_PRIORITY}, L::OUTSIDE_RIGHT_TOP},
        LocationCase{{NLP::OUTSIDE, NLP::V_CENTER, NLP::H_RIGHT}, L::OUTSIDE_RIGHT_CENTER},
        LocationCase{{NLP::OUTSIDE, NLP::V_CENTER, NLP::H_RIGHT, NLP::H_PRIORITY}, L::OUTSIDE_RIGHT_CENTER},
        LocationCase{{NLP::OUTSIDE, NLP::V_BOTTOM, NLP::H_RIGHT, NLP::H_PRIORITY}, L::OUTSIDE_RIGHT_BOTTOM},
        LocationCase{{NLP::INSIDE, NLP::V_TOP, NLP::H_LEFT}, L::INSIDE_TOP_LEFT},
        LocationCase{{NLP::INSIDE, NLP::V_TOP, NLP::H_CENTER, NLP::H_PRIORITY}, L::INSIDE_TOP_CENTER},
        LocationCase{{NLP::INSIDE, NLP::V_TOP, NLP::H_RIGHT}, L::INSIDE_TOP_RIGHT},
        LocationCase{{NLP::INSIDE, NLP::V_CENTER, NLP::H_LEFT, NLP::H_PRIORITY}, L::INSIDE_CENTER_LEFT},
        LocationCase{{NLP::INSIDE, NLP::V_CENTER, NLP::H_CENTER}, L::INSIDE_CENTER_CENTER},
        LocationCase{{NLP::INSIDE, NLP::V_CENTER, NLP::H_RIGHT}, L::INSIDE_CENTER_RIGHT},
        LocationCase{{NLP::INSIDE, NLP::V_BOTTOM, NLP::H_LEFT}, L::INSIDE_BOTTOM_LEFT},
        LocationCase{{NLP::INSIDE, NLP::V_BOTTOM, NLP::H_CENTER, NLP::H_PRIORITY}, L::INSIDE_BOTTOM_CENTER},
        LocationCase{{NLP::INSIDE, NLP::V_BOTTOM, NLP::H_RIGHT}, L::INSIDE_BOTTOM_RIGHT},
        LocationCase{{NLP::OUTSIDE, NLP::V_CENTER, NLP::H_CENTER}, L::UNDEFINED},
        LocationCase{{NLP::INSIDE, NLP::H_CENTER}, L::UNDEFINED},
        LocationCase{{}, L::UNDEFINED},
        LocationCase{{NLP::V_TOP, NLP::H_LEFT}, L::UNDEFINED},
        LocationCase{{NLP::INSIDE, NLP::OUTSIDE, NLP::V_TOP, NLP::H_LEFT}, L::UNDEFINED}));

// Labels with the same location are collected in one cell, in the order they were added, and the
// cell's size grows with them.
TEST(NodeSpacingLabelCells, TwoLabelsShareOneCell) {
    ArenaBuilder b;
    NodeId n = b.node(10, 10);
    b.g.node(n).properties.set(opt::NODE_LABELS_PLACEMENT, EnumSet<NLP>{NLP::INSIDE, NLP::V_TOP, NLP::H_CENTER});
    b.g.node(b.g.root).properties.set(opt::SPACING_LABEL_LABEL, 2.0);
    LabelId a = b.node_label(n, 20, 10);
    LabelId c = b.node_label(n, 25, 14);
    RuvGraphAdapter adapter = b.adapter();
    Context ctx = make_context(b, adapter, n);
    create_node_label_cells(adapter, ctx, false, true);
    const auto id = ctx.node_label_cell(L::INSIDE_TOP_CENTER);
    ASSERT_TRUE(id.has_value());
    const auto& cell = ctx.cell_system.label(*id);
    EXPECT_EQ(cell.labels, (std::vector<LabelId>{a, c}));
    // The width is max(20, 25) = 25 and the height is 10 + 2 + 14 = 26, with the label spacing
    // counted once between the two labels.
    EXPECT_EQ(cell.min_content_area_size, (KVector{25, 26}));
    // Grid cells are addressed as [row][column], so the top center location is [0][1].
    EXPECT_EQ(ctx.cell_system.grid(*ctx.inside_node_label_container).cells[0][1], id);
    // The gap between grid cells is twice the label spacing: 2 x 2.0 = 4.0.
    EXPECT_EQ(ctx.cell_system.grid(*ctx.inside_node_label_container).gap, 4.0);
}

// Containers are created even when no label lands in them, so later steps can use them without
// checking for labels. Only the cells inside stay absent. With only_inside set, the four outside
// containers are left out as well.
TEST(NodeSpacingLabelCells, ContainersExistWithoutLabels) {
    for (bool only_inside : {false, true}) {
        ArenaBuilder b;
        NodeId n = b.node(10, 10);
        b.node_label(n, 5, 5);  // placement empty: UNDEFINED, skipped
        RuvGraphAdapter adapter = b.adapter();
        Context ctx = make_context(b, adapter, n);
        create_node_label_cells(adapter, ctx, only_inside, true);
        EXPECT_TRUE(ctx.inside_node_label_container.has_value());
        for (PortSide side : {PortSide::NORTH, PortSide::EAST, PortSide::SOUTH, PortSide::WEST}) {
            EXPECT_EQ(ctx.outside_node_label_containers[side_index(side)].has_value(), !only_inside);
        }
        for (const auto& cell : ctx.node_label_cells) EXPECT_FALSE(cell.has_value());
    }
}

// A placement on the label itself overrides the one on the node. The node asks for inside at the
// top, the label for the right side at the bottom, and the label wins.
TEST(NodeSpacingLabelCells, OwnPlacementWinsAndOnlyInsideSkipsOutsideLabels) {
    ArenaBuilder b;
    NodeId n = b.node(10, 10);
    b.g.node(n).properties.set(opt::NODE_LABELS_PLACEMENT, EnumSet<NLP>{NLP::INSIDE, NLP::V_TOP, NLP::H_CENTER});
    LabelId own = b.node_label(n, 5, 5);
    b.g.label(own).properties.set(opt::NODE_LABELS_PLACEMENT,
                                  EnumSet<NLP>{NLP::OUTSIDE, NLP::V_BOTTOM, NLP::H_RIGHT, NLP::H_PRIORITY});
    RuvGraphAdapter adapter = b.adapter();
    Context ctx = make_context(b, adapter, n);
    create_node_label_cells(adapter, ctx, false, true);
    const auto id = ctx.node_label_cell(L::OUTSIDE_RIGHT_BOTTOM);
    ASSERT_TRUE(id.has_value());
    // The bottom position on the right side is the end slot of the east container, whose strip
    // runs from top to bottom.
    EXPECT_EQ(ctx.cell_system.strip(*ctx.outside_node_label_containers[side_index(PortSide::EAST)]).end, id);
    EXPECT_TRUE(ctx.cell_system.cell(*id).contributes_to_min_width);

    // A second context starts without the cell made above, so its absence here really comes from
    // only_inside. The label is dropped and not moved inside.
    Context inside_only = make_context(b, adapter, n);
    create_node_label_cells(adapter, inside_only, true, true);
    EXPECT_FALSE(inside_only.node_label_cell(L::OUTSIDE_RIGHT_BOTTOM).has_value());
}

// The cell for inside port labels on the west side is sized from the port contexts' own label
// cells, so those must exist first. With outside labels the cell is still created but needs no
// width.
TEST(NodeSpacingLabelCells, WestInsidePortLabelCellTakesTheWidestLabelCell) {
    for (bool inside : {true, false}) {
        ArenaBuilder b;
        NodeId n = b.node(10, 10);
        b.g.node(n).properties.set(opt::PORT_LABELS_PLACEMENT, EnumSet<PLP>{inside ? PLP::INSIDE : PLP::OUTSIDE});
        b.g.node(b.g.root).properties.set(opt::SPACING_PORTS_SURROUNDING, Spacing{3, 4, 0, 0});
        b.port_label(b.port(n, PortSide::WEST, 0, 0), 30, 5);
        b.port_label(b.port(n, PortSide::WEST, 0, 20), 42, 5);
        RuvGraphAdapter adapter = b.adapter();
        Context ctx = make_context(b, adapter, n);
        ASSERT_TRUE(create_port_contexts(adapter, ctx, false).has_value());
        create_node_label_cells(adapter, ctx, false, true);
        create_inside_port_label_cells(ctx);
        const CellId west = *ctx.inside_port_label_cell(PortSide::WEST);
        // Ports on one side lie above each other, so their labels share the width: max(30, 42) =
        // 42, not the sum.
        EXPECT_EQ(ctx.cell_system.atomic(west).min_content_area_size.x, inside ? 42.0 : 0.0);
        // Top 3 and bottom 4 come from the spacing surrounding the ports, with or without labels.
        // The left 1 is the default horizontal gap between port and label, added just when labels
        // are inside.
        EXPECT_EQ(ctx.cell_system.cell(west).padding, (Spacing{3, 4, inside ? 1.0 : 0.0, 0}));
    }
}

// A negative spacing would allow labels to overlap their port. It must not turn into negative cell
// padding, so the padding stays at 0.
TEST(NodeSpacingLabelCells, NegativeVerticalPortLabelSpacingLeavesNorthAndSouthUnpadded) {
    ArenaBuilder b;
    NodeId n = b.node(10, 10);
    b.g.node(b.g.root).properties.set(opt::SPACING_LABEL_PORT_VERTICAL, -1.0);
    RuvGraphAdapter adapter = b.adapter();
    Context ctx = make_context(b, adapter, n);
    ASSERT_TRUE(create_port_contexts(adapter, ctx, false).has_value());
    create_inside_port_label_cells(ctx);
    EXPECT_EQ(ctx.cell_system.cell(*ctx.inside_port_label_cell(PortSide::NORTH)).padding.top, 0.0);
    EXPECT_EQ(ctx.cell_system.cell(*ctx.inside_port_label_cell(PortSide::SOUTH)).padding.bottom, 0.0);
}

}  // namespace
