// The import of nested levels laid out in the same run (INCLUDE_CHILDREN).
#include <gtest/gtest.h>

#include <string>

#include "alg_layered/importer/edge_ends.hpp"
#include "alg_layered/layered_options.hpp"
#include "layered/importer/import_fixture.hpp"

namespace {

using namespace import_fixture;
using namespace ruv_fixture;
namespace lopt = morvik::alg_layered::options_gen;

// Covers imports in which one run takes in several levels. Hierarchy puts INCLUDE_CHILDREN on the
// root; a compound child with the same option then gets a nested layered graph, and its children
// and edges enter the same store. Some tests remove the option again from a node or from the root,
// to show where the import goes back to plain nodes or to the flat rules. The final test scales
// both kinds of import up to thousands of elements.
constexpr auto INCLUDE = opt::HierarchyHandling::INCLUDE_CHILDREN;

// Setting the option on the root in the constructor selects the hierarchical import for each test
// that uses this struct, before any node is added.
struct Hierarchy {
    RuvBuilder b;
    Hierarchy() { b.set(b.root(), opt::HIERARCHY_HANDLING, INCLUDE); }
    // A compound child of the root laid out in the same run, with one child of its own.
    NodeId compound(const char* id, NodeId& child) {
        const NodeId n = b.node(id, 100, 50, 80, 60);
        // The root's option is not enough: the node needs its own for a nested graph, and some
        // tests override or remove it here.
        b.set(n, opt::HIERARCHY_HANDLING, INCLUDE);
        // The child is handed back through the reference parameter because the return value is the
        // compound node itself.
        child = b.node(std::string(id) + ".child", 10, 10, 10, 10, n);
        return n;
    }
};

// Follows one compound node through the import: its nested graph, the links between node and graph
// in both directions, the direction of that graph, and edges within one level and across two.
TEST(HierarchicalImport, NestedGraphsForCompoundNodesOfTheSameRun) {
    Hierarchy h;
    // A ratio below 1 makes the top graph run DOWN. The compound node asks for LEFT, so the result
    // shows which of the two the nested graph follows.
    h.b.set(h.b.root(), lopt::ASPECT_RATIO, 0.5);
    NodeId inner;
    const NodeId outer = h.compound("outer", inner);
    h.b.set(outer, lopt::DIRECTION, opt::Direction::LEFT);
    const NodeId a = h.b.node("a", 0, 0, 10, 10);
    const EdgeId across = h.b.edge("across", a, inner);
    // Both ends are the same node, so this edge stays in one graph and serves as the counterpart
    // to the edge above.
    const EdgeId within = h.b.edge("within", inner, inner);
    Imported imported = import_level(h.b.g);
    ASSERT_TRUE(imported.top.has_value()) << imported.top.error();

    const LNodeId louter = *imported.node(outer);
    const auto nested = imported.store.node(louter).nested_graph;
    ASSERT_TRUE(nested.has_value());
    const auto& ng = imported.store.graph(*nested);
    EXPECT_EQ(ng.parent_node, louter);
    EXPECT_EQ(ng.layerless_nodes, std::vector<LNodeId>{*imported.node(inner)});
    EXPECT_EQ(imported.store.node(*imported.node(inner)).graph, nested);
    // The nested graph follows the top graph's direction, not its own node's.
    EXPECT_EQ(imported.store.graph(imported.graph()).properties.get(lopt::DIRECTION), opt::Direction::DOWN);
    EXPECT_EQ(ng.properties.get(lopt::DIRECTION), opt::Direction::DOWN);
    EXPECT_EQ(imported.store.node(louter).properties.try_get(ip::COMPOUND_NODE), true);

    // An edge across levels records the graph whose coordinates its input uses.
    EXPECT_EQ(imported.store.edge(*imported.edge(across)).properties.try_get(ip::COORDINATE_SYSTEM_ORIGIN),
              imported.graph());
    EXPECT_FALSE(imported.store.edge(*imported.edge(within)).properties.has(ip::COORDINATE_SYSTEM_ORIGIN));
}

TEST(HierarchicalImport, OtherAlgorithmsAndSeparateChildrenMakePlainNodes) {
    const struct {
        // A null pointer leaves the algorithm option unset, which counts as layered here, the same
        // as naming it.
        const char* algorithm;
        // An empty value removes the option that compound() set, so it tests a node with no
        // setting of its own.
        std::optional<opt::HierarchyHandling> handling;
        bool nested;
    } cases[] = {
        {nullptr, INCLUDE, true},          {"layered", INCLUDE, true},
        {"ruv.layered", INCLUDE, true},    {"", INCLUDE, true},
        {"box", INCLUDE, false},           {"org.vedidiz.ruv.box", INCLUDE, false},
        {nullptr, std::nullopt, false},    {nullptr, opt::HierarchyHandling::SEPARATE_CHILDREN, false},
    };
    for (const auto& c : cases) {
        Hierarchy h;
        NodeId child;
        const NodeId n = h.compound("n", child);
        if (c.handling) {
            h.b.set(n, opt::HIERARCHY_HANDLING, *c.handling);
        } else {
            h.b.g.node(n).properties.unset(opt::HIERARCHY_HANDLING);
        }
        if (c.algorithm) h.b.set(n, opt::ALGORITHM, std::string(c.algorithm));
        Imported imported = import_level(h.b.g);
        ASSERT_TRUE(imported.top.has_value()) << imported.top.error();
        EXPECT_EQ(imported.store.node(*imported.node(n)).nested_graph.has_value(), c.nested)
            << (c.algorithm ? c.algorithm : "<none>");
        // The child appears in the layered result exactly when its parent has a nested graph;
        // otherwise the parent is a plain node and its interior stays out of this run.
        EXPECT_EQ(imported.node(child).has_value(), c.nested);
    }
}

// The node has no children, so the marked loop is the only reason for a nested graph, and that
// graph holds no nodes.
TEST(HierarchicalImport, AnInsideSelfLoopAloneMakesANestedGraph) {
    Hierarchy h;
    const NodeId n = h.b.node("n", 0, 0, 40, 40);
    h.b.set(n, opt::HIERARCHY_HANDLING, INCLUDE);
    h.b.set(n, opt::INSIDE_SELF_LOOPS_ACTIVATE, true);
    const EdgeId loop = h.b.edge("loop", n, n);
    h.b.g.edge(loop).properties.set(opt::INSIDE_SELF_LOOPS_YO, true);
    Imported imported = import_level(h.b.g);
    ASSERT_TRUE(imported.top.has_value()) << imported.top.error();
    const LNodeId ln = *imported.node(n);
    ASSERT_TRUE(imported.store.node(ln).nested_graph.has_value());
    EXPECT_TRUE(imported.store.graph(*imported.store.node(ln).nested_graph).layerless_nodes.empty());
    const LEdgeId le = *imported.edge(loop);
    // Both ends are the compound node itself and not port dummies, since the loop is attached to
    // the node directly.
    EXPECT_EQ(imported.store.edge_source_node(le), ln);
    EXPECT_EQ(imported.store.edge_target_node(le), ln);

    // Without its own INCLUDE_CHILDREN the loop's node has no nested graph to hold it.
    h.b.g.node(n).properties.unset(opt::HIERARCHY_HANDLING);
    EXPECT_EQ(import_level(h.b.g).top.error(), morvik::alg_layered::importer::MISSING_END_MESSAGE);
}

// Numbering differs from the flat import here: a node that is not laid out uses up a number as
// well, and so does an edge that leads to it.
TEST(HierarchicalImport, NoLayoutChildrenAreNumberedButNotImported) {
    Hierarchy h;
    h.b.set(h.b.root(), lopt::CONSIDER_MODEL_ORDER_STRATEGY, lopt::OrderingStrategy::NODES_AND_EDGES);
    const NodeId a = h.b.node("a", 0, 0, 10, 10);
    const NodeId hidden = h.b.node("hidden", 0, 0, 10, 10);
    h.b.set(hidden, opt::NO_LAYOUT, true);
    const NodeId c = h.b.node("c", 0, 0, 10, 10);
    const EdgeId skipped = h.b.edge("skipped", a, hidden);
    const EdgeId kept = h.b.edge("kept", a, c);
    Imported imported = import_level(h.b.g);
    ASSERT_TRUE(imported.top.has_value()) << imported.top.error();
    const auto order = [&](const morvik::graph::PropertyMap& m) { return m.try_get(ip::MODEL_ORDER); };
    EXPECT_EQ(order(h.b.g.node(a).properties), 0);
    // The hidden node takes 1, so c gets 2; the flat import would pass over it and give c 1.
    EXPECT_EQ(order(h.b.g.node(hidden).properties), 1);
    EXPECT_EQ(order(h.b.g.node(c).properties), 2);
    EXPECT_EQ(order(h.b.g.edge(skipped).properties), 0);
    EXPECT_EQ(order(h.b.g.edge(kept).properties), 1);
    EXPECT_FALSE(imported.node(hidden).has_value());
    EXPECT_FALSE(imported.edge(skipped).has_value());
    // The count includes the hidden node: the numbers 0, 1 and 2 make 3.
    EXPECT_EQ(imported.store.graph(imported.graph()).properties.try_get(ip::MAX_MODEL_ORDER_NODES), 3);
}

TEST(HierarchicalImport, EveryContainedEdgeIsCheckedBeforeItIsSkipped) {
    Hierarchy h;
    const NodeId a = h.b.node("a", 0, 0, 10, 10);
    const NodeId c = h.b.node("c", 0, 0, 10, 10);
    const EdgeId hyper = h.b.edge("hyper", a, c);
    h.b.g.add_edge_source(hyper, ShapeId::node(c));
    // The edge now has two sources and is also excluded from layout, so the result tells which of
    // the two the import looks at first.
    h.b.g.edge(hyper).properties.set(opt::NO_LAYOUT, true);
    EXPECT_EQ(import_level(h.b.g).top.error(), "Hyperedges are not supported.");
    // The flat import never looks at an edge it skips.
    h.b.g.node(h.b.root()).properties.unset(opt::HIERARCHY_HANDLING);
    EXPECT_TRUE(import_level(h.b.g).top.has_value());
}

// An edge from a compound node to its own child starts at a port on the node's border, and its
// section is given in coordinates relative to that node.
TEST(HierarchicalImport, EdgesFromACompoundNodeIntoItsInterior) {
    Hierarchy h;
    NodeId child;
    const NodeId n = h.compound("n", child);
    // With fixed sides the port's position is taken from the section; a free port would ignore it.
    h.b.set(n, opt::PORT_CONSTRAINTS, opt::PortConstraints::FIXED_SIDE);
    const EdgeId down = h.b.edge("down", n, child);
    ASSERT_EQ(h.b.g.edge(down).containing_node, n);
    h.b.section(down, {{0, 30}, {10, 15}});
    Imported imported = import_level(h.b.g);
    ASSERT_TRUE(imported.top.has_value()) << imported.top.error();
    const auto& edge = imported.store.edge(*imported.edge(down));
    const auto& source = imported.store.port(*edge.source);
    EXPECT_EQ(source.node, *imported.node(n));
    // The section's start, relative to n, plus n's position, taken relative to n again: (0, 30).
    EXPECT_EQ(source.position, (KVector{0, 30}));
    // The point (0, 30) has x at 0 and so lies on the left border of the node, which makes the
    // side WEST.
    EXPECT_EQ(source.side, opt::PortSide::WEST);
    // Unlike an edge from a sibling into a compound node, an edge from the node into its own
    // interior records no separate coordinate origin.
    EXPECT_FALSE(edge.properties.has(ip::COORDINATE_SYSTEM_ORIGIN));
}

}  // namespace

namespace {

TEST(HierarchicalImport, DeepNestingAndManyPortsNeedNoRecursion) {
    Hierarchy h;
    constexpr int DEPTH = 10000;
    NodeId parent = h.b.root();
    NodeId first = parent;
    for (int i = 0; i < DEPTH; ++i) {
        // The outermost node is created without a parent argument and so lands at the root; each
        // later node goes into the one made before it.
        parent = h.b.node("n" + std::to_string(i), 1, 1, 10, 10, parent == h.b.root() ? std::nullopt : std::optional(parent));
        h.b.set(parent, opt::HIERARCHY_HANDLING, INCLUDE);
        if (i == 0) first = parent;
    }
    const NodeId deepest = parent;
    // One edge spans the chain from the outermost to the innermost node, so the long path between
    // its ends is covered as well.
    const EdgeId down = h.b.edge("down", first, deepest);
    Imported imported = import_level(h.b.g);
    ASSERT_TRUE(imported.top.has_value()) << imported.top.error();
    EXPECT_EQ(imported.store.nodes.size(), static_cast<std::size_t>(DEPTH));
    // The top graph plus a nested graph for each node except the deepest, which has no children: 1
    // + 9999 = 10000.
    EXPECT_EQ(imported.store.graphs.size(), static_cast<std::size_t>(DEPTH));
    EXPECT_EQ(imported.store.edge_source_node(*imported.edge(down)), *imported.node(first));

    // A laid-out node with thousands of ports gets one dummy per port.
    RuvBuilder wide;
    const NodeId n = wide.node("n", 0, 0, 100, 100);
    const NodeId inside = wide.node("inside", 0, 0, 10, 10, n);
    constexpr int PORTS = 5000;
    for (int i = 0; i < PORTS; ++i) {
        const PortId p = wide.port(n, "p" + std::to_string(i), -1, i, 1, 1);
        wide.edge("e" + std::to_string(i), ShapeId::port(p), ShapeId::node(inside));
    }
    Imported many = import_level(wide.g, n);
    ASSERT_TRUE(many.top.has_value()) << many.top.error();
    // 5000 port dummies and the one child make 5001 nodes.
    EXPECT_EQ(many.store.graph(many.graph()).layerless_nodes.size(), static_cast<std::size_t>(PORTS + 1));
}

}  // namespace
