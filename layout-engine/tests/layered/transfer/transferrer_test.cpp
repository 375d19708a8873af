// Writing a layered layout back into the arena graph.
#include <gtest/gtest.h>

#include <vector>

#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/processors/label_dummy_switcher.hpp"
#include "alg_layered/transfer/transferrer.hpp"
#include "core/options_gen/core_options.hpp"
#include "layered/importer/import_fixture.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace import_fixture;
using ruv_fixture::RuvBuilder;
using morvik::graph::EnumSet;
using morvik::graph::KVector;
using morvik::graph::KVectorChain;
using morvik::graph::LabelParent;
using morvik::graph::ShapeId;
using morvik::graph::Spacing;
namespace copt = morvik::core::options_gen;
namespace lopt = morvik::alg_layered::options_gen;
namespace transferrer = morvik::alg_layered::transferrer;
using Points = std::vector<KVector>;

// Writes the layout of the imported graph to the content of the given node. A failed ASSERT
// returns from this helper alone, so the calling test runs on and may report follow-on failures.
void transfer(Imported& imported, RuvBuilder& b, morvik::graph::NodeId node) {
    const auto result = transferrer::apply_layout(imported.store, b.g, imported.graph(), node);
    ASSERT_TRUE(result) << result.error();
}

// These overloads turn the separate coordinates into one vector, so that a failed check shows both
// at once.
KVector position(const morvik::graph::RuvNode& n) { return {n.x, n.y}; }
KVector position(const morvik::graph::RuvPort& p) { return {p.x, p.y}; }
KVector position(const morvik::graph::RuvLabel& l) { return {l.x, l.y}; }
KVector size(const morvik::graph::RuvNode& n) { return {n.width, n.height}; }

// Two nodes a (with a port on the east) and b (with one on the west) and an edge between the two
// ports with a label; the layered elements are placed by hand as a layout would.
struct TwoNodes {
    RuvBuilder b;
    morvik::graph::NodeId a, c;
    morvik::graph::PortId pa, pc;
    morvik::graph::EdgeId e;
    morvik::graph::LabelId edge_label, placed_label, fixed_label, port_label;
    Imported imported;

    // The hook runs when the elements exist but before the import, so that options set in it are
    // seen by the importer. It is a plain function pointer, hence its lambdas capture nothing and
    // receive the fixture as an argument.
    explicit TwoNodes(void (*before_import)(TwoNodes&) = nullptr) {
        // The input sizes, 10 and 7, differ from the layered sizes set below, 33 and 44, so a
        // check can tell which of them was written back.
        a = b.node("a", 0, 0, 10, 10);
        c = b.node("c", 0, 0, 7, 7);
        pa = b.port(a, "pa", 0, 0, 0, 0);
        pc = b.port(c, "pc", 0, 0, 0, 0);
        e = b.edge("e", ShapeId::port(pa), ShapeId::port(pc));
        edge_label = b.label(LabelParent::edge(e), "e", 0, 0, 4, 2);
        placed_label = b.label(LabelParent::node(a), "a", 0, 0, 3, 3);
        // Only this node label has a placement. The label of c has none and starts at (1, 1), so
        // it shows whether its input position survives.
        b.g.label(placed_label).properties.set(copt::NODE_LABELS_PLACEMENT, {copt::NodeLabelPlacement::INSIDE});
        fixed_label = b.label(LabelParent::node(c), "c", 1, 1, 3, 3);
        port_label = b.label(LabelParent::port(pa), "p", 1, 1, 2, 2);
        // Only a gets a size constraint, which lets one transfer cover both a node that takes its
        // layered size and one that keeps its own.
        b.set(a, copt::NODE_SIZE_CONSTRAINTS, {copt::SizeConstraint::MINIMUM_SIZE});
        if (before_import) before_import(*this);
        imported = import_level(b.g);
        // A fatal assertion cannot be used in a constructor, so a failed import is only recorded
        // here.
        EXPECT_TRUE(imported.top) << imported.top.error();

        LGraphArena& s = imported.store;
        s.node(*imported.node(a)).position = {0, 0};
        s.node(*imported.node(a)).size = {33, 33};
        s.node(*imported.node(c)).position = {50, 0};
        s.node(*imported.node(c)).size = {44, 44};
        // Port positions are relative to their node. With the anchor at zero, an edge end is
        // simply the node's position plus the port's.
        s.port(*imported.port(pa)).position = {10, 5};
        s.port(*imported.port(pa)).anchor = {0, 0};
        s.port(*imported.port(pc)).position = {0, 5};
        s.port(*imported.port(pc)).anchor = {0, 0};
        s.edge(*imported.edge(e)).bend_points = {{30, 5}};
        s.label(*imported.label(edge_label)).position = {30, -10};
        s.label(*imported.label(placed_label)).position = {2, 2};
        s.label(*imported.label(fixed_label)).position = {9, 9};
        s.label(*imported.label(port_label)).position = {3, 3};
        // The content's size without padding; the transfer adds the padding when it sizes the
        // root.
        s.graph(imported.graph()).size = {60, 10};
    }
};

TEST(Transferrer, NodesPortsEdgesAndLabels) {
    TwoNodes t([](TwoNodes& t) {
        t.b.g.edge(t.e).properties.set(lopt::EDGE_ROUTING, copt::EdgeRouting::POLYLINE);
        t.b.section(t.e, {{1, 1}, {2, 2}});
        // Marks the first of the two sections, so that the test can tell which one is reused.
        t.b.g.section(t.b.g.edge(t.e).sections[0]).identifier = "first";
        t.b.section(t.e, {{3, 3}, {4, 4}});
    });
    // Set on c alone; a ends with -1 for the same option.
    t.imported.store.node(*t.imported.node(t.c)).properties.set(lopt::LAYERING_LAYER_ID, 1);
    t.imported.store.edge(*t.imported.edge(t.e)).properties.set(copt::JUNCTION_POINTS, KVectorChain{{{1, 1}}});
    transfer(t.imported, t.b, t.b.root());
    auto& g = t.b.g;

    // Padding 12 on every side moves content by (12, 12).
    EXPECT_EQ(position(g.node(t.a)), (KVector{12, 12}));
    // Layered x 50 plus padding 12.
    EXPECT_EQ(position(g.node(t.c)), (KVector{62, 12}));
    EXPECT_EQ(size(g.node(t.a)), (KVector{33, 33}));  // size constraints: the layered size
    EXPECT_EQ(size(g.node(t.c)), (KVector{7, 7}));    // none: the input size
    EXPECT_EQ(g.node(t.a).properties.try_get(lopt::LAYERING_LAYER_ID), -1);
    EXPECT_EQ(g.node(t.c).properties.try_get(lopt::LAYERING_LAYER_ID), 1);
    EXPECT_EQ(g.node(t.c).properties.try_get(lopt::CROSSING_MINIMIZATION_POSITION_ID), -1);
    // Relative to the node, so no padding is added. The same holds for the node and port labels
    // further down.
    EXPECT_EQ(position(g.port(t.pa)), (KVector{10, 5}));

    // The edge keeps one section, the first one's identifier, with the new route.
    ASSERT_EQ(g.edge(t.e).sections.size(), 1u);
    const auto& section = g.section(g.edge(t.e).sections[0]);
    EXPECT_EQ(section.identifier, "first");
    // Node 0, port 10 and padding 12 add up to x = 22; 0 + 5 + 12 gives y = 17. The bend at 30
    // becomes 42, and the end is 50 + 0 + 12 = 62.
    EXPECT_EQ(section.start, (KVector{22, 17}));
    EXPECT_EQ(section.bend_points, (Points{{42, 17}}));
    EXPECT_EQ(section.end, (KVector{62, 17}));
    EXPECT_EQ(section.incoming_shape, ShapeId::port(t.pa));
    EXPECT_EQ(section.outgoing_shape, ShapeId::port(t.pc));
    // Junction points lie in the same coordinates as the route, so (1, 1) moves by the padding as
    // well.
    EXPECT_EQ(g.edge(t.e).properties.get(copt::JUNCTION_POINTS).points, (Points{{13, 13}}));
    // The polyline setting on the edge is removed, in contrast to splines, which the next test
    // finds stored.
    EXPECT_FALSE(g.edge(t.e).properties.has(lopt::EDGE_ROUTING));

    // An edge label belongs to the graph's content and moves with the padding: 30 + 12 = 42 and
    // -10 + 12 = 2.
    EXPECT_EQ(position(g.label(t.edge_label)), (KVector{42, 2}));
    EXPECT_EQ(g.label(t.edge_label).properties.try_get(morvik::alg_layered::processors::label_dummy_switcher::INCLUDE_LABEL),
              false);
    EXPECT_EQ(position(g.label(t.placed_label)), (KVector{2, 2}));
    EXPECT_EQ(position(g.label(t.fixed_label)), (KVector{1, 1}));  // no placement: kept
    EXPECT_EQ(position(g.label(t.port_label)), (KVector{3, 3}));

    // The root: content plus padding; its size constraints are cleared.
    EXPECT_EQ(size(g.node(t.b.root())), (KVector{84, 34}));
    EXPECT_TRUE(g.node(t.b.root()).properties.get(copt::NODE_SIZE_CONSTRAINTS).empty());
}

TEST(Transferrer, EdgeWithoutBendPointsHasEmptyJunctionPointsAndSplinesAreKept) {
    // The routing is set on the root, yet the check at the end reads it from the edge, so the
    // transfer has to carry it over.
    TwoNodes t([](TwoNodes& t) { t.b.set(t.b.root(), lopt::EDGE_ROUTING, copt::EdgeRouting::SPLINES); });
    t.imported.store.edge(*t.imported.edge(t.e)).bend_points.clear();
    transfer(t.imported, t.b, t.b.root());
    auto& g = t.b.g;
    const auto& section = g.section(g.edge(t.e).sections[0]);
    EXPECT_TRUE(section.bend_points.empty());
    EXPECT_EQ(section.start, (KVector{22, 17}));
    EXPECT_EQ(section.end, (KVector{62, 17}));
    // Junction points must be present although empty, so that a reader cannot take them for left
    // over or unset. The assertion also guards the dereference on the next line.
    ASSERT_TRUE(g.edge(t.e).properties.try_get(copt::JUNCTION_POINTS));
    EXPECT_TRUE(g.edge(t.e).properties.try_get(copt::JUNCTION_POINTS)->empty());
    EXPECT_EQ(g.edge(t.e).properties.try_get(lopt::EDGE_ROUTING), copt::EdgeRouting::SPLINES);
}

TEST(Transferrer, FixedPortLabelsAndFixedGraphSize) {
    TwoNodes t([](TwoNodes& t) {
        // An empty placement set means fixed port labels, so the label keeps its input (1, 1) and
        // not the layered (3, 3).
        t.b.set(t.a, copt::PORT_LABELS_PLACEMENT, {});
        t.b.set(t.b.root(), copt::NODE_SIZE_FIXED_GRAPH_SIZE, true);
        // Smaller than the content plus padding, 84 by 34, so an ignored option would show in the
        // size.
        t.b.g.node(t.b.root()).width = 5;
        t.b.g.node(t.b.root()).height = 6;
    });
    transfer(t.imported, t.b, t.b.root());
    EXPECT_EQ(position(t.b.g.label(t.port_label)), (KVector{1, 1}));
    EXPECT_EQ(size(t.b.g.node(t.b.root())), (KVector{5, 6}));
}

// With computed padding requested, the padding used by the layout is written back to the root as
// an option. Of the root's two size constraints PORT_LABELS survives, while PORTS is dropped.
TEST(Transferrer, ComputedPaddingAndPortLabelConstraint) {
    TwoNodes t([](TwoNodes& t) {
        t.b.set(t.b.root(), copt::NODE_SIZE_OPTIONS, {copt::SizeOptions::COMPUTE_PADDING});
        t.b.set(t.b.root(), copt::NODE_SIZE_CONSTRAINTS, {copt::SizeConstraint::PORT_LABELS, copt::SizeConstraint::PORTS});
    });
    transfer(t.imported, t.b, t.b.root());
    auto& options = t.b.g.node(t.b.root()).properties;
    EXPECT_EQ(options.try_get(lopt::PADDING), Spacing::uniform(12.0));
    EXPECT_EQ(options.get(copt::NODE_SIZE_CONSTRAINTS),
              (EnumSet<copt::SizeConstraint>{copt::SizeConstraint::PORT_LABELS}));
}

// Node c has no size constraints and would keep its 7 by 7, but this placement strategy with
// NODE_SIZE flexibility may resize nodes, so the layered 44 by 44 has to be taken over.
TEST(Transferrer, NetworkSimplexNodeFlexibilityResizes) {
    TwoNodes t([](TwoNodes& t) {
        t.b.set(t.b.root(), lopt::NODE_PLACEMENT_STRATEGY, lopt::NodePlacementStrategy::NETWORK_SIMPLEX);
        t.b.set(t.b.root(), lopt::NODE_PLACEMENT_NETWORK_SIMPLEX_NODE_FLEXIBILITY_DEFAULT, lopt::NodeFlexibility::NODE_SIZE);
    });
    transfer(t.imported, t.b, t.b.root());
    EXPECT_EQ(size(t.b.g.node(t.c)), (KVector{44, 44}));
}

TEST(Transferrer, ExternalPortsTakeTheirDummiesPlaces) {
    RuvBuilder b;
    const auto parent = b.node("parent", 0, 0, 100, 100);
    const auto west = b.port(parent, "west", -4, 40, 4, 4);
    const auto child = b.node("child", 0, 0, 10, 10, parent);
    b.g.edge(b.edge("e", ShapeId::port(west), ShapeId::node(child)));
    Imported imported = import_level(b.g, parent);
    ASSERT_TRUE(imported.top) << imported.top.error();
    const LNodeId dummy = *imported.dummy(west);
    // The dummy has no size, so its position is the point on the border where the port's middle
    // belongs.
    imported.store.node(dummy).position = {0, 20};
    imported.store.node(dummy).size = {0, 0};
    imported.store.graph(imported.graph()).size = {50, 50};
    transfer(imported, b, parent);
    // The ports now have definite places, and the constraint records that for later layouts.
    EXPECT_EQ(b.g.node(parent).properties.get(copt::PORT_CONSTRAINTS), copt::PortConstraints::FIXED_POS);
    // The dummy's y of 20 plus padding 12 is 32, less half the port's height of 4 gives 30. In x
    // the port lies outside the west border by its own width, at -4.
    EXPECT_EQ(position(b.g.port(west)), (KVector{-4, 30}));
    EXPECT_EQ(size(b.g.node(parent)), (KVector{74, 74}));
}

// Nested graphs by hand: each level one node standing for an arena node, nested inside the
// previous level's node.
TEST(Transferrer, DeepNestingAndEdgesFromTheParentNode) {
    // Deep enough that a transfer recursing once per level would risk exhausting the call stack.
    constexpr int depth = 20000;
    RuvBuilder b;
    lgraph_builder::LGraphBuilder l;
    // The transfer finds the element to write to through ORIGIN. These graphs do not come from the
    // importer, so each graph or element that is to be written back needs it set by hand.
    l.store.graph(l.graph).properties.set(ip::ORIGIN, ip::Origin::node(b.root()));
    std::vector<morvik::graph::NodeId> nodes;
    std::vector<LNodeId> layered;
    LGraphId level = l.graph;
    std::optional<morvik::graph::NodeId> parent;
    for (int i = 0; i < depth; ++i) {
        const auto n = b.node("n", 0, 0, 1, 1, parent);
        const LNodeId ln = l.node({5, 5}, lgraph_builder::NodeType::NORMAL, level);
        l.store.node(ln).position = {1, 2};
        l.store.node(ln).properties.set(ip::ORIGIN, ip::Origin::node(n));
        nodes.push_back(n);
        layered.push_back(ln);
        // The next node goes into the graph nested in this one, while parent advances likewise on
        // the arena side, so both hierarchies stay in step.
        level = l.nested(ln);
        // Applies to the children of this node, so nodes from the second level on are moved by 1
        // in each direction.
        l.store.graph(level).padding = {1, 0, 1, 0};
        parent = n;
    }
    // An edge from a port of the first node to its child's port.
    const auto sp = b.port(nodes[0], "sp", 0, 0, 0, 0);
    const auto tp = b.port(nodes[1], "tp", 0, 0, 0, 0);
    const auto e = b.edge("e", ShapeId::port(sp), ShapeId::port(tp));
    const LPortId lsp = l.port(layered[0], lgraph_builder::PortSide::UNDEFINED, {}, {3, 3});
    const LPortId ltp = l.port(layered[1], lgraph_builder::PortSide::UNDEFINED, {}, {0, 1});
    l.store.port(lsp).properties.set(ip::ORIGIN, ip::Origin::port(sp));
    l.store.port(ltp).properties.set(ip::ORIGIN, ip::Origin::port(tp));
    const LEdgeId le = l.edge(lsp, ltp);
    l.store.edge(le).properties.set(ip::ORIGIN, ip::Origin::edge(e));

    const auto result = transferrer::apply_layout(l.store, b.g, l.graph, b.root());
    ASSERT_TRUE(result) << result.error();
    // The layered (1, 2) plus the padding of the enclosing graph, (1, 1). Positions are relative
    // to the parent, so depth adds nothing.
    EXPECT_EQ(position(b.g.node(nodes.back())), (KVector{2, 3}));
    EXPECT_EQ(size(b.g.node(nodes[5])), (KVector{5, 5}));  // nested graph: the layered size
    // The route lies in the first node's interior (padding top 1, left 1): the source port as it
    // is, the target through the child's place.
    const auto& section = b.g.section(b.g.edge(e).sections[0]);
    // The source port lies on the node that contains the route, so neither that node's position
    // nor the padding is added to its (3, 3).
    EXPECT_EQ(section.start, (KVector{3, 3}));
    // Child position (1, 2), port (0, 1) and padding (1, 1) add up to (2, 4).
    EXPECT_EQ(section.end, (KVector{2, 4}));
}

}  // namespace
