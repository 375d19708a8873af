// The arena graph: creation, linking, descendants, containment and sections.
#include <gtest/gtest.h>

#include <string>

#include "abort_text.hpp"
#include "graph/ruv_graph.hpp"

namespace {

using namespace morvik::graph;

// The root takes index 0 and has no parent. Later tests rely on this when they count ids or expect
// an id to be missing.
TEST(RuvGraph, NewGraphHoldsOnlyTheRoot) {
    RuvGraph g;
    ASSERT_EQ(g.nodes.size(), 1u);
    EXPECT_EQ(g.root, NodeId{0});
    EXPECT_FALSE(g.nodes[0].parent.has_value());
    EXPECT_FALSE(g.nodes[0].identifier.has_value());
    EXPECT_TRUE(g.nodes[0].properties.empty());
    EXPECT_TRUE(g.ports.empty() && g.edges.empty() && g.labels.empty() && g.sections.empty());
}

TEST(RuvGraph, CreationAppendsToOwnerLists) {
    RuvGraph g;
    NodeId a = g.create_node(g.root);
    NodeId b = g.create_node(g.root);
    // Without a parent the node is stored in the graph but appears in no list of children, as the
    // check of the root's children shows.
    NodeId loose = g.create_node(std::nullopt);
    EXPECT_EQ(g.node(g.root).children, (std::vector<NodeId>{a, b}));
    EXPECT_EQ(g.node(a).parent, g.root);
    EXPECT_FALSE(g.node(loose).parent.has_value());

    PortId p = g.create_port(a);
    EXPECT_EQ(g.node(a).ports, std::vector<PortId>{p});
    EXPECT_EQ(g.port(p).parent, a);

    EdgeId e = g.create_edge(g.root);
    EXPECT_EQ(g.node(g.root).contained_edges, std::vector<EdgeId>{e});

    LabelId l1 = g.create_label("n", LabelParent::node(a));
    LabelId l2 = g.create_label("p", LabelParent::port(p));
    LabelId l3 = g.create_label("e", LabelParent::edge(e));
    // Labels can carry labels of their own, so l4 must be listed on l1 and not on node a, whose
    // list still holds l1 alone.
    LabelId l4 = g.create_label("l", LabelParent::label(l1));
    EXPECT_EQ(g.node(a).labels, std::vector<LabelId>{l1});
    EXPECT_EQ(g.port(p).labels, std::vector<LabelId>{l2});
    EXPECT_EQ(g.edge(e).labels, std::vector<LabelId>{l3});
    EXPECT_EQ(g.label(l1).labels, std::vector<LabelId>{l4});
    EXPECT_EQ(g.label(l4).text, "l");

    SectionId s = g.create_section(e);
    EXPECT_EQ(g.edge(e).sections, std::vector<SectionId>{s});
    EXPECT_EQ(g.section(s).parent, e);
    // A fresh section already has a start and an end, both at the origin, so its chain has two
    // points even without bend points.
    EXPECT_EQ(g.section_chain(s).points, (std::vector<KVector>{{0, 0}, {0, 0}}));
}

TEST(RuvGraph, EdgeEndsAreListedOnTheirShapes) {
    RuvGraph g;
    NodeId a = g.create_node(g.root);
    NodeId b = g.create_node(g.root);
    PortId p = g.create_port(b);
    EdgeId e = g.create_edge(std::nullopt);
    g.add_edge_source(e, ShapeId::node(a));
    g.add_edge_target(e, ShapeId::port(p));
    g.add_edge_target(e, ShapeId::node(a));
    // Adding the same target twice is kept as two entries, both on the edge and in the node's
    // incoming list.
    g.add_edge_target(e, ShapeId::node(a));
    EXPECT_EQ(g.node(a).outgoing_edges, std::vector<EdgeId>{e});
    EXPECT_EQ(g.node(a).incoming_edges, (std::vector<EdgeId>{e, e}));
    EXPECT_EQ(g.port(p).incoming_edges, std::vector<EdgeId>{e});
    // An edge that ends at a port is listed on the port and not on the node that owns it.
    EXPECT_TRUE(g.node(b).incoming_edges.empty());
    // Here the port is replaced by its node b. Sources come before targets, and repeated nodes
    // stay in the list.
    EXPECT_EQ(g.incident_nodes(e), (std::vector<NodeId>{a, b, a, a}));
}

TEST(RuvGraph, DescendantsArePreOrder) {
    RuvGraph g;
    NodeId a = g.create_node(g.root);
    NodeId b = g.create_node(g.root);
    NodeId a1 = g.create_node(a);
    NodeId a2 = g.create_node(a);
    // Follows the lists of children and not the order of creation: b was made before a1 but comes
    // after the whole subtree of a. The starting node itself is left out.
    EXPECT_EQ(g.descendants(g.root), (std::vector<NodeId>{a, a1, a2, b}));
    EXPECT_TRUE(g.descendants(b).empty());
}

// A small hierarchy: root > {a > {a1 > {a11}}, b}, plus a parentless node t and ports on a1, b and a.
struct Fixture {
    RuvGraph g;
    NodeId a, b, a1, a11, t;
    PortId pa1, pb, pa;
    Fixture() {
        a = g.create_node(g.root);
        b = g.create_node(g.root);
        a1 = g.create_node(a);
        a11 = g.create_node(a1);
        // Starts a second tree beside the root, for the cases where two nodes have no common
        // ancestor.
        t = g.create_node(std::nullopt);
        pa1 = g.create_port(a1);
        pb = g.create_port(b);
        pa = g.create_port(a);
    }
    EdgeId edge(std::vector<ShapeId> sources, std::vector<ShapeId> targets) {
        // Created without a container, so a containment result comes from the ends alone.
        EdgeId e = g.create_edge(std::nullopt);
        for (ShapeId s : sources) g.add_edge_source(e, s);
        for (ShapeId s : targets) g.add_edge_target(e, s);
        return e;
    }
};

TEST(RuvGraph, LowestCommonAncestor) {
    Fixture f;
    auto& g = f.g;
    EXPECT_EQ(g.find_lowest_common_ancestor(f.a11, f.b), g.root);
    // A node counts as its own ancestor, so the answer for a node and its descendant is the upper
    // node itself, whichever is given first.
    EXPECT_EQ(g.find_lowest_common_ancestor(f.a11, f.a), f.a);
    EXPECT_EQ(g.find_lowest_common_ancestor(f.a, f.a), f.a);
    EXPECT_EQ(g.find_lowest_common_ancestor(f.a1, f.a11), f.a1);
    EXPECT_FALSE(g.find_lowest_common_ancestor(f.t, f.a).has_value());
}

struct ContainmentCase {
    const char* name;
    int sources[3];  // node index into {a, b, a1, a11, t, root} or 10 + port index {pa1, pb}; -1 ends
    int targets[3];
    int expected;  // node index, -1 for none
    bool hierarchical;
};

TEST(RuvGraph, BestContainmentAndHierarchy) {
    // A container may be an end itself: from a to a11 it is a. A self-loop on a1 goes to the
    // parent a instead. An edge is hierarchical when the nodes at its ends differ in their direct
    // parent: a1 and b do, with a and the root, while a and b share the root. The root and t both
    // have no parent, so that edge is not hierarchical although it finds no container.
    const ContainmentCase cases[] = {
        {"siblings", {0, -1}, {1, -1}, 5, false},
        {"ports of siblings", {12, -1}, {11, -1}, 5, false},
        {"ports at different depths", {10, -1}, {11, -1}, 5, true},
        {"node to grandchild", {0, -1}, {3, -1}, 0, true},
        {"grandchild to node", {3, -1}, {0, -1}, 0, true},
        {"parent to child", {2, -1}, {3, -1}, 2, true},
        {"self loop", {2, -1}, {2, -1}, 0, false},
        {"self loop on ports", {10, -1}, {10, -1}, 0, false},
        {"single end below root", {1, -1}, {-1}, 5, false},
        {"single end at top level", {4, -1}, {-1}, -1, false},
        {"root to parentless", {5, -1}, {4, -1}, -1, false},
        {"deep to sibling of ancestor", {3, -1}, {1, -1}, 5, true},
        {"hyperedge", {3, 1, -1}, {2, -1}, 5, true},
        {"hyperedge under a", {3, -1}, {2, 0, -1}, 0, true},
        {"hyperedge to top level", {0, -1}, {4, 1, -1}, -1, true},
    };
    for (const auto& c : cases) {
        Fixture f;
        const NodeId nodes[] = {f.a, f.b, f.a1, f.a11, f.t, f.g.root};
        // In the case lists 10, 11 and 12 stand for pa1, pb and pa.
        const PortId ports[] = {f.pa1, f.pb, f.pa};
        auto shapes = [&](const int* list) {
            std::vector<ShapeId> out;
            // Stops at the first negative entry or after three, so a full list needs no end mark,
            // and the zeros that fill up a short list are not read as node a.
            for (int i = 0; i < 3 && list[i] >= 0; ++i) {
                out.push_back(list[i] >= 10 ? ShapeId::port(ports[list[i] - 10]) : ShapeId::node(nodes[list[i]]));
            }
            return out;
        };
        EdgeId e = f.edge(shapes(c.sources), shapes(c.targets));
        std::optional<NodeId> expected;
        // Left empty for -1, which matches an edge that has no container.
        if (c.expected >= 0) expected = nodes[c.expected];
        EXPECT_EQ(f.g.find_best_edge_containment(e), expected) << c.name;
        EXPECT_EQ(f.g.is_hierarchical(e), c.hierarchical) << c.name;
    }
}

// The edge starts in a, but its ends a1 and b meet only at the root, so it has to change lists.
// The two edges around it check that the rest of the list keeps its order.
TEST(RuvGraph, UpdateContainmentMovesTheEdge) {
    Fixture f;
    auto& g = f.g;
    EdgeId other = g.create_edge(f.a);
    EdgeId e = g.create_edge(f.a);
    EdgeId third = g.create_edge(f.a);
    g.node(f.a).contained_edges.push_back(e);  // a duplicate entry is removed as well
    g.add_edge_source(e, ShapeId::node(f.a1));
    g.add_edge_target(e, ShapeId::node(f.b));
    g.update_containment(e);
    EXPECT_EQ(g.edge(e).containing_node, g.root);
    EXPECT_EQ(g.node(f.a).contained_edges, (std::vector<EdgeId>{other, third}));
    EXPECT_EQ(g.node(g.root).contained_edges, std::vector<EdgeId>{e});

    EdgeId first = g.create_edge(g.root);
    (void)first;
    g.update_containment(e);  // unchanged: keeps its place
    // Since first was added after e, removing and appending e again would swap the two. The order
    // shows that an unchanged container leaves the list alone.
    EXPECT_EQ(g.node(g.root).contained_edges, (std::vector<EdgeId>{e, first}));

    // Between two top-level nodes: no container any more.
    EdgeId top = g.create_edge(f.a);
    // The root and t belong to separate trees, so the edge must leave the list of a without
    // joining another.
    g.add_edge_source(top, ShapeId::node(g.root));
    g.add_edge_target(top, ShapeId::node(f.t));
    g.update_containment(top);
    EXPECT_FALSE(g.edge(top).containing_node.has_value());
    EXPECT_EQ(g.node(f.a).contained_edges, (std::vector<EdgeId>{other, third}));
}

TEST(RuvGraph, Aborts) {
    RuvGraph g;
    EdgeId e = g.create_edge(std::nullopt);
    EXPECT_EQ(abort_text([&] { g.find_best_edge_containment(e); }),
              "The edge must have at least one source or target.");
    EXPECT_EQ(abort_text([&] { g.update_containment(e); }), "The edge must have at least one source or target.");
    // An edge without ends is simply not hierarchical. Unlike the containment calls above, this
    // one does not abort.
    EXPECT_FALSE(g.is_hierarchical(e));

    // A port without parent (never made by create_port).
    g.ports.push_back(RuvPort{});
    EdgeId pe = g.create_edge(std::nullopt);
    // The port pushed by hand is the first in the graph, so its id is 0. Its missing parent leaves
    // no node from which to search for a container.
    g.add_edge_source(pe, ShapeId::port(PortId{0}));
    g.add_edge_target(pe, ShapeId::node(g.root));
    EXPECT_EQ(abort_text([&] { g.find_best_edge_containment(pe); }), "port without parent node");
    EXPECT_EQ(abort_text([&] { (void)g.is_hierarchical(pe); }), "port without parent node");

    // Besides the root there are no nodes, so index 7 is out of range. The message names the id in
    // the same form as its debug text.
    EXPECT_EQ(abort_text([&] { g.create_node(NodeId{7}); }), "NodeId(7) is not in the graph");
    EXPECT_EQ(abort_text([&] { g.create_section(EdgeId{9}); }), "EdgeId(9) is not in the graph");
    EXPECT_EQ(abort_text([&] { g.create_label("x", LabelParent::label(LabelId{0})); }),
              "LabelId(0) is not in the graph");
    // The owner is checked before anything is stored, so the refused label leaves no entry behind.
    EXPECT_EQ(g.labels.size(), 0u);
}

TEST(RuvGraph, FirstEdgeSection) {
    RuvGraph g;
    EdgeId e = g.create_edge(g.root);
    // The edge has no section yet, so one is created and listed on the edge.
    SectionId s = g.first_edge_section(e, true);
    EXPECT_EQ(g.edge(e).sections, std::vector<SectionId>{s});

    RuvEdgeSection& sec = g.section(s);
    // Fills the fields with values that differ from those of a new section, so that the reset
    // further down can be told from doing nothing.
    sec.identifier = "s1";
    sec.bend_points = {{1, 2}, {3, 4}};
    sec.start = {5, 6};
    sec.end = {7, 8};
    sec.outgoing_shape = ShapeId::node(g.root);
    sec.incoming_sections = {SectionId{0}};
    sec.properties.set_by_id("x", make_value(1.0));
    // Adding a section may move the stored ones, so sec is not used after this line and the
    // section is looked up again as r.
    SectionId second = g.create_section(e);

    EXPECT_EQ(g.first_edge_section(e, false), s);
    // With false the section comes back unchanged: its start, two bend points and its end make
    // four points.
    EXPECT_EQ(g.section_chain(s).size(), 4u);

    // With true the existing first section is emptied and reused. Its id, identifier and parent
    // survive, while the bend points, links, shapes and properties go; the second section stays on
    // the edge.
    EXPECT_EQ(g.first_edge_section(e, true), s);
    const RuvEdgeSection& r = g.section(s);
    EXPECT_EQ(r.identifier, "s1");
    EXPECT_EQ(r.parent, e);
    EXPECT_TRUE(r.bend_points.empty() && r.incoming_sections.empty() && r.outgoing_sections.empty());
    EXPECT_FALSE(r.outgoing_shape.has_value() || r.incoming_shape.has_value());
    EXPECT_TRUE(r.properties.empty());
    EXPECT_EQ(r.start, (KVector{0, 0}));
    EXPECT_EQ(g.edge(e).sections, (std::vector<SectionId>{s, second}));
}

// The text is the type name with the index in brackets, which the abort messages tested above also
// contain.
TEST(RuvGraph, IdDebugTexts) {
    EXPECT_EQ(debug_text(NodeId{3}), "NodeId(3)");
    EXPECT_EQ(debug_text(SectionId{0}), "SectionId(0)");
}

}  // namespace
