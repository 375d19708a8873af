// Edges crossing hierarchy levels: the map of their segments, cutting them into segments before a
// joint layout of all levels, and joining the segments into one route afterwards.
#include <gtest/gtest.h>

#include <vector>

#include "alg_layered/compound/compound.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "core/options_gen/core_options.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace lgraph_builder;
using namespace morvik::alg_layered::compound;
using morvik::alg_layered::options_gen::GraphProperties;
using morvik::alg_layered::options_gen::PortType;
using morvik::core::options_gen::Direction;
using morvik::core::options_gen::EdgeLabelPlacement;
using morvik::core::options_gen::PortConstraints;
using morvik::core::options_gen::PortLabelPlacement;
namespace ip = morvik::alg_layered::internal_properties;
namespace lopt = morvik::alg_layered::options_gen;
namespace copt = morvik::core::options_gen;

constexpr PortType IN = PortType::INPUT;
constexpr PortType OUT = PortType::OUTPUT;

// A root graph laid out to the right holding node A and compound nodes whose nested graphs hold
// further nodes.
struct Hierarchy {
    LGraphBuilder b;

    // With the direction RIGHT, EAST is the forward side and WEST the backward one. The side
    // expectations in the tests rely on this.
    Hierarchy() { b.store.graph(b.graph).properties.set(lopt::DIRECTION, Direction::RIGHT); }

    // A compound node of the graph with its nested graph (laid out to the right).
    std::pair<LNodeId, LGraphId> compound(std::optional<LGraphId> in = std::nullopt) {
        // Without an argument the node goes into the root graph. Passing the nested graph of an
        // earlier call builds deeper levels.
        const LNodeId node = b.node({40, 40}, NodeType::NORMAL, in);
        const LGraphId nested = b.nested(node);
        b.store.graph(nested).properties.set(lopt::DIRECTION, Direction::RIGHT);
        return {node, nested};
    }
    // A port is left without a side by default, so the preprocessing has to choose one.
    LPortId port(LNodeId node, PortSide side = PortSide::UNDEFINED) { return b.port(node, side); }
    // An edge between new ports of the two nodes.
    LEdgeId edge(LNodeId from, LNodeId to) { return b.edge(port(from, PortSide::EAST), port(to, PortSide::WEST)); }

    // Returns a copy in the order in which the segments were recorded, which need not be the order
    // along the edge. A missing map and a missing entry both give an empty list.
    std::vector<CrossHierarchyEdge> segments(LEdgeId edge) {
        const CrossHierarchyMap* map = b.store.graph(b.graph).properties.find(ip::CROSS_HIERARCHY_MAP);
        if (!map || !map->find(edge)) return {};
        return *map->find(edge);
    }
    // Puts the segments in order from the edge's source to its target. The tests call it before
    // the postprocessing, which detaches the segment edges from their ports.
    std::vector<CrossHierarchyEdge> route(LEdgeId edge) { return sort_segments(b.store, b.graph, segments(edge)); }
    bool has_property(LGraphId graph, GraphProperties property) {
        return b.store.graph(graph).properties.get(ip::GRAPH_PROPERTIES).contains(property);
    }
    LPortId source(LEdgeId edge) { return b.store.edge_source_port(edge); }
    LPortId target(LEdgeId edge) { return b.store.edge_target_port(edge); }
    // The port must belong to a node, since the optional is dereferenced unchecked.
    LNodeId owner(LPortId port) { return *b.store.port(port).node; }
    // Works only for dummies made for a port of a compound node, whose ORIGIN is that port.
    LPortId origin_port(LNodeId dummy) { return *b.store.node(dummy).properties.get(ip::ORIGIN).as_lport(); }
};

TEST(CrossHierarchyMap, TextCopyAndEqualityIgnoringKeyOrder) {
    CrossHierarchyMap map;
    map.put(LEdgeId{4}, {LEdgeId{9}, LGraphId{1}, OUT});
    EXPECT_EQ(debug_text(map),
              "CrossHierarchyMap({LEdgeId(4): [CrossHierarchyEdge { edge: LEdgeId(9), graph: LGraphId(1), port_type: "
              "OUTPUT }]})");

    morvik::graph::PropertyMap holder;
    // The map has to survive as a stored property: a copied holder must give the same text and
    // compare equal when the value is read by its id without its type.
    holder.set(ip::CROSS_HIERARCHY_MAP, map);
    const morvik::graph::PropertyMap copy = holder;
    EXPECT_EQ(copy.value_by_id("crossHierarchyMap")->to_java_string(), debug_text(map));
    EXPECT_TRUE(copy.value_by_id("crossHierarchyMap")->eq_value(*holder.value_by_id("crossHierarchyMap")));

    map.put(LEdgeId{2}, {LEdgeId{10}, LGraphId{0}, IN});
    map.put(LEdgeId{4}, {LEdgeId{11}, LGraphId{0}, IN});
    // Key 2 goes in before key 4 here, while the list under key 4 keeps its order 9, 11. Only the
    // order of the keys differs, so the maps are equal.
    CrossHierarchyMap reordered;
    reordered.put(LEdgeId{2}, {LEdgeId{10}, LGraphId{0}, IN});
    reordered.put(LEdgeId{4}, {LEdgeId{9}, LGraphId{1}, OUT});
    reordered.put(LEdgeId{4}, {LEdgeId{11}, LGraphId{0}, IN});
    EXPECT_EQ(map, reordered);
    EXPECT_EQ(map.entries().front().first, LEdgeId{4});  // keys keep their first insertion's order
    // Now the list under key 4 reads 11, 9. The order within a list counts, so the maps differ.
    CrossHierarchyMap swapped_segments;
    swapped_segments.put(LEdgeId{2}, {LEdgeId{10}, LGraphId{0}, IN});
    swapped_segments.put(LEdgeId{4}, {LEdgeId{11}, LGraphId{0}, IN});
    swapped_segments.put(LEdgeId{4}, {LEdgeId{9}, LGraphId{1}, OUT});
    EXPECT_NE(map, swapped_segments);
    // The stored value is a deep copy.
    EXPECT_EQ(copy.find(ip::CROSS_HIERARCHY_MAP)->size(), 1U);
}

TEST(CompoundPreprocess, WithoutCrossingEdgesTheMapIsEmptyAndNothingChanges) {
    Hierarchy h;
    const LNodeId a = h.b.node();
    const auto [p, n] = h.compound();
    const LNodeId b1 = h.b.node({}, NodeType::NORMAL, n);
    const LNodeId b2 = h.b.node({}, NodeType::NORMAL, n);
    // This edge ends at the compound node itself, which lies in the same graph as a, so it does
    // not cross a level.
    const LEdgeId outer = h.edge(a, p);
    const LEdgeId inner = h.edge(b1, b2);
    preprocess(h.b.store, h.b.graph);
    // The map is stored even when it is empty, so the property being present shows that the
    // preprocessing ran.
    ASSERT_NE(h.b.store.graph(h.b.graph).properties.find(ip::CROSS_HIERARCHY_MAP), nullptr);
    EXPECT_TRUE(h.b.store.graph(h.b.graph).properties.find(ip::CROSS_HIERARCHY_MAP)->empty());
    EXPECT_EQ(h.b.store.graph(n).layerless_nodes, (std::vector<LNodeId>{b1, b2}));
    EXPECT_EQ(h.owner(h.target(outer)), p);
    EXPECT_EQ(h.owner(h.target(inner)), b2);
    // The ports of a compound node are fixed to sides only when a crossing edge needs it.
    EXPECT_FALSE(h.b.store.node(p).properties.has(copt::PORT_CONSTRAINTS));
}

TEST(CompoundPreprocess, EdgeIntoACompoundNodeBecomesTwoInputSegments) {
    Hierarchy h;
    const LNodeId a = h.b.node();
    const auto [p, n] = h.compound();
    const LNodeId b = h.b.node({}, NodeType::NORMAL, n);
    const LEdgeId e = h.edge(a, b);
    const LPortId a_port = h.source(e);
    const LPortId b_port = h.target(e);
    preprocess(h.b.store, h.b.graph);

    // The edge crosses one border inwards, which gives a part in the root and a part in n. Both
    // are INPUT because both lead towards the inside of a compound node.
    const auto route = h.route(e);
    ASSERT_EQ(route.size(), 2U);
    EXPECT_EQ(route[0].graph, h.b.graph);
    EXPECT_EQ(route[1].graph, n);
    EXPECT_EQ(route[0].port_type, IN);
    EXPECT_EQ(route[1].port_type, IN);
    // Root part: from A's port to a new WEST port of P; inner part: from that port's dummy to B.
    const LPortId x = h.target(route[0].edge);
    EXPECT_EQ(h.source(route[0].edge), a_port);
    EXPECT_EQ(h.owner(x), p);
    EXPECT_EQ(h.b.store.port(x).side, PortSide::WEST);
    const LNodeId dummy = h.owner(h.source(route[1].edge));
    EXPECT_EQ(h.b.store.node(dummy).node_type, NodeType::EXTERNAL_PORT);
    // Port and dummy refer to each other, the dummy through ORIGIN and the port through
    // PORT_DUMMY. Later steps go from one level to the other over this link, so both directions
    // must be set.
    EXPECT_EQ(h.origin_port(dummy), x);
    EXPECT_EQ(h.target(route[1].edge), b_port);
    EXPECT_EQ(h.b.store.port(x).properties.get(ip::PORT_DUMMY), dummy);
    EXPECT_TRUE(h.b.store.port(x).properties.get(ip::INSIDE_CONNECTIONS));
    EXPECT_EQ(h.b.store.graph(n).layerless_nodes, (std::vector<LNodeId>{b, dummy}));
    // The crossing edge is detached and the sides are fixed.
    EXPECT_FALSE(h.b.store.edge(e).source);
    EXPECT_FALSE(h.b.store.edge(e).target);
    // The root segment has taken the place of the crossing edge at a's port and is not added next
    // to it.
    EXPECT_TRUE(h.b.store.port(a_port).outgoing_edges.size() == 1 && h.b.store.port(a_port).outgoing_edges[0] == route[0].edge);
    EXPECT_EQ(h.b.store.node(p).properties.get(copt::PORT_CONSTRAINTS), PortConstraints::FIXED_SIDE);
    EXPECT_TRUE(h.has_property(h.b.graph, GraphProperties::NON_FREE_PORTS));
    EXPECT_TRUE(h.has_property(n, GraphProperties::EXTERNAL_PORTS));
    EXPECT_EQ(h.b.store.graph(n).properties.get(copt::PORT_CONSTRAINTS), PortConstraints::FREE);
    // Half the stored edge spacing becomes the new port's border offset; none stored gives 0.
    EXPECT_EQ(h.b.store.port(x).properties.get(lopt::PORT_BORDER_OFFSET), 0.0);
}

TEST(CompoundPreprocess, NewPortsBorderOffsetIsHalfTheStoredEdgeSpacing) {
    Hierarchy h;
    const LNodeId a = h.b.node();
    const auto [p, n] = h.compound();
    const LNodeId b = h.b.node({}, NodeType::NORMAL, n);
    // The spacing is read from the nested graph whose border the port sits on: 14 / 2 = 7.
    h.b.store.graph(n).properties.set(copt::SPACING_EDGE_EDGE, 14.0);
    const LEdgeId e = h.edge(b, a);
    preprocess(h.b.store, h.b.graph);
    const auto route = h.route(e);
    ASSERT_EQ(route.size(), 2U);
    // The edge runs outwards, so the part in n comes first and the new port is the source of the
    // second part. An outgoing port sits on the forward side, EAST.
    const LPortId x = h.source(route[1].edge);
    EXPECT_EQ(h.owner(x), p);
    EXPECT_EQ(h.b.store.port(x).side, PortSide::EAST);
    EXPECT_EQ(h.b.store.port(x).properties.get(lopt::PORT_BORDER_OFFSET), 7.0);
}

TEST(CompoundPreprocess, EdgeToThePortOfItsCompoundNodeStaysInside) {
    Hierarchy h;
    const auto [p, n] = h.compound();
    const LNodeId b = h.b.node({}, NodeType::NORMAL, n);
    const LPortId o = h.port(p);
    // The target is a port of the compound node that contains b. The edge reaches the border but
    // does not go past it, so a single segment in n is enough.
    const LEdgeId e = h.b.edge(h.port(b, PortSide::EAST), o);
    preprocess(h.b.store, h.b.graph);
    const auto segments = h.segments(e);
    ASSERT_EQ(segments.size(), 1U);
    EXPECT_EQ(segments[0].graph, n);
    EXPECT_EQ(segments[0].port_type, OUT);
    const LNodeId dummy = h.owner(h.target(segments[0].edge));
    EXPECT_EQ(h.origin_port(dummy), o);
    // o's one edge comes from inside: net flow +1, the forward side.
    EXPECT_EQ(h.b.store.node(dummy).properties.get(ip::EXT_PORT_SIDE), PortSide::EAST);
    // The port had no side and takes over the one chosen for its dummy. Both must agree, or the
    // inner and outer routes would meet at different borders.
    EXPECT_EQ(h.b.store.port(o).side, PortSide::EAST);
    EXPECT_EQ(h.b.store.node(p).ports, (std::vector<LPortId>{o}));  // no new port
}

TEST(CompoundPreprocess, EdgeBetweenSiblingsRunsOutThroughTheCommonGraphAndInWithItsLabels) {
    Hierarchy h;
    const auto [p, n] = h.compound();
    const auto [q, m] = h.compound();
    const LNodeId b = h.b.node({}, NodeType::NORMAL, n);
    const LNodeId c = h.b.node({}, NodeType::NORMAL, m);
    const LEdgeId e = h.edge(b, c);
    // No placement is set on this label, and it is treated as a CENTER label.
    const LLabelId center = h.b.edge_label(e, "c");
    const LLabelId tail = h.b.edge_label(e, "t");
    const LLabelId head = h.b.edge_label(e, "h");
    h.b.store.label(tail).properties.set(copt::EDGE_LABELS_PLACEMENT, EdgeLabelPlacement::TAIL);
    h.b.store.label(head).properties.set(copt::EDGE_LABELS_PLACEMENT, EdgeLabelPlacement::HEAD);
    preprocess(h.b.store, h.b.graph);

    const auto route = h.route(e);
    // The edge leaves n, crosses the root and enters m, which gives OUT, OUT and IN in this order.
    ASSERT_EQ(route.size(), 3U);
    EXPECT_EQ(route[0].graph, n);
    EXPECT_EQ(route[0].port_type, OUT);
    EXPECT_EQ(route[1].graph, h.b.graph);
    EXPECT_EQ(route[1].port_type, OUT);
    EXPECT_EQ(route[2].graph, m);
    EXPECT_EQ(route[2].port_type, IN);
    EXPECT_EQ(h.owner(h.source(route[1].edge)), p);
    EXPECT_EQ(h.owner(h.target(route[1].edge)), q);
    // The TAIL label goes to the first segment and the HEAD label to the last. The first INPUT
    // segment is at index 2, so the CENTER label goes to index 1, the part in the common graph.
    EXPECT_EQ(h.b.store.edge(route[0].edge).labels, (std::vector<LLabelId>{tail}));
    EXPECT_EQ(h.b.store.edge(route[1].edge).labels, (std::vector<LLabelId>{center}));
    EXPECT_EQ(h.b.store.edge(route[2].edge).labels, (std::vector<LLabelId>{head}));
    EXPECT_TRUE(h.b.store.edge(e).labels.empty());
    // The label remembers the edge it came from, so that it can be returned even when several
    // edges share a segment.
    EXPECT_EQ(h.b.store.label(center).properties.get(ip::ORIGINAL_LABEL_EDGE), e);
    // Each graph along the route is marked for both kinds of label, although each of its segments
    // holds only one label.
    for (const LGraphId g : {n, h.b.graph, m}) {
        EXPECT_TRUE(h.has_property(g, GraphProperties::CENTER_LABELS) && h.has_property(g, GraphProperties::END_LABELS));
    }
    // A CENTER label goes before the first INPUT segment; into a compound node that is the first.
    Hierarchy into;
    const LNodeId a2 = into.b.node();
    const auto [p2, n2] = into.compound();
    const LEdgeId e2 = into.edge(a2, into.b.node({}, NodeType::NORMAL, n2));
    const LLabelId l2 = into.b.edge_label(e2, "c");
    preprocess(into.b.store, into.b.graph);
    // Here the segment at index 0 is already an INPUT segment and nothing comes before it, so the
    // label stays on that one.
    EXPECT_EQ(into.b.store.edge(into.route(e2)[0].edge).labels, (std::vector<LLabelId>{l2}));
}

TEST(CompoundPreprocess, EdgesLeavingOnePortMergeUnlessTurnedOff) {
    for (const bool merge : {true, false}) {
        SCOPED_TRACE(merge);
        Hierarchy h;
        const LNodeId a1 = h.b.node();
        const LNodeId a2 = h.b.node();
        const auto [p, n] = h.compound();
        // The option is read from the nested graph that the edges leave.
        h.b.store.graph(n).properties.set(lopt::MERGE_HIERARCHY_EDGES, merge);
        const LNodeId b = h.b.node({}, NodeType::NORMAL, n);
        // Both edges start at this one port, which is what lets them share a way out of n.
        const LPortId out = h.port(b, PortSide::EAST);
        const LEdgeId e1 = h.b.edge(out, h.port(a1, PortSide::WEST));
        const LEdgeId e2 = h.b.edge(out, h.port(a2, PortSide::WEST));
        h.b.store.edge(e1).properties.set(copt::EDGE_THICKNESS, 2.0);
        h.b.store.edge(e2).properties.set(copt::EDGE_THICKNESS, 3.0);
        preprocess(h.b.store, h.b.graph);
        const auto r1 = h.route(e1);
        const auto r2 = h.route(e2);
        ASSERT_EQ(r1.size(), 2U);
        ASSERT_EQ(r2.size(), 2U);
        // The nested graph holds b and the dummies, so b is taken off the count.
        const std::size_t dummies = h.b.store.graph(n).layerless_nodes.size() - 1;
        if (merge) {
            EXPECT_EQ(r1[0].edge, r2[0].edge);
            // A shared segment has to be as thick as its thickest edge: the larger of 2 and 3.
            EXPECT_EQ(h.b.store.edge(r1[0].edge).properties.get(copt::EDGE_THICKNESS), 3.0);
            EXPECT_EQ(dummies, 1U);
            EXPECT_EQ(h.b.store.node(p).ports.size(), 1U);
        } else {
            EXPECT_NE(r1[0].edge, r2[0].edge);
            EXPECT_EQ(dummies, 2U);
            EXPECT_EQ(h.b.store.node(p).ports.size(), 2U);
        }
        // Only the part inside n is shared. In the root each edge still has a segment to its own
        // target.
        EXPECT_EQ(h.owner(h.target(r1[1].edge)), a1);
        EXPECT_EQ(h.owner(h.target(r2[1].edge)), a2);
    }
}

TEST(CompoundPreprocess, InsideSelfLoopsRunBetweenDummiesOfTheirPorts) {
    Hierarchy h;
    const auto [p, n] = h.compound();
    // The node must allow inside self loops and each edge must ask for one, so both options are
    // set.
    h.b.store.node(p).properties.set(copt::INSIDE_SELF_LOOPS_ACTIVATE, true);
    const LPortId from = h.port(p);
    const LPortId to = h.port(p);
    const LEdgeId loop = h.b.edge(from, to);
    // This edge starts and ends at the same port. Its two ends cancel out in the port's net flow,
    // which leaves the -1 from the other loop.
    const LEdgeId to_itself = h.b.edge(from, from);
    for (const LEdgeId e : {loop, to_itself}) h.b.store.edge(e).properties.set(copt::INSIDE_SELF_LOOPS_YO, true);
    preprocess(h.b.store, h.b.graph);

    const auto segments = h.segments(loop);
    ASSERT_EQ(segments.size(), 1U);
    EXPECT_EQ(segments[0].graph, n);
    EXPECT_EQ(segments[0].port_type, OUT);
    const LNodeId s = h.owner(h.source(segments[0].edge));
    const LNodeId t = h.owner(h.target(segments[0].edge));
    EXPECT_EQ(h.origin_port(s), from);
    EXPECT_EQ(h.origin_port(t), to);
    EXPECT_EQ(h.b.store.node(s).properties.get(ip::EXT_PORT_SIDE), PortSide::WEST);  // net flow -1
    EXPECT_EQ(h.b.store.node(t).properties.get(ip::EXT_PORT_SIDE), PortSide::EAST);  // net flow +1
    const auto itself = h.segments(to_itself);
    ASSERT_EQ(itself.size(), 1U);
    // Both ends of the edge lead to the same dummy, so the segment is a self loop at that dummy's
    // port.
    EXPECT_EQ(h.source(itself[0].edge), h.target(itself[0].edge));
    EXPECT_EQ(h.owner(h.source(itself[0].edge)), s);
    // Two loops with four ends need only two dummies, one for each port, because an existing dummy
    // is used again.
    EXPECT_EQ(h.b.store.graph(n).layerless_nodes, (std::vector<LNodeId>{s, t}));
}

TEST(CompoundPreprocess, ParentEndDummySideFollowsItsNetFlow) {
    // Edges of the compound node's port o: into the nested graph count against o, from outside
    // for it; a negative net flow puts the dummy on the backward side.
    const struct {
        int out_inside;
        int in_outside;
        int in_inside;
        PortSide side;
    } cases[] = {
        {2, 0, 0, PortSide::WEST},  // -2
        {2, 1, 0, PortSide::WEST},  // -3
        {1, 0, 1, PortSide::EAST},  // 0
        {0, 0, 1, PortSide::EAST},  // +1
    };
    for (const auto& c : cases) {
        Hierarchy h;
        const LNodeId a = h.b.node();
        const auto [p, n] = h.compound();
        const LPortId o = h.port(p);
        // Each edge gets an inner node of its own, while all of them share the port o, so the flow
        // of o alone varies between the cases.
        for (int i = 0; i < c.out_inside; ++i) h.b.edge(o, h.port(h.b.node({}, NodeType::NORMAL, n), PortSide::WEST));
        for (int i = 0; i < c.in_inside; ++i) h.b.edge(h.port(h.b.node({}, NodeType::NORMAL, n), PortSide::EAST), o);
        for (int i = 0; i < c.in_outside; ++i) h.b.edge(h.port(a, PortSide::EAST), o);
        preprocess(h.b.store, h.b.graph);
        const LNodeId dummy = h.b.store.port(o).properties.get(ip::PORT_DUMMY);
        EXPECT_EQ(h.b.store.node(dummy).properties.get(ip::EXT_PORT_SIDE), c.side) << c.out_inside << c.in_outside;
        EXPECT_EQ(h.b.store.port(o).side, c.side);
    }
}

TEST(CompoundPreprocess, PortLabelsCopiedToDummiesReachIntoTheNodeOnly) {
    // The label is 20 wide and starts 8 to the left of its port on the EAST border, so 8 of its
    // width lies inside the node. Placed next to the port it counts with these 8, placed outside
    // with 0 and placed inside with its full 20. The height stays 10 in all three cases.
    const struct {
        morvik::graph::EnumSet<PortLabelPlacement> placement;
        KVector size;
    } cases[] = {
        {{PortLabelPlacement::NEXT_TO_PORT_IF_POSSIBLE}, {8, 10}},
        {{PortLabelPlacement::OUTSIDE}, {0, 10}},
        {{PortLabelPlacement::INSIDE}, {20, 10}},
    };
    for (const auto& c : cases) {
        Hierarchy h;
        const LNodeId a = h.b.node();
        const auto [p, n] = h.compound();
        h.b.store.node(p).properties.set(copt::PORT_CONSTRAINTS, PortConstraints::FIXED_SIDE);
        h.b.store.node(p).properties.set(copt::PORT_LABELS_PLACEMENT, c.placement);
        const LPortId o = h.port(p, PortSide::EAST);
        const LLabelId label = h.b.port_label(o, "label", {20, 10});
        h.b.store.label(label).position = {-8, 0};
        h.b.edge(h.port(h.b.node({}, NodeType::NORMAL, n), PortSide::EAST), o);
        h.b.edge(o, h.port(a, PortSide::WEST));
        preprocess(h.b.store, h.b.graph);
        const LNodeId dummy = h.b.store.port(o).properties.get(ip::PORT_DUMMY);
        const auto& copies = h.b.store.port(h.b.store.node(dummy).ports[0]).labels;
        ASSERT_EQ(copies.size(), 1U);
        EXPECT_EQ(h.b.store.label(copies[0]).size, c.size) << debug_text(c.placement);
        // The copy only reserves space inside the nested graph, so it carries no text that could
        // be shown twice.
        EXPECT_EQ(h.b.store.label(copies[0]).text, "");
    }
}

// A port without a side on a compound node of size 0 whose constraints fix sides gets the side
// the flat import would give it (the forward side here) before its dummy is made, so that no
// dummy is left without a side.
TEST(CompoundPreprocess, SidelessPortOfAFixedSideCompoundNodeGetsASide) {
    for (const PortConstraints constraints : {PortConstraints::FIXED_SIDE, PortConstraints::FIXED_ORDER}) {
        Hierarchy h;
        const LNodeId a = h.b.node();
        const auto [p, n] = h.compound();
        h.b.store.node(p).size = {0, 0};
        h.b.store.node(p).properties.set(copt::PORT_CONSTRAINTS, constraints);
        const LPortId o = h.port(p);          // edge into the nested graph: a parent end
        const LPortId passive = h.port(p);    // no edge: a dummy because the graph has external ports
        h.b.edge(o, h.port(h.b.node({}, NodeType::NORMAL, n), PortSide::WEST));
        h.b.edge(h.port(a, PortSide::EAST), passive);
        preprocess(h.b.store, h.b.graph);
        // The edge from o into the nested graph gives a net flow of -1, which would mean WEST if
        // the side followed the flow. With fixed sides both ports get EAST, and each dummy has the
        // same side as its port.
        for (const LPortId port : {o, passive}) {
            const LNodeId dummy = h.b.store.port(port).properties.get(ip::PORT_DUMMY);
            EXPECT_EQ(h.b.store.node(dummy).properties.get(ip::EXT_PORT_SIDE), PortSide::EAST);
            EXPECT_EQ(h.b.store.port(port).side, PortSide::EAST);
        }
    }
}

TEST(CompoundPreprocess, GraphConstraintsBecomeFixedSideOrFree) {
    // A nested graph that a crossing edge enters ends up with one of two values. No stored
    // constraint gives FREE, and constraints stricter than FIXED_SIDE are relaxed to it.
    const struct {
        std::optional<PortConstraints> before;
        PortConstraints after;
    } cases[] = {
        {std::nullopt, PortConstraints::FREE},
        {PortConstraints::FIXED_ORDER, PortConstraints::FIXED_SIDE},
        {PortConstraints::FIXED_POS, PortConstraints::FIXED_SIDE},
    };
    for (const auto& c : cases) {
        Hierarchy h;
        const LNodeId a = h.b.node();
        const auto [p, n] = h.compound();
        // The property is written only when the case has a value, so that the first case tests a
        // graph with nothing stored.
        if (c.before) h.b.store.graph(n).properties.set(copt::PORT_CONSTRAINTS, *c.before);
        h.edge(a, h.b.node({}, NodeType::NORMAL, n));
        preprocess(h.b.store, h.b.graph);
        EXPECT_EQ(h.b.store.graph(n).properties.get(copt::PORT_CONSTRAINTS), c.after);
    }
}

TEST(CompoundPreprocess, DeepHierarchiesNeedNoDeepRecursion) {
    // An edge from the innermost of 10,000 levels to a node of the root: one segment per level.
    Hierarchy h;
    const LNodeId a = h.b.node();
    std::optional<LGraphId> level;
    // The first call gets no graph and builds in the root. Each later call nests inside the graph
    // of the one before.
    for (int i = 0; i < 10000; ++i) level = h.compound(level).second;
    const LNodeId deepest = h.b.node({}, NodeType::NORMAL, *level);
    const LEdgeId e = h.edge(deepest, a);
    preprocess(h.b.store, h.b.graph);
    const auto route = h.route(e);
    // One segment for each of the 10000 nested graphs and one for the root. The route starts in
    // the innermost graph, because that is where the edge starts.
    ASSERT_EQ(route.size(), 10001U);
    EXPECT_EQ(route.front().graph, *level);
    EXPECT_EQ(route.back().graph, h.b.graph);
    EXPECT_EQ(h.owner(h.target(route.back().edge)), a);
}

// Postprocessing: a root graph (offset (5, 5)) with node A and compound node P at (100, 50) whose
// nested graph N (padding 12 left and 7 top, offset (1, 2)) holds node B. A point of N lies at
// SHIFT in root coordinates (the root's own offset cancels).
constexpr KVector SHIFT{113, 59};

// The base class is constructed first, so the builder is ready when the initialiser of a runs. The
// nodes exist from then on, but their positions are only set by place().
struct Laid : Hierarchy {
    LNodeId a = b.node({10, 10});
    LNodeId p;
    LGraphId n;
    LNodeId inner;

    Laid() {
        std::tie(p, n) = compound();
        inner = b.node({10, 10}, NodeType::NORMAL, n);
    }
    // Called between the two phases, where a real layout would run. A point of N moves by the
    // node's position, the padding and N's offset: 100 + 12 + 1 = 113 and 50 + 7 + 2 = 59.
    void place() {
        b.store.node(p).position = {100, 50};
        b.store.graph(n).padding.left = 12;
        b.store.graph(n).padding.top = 7;
        b.store.graph(n).offset = {1, 2};
        b.store.graph(b.graph).offset = {5, 5};
    }
    // The result is in the coordinates of the graph that holds the port's node. For a port inside
    // N the caller has to add SHIFT to get root coordinates.
    KVector anchor(LPortId port) {
        return b.store.node(owner(port)).position + b.store.port(port).position + b.store.port(port).anchor;
    }
};

TEST(CompoundPostprocess, WithoutAMapNothingChanges) {
    Hierarchy h;
    const LEdgeId e = h.edge(h.b.node(), h.b.node());
    h.b.store.edge(e).bend_points = {{1, 2}};
    postprocess(h.b.store, h.b.graph);
    // An empty map is the second case. It must leave the edges alone in the same way as a missing
    // one.
    h.b.store.graph(h.b.graph).properties.set(ip::CROSS_HIERARCHY_MAP, CrossHierarchyMap{});
    postprocess(h.b.store, h.b.graph);
    EXPECT_EQ(h.b.store.edge(e).bend_points, (std::vector<KVector>{{1, 2}}));
    EXPECT_EQ(h.owner(h.target(e)), h.owner(h.target(e)));
}

TEST(CompoundPostprocess, EdgeIntoACompoundNodeJoinsWithABorderPointOnlyWhereThePartsMiss) {
    // The inner part starts `miss` away from where the root part ends; the border point (the
    // dummy port's anchor) appears where the parts miss in both coordinates, or in either with
    // unnecessaryBendpoints, by more than 0.00001.
    const struct {
        bool unnecessary;
        KVector miss;
        bool border_point;
    } cases[] = {
        {false, {3, 3}, true}, {false, {3, 0}, false}, {true, {3, 0}, true},
        {true, {0.000001, 0}, false}, {false, {0, 0}, false},
    };
    for (const auto& c : cases) {
        Laid l;
        l.b.store.graph(l.b.graph).properties.set(lopt::UNNECESSARY_BENDPOINTS, c.unnecessary);
        const LEdgeId e = l.edge(l.a, l.inner);
        const LPortId from = l.source(e);
        const LPortId to = l.target(e);
        // A junction point from before the layout is stale afterwards. As no segment has any, the
        // property is expected to be removed and not kept.
        l.b.store.edge(e).properties.set(copt::JUNCTION_POINTS, morvik::graph::KVectorChain{{{9, 9}}});
        preprocess(l.b.store, l.b.graph);
        l.place();
        const auto route = l.route(e);
        const LEdgeId outer = route[0].edge;
        const LEdgeId inside = route[1].edge;
        l.b.store.edge(outer).bend_points = {{50, 20}};
        // The inner part is stored in N's coordinates, so SHIFT is taken off here and comes back
        // when the parts are joined. With a miss of (3, 3) the first point is stored as (-60, -36)
        // and returns as (53, 23).
        l.b.store.edge(inside).bend_points = {KVector{50 + c.miss.x, 20 + c.miss.y} - SHIFT, {30, 30}};
        l.b.store.node(l.owner(l.source(inside))).position = {-20, 4};
        // Computed before the postprocessing, because the lookup goes through the segment's source
        // port, which is detached by then.
        const KVector border = l.anchor(l.source(inside)) + SHIFT;
        postprocess(l.b.store, l.b.graph);

        std::vector<KVector> expected{{50, 20}};
        if (c.border_point) expected.push_back(border);
        // This point is expected even when the miss is zero, so (50, 20) then appears twice in the
        // route. Equal points at a joint are not merged.
        expected.push_back(KVector{50 + c.miss.x, 20 + c.miss.y});
        expected.push_back(KVector{30, 30} + SHIFT);
        EXPECT_EQ(l.b.store.edge(e).bend_points, expected) << c.unnecessary << " " << debug_text(c.miss);
        // The route is in root coordinates because the edge starts there, while the target lies in
        // N. The offset records the difference between the two.
        EXPECT_EQ(l.b.store.edge(e).properties.get(ip::TARGET_OFFSET), SHIFT);
        EXPECT_EQ(l.source(e), from);
        EXPECT_EQ(l.target(e), to);
        EXPECT_FALSE(l.b.store.edge(e).properties.has(copt::JUNCTION_POINTS));  // no segment has any
        // The segments are only needed during the layout, and afterwards none of them may still be
        // attached to a port.
        for (const auto& segment : route) {
            EXPECT_FALSE(l.b.store.edge(segment.edge).source);
            EXPECT_FALSE(l.b.store.edge(segment.edge).target);
        }
    }
}

TEST(CompoundPostprocess, OneSegmentEdgesKeepOrMoveTheirPointsByTheirReferenceGraph) {
    enum Kind { FROM_PARENT_PORT, TO_PARENT_PORT, INSIDE_SELF_LOOP };
    // An edge between P's port and an inner node keeps N's coordinates, whichever end is at the
    // port. If the target is the port, it lies in the root, which gives an offset of (-113, -59).
    // An inside self loop has both ends on P and is expressed in root coordinates, so its points
    // move: (3, 4) becomes (116, 63).
    const struct {
        Kind kind;
        KVector moved_by;
        KVector target_offset;
    } cases[] = {
        {FROM_PARENT_PORT, {0, 0}, {0, 0}},
        {TO_PARENT_PORT, {0, 0}, KVector{0, 0} - SHIFT},
        {INSIDE_SELF_LOOP, SHIFT, {0, 0}},
    };
    for (const auto& c : cases) {
        Laid l;
        // Set for all three kinds, but it matters only for the loop, the one edge that also
        // carries the edge option.
        l.b.store.node(l.p).properties.set(copt::INSIDE_SELF_LOOPS_ACTIVATE, true);
        const LPortId o = l.port(l.p);
        LEdgeId e;
        switch (c.kind) {
            case FROM_PARENT_PORT: e = l.b.edge(o, l.port(l.inner, PortSide::WEST)); break;
            case TO_PARENT_PORT: e = l.b.edge(l.port(l.inner, PortSide::EAST), o); break;
            case INSIDE_SELF_LOOP:
                e = l.b.edge(o, l.port(l.p));
                l.b.store.edge(e).properties.set(copt::INSIDE_SELF_LOOPS_YO, true);
                break;
        }
        const LPortId from = l.source(e);
        const LPortId to = l.target(e);
        preprocess(l.b.store, l.b.graph);
        l.place();
        const auto segments = l.segments(e);
        ASSERT_EQ(segments.size(), 1U);
        l.b.store.edge(segments[0].edge).bend_points = {{3, 4}, {5, 6}};
        postprocess(l.b.store, l.b.graph);
        EXPECT_EQ(l.b.store.edge(e).bend_points, (std::vector<KVector>{KVector{3, 4} + c.moved_by, KVector{5, 6} + c.moved_by}))
            << c.kind;
        EXPECT_EQ(l.b.store.edge(e).properties.get(ip::TARGET_OFFSET), c.target_offset) << c.kind;
        EXPECT_EQ(l.source(e), from);
        EXPECT_EQ(l.target(e), to);
    }
}

TEST(CompoundPostprocess, MergedSegmentServesBothEdgesAndReturnsEachItsLabelsAndJunctionPoints) {
    Laid l;
    const LNodeId a2 = l.b.node({10, 10});
    const LPortId out = l.port(l.inner, PortSide::EAST);
    const LEdgeId e1 = l.b.edge(out, l.port(l.a, PortSide::WEST));
    const LEdgeId e2 = l.b.edge(out, l.port(a2, PortSide::WEST));
    const LLabelId tail1 = l.b.edge_label(e1, "1");
    const LLabelId tail2 = l.b.edge_label(e2, "2");
    // TAIL labels go to the first segment. Both edges share that segment, so it holds the labels
    // of both and they have to be told apart again later.
    for (const LLabelId label : {tail1, tail2}) {
        l.b.store.label(label).properties.set(copt::EDGE_LABELS_PLACEMENT, EdgeLabelPlacement::TAIL);
    }
    preprocess(l.b.store, l.b.graph);
    l.place();
    // The shared segment is looked up now because its ends are gone after the postprocessing.
    const LEdgeId shared = l.route(e1)[0].edge;
    ASSERT_EQ(shared, l.route(e2)[0].edge);
    EXPECT_EQ(l.b.store.edge(shared).labels, (std::vector<LLabelId>{tail1, tail2}));
    l.b.store.edge(shared).bend_points = {{1, 1}};
    l.b.store.edge(shared).properties.set(copt::JUNCTION_POINTS, morvik::graph::KVectorChain{{{2, 2}}});
    l.b.store.label(tail2).position = {4, 4};
    for (const LEdgeId e : {e1, e2}) l.b.store.edge(l.route(e)[1].edge).bend_points = {{200, 60}};  // level with (1, 1): no border point
    postprocess(l.b.store, l.b.graph);

    // Both routes start inside N, so N's coordinates are theirs and the root parts move.
    for (const LEdgeId e : {e1, e2}) {
        // The root point (200, 60) becomes (87, 1) in N's coordinates. It has the same y as (1,
        // 1), so the parts miss only in x and no border point is added.
        EXPECT_EQ(l.b.store.edge(e).bend_points, (std::vector<KVector>{{1, 1}, KVector{200, 60} - SHIFT}));
        // The junction point belongs to the shared part, so each edge receives its own copy,
        // unmoved because it is already in N's coordinates.
        EXPECT_EQ(l.b.store.edge(e).properties.get(copt::JUNCTION_POINTS), (morvik::graph::KVectorChain{{{2, 2}}}));
        EXPECT_EQ(l.b.store.edge(e).properties.get(ip::TARGET_OFFSET), (KVector{0, 0} - SHIFT));
    }
    // Each label returns to the edge it came from, not to every edge that used the segment.
    EXPECT_EQ(l.b.store.edge(e1).labels, (std::vector<LLabelId>{tail1}));
    EXPECT_EQ(l.b.store.edge(e2).labels, (std::vector<LLabelId>{tail2}));
    EXPECT_EQ(l.b.store.label(tail2).position, (KVector{4, 4}));
    EXPECT_FALSE(l.b.store.edge(shared).source);
    // The port has its two original edges again, in their first order, and the shared segment is
    // no longer among them.
    EXPECT_TRUE(l.b.store.port(out).outgoing_edges == (std::vector<LEdgeId>{e1, e2}));
}

}  // namespace
