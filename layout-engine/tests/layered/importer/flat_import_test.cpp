// The layered import of one level: the layered graph, nodes, ports, labels and edges, model orders,
// graph features, the minimum size and the spacing base value.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "alg_common/nodespacing/node_size_and_label_driver.hpp"
#include "alg_layered/importer/edge_ends.hpp"
#include "alg_layered/importer/spacing_base_value.hpp"
#include "alg_layered/layered_options.hpp"
#include "layered/importer/import_fixture.hpp"

namespace {

using namespace import_fixture;
using namespace ruv_fixture;
namespace lopt = morvik::alg_layered::options_gen;
using GP = lopt::GraphProperties;
using Features = morvik::graph::EnumSet<GP>;
using morvik::graph::EnumSet;
using morvik::graph::PropertyMap;
using morvik::core::options_gen::Direction;

// Builds small input graphs with RuvBuilder, runs import_level on one level of them and compares
// the layered result with the input. The lookups node, port, edge and dummy on Imported lead from
// an input id to its layered element, or to an empty result when the element was left out, and the
// store holds the elements themselves. The import also writes to the input graph, for example
// model orders and port constraints, so several tests read the input again after the call. A
// refused input is reported through the error of top, whose exact text is checked. The spacing and
// edge-end helpers are also called directly.
TEST(FlatImport, EdgesWithoutAnEndOrWithManyEndsFail) {
    const struct {
        int sources;
        int targets;
        const char* message;
    } cases[] = {
        {0, 1, "Edges must have a source."},
        {1, 0, "Edges must have a target."},
        {0, 0, "Edges must have a source."},
        {2, 1, "Hyperedges are not supported."},
        {1, 2, "Hyperedges are not supported."},
    };
    // The row with no ends at all expects the source message, which fixes the order of the checks:
    // the source end is looked at before the target end.
    for (const auto& c : cases) {
        RuvBuilder b;
        const NodeId a = b.node("a", 0, 0, 10, 10);
        const NodeId x = b.node("x", 0, 0, 10, 10);
        // A bare edge is needed here because the builder's own edge calls take one source and one
        // target, which rules out the counts in the table.
        const EdgeId e = b.g.create_edge(b.root());
        // The first source is a and the first target is x; a second end is the other node. Row 2/1
        // thus has the sources a and x and the target x, and a count of 0 leaves that side empty.
        for (int i = 0; i < c.sources; ++i) b.g.add_edge_source(e, ShapeId::node(i == 0 ? a : x));
        for (int i = 0; i < c.targets; ++i) b.g.add_edge_target(e, ShapeId::node(i == 0 ? x : a));
        EXPECT_EQ(import_level(b.g).top.error(), c.message) << c.sources << " " << c.targets;
    }
}

// A root without children still imports into a graph of its own. An explicit direction wins;
// otherwise the aspect ratio picks one: 0.5 and 0.99 give DOWN, while 1.0, NaN and no ratio at all
// give RIGHT.
TEST(FlatImport, AnEmptyLevelGetsPaddingAndADirection) {
    const struct {
        // Empty means the option is not set on the root, which is a different input from a ratio
        // that is set to NaN.
        std::optional<double> aspect;
        // Only the last row sets it: the ratio 0.5 alone would give DOWN, so LEFT in the result
        // must come from the option.
        std::optional<Direction> direction;
        Direction expected;
    } cases[] = {
        {0.5, std::nullopt, Direction::DOWN},
        {0.99, std::nullopt, Direction::DOWN},
        {1.0, std::nullopt, Direction::RIGHT},
        {std::nullopt, std::nullopt, Direction::RIGHT},
        {std::nan(""), std::nullopt, Direction::RIGHT},
        {0.5, Direction::LEFT, Direction::LEFT},
    };
    for (const auto& c : cases) {
        RuvBuilder b;
        if (c.aspect) b.set(b.root(), lopt::ASPECT_RATIO, *c.aspect);
        if (c.direction) b.set(b.root(), lopt::DIRECTION, *c.direction);
        Imported imported = import_level(b.g);
        const auto& g = imported.store.graph(imported.graph());
        EXPECT_EQ(g.properties.get(lopt::DIRECTION), c.expected);
        // No padding is set on the root, so 12 on all four sides is what the import falls back to.
        EXPECT_EQ(g.padding, morvik::graph::Spacing::uniform(12));
        EXPECT_TRUE(g.layerless_nodes.empty());
        // Even a graph without nodes points back to the input node whose level it stands for.
        EXPECT_EQ(g.properties.try_get(ip::ORIGIN), ip::Origin::node(b.root()));
        EXPECT_TRUE(imported.features(imported.graph()).empty());
    }
}

// The graph's padding is the node's own padding plus the room its inside labels take, added side
// by side. The four own values differ, so a mix-up of two sides would show in the sum.
TEST(FlatImport, PaddingAddsTheInsideNodeLabels) {
    RuvBuilder b;
    const NodeId n = b.node("n", 0, 0, 100, 100);
    const LabelId l = b.label(LabelParent::node(n), "title", 0, 0, 30, 10);
    using NLP = opt::NodeLabelPlacement;
    b.g.label(l).properties.set(opt::NODE_LABELS_PLACEMENT, EnumSet<NLP>{NLP::INSIDE, NLP::V_TOP, NLP::H_CENTER});
    b.set(n, lopt::PADDING, morvik::graph::Spacing{1, 2, 3, 4});
    morvik::core::adapters::RuvGraphAdapter adapter(b.g, b.root());
    // The expected insets are taken from node spacing itself instead of fixed numbers, so this
    // check keeps holding when label spacing values change.
    const auto inside = morvik::alg_common::nodespacing::compute_inside_node_label_padding(adapter, n, Direction::RIGHT);
    ASSERT_TRUE(inside.has_value());
    // If the label took no room at the top, the sum below would equal the node's own top padding
    // and prove nothing about labels.
    ASSERT_GT(inside->top, 0.0);
    Imported imported = import_level(b.g, n);
    EXPECT_EQ(imported.store.graph(imported.graph()).padding,
              (morvik::graph::Spacing{inside->top + 1, inside->bottom + 2, inside->left + 3, inside->right + 4}));

    // A placement that node spacing refuses ends the import with its message.
    b.set(n, opt::NODE_LABELS_PLACEMENT, EnumSet<NLP>{NLP::V_TOP, NLP::V_BOTTOM});
    EXPECT_EQ(import_level(b.g, n).top.error(), "Invalid node label placement: [V_TOP, V_BOTTOM]");
}

// A model-order strategy makes the import number the input elements in their order of creation.
// Nodes that are not laid out or that opt out are passed over without using up a number, while
// ports and edges are counted even when they are not laid out.
TEST(FlatImport, ModelOrderNumbersNodesPortsAndEveryEdge) {
    RuvBuilder b;
    // This option turns the numbering on; the plain builder at the end of the test leaves it out
    // and gets no numbers.
    b.set(b.root(), lopt::CYCLE_BREAKING_STRATEGY, lopt::CycleBreakingStrategy::MODEL_ORDER);
    const NodeId a = b.node("a", 0, 0, 10, 10);
    const NodeId skipped = b.node("skipped", 0, 0, 10, 10);
    const NodeId c = b.node("c", 0, 0, 10, 10);
    const NodeId unnumbered = b.node("unnumbered", 0, 0, 10, 10);
    b.set(skipped, opt::NO_LAYOUT, true);
    // This opts the node out of the numbering only. It is still imported, as the list of layerless
    // nodes below shows.
    b.set(unnumbered, lopt::CONSIDER_MODEL_ORDER_NO_MODEL_ORDER, true);
    // Both nodes carry the same id, 4, so the two of them make up one group and the group count
    // checked below is 1, not 2.
    b.set(a, lopt::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CYCLE_BREAKING_ID, 4);
    b.set(c, lopt::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CYCLE_BREAKING_ID, 4);
    const PortId p0 = b.port(a, "p0", 10, 0, 1, 1);
    const PortId p1 = b.port(a, "p1", 10, 2, 1, 1);
    const PortId p2 = b.port(a, "p2", 10, 4, 1, 1);
    b.g.port(p1).properties.set(opt::NO_LAYOUT, true);
    // The edge starts at a port that is not laid out. The port is dropped, but the edge has to
    // survive, which the checks on its layered source cover.
    const EdgeId e0 = b.edge("e0", ShapeId::port(p1), ShapeId::node(c));
    const EdgeId e1 = b.edge("e1", a, c);
    b.g.edge(e1).properties.set(opt::NO_LAYOUT, true);
    const EdgeId e2 = b.edge("e2", a, c);

    Imported imported = import_level(b.g);
    ASSERT_TRUE(imported.top.has_value()) << imported.top.error();
    // try_get keeps an element without a number apart from one numbered 0; a getter that falls
    // back to a default could hide the difference.
    const auto order = [&](const PropertyMap& m) { return m.try_get(ip::MODEL_ORDER); };
    EXPECT_EQ(order(b.g.node(a).properties), 0);
    EXPECT_EQ(order(b.g.node(skipped).properties), std::nullopt);
    // The skipped node in between took no number, so c follows a directly: 0, then 1.
    EXPECT_EQ(order(b.g.node(c).properties), 1);
    EXPECT_EQ(order(b.g.node(unnumbered).properties), std::nullopt);
    EXPECT_EQ(order(b.g.port(p0).properties), 0);
    // Unlike the skipped node, the port that is not laid out does use up a number, so p2 gets 2.
    // The edges e0 to e2 below follow the same rule.
    EXPECT_EQ(order(b.g.port(p1).properties), 1);
    EXPECT_EQ(order(b.g.port(p2).properties), 2);
    EXPECT_EQ(order(b.g.edge(e0).properties), 0);
    EXPECT_EQ(order(b.g.edge(e1).properties), 1);
    EXPECT_EQ(order(b.g.edge(e2).properties), 2);
    const auto& top = imported.store.graph(imported.graph());
    // This is how many nodes were numbered, not the highest number: a and c hold 0 and 1, which
    // gives 2.
    EXPECT_EQ(top.properties.try_get(ip::MAX_MODEL_ORDER_NODES), 2);
    EXPECT_EQ(top.properties.try_get(ip::CB_NUM_MODEL_ORDER_GROUPS), 1);
    // Numbers are stored before the copy: the layered elements carry them.
    EXPECT_EQ(order(imported.store.node(*imported.node(c)).properties), 1);
    EXPECT_FALSE(imported.node(skipped).has_value());
    EXPECT_FALSE(imported.port(p1).has_value());
    EXPECT_FALSE(imported.edge(e1).has_value());
    // The edge at the no-layout port connects to a new port on the node.
    const LEdgeId le0 = *imported.edge(e0);
    EXPECT_EQ(imported.store.edge_source_node(le0), *imported.node(a));
    // An element taken over from the input carries its ORIGIN. That this port has none shows it
    // was created during the import and does not stand for p1.
    EXPECT_FALSE(imported.store.port(*imported.store.edge(le0).source).properties.has(ip::ORIGIN));
    // The layered nodes keep the input order, with only the skipped node taken out.
    EXPECT_EQ(top.layerless_nodes, (std::vector<LNodeId>{*imported.node(a), *imported.node(c), *imported.node(unnumbered)}));

    // Without a model-order strategy nothing is numbered.
    RuvBuilder plain;
    const NodeId n = plain.node("n", 0, 0, 1, 1);
    // The result can be dropped because the check is on the input graph, where the numbers would
    // have been written.
    import_level(plain.g);
    EXPECT_FALSE(plain.g.node(n).properties.has(ip::MODEL_ORDER));
}

TEST(FlatImport, LabelsWithoutTextOrWithNoLayoutAreLeftOut) {
    RuvBuilder b;
    const NodeId a = b.node("a", 0, 0, 10, 10);
    const NodeId c = b.node("c", 50, 0, 10, 10);
    const PortId p = b.port(a, "p", 10, 5, 0, 0);
    const EdgeId e = b.edge("e", ShapeId::port(p), ShapeId::node(c));
    // The same three labels go on a node, a port and an edge, since the filter has to hold for
    // each kind of parent.
    for (LabelParent parent : {LabelParent::node(a), LabelParent::port(p), LabelParent::edge(e)}) {
        b.label(parent, "kept", 1, 2, 3, 4);
        b.label(parent, "", 0, 0, 1, 1);
        const LabelId hidden = b.label(parent, "hidden", 0, 0, 1, 1);
        b.g.label(hidden).properties.set(opt::NO_LAYOUT, true);
    }
    Imported imported = import_level(b.g);
    // Joining the texts with a separator checks number, order and content in one comparison. A
    // label with empty text that slipped through would give "kept;;" and the hidden one
    // "kept;hidden;".
    const auto text_of = [&](const std::vector<LLabelId>& labels) {
        std::string out;
        for (LLabelId l : labels) out += imported.store.label(l).text + ";";
        return out;
    };
    EXPECT_EQ(text_of(imported.store.node(*imported.node(a)).labels), "kept;");
    EXPECT_EQ(text_of(imported.store.port(*imported.port(p)).labels), "kept;");
    const LEdgeId le = *imported.edge(e);
    EXPECT_EQ(text_of(imported.store.edge(le).labels), "kept;");
    const auto& label = imported.store.label(imported.store.node(*imported.node(a)).labels[0]);
    // The label was built with 1, 2, 3, 4: the first pair is the position and the second the size,
    // both taken over unchanged.
    EXPECT_EQ(label.position, (KVector{1, 2}));
    EXPECT_EQ(label.size, (KVector{3, 4}));
    // The edge label stays at the centre, stored explicitly.
    EXPECT_EQ(imported.store.label(imported.store.edge(le).labels[0]).properties.try_get(opt::EDGE_LABELS_PLACEMENT),
              opt::EdgeLabelPlacement::CENTER);
    // The sets must be equal, so this also shows that the labels on the node and the port add no
    // feature of their own.
    EXPECT_EQ(imported.features(imported.graph()), (Features{GP::CENTER_LABELS}));
}

// Each row makes one change to a graph of two unconnected nodes and names the complete set of
// features expected from it. A feature too many fails the comparison just as one too few does.
TEST(FlatImport, GraphFeatures) {
    struct Case {
        const char* name;
        // The lambdas capture nothing, so they convert to this plain function pointer. Both nodes
        // are passed to every row, and a row leaves the parameters it does not need unnamed.
        void (*build)(RuvBuilder&, NodeId a, NodeId c);
        Features features;
    };
    const Case cases[] = {
        {"end label",
         [](RuvBuilder& b, NodeId a, NodeId c) {
             const LabelId l = b.label(LabelParent::edge(b.edge("e", a, c)), "head", 0, 0, 1, 1);
             // The placement decides, not the text: TAIL makes this an end label although it reads
             // "head". Without a placement an edge label counts as a center label, as the label
             // test above shows.
             b.g.label(l).properties.set(opt::EDGE_LABELS_PLACEMENT, opt::EdgeLabelPlacement::TAIL);
         },
         {GP::END_LABELS}},
        {"hypernode with fixed sides",
         [](RuvBuilder& b, NodeId a, NodeId) {
             // The hypernode flag alone brings in HYPEREDGES as well as HYPERNODES, although this
             // graph has no edge. NON_FREE_PORTS comes from the fixed sides set next.
             b.set(a, opt::HYPERNODE, true);
             b.set(a, opt::PORT_CONSTRAINTS, opt::PortConstraints::FIXED_SIDE);
         },
         {GP::NON_FREE_PORTS, GP::HYPEREDGES, GP::HYPERNODES}},
        {"comment box", [](RuvBuilder& b, NodeId a, NodeId) { b.set(a, opt::COMMENT_BOX, true); }, {GP::COMMENTS}},
        {"self loop", [](RuvBuilder& b, NodeId a, NodeId) { b.edge("loop", a, a); }, {GP::SELF_LOOPS}},
        {"north port",
         [](RuvBuilder& b, NodeId a, NodeId) {
             // The side is given by the port's property. The node's port constraints stay
             // untouched, so NON_FREE_PORTS is not part of the expected set.
             b.g.port(b.port(a, "p", 5, 0, 1, 1)).properties.set(opt::PORT_SIDE, opt::PortSide::NORTH);
         },
         {GP::NORTH_SOUTH_PORTS}},
        {"partitions", [](RuvBuilder& b, NodeId, NodeId) { b.set(b.root(), opt::PARTITIONING_ACTIVATE, true); },
         {GP::PARTITIONS}},
    };
    for (const Case& c : cases) {
        RuvBuilder b;
        const NodeId a = b.node("a", 0, 0, 10, 10);
        const NodeId other = b.node("c", 50, 0, 10, 10);
        c.build(b, a, other);
        Imported imported = import_level(b.g);
        // A failed assertion leaves the whole test, so the rows after it do not run; the row's
        // name in the message tells where it stopped.
        ASSERT_TRUE(imported.top.has_value()) << c.name << ": " << imported.top.error();
        EXPECT_EQ(imported.features(imported.graph()), c.features) << c.name;
        // Wrapping the name in a string compares the characters; two char pointers would be
        // compared by address.
        if (std::string(c.name) == "hypernode with fixed sides") {
            // The layered hypernode ends up with FREE although the input says FIXED_SIDE, while
            // the graph still reports NON_FREE_PORTS. The feature therefore reflects the input's
            // constraint, not the final one.
            EXPECT_EQ(imported.store.node(*imported.node(a)).properties.get(opt::PORT_CONSTRAINTS),
                      opt::PortConstraints::FREE);
        }
    }
}

// Two input edges that leave the same port must meet at one layered port instead of getting a port
// each. The second half repeats the input with an interactive strategy, under which the bend
// points are kept.
TEST(FlatImport, TwoEdgesOnOnePortShareTheLayeredPort) {
    RuvBuilder b;
    const PartingEdges parting = parting_edges(b);
    Imported imported = import_level(b.g);
    const LPortId p = *imported.port(parting.p);
    EXPECT_EQ(imported.store.port(p).outgoing_edges,
              (std::vector<LEdgeId>{*imported.edge(parting.e1), *imported.edge(parting.e2)}));
    // Two edges at one port are enough for this feature, even though a single edge with several
    // sources or targets is refused by the import.
    EXPECT_TRUE(imported.features(imported.graph()).contains(GP::HYPEREDGES));
    // Comparing with false demands that the value is stored; a port without the property would
    // give an empty result, which is not equal to false.
    EXPECT_EQ(imported.store.port(p).properties.try_get(ip::INSIDE_CONNECTIONS), false);
    // Junction points never reach the layered edge; without an interactive strategy no bend points are kept.
    EXPECT_FALSE(imported.store.edge(*imported.edge(parting.e1)).properties.has(ip::ORIGINAL_BENDPOINTS));

    RuvBuilder interactive;
    // The same input is built again because the ids belong to the builder that made them.
    const PartingEdges again = parting_edges(interactive);
    interactive.set(interactive.root(), lopt::NODE_PLACEMENT_STRATEGY, lopt::NodePlacementStrategy::INTERACTIVE);
    // The point (1, 1) is not among the expected bend points, so a junction point that got mixed
    // into them would be noticed.
    interactive.g.edge(again.e1).properties.set(opt::JUNCTION_POINTS, KVectorChain{{{1, 1}}});
    Imported kept = import_level(interactive.g);
    const auto& edge = kept.store.edge(*kept.edge(again.e1));
    EXPECT_EQ(edge.properties.try_get(ip::ORIGINAL_BENDPOINTS), (KVectorChain{{{10, 5}, {50, 5}, {100, 5}}}));
    EXPECT_FALSE(edge.properties.has(opt::JUNCTION_POINTS));
}

// An end at a node with fixed sides takes its port position from the edge section, made relative
// to the node, and its side from the border that position lies on. An end at a free node ignores
// the section.
TEST(FlatImport, EndPointsOfFixedSidePorts) {
    RuvBuilder b;
    b.g.node(b.root()).x = 1000;  // the root's own position cancels out
    const NodeId a = b.node("a", 0, 0, 10, 10);
    const NodeId c = b.node("c", 50, 0, 20, 20);
    b.set(c, opt::PORT_CONSTRAINTS, opt::PortConstraints::FIXED_SIDE);
    const EdgeId e = b.edge("e", a, c);
    // The end point (50, 10) less the position of c, (50, 0), gives (0, 10). With x at 0 it lies
    // on the left border of c, hence WEST below.
    b.section(e, {{10, 5}, {50, 10}});
    Imported imported = import_level(b.g);
    const auto& edge = imported.store.edge(*imported.edge(e));
    EXPECT_EQ(imported.store.port(*edge.target).position, (KVector{0, 10}));
    EXPECT_EQ(imported.store.port(*edge.target).side, opt::PortSide::WEST);
    // The free source gets no point: the direction's side.
    EXPECT_EQ(imported.store.port(*edge.source).position, (KVector{0, 0}));
    // Neither a direction nor an aspect ratio is set, so the graph runs to the RIGHT and an
    // outgoing port faces EAST.
    EXPECT_EQ(imported.store.port(*edge.source).side, opt::PortSide::EAST);

    // A negative size under fixed sides ends the import with a message.
    b.g.node(c).width = -5;
    EXPECT_EQ(import_level(b.g).top.error(),
              "The highx must be bigger then lowx and the highy must be bigger then lowy");
}

// The input has no ports here, so the feature cannot come from a port's side property; it has to
// be recorded when the import creates the port.
TEST(FlatImport, CreatedNorthSouthPortsAreRecorded) {
    RuvBuilder b;
    const NodeId a = b.node("a", 0, 0, 10, 10);
    const NodeId c = b.node("c", 50, 50, 20, 20);
    b.set(c, opt::PORT_CONSTRAINTS, opt::PortConstraints::FIXED_SIDE);
    const EdgeId e = b.edge("e", c, a);
    // The start (60, 50) less the position of c, (50, 50), is (10, 0). With y at 0 it lies on the
    // top border, which makes the created port a NORTH port.
    b.section(e, {{60, 50}, {5, 10}});
    Imported imported = import_level(b.g);
    const auto& edge = imported.store.edge(*imported.edge(e));
    EXPECT_EQ(imported.store.port(*edge.source).side, opt::PortSide::NORTH);
    EXPECT_TRUE(imported.features(imported.graph()).contains(GP::NORTH_SOUTH_PORTS));
}

// The hidden node is not imported, so the edge finds no layered target and the flat import fails.
// With INCLUDE_CHILDREN on the root such an edge is skipped instead.
TEST(FlatImport, EdgesToOtherLevelsAndNoLayoutChildrenMissTheirEnds) {
    RuvBuilder b;
    const NodeId a = b.node("a", 0, 0, 10, 10);
    const NodeId hidden = b.node("hidden", 0, 0, 10, 10);
    b.set(hidden, opt::NO_LAYOUT, true);
    b.edge("e", a, hidden);
    const std::string message = import_level(b.g).top.error();
    EXPECT_EQ(message, morvik::alg_layered::importer::MISSING_END_MESSAGE);
    // Comparing with the constant alone would pass whatever text it held; the length ties down the
    // constant itself.
    EXPECT_EQ(message.size(), 347u);
}

// When the level of n is imported, an inside self loop of n belongs to that level although it is
// stored one level higher. Its ends are the dummies that stand for the ports of n.
TEST(FlatImport, InsideSelfLoopsAndInsideConnections) {
    RuvBuilder b;
    const NodeId n = b.node("n", 0, 0, 50, 50);
    b.set(n, opt::INSIDE_SELF_LOOPS_ACTIVATE, true);
    const NodeId a = b.node("a", 0, 0, 10, 10, n);
    const NodeId inner = b.node("inner", 0, 0, 5, 5, a);
    const PortId p = b.port(a, "p", 0, 0, 1, 1);
    const PortId q = b.port(a, "q", 0, 5, 1, 1);
    // This edge leads from p into the interior of a, which is why p reports inside connections
    // below while q, which has no edge, does not.
    b.edge("down", ShapeId::port(p), ShapeId::node(inner));
    const PortId west = b.port(n, "west", -1, 20, 1, 1);
    const PortId east = b.port(n, "east", 50, 20, 1, 1);
    const EdgeId loop = b.edge("loop", ShapeId::port(west), ShapeId::port(east));
    const EdgeId plain_loop = b.edge("plainLoop", ShapeId::port(east), ShapeId::port(west));
    // Only this loop is marked. The other one stays out of the level of n, so the option on the
    // node alone is not enough.
    b.g.edge(loop).properties.set(opt::INSIDE_SELF_LOOPS_YO, true);
    // The loop lies at the root, so an import of n that looked only at the edges contained in n
    // would not find it.
    ASSERT_EQ(b.g.edge(loop).containing_node, b.root());

    Imported imported = import_level(b.g, n);
    ASSERT_TRUE(imported.top.has_value()) << imported.top.error();
    // The loop held by the parent runs between the dummies of the node's ports.
    const LEdgeId l = *imported.edge(loop);
    EXPECT_EQ(imported.store.edge_source_node(l), *imported.dummy(west));
    EXPECT_EQ(imported.store.edge_target_node(l), *imported.dummy(east));
    EXPECT_FALSE(imported.edge(plain_loop).has_value());
    EXPECT_EQ(imported.store.port(*imported.port(p)).properties.try_get(ip::INSIDE_CONNECTIONS), true);
    EXPECT_EQ(imported.store.port(*imported.port(q)).properties.try_get(ip::INSIDE_CONNECTIONS), false);
    EXPECT_EQ(imported.store.node(*imported.node(a)).properties.try_get(ip::COMPOUND_NODE), true);
    EXPECT_FALSE(imported.node(inner).has_value());  // below the level

    // A loop at the node itself has no layered end in the node's own level.
    const EdgeId node_loop = b.edge("nodeLoop", n, n);
    // The mark brings the loop into the level of n, where it then needs two ends. It is attached
    // to the node itself and not to ports, so there is no dummy to connect it to.
    b.g.edge(node_loop).properties.set(opt::INSIDE_SELF_LOOPS_YO, true);
    EXPECT_EQ(import_level(b.g, n).top.error(), morvik::alg_layered::importer::MISSING_END_MESSAGE);
}

// For a nested level with a minimum size constraint, the graph's minimum is, in each dimension,
// the larger of the node's minimum option and the size node spacing computes.
TEST(FlatImport, MinimumGraphSizeFromTheGraphNode) {
    RuvBuilder b;
    const NodeId n = b.node("n", 0, 0, 50, 50);
    b.set(n, opt::NODE_SIZE_CONSTRAINTS, EnumSet<opt::SizeConstraint>{opt::SizeConstraint::MINIMUM_SIZE});
    b.set(n, opt::NODE_SIZE_MINIMUM, KVector{70, 5});
    b.node("a", 0, 0, 10, 10, n);
    Imported imported = import_level(b.g, n);
    ASSERT_TRUE(imported.top.has_value()) << imported.top.error();
    // The input node gets free port constraints; the graph a minimum of at least the node's.
    EXPECT_EQ(b.g.node(n).properties.try_get(opt::PORT_CONSTRAINTS), opt::PortConstraints::FREE);
    morvik::core::adapters::RuvGraphAdapter adapter(b.g, b.root());
    // This runs after the import on purpose: by now the node has the free port constraints the
    // import wrote, and the expected size is computed from the node in that state.
    const auto size = morvik::alg_common::nodespacing::process_node_size(adapter, n, false, true);
    ASSERT_TRUE(size.has_value());
    const auto& options = imported.store.graph(imported.graph()).properties;
    EXPECT_TRUE(options.try_get(opt::NODE_SIZE_CONSTRAINTS)->contains(opt::SizeConstraint::MINIMUM_SIZE));
    EXPECT_EQ(options.try_get(opt::NODE_SIZE_MINIMUM), (KVector{std::fmax(70, size->x), std::fmax(5, size->y)}));

    // The level of the root has no parent: no minimum size is computed.
    RuvBuilder top;
    top.set(top.root(), opt::NODE_SIZE_CONSTRAINTS, EnumSet<opt::SizeConstraint>{opt::SizeConstraint::MINIMUM_SIZE});
    import_level(top.g);
    // The import leaves port constraints behind on a node whose minimum size it computes, so their
    // absence shows that this step did not run for the root.
    EXPECT_FALSE(top.g.node(top.root()).properties.has(opt::PORT_CONSTRAINTS));
}

// One base value fills in the spacings that have not been set, each as a fixed ratio of the base.
// Values that are already set win.
TEST(FlatImport, SpacingBaseValue) {
    using morvik::alg_layered::importer::apply_spacings_with_base_value;
    PropertyMap near;
    // The difference from 20 is only 0.00005, which counts as equal to 20, and for that base
    // nothing is written.
    apply_spacings_with_base_value(near, 20.00005);
    EXPECT_TRUE(near.empty());

    PropertyMap map;
    map.set(opt::SPACING_EDGE_EDGE, 3.0);
    apply_spacings_with_base_value(map, 40);
    // The count includes the edge spacing set beforehand, so the call added 13 entries.
    EXPECT_EQ(map.size(), 14u);
    EXPECT_EQ(map.try_get(opt::SPACING_NODE_NODE), 40.0);
    EXPECT_EQ(map.try_get(opt::SPACING_EDGE_EDGE), 3.0);
    EXPECT_EQ(map.try_get(opt::SPACING_EDGE_NODE), 20.0);
    // A spacing whose ratio is zero is still written, so it is present as 0 and not left out.
    EXPECT_EQ(map.try_get(opt::SPACING_LABEL_LABEL), 0.0);
    // Spelled out as ratio times base, 2 of 20 for a base of 40, which comes to 4.
    EXPECT_EQ(map.try_get(opt::SPACING_EDGE_LABEL), 2.0 / 20.0 * 40.0);
    EXPECT_EQ(map.try_get(lopt::SPACING_NODE_NODE_BETWEEN_LAYERS), 40.0);

    RuvBuilder b;
    b.set(b.root(), lopt::SPACING_BASE_VALUE, 10.0);
    Imported imported = import_level(b.g);
    // Here the import applies the base from the root's option: port spacing is half of 10, and it
    // is stored on the layered graph.
    EXPECT_EQ(imported.store.graph(imported.graph()).properties.try_get(opt::SPACING_PORT_PORT), 5.0);
}

// Covers the helpers that turn a point into absolute coordinates and that recognize self loops,
// without running an import.
TEST(FlatImport, EdgeEnds) {
    using namespace morvik::alg_layered::importer;
    RuvBuilder b;
    const NodeId a = b.node("a", 1, 2, 10, 10);
    const NodeId inner = b.node("inner", 10, 20, 5, 5, a);
    // The offsets of the node and its ancestors add up: 1 + 10 + 1 = 12 and 1 + 20 + 2 = 23.
    // Without a node, as in the next check, the point stays as it is.
    EXPECT_EQ(to_absolute(b.g, {1, 1}, inner), (KVector{12, 23}));
    EXPECT_EQ(to_absolute(b.g, {1, 1}, std::nullopt), (KVector{1, 1}));
    const PortId p = b.port(a, "p", 0, 0, 1, 1);
    // The ends are compared by node, so an edge from a port of a to a itself is a loop. An edge to
    // a child is not, and an edge without ends gives false instead of failing.
    EXPECT_TRUE(is_ruv_self_loop(b.g, b.edge("loop", ShapeId::port(p), ShapeId::node(a))));
    EXPECT_FALSE(is_ruv_self_loop(b.g, b.edge("out", a, inner)));
    EXPECT_FALSE(is_ruv_self_loop(b.g, b.g.create_edge(b.root())));
}

}  // namespace
