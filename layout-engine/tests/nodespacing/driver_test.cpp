// Node sizes under the size constraints, measuring without applying, and the inside label padding.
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

// A node 33 x 21 with two ports per side, port and node labels of every kind, set up by options.
struct MeasureCase {
    const char* title = "";
    EnumSet<SC> constraints;
    // Without a value the property stays unset and its default applies. That differs from an empty
    // set, which is stored and turns the default options off.
    std::optional<EnumSet<SO>> options = std::nullopt;
    opt::PortConstraints port_constraints = opt::PortConstraints::UNDEFINED;
    EnumSet<PLP> port_labels = {PLP::OUTSIDE};
    std::optional<KVector> minimum = std::nullopt;
    // This one goes on the root rather than on the node, because it describes the graph as a
    // whole.
    bool fixed_graph_size = false;
};

// Builds the same graph for the same case on each call, so a measured and an applied copy can be
// compared. Optional values are written just when present, which leaves the library defaults in
// force otherwise.
NodeId build(ArenaBuilder& b, const MeasureCase& s) {
    NodeId n = b.node(33, 21);
    auto& props = b.g.node(n).properties;
    props.set(opt::NODE_SIZE_CONSTRAINTS, s.constraints);
    if (s.options) props.set(opt::NODE_SIZE_OPTIONS, *s.options);
    props.set(opt::PORT_CONSTRAINTS, s.port_constraints);
    props.set(opt::PORT_LABELS_PLACEMENT, s.port_labels);
    if (s.minimum) props.set(opt::NODE_SIZE_MINIMUM, *s.minimum);
    if (s.fixed_graph_size) b.g.node(b.g.root).properties.set(opt::NODE_SIZE_FIXED_GRAPH_SIZE, true);
    // The offset grows by 4 per port, from 3 to 31 over the eight ports. Every port thus has its
    // own position, and the label widths run from 17 to 45, so no two ports are interchangeable.
    double offset = 3;
    for (PortSide side : {PortSide::NORTH, PortSide::EAST, PortSide::SOUTH, PortSide::WEST}) {
        for (int i = 0; i < 2; ++i) {
            PortId p = b.port(n, side, offset, offset, 6, 4);
            // The two ports of a side get 0.2 and 0.7. The value is stored whatever the port
            // constraint of the case is.
            b.g.port(p).properties.set(morvik::alg_common::nodespacing::port_placement_calculator::PORT_RATIO_OR_POSITION,
                                       0.2 + 0.5 * i);
            b.port_label(p, 14 + offset, 7);
            offset += 4;
        }
    }
    // One label goes inside at the top left, one below the node and one to its right, so inside
    // and outside label cells both take part in the measurement.
    const std::array<EnumSet<NLP>, 3> placements{EnumSet<NLP>{NLP::INSIDE, NLP::V_TOP, NLP::H_LEFT},
                                                 EnumSet<NLP>{NLP::OUTSIDE, NLP::V_BOTTOM, NLP::H_CENTER},
                                                 EnumSet<NLP>{NLP::OUTSIDE, NLP::V_CENTER, NLP::H_RIGHT}};
    for (const auto& placement : placements) {
        LabelId l = b.node_label(n, 25, 9);
        b.g.label(l).properties.set(opt::NODE_LABELS_PLACEMENT, placement);
    }
    return n;
}

class NodeSpacingMeasure : public testing::TestWithParam<MeasureCase> {};

// The third argument of process_node_size decides whether results are written: false measures,
// true applies. Both must return the same size, and measuring must leave the node at 33 x 21 with
// its ports and labels where they were.
TEST_P(NodeSpacingMeasure, MeasuringEqualsApplyingAndChangesNothing) {
    const MeasureCase& s = GetParam();
    ArenaBuilder measured;
    NodeId m = build(measured, s);
    // A full copy, taken after building and before measuring. Comparing with it finds a write to
    // any port or label position in the graph, not just to those a case is about.
    const RuvGraph before = measured.g;
    RuvGraphAdapter measure_adapter = measured.adapter();
    auto size = process_node_size(measure_adapter, m, false, false);
    // The assertion ends the test here on an error, so the later uses of *size have a value to
    // read.
    ASSERT_TRUE(size.has_value()) << size.error();
    EXPECT_EQ(measured.node_size(m), (KVector{33, 21}));
    for (std::size_t i = 0; i < before.ports.size(); ++i) {
        EXPECT_EQ(measured.g.ports[i].x, before.ports[i].x);
        EXPECT_EQ(measured.g.ports[i].y, before.ports[i].y);
    }
    for (std::size_t i = 0; i < before.labels.size(); ++i) {
        EXPECT_EQ(measured.g.labels[i].x, before.labels[i].x);
        EXPECT_EQ(measured.g.labels[i].y, before.labels[i].y);
    }

    // Applying works on a freshly built graph. Reusing the measured one would let a stray change
    // from the first call influence the second result.
    ArenaBuilder applied;
    NodeId a = build(applied, s);
    RuvGraphAdapter apply_adapter = applied.adapter();
    auto written = process_node_size(apply_adapter, a, true, false);
    ASSERT_TRUE(written.has_value());
    // The returned size and the size stored on the node are checked separately, since applying
    // could return the right value and write another.
    EXPECT_EQ(*written, *size) << s.title;
    EXPECT_EQ(applied.node_size(a), *size) << s.title;
}

// Fields a case does not name keep the defaults of MeasureCase, so the first case still has
// outside port labels and undefined port constraints. Designated initializers must follow the
// order in which the fields are declared.
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeSpacingMeasure,
    testing::Values(
        MeasureCase{.title = "no constraints", .constraints = {}},
        MeasureCase{.title = "ports and labels", .constraints = {SC::PORTS, SC::PORT_LABELS, SC::NODE_LABELS}},
        MeasureCase{.title = "everything with padding",
                    .constraints = {SC::PORTS, SC::PORT_LABELS, SC::NODE_LABELS, SC::MINIMUM_SIZE},
                    .options = EnumSet<SO>{SO::COMPUTE_PADDING, SO::MINIMUM_SIZE_ACCOUNTS_FOR_PADDING,
                                           SO::DEFAULT_MINIMUM_SIZE}},
        MeasureCase{.title = "inside port labels", .constraints = {SC::PORTS, SC::PORT_LABELS},
                    .port_constraints = opt::PortConstraints::FIXED_ORDER, .port_labels = {PLP::INSIDE}},
        MeasureCase{.title = "fixed ratio", .constraints = {SC::PORTS}, .port_constraints = opt::PortConstraints::FIXED_RATIO},
        MeasureCase{.title = "fixed position", .constraints = {SC::PORTS, SC::PORT_LABELS},
                    .port_constraints = opt::PortConstraints::FIXED_POS},
        MeasureCase{.title = "overhanging labels", .constraints = {SC::NODE_LABELS},
                    .options = EnumSet<SO>{SO::OUTSIDE_NODE_LABELS_OVERHANG}},
        MeasureCase{.title = "minimum size", .constraints = {SC::MINIMUM_SIZE}, .minimum = KVector{80, 0}},
        MeasureCase{.title = "fixed graph size", .constraints = {SC::PORTS}, .fixed_graph_size = true}));

// Cases fill this struct by position and no field has a default, so a new or moved field means
// editing each case.
struct SizeCase {
    const char* title;
    KVector start;
    EnumSet<SC> constraints;
    std::optional<EnumSet<SO>> options;
    std::optional<KVector> minimum;
    bool fixed_graph_size;
    KVector expected;
};

class NodeSpacingNodeSize : public testing::TestWithParam<SizeCase> {};

// Goes through the pass over the whole graph instead of sizing one node directly. The node has no
// ports or labels, so the result comes from the start size, the minimum and the padding alone.
TEST_P(NodeSpacingNodeSize, SizeFromConstraints) {
    const SizeCase& c = GetParam();
    ArenaBuilder b;
    if (c.fixed_graph_size) b.g.node(b.g.root).properties.set(opt::NODE_SIZE_FIXED_GRAPH_SIZE, true);
    NodeId n = b.node(c.start.x, c.start.y);
    b.g.node(n).properties.set(opt::NODE_SIZE_CONSTRAINTS, c.constraints);
    if (c.options) b.g.node(n).properties.set(opt::NODE_SIZE_OPTIONS, *c.options);
    if (c.minimum) b.g.node(n).properties.set(opt::NODE_SIZE_MINIMUM, *c.minimum);
    RuvGraphAdapter adapter = b.adapter();
    ASSERT_TRUE(calculate_label_and_node_sizes(adapter).has_value());
    EXPECT_EQ(b.node_size(n), c.expected) << c.title;
}

// A negative component of a given minimum falls back to the default of 20, so {35, -1} becomes
// {35, 20}. Accounting for padding adds 5 on each side: 35 + 10 = 45 and 20 + 10 = 30. An explicit
// empty option set removes the default minimum, and the node shrinks to 0 x 0. With a fixed graph
// size the larger value wins per axis: max(70, 20) = 70 and max(9, 20) = 20.
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeSpacingNodeSize,
    testing::Values(SizeCase{"empty constraints keep the size", {7, 9}, {}, std::nullopt, std::nullopt, false, {7, 9}},
                    SizeCase{"port labels alone keep the size", {7, 9}, {SC::PORT_LABELS}, std::nullopt, std::nullopt, false, {7, 9}},
                    SizeCase{"default minimum", {7, 9}, {SC::MINIMUM_SIZE}, std::nullopt, std::nullopt, false, {20, 20}},
                    SizeCase{"no default minimum", {7, 9}, {SC::MINIMUM_SIZE}, EnumSet<SO>{}, std::nullopt, false, {0, 0}},
                    SizeCase{"given minimum", {7, 9}, {SC::MINIMUM_SIZE}, std::nullopt, KVector{35, -1}, false, {35, 20}},
                    SizeCase{"minimum inside the padding", {7, 9}, {SC::MINIMUM_SIZE, SC::PORTS, SC::PORT_LABELS},
                             EnumSet<SO>{SO::DEFAULT_MINIMUM_SIZE, SO::MINIMUM_SIZE_ACCOUNTS_FOR_PADDING}, KVector{35, -1},
                             false, {45, 30}},
                    SizeCase{"fixed graph size never shrinks", {70, 9}, {SC::MINIMUM_SIZE}, std::nullopt, std::nullopt, true,
                             {70, 20}}));

// A port on the EAST side takes up height, so the test looks at y alone. Both results exceed the
// start height of 10, which shows that the node grew for the port.
TEST(NodeSpacingNodeSize, FixedPortsNeedTheirSideLength) {
    for (auto pc : {opt::PortConstraints::FIXED_POS, opt::PortConstraints::FREE}) {
        ArenaBuilder b;
        NodeId n = b.node(10, 10);
        b.g.node(n).properties.set(opt::NODE_SIZE_CONSTRAINTS, EnumSet<SC>{SC::PORTS});
        b.g.node(n).properties.set(opt::PORT_CONSTRAINTS, pc);
        b.port(n, PortSide::EAST, 10, 50, 4, 10);
        RuvGraphAdapter adapter = b.adapter();
        ASSERT_TRUE(calculate_label_and_node_sizes(adapter).has_value());
        // Fixed position: the port ends at y 60. Free: one distributed port needs 10 + 2 x 10.
        EXPECT_EQ(b.node_size(n).y, pc == opt::PortConstraints::FIXED_POS ? 60.0 : 30.0);
    }
}

// The three EAST ports set the height: 3 x 10 for the ports and 4 x 10 for the spacing around
// them, 70. One port on NORTH or SOUTH needs 10 + 2 x 10 = 30 in width. Both beat the default
// minimum of 20. The south port must be placed with the final height of 70, not the initial 10;
// the north port sits its own height above the node.
TEST(NodeSpacingNodeSize, SouthPortsEndAtTheNodeHeight) {
    ArenaBuilder b;
    NodeId n = b.node(10, 10);
    b.g.node(n).properties.set(opt::NODE_SIZE_CONSTRAINTS, EnumSet<SC>{SC::PORTS, SC::MINIMUM_SIZE});
    PortId south = b.port(n, PortSide::SOUTH);
    PortId north = b.port(n, PortSide::NORTH);
    b.port(n, PortSide::EAST);
    b.port(n, PortSide::EAST);
    b.port(n, PortSide::EAST);
    RuvGraphAdapter adapter = b.adapter();
    ASSERT_TRUE(calculate_label_and_node_sizes(adapter).has_value());
    EXPECT_EQ(b.node_size(n), (KVector{30, 70}));
    EXPECT_EQ(b.port_position(south), (KVector{10, 70}));
    EXPECT_EQ(b.port_position(north), (KVector{10, -10}));
}

// Defaults are stored on the root when a node needs them. With no nodes the pass must succeed and
// leave the root's properties empty.
TEST(NodeSpacingNodeSize, EmptyGraphDoesNothing) {
    ArenaBuilder b;
    RuvGraphAdapter adapter = b.adapter();
    EXPECT_TRUE(calculate_label_and_node_sizes(adapter).has_value());
    EXPECT_TRUE(b.g.node(b.g.root).properties.empty());
}

TEST(NodeSpacingInsidePadding, FromTheOuterRowsAndColumnsOfInsideLabels) {
    ArenaBuilder b;
    NodeId n = b.node(10, 10);
    // The same adapter serves both calls. Labels and spacing added to the graph in between are
    // visible through it.
    RuvGraphAdapter adapter = b.adapter();
    auto none = compute_inside_node_label_padding(adapter, n, opt::Direction::RIGHT);
    ASSERT_TRUE(none.has_value());
    EXPECT_EQ(*none, Spacing{});

    const auto add = [&](double w, double h, EnumSet<NLP> placement) {
        LabelId l = b.node_label(n, w, h);
        b.g.label(l).properties.set(opt::NODE_LABELS_PLACEMENT, placement);
    };
    b.g.node(b.g.root).properties.set(opt::SPACING_LABEL_LABEL, 1.0);  // grid gap 2
    // The top row gives 10 and the bottom row 6. The 30 wide bottom label also forms the left
    // column, so it counts on two sides. Each of these sides adds the label padding of 5 and the
    // gap of 2. The centre label and the 50 x 50 outside label add nothing, and with no label on
    // the right that side stays 0.
    add(20, 10, {NLP::INSIDE, NLP::V_TOP, NLP::H_CENTER});
    add(30, 6, {NLP::INSIDE, NLP::V_BOTTOM, NLP::H_LEFT});
    add(12, 7, {NLP::INSIDE, NLP::V_CENTER, NLP::H_CENTER});
    add(50, 50, {NLP::OUTSIDE, NLP::V_TOP, NLP::H_CENTER});
    auto padding = compute_inside_node_label_padding(adapter, n, opt::Direction::RIGHT);
    ASSERT_TRUE(padding.has_value());
    EXPECT_EQ(*padding, (Spacing{10 + 5 + 2, 6 + 5 + 2, 30 + 5 + 2, 0}));
}

// The placement asks for top and bottom at once. It is set on the node, which has no labels, so
// the node's own value is checked even when there is nothing to place.
TEST(NodeSpacingInsidePadding, InvalidPlacementFails) {
    ArenaBuilder b;
    NodeId n = b.node(10, 10);
    b.g.node(n).properties.set(opt::NODE_LABELS_PLACEMENT, EnumSet<NLP>{NLP::V_TOP, NLP::V_BOTTOM});
    RuvGraphAdapter adapter = b.adapter();
    auto padding = compute_inside_node_label_padding(adapter, n, opt::Direction::RIGHT);
    ASSERT_FALSE(padding.has_value());
    EXPECT_EQ(padding.error(), "Invalid node label placement: [V_TOP, V_BOTTOM]");
}


namespace sizing_pass {

// Two labelled nodes under a root holding only the label-node spacing; the first overrides the
// node label padding through its individual spacings, the second reads the root's.
ArenaBuilder two_labelled_nodes(std::vector<NodeId>& nodes) {
    ArenaBuilder b;
    b.g.node(b.g.root).properties.set(opt::SPACING_LABEL_NODE, 8.0);
    for (int i = 0; i < 2; ++i) {
        NodeId n = b.node(10, 10);
        b.g.node(n).properties.set(opt::NODE_SIZE_CONSTRAINTS, EnumSet<SC>{SC::NODE_LABELS});
        b.g.node(n).properties.set(opt::NODE_LABELS_PLACEMENT, EnumSet<NLP>{NLP::INSIDE, NLP::V_TOP, NLP::H_LEFT});
        b.node_label(n, 20, 10);
        // Ids are appended and the vector is not cleared, so a second call leaves four entries.
        // The first two fit both builders, because each creates its nodes in the same order and so
        // gives them the same ids.
        nodes.push_back(n);
    }
    morvik::graph::IndividualSpacings overrides;
    overrides.properties.set(opt::NODE_LABELS_PADDING, Spacing::uniform(1.0));
    b.g.node(nodes[0]).properties.set(opt::SPACING_INDIVIDUAL, overrides);
    return b;
}

}  // namespace sizing_pass

// Sizing the nodes in one pass may share work between them. The first node's own padding must not
// leak into the second, and the sizes, label positions and root properties must match those from
// separate calls.
TEST(NodeSpacingSizingPass, EqualsSizingEachNodeOnItsOwn) {
    std::vector<NodeId> nodes;
    ArenaBuilder pass = sizing_pass::two_labelled_nodes(nodes);
    ArenaBuilder single = sizing_pass::two_labelled_nodes(nodes);
    RuvGraphAdapter pass_adapter = pass.adapter();
    ASSERT_TRUE(calculate_label_and_node_sizes(pass_adapter));
    RuvGraphAdapter single_adapter = single.adapter();
    for (NodeId n : {nodes[0], nodes[1]}) ASSERT_TRUE(process_node_size(single_adapter, n, true, false));

    // Own padding 1 and the root's default 5 on each side of the same label.
    const KVector grown{pass.node_size(nodes[1]).x - pass.node_size(nodes[0]).x,
                        pass.node_size(nodes[1]).y - pass.node_size(nodes[0]).y};
    EXPECT_EQ(grown, (KVector{8, 8}));
    for (NodeId n : {nodes[0], nodes[1]}) {
        EXPECT_EQ(pass.node_size(n), single.node_size(n));
        EXPECT_EQ(pass.label_position(pass.g.node(n).labels[0]), single.label_position(single.g.node(n).labels[0]));
    }
    // The root's defaults are stored when a node first needs them: the ports' surrounding spacing at
    // the first node, the label padding at the second.
    std::vector<std::string> pass_keys;
    std::vector<std::string> single_keys;
    // The lists hold keys without values. An additional default stored on the root by either way
    // of sizing would make the comparison fail.
    for (const auto& [key, value] : pass.g.node(pass.g.root).properties.entries()) pass_keys.push_back(key);
    for (const auto& [key, value] : single.g.node(single.g.root).properties.entries()) single_keys.push_back(key);
    EXPECT_EQ(pass_keys, (std::vector<std::string>{std::string(opt::SPACING_LABEL_NODE.id()),
                                                   std::string(opt::SPACING_PORTS_SURROUNDING.id()),
                                                   std::string(opt::NODE_LABELS_PADDING.id())}));
    EXPECT_EQ(pass_keys, single_keys);
}

}  // namespace
