// The layered graph store: creation, linking, queries, the port-side cache, the anchor rule and the
// text forms of ids.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "abort_text.hpp"
#include "graph/arena.hpp"
#include "graph/prop_value.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace lgraph_builder;
using morvik::graph::make_value;
using Nodes = std::vector<LNodeId>;
using Ports = std::vector<LPortId>;
using Edges = std::vector<LEdgeId>;

TEST(LGraphArena, FreshElementsHaveTheirDefaults) {
    LGraphBuilder b;
    // Creation sets only the back link from the element to its graph. Listing it in
    // layerless_nodes or layers is a separate step, so code that walks the graph's lists doesn't
    // meet a node that was merely created.
    const LNodeId n = b.store.create_node(b.graph);
    const LayerId l = b.store.create_layer(b.graph);
    // Neither is listed by its graph.
    EXPECT_TRUE(b.store.graph(b.graph).layerless_nodes.empty());
    EXPECT_TRUE(b.store.graph(b.graph).layers.empty());
    EXPECT_EQ(b.store.node(n).graph, b.graph);
    EXPECT_EQ(b.store.layer(l).graph, b.graph);
    EXPECT_EQ(b.store.node(n).node_type, NodeType::NORMAL);
    EXPECT_FALSE(b.store.node(n).port_side_cache.has_value());
    EXPECT_FALSE(b.store.node(n).port_sides_cached);
    EXPECT_EQ(b.store.node(n).self_loop_holder, nullptr);

    // p is a reference into the store, held across several checks. No other port is created while
    // it is in use; the label made at the end is an element of another kind.
    const morvik::alg_layered::graph::LPort& p = b.store.port(b.store.create_port());
    EXPECT_TRUE(p.connected_to_external_nodes);
    EXPECT_FALSE(p.explicit_anchor);
    EXPECT_EQ(p.side, PortSide::UNDEFINED);
    EXPECT_FALSE(p.node.has_value());
    EXPECT_EQ(p.anchor, (KVector{0, 0}));
    EXPECT_EQ(b.store.label(b.store.create_label("text")).text, "text");
}

TEST(LGraphArena, IdsCountFromZeroPerKindAndOutsideIdsAbort) {
    LGraphBuilder b;
    // The builder has already created one graph, so number 0 of that kind is taken. Ports count on
    // their own: the first port gets 0 although two nodes exist by then.
    EXPECT_EQ(b.graph, LGraphId{0});
    EXPECT_EQ(b.node(), LNodeId{0});
    EXPECT_EQ(b.node(), LNodeId{1});
    EXPECT_EQ(b.store.create_port(), LPortId{0});
    // Two nodes exist, numbered 0 and 1, so 2 is the smallest number that must abort.
    EXPECT_EQ(abort_text([&] { b.store.node(LNodeId{2}); }), "LNodeId(2) is not in the graph");
    EXPECT_EQ(abort_text([&] { b.store.create_node(LGraphId{4}); }), "LGraphId(4) is not in the graph");
    // Port 0 exists here, so the abort has to come from the check of the new owner. The message
    // names the node and not the port.
    EXPECT_EQ(abort_text([&] { b.store.port_set_node(LPortId{0}, LNodeId{9}); }), "LNodeId(9) is not in the graph");
    // Ids never wrap: the 2^32-th element of a kind cannot be numbered.
    EXPECT_EQ(abort_text([] { morvik::graph::arena_next_id<LNodeId>(0xFFFFFFFFu); }), "graph arena is full");
}

// Setting the owner an element already has moves it to the end of the owner's list.
struct ResetCase {
    // Each run function gives one owner three elements, sets that same owner again on the first,
    // and returns the owner's list as plain numbers. The name only serves to tell the cases apart
    // when one fails.
    const char* name;
    std::function<std::vector<std::uint32_t>(LGraphBuilder&)> run;
};

// Strips the id type, so that lists of ports, nodes and edges can be compared with one expected
// vector of numbers.
template <class Id>
std::vector<std::uint32_t> values(const std::vector<Id>& ids) {
    std::vector<std::uint32_t> out;
    for (Id id : ids) out.push_back(id.value);
    return out;
}

// Three edges between two ports of one node; the first one's source (target) is set again.
std::vector<std::uint32_t> reset_edge_end(LGraphBuilder& b, bool target) {
    // All three edges share both ports, so either end has a list of three that starts as 0, 1, 2.
    // The flag picks the end that is set again, and the list returned must be that of the same
    // end, since the other one is not touched.
    const LNodeId n = b.node();
    const LPortId out = b.port(n);
    const LPortId in = b.port(n);
    const LEdgeId first = b.edge(out, in);
    b.edge(out, in);
    b.edge(out, in);
    if (target) {
        b.store.edge_set_target(first, in);
        return values(b.store.port(in).incoming_edges);
    }
    b.store.edge_set_source(first, out);
    return values(b.store.port(out).outgoing_edges);
}

TEST(LGraphArena, SettingTheSameOwnerMovesToTheEnd) {
    const ResetCase cases[] = {
        {"port node",
         [](LGraphBuilder& b) {
             const LNodeId n = b.node();
             const LPortId first = b.port(n);
             b.port(n);
             b.port(n);
             b.store.port_set_node(first, n);
             return values(b.store.node(n).ports);
         }},
        {"node layer",
         [](LGraphBuilder& b) {
             const LayerId l = b.layer();
             const LNodeId first = b.node_in(l);
             b.node_in(l);
             b.node_in(l);
             b.store.node_set_layer(first, l);
             return values(b.store.layer(l).nodes);
         }},
        {"edge source", [](LGraphBuilder& b) { return reset_edge_end(b, false); }},
        {"edge target", [](LGraphBuilder& b) { return reset_edge_end(b, true); }},
    };
    for (const ResetCase& c : cases) {
        // A new builder for each case restarts the numbering at 0. That is why one expectation
        // fits all four: the first element is 0, and setting its owner again turns 0, 1, 2 into 1,
        // 2, 0.
        LGraphBuilder b;
        EXPECT_EQ(c.run(b), (std::vector<std::uint32_t>{1, 2, 0})) << c.name;
    }
}

TEST(LGraphArena, MovingRemovesEveryOccurrenceAndKeepsTheRestInOrder) {
    LGraphBuilder b;
    const LNodeId from = b.node();
    const LNodeId to = b.node();
    const LPortId p0 = b.port(from);
    const LPortId p1 = b.port(from);
    const LPortId p2 = b.port(from);
    // Writing to the list directly bypasses the linking methods and leaves p0 in it twice: p0, p1,
    // p2, p0. Moving p0 must then drop both entries, or the old node would still list a port that
    // belongs to another node.
    b.store.node(from).ports.push_back(p0);
    b.store.port_set_node(p0, to);
    EXPECT_EQ(b.store.node(from).ports, (Ports{p1, p2}));
    EXPECT_EQ(b.store.node(to).ports, Ports{p0});
    EXPECT_EQ(b.store.port(p0).node, to);

    // Passing no owner is how a port is detached: it leaves the old node's list and its own link
    // is cleared in the same call.
    b.store.port_set_node(p1, std::nullopt);
    EXPECT_EQ(b.store.node(from).ports, Ports{p2});
    EXPECT_FALSE(b.store.port(p1).node.has_value());
}

TEST(LGraphArena, InsertionIndexUpToTheLengthAndNoFurther) {
    LGraphBuilder b;
    const LayerId l = b.layer();
    const LNodeId a = b.node_in(l);
    const LNodeId c = b.node_in(l);
    const LNodeId n = b.node();
    // An index equal to the current length is allowed and appends: the layer holds a and c, so 2
    // is the last valid position.
    b.store.node_set_layer_at(n, l, 2);
    EXPECT_EQ(b.store.layer(l).nodes, (Nodes{a, c, n}));
    // The index counts after the removal from the old place.
    b.store.node_set_layer_at(n, l, 1);
    EXPECT_EQ(b.store.layer(l).nodes, (Nodes{a, n, c}));
    // With no layer given there is no list to insert into, so the index isn't checked and 99
    // passes. The node is only taken out of its old layer.
    b.store.node_set_layer_at(n, std::nullopt, 99);
    EXPECT_FALSE(b.store.node(n).layer.has_value());
    // The previous call left a and c in the layer, so the valid indices are 0 to 2 and 3 is the
    // first one refused.
    EXPECT_EQ(abort_text([&] { b.store.node_set_layer_at(n, l, 3); }),
              "index 3 is beyond the 2 elements of LayerId(0)");

    const LPortId out = b.port(a);
    const LPortId in = b.port(c);
    const LEdgeId e0 = b.edge(out, in);
    const LEdgeId e1 = b.store.create_edge();
    // e1 has no source yet; the two ends of an edge are linked independently. Index 0 places it
    // ahead of the older e0.
    b.store.edge_set_target_at_index(e1, in, 0);
    EXPECT_EQ(b.store.port(in).incoming_edges, (Edges{e1, e0}));
    EXPECT_EQ(b.store.edge(e1).target, in);
    // The message counts 1 element although the port lists e1 and e0 just before the call. As with
    // nodes, e1 is removed from its old place first and the index is checked against what remains.
    EXPECT_EQ(abort_text([&] { b.store.edge_set_target_at_index(e1, in, 3); }),
              "index 3 is beyond the 1 elements of LPortId(1)");
}

TEST(LGraphArena, EdgeQueriesListPerPortInPortOrder) {
    LGraphBuilder b;
    const LNodeId n = b.node();
    const LNodeId m = b.node();
    const LPortId p0 = b.port(n);
    const LPortId p1 = b.port(n);
    const LPortId q = b.port(m);
    const LEdgeId loop = b.edge(p0, p0);
    const LEdgeId out = b.edge(p1, q);
    const LEdgeId in = b.edge(q, p1);

    // The outer order is that of the node's ports, and within a port incoming edges come before
    // outgoing ones. So p0 yields the self-loop twice, once per end, and p1 yields in before out
    // although out was created first.
    EXPECT_EQ(b.store.node_connected_edges(n), (Edges{loop, loop, in, out}));
    EXPECT_EQ(b.store.node_incoming_edges(n), (Edges{loop, in}));
    EXPECT_EQ(b.store.node_outgoing_edges(n), (Edges{loop, out}));
    EXPECT_EQ(b.store.port_connected_edges(p1), (Edges{in, out}));
    // A port without edges must appear in neither the input nor the output ports. p0 appears in
    // both because its self-loop enters and leaves it.
    const LPortId idle = b.port(n);
    EXPECT_EQ(b.store.node_input_ports(n), (Ports{p0, p1}));
    EXPECT_EQ(b.store.node_output_ports(n), (Ports{p0, p1}));
    // The sides are set in the reverse of the port order, to show that the result follows the
    // node's port list and not the order of these calls.
    b.store.port_set_side(idle, PortSide::SOUTH);
    b.store.port_set_side(p1, PortSide::SOUTH);
    EXPECT_EQ(b.store.node_ports_on_side(n, PortSide::SOUTH), (Ports{p1, idle}));
    EXPECT_EQ(b.store.edge_source_node(out), n);
    EXPECT_EQ(b.store.edge_target_node(out), m);
}

TEST(LGraphArena, EdgeIsInLayer) {
    LGraphBuilder b;
    const LayerId l0 = b.layer();
    const LayerId l1 = b.layer();
    const LNodeId a = b.node_in(l0);
    const LNodeId c = b.node_in(l0);
    const LNodeId d = b.node_in(l1);
    const LNodeId free1 = b.node();
    const LNodeId free2 = b.node();
    const LPortId unowned = b.store.create_port();
    const LPortId loop_port = b.port(a);
    const LPortId other_loop_port = b.port(a);

    // Having no layer counts as a value that can match: two layerless nodes pass, and so does a
    // port without a node in the next check.
    EXPECT_TRUE(b.store.edge_is_in_layer(b.connect(free1, free2)));
    EXPECT_TRUE(b.store.edge_is_in_layer(b.edge(b.port(free1), unowned)));
    // Self-loops are excluded even though both ends lie in l0. The nodes are compared, so it makes
    // no difference whether the loop uses two ports or one.
    EXPECT_FALSE(b.store.edge_is_in_layer(b.edge(loop_port, other_loop_port)));
    EXPECT_FALSE(b.store.edge_is_in_layer(b.edge(loop_port, loop_port)));
    EXPECT_TRUE(b.store.edge_is_in_layer(b.connect(a, c)));
    EXPECT_FALSE(b.store.edge_is_in_layer(b.connect(a, d)));
    EXPECT_FALSE(b.store.edge_is_in_layer(b.connect(a, free1)));

    // The seven checks above created one edge each, numbered 0 to 6, which makes this one 7 in the
    // messages. Adding or removing an edge above changes the expected texts.
    const LEdgeId dangling = b.store.create_edge();
    EXPECT_EQ(abort_text([&] { b.store.edge_is_in_layer(dangling); }), "LEdgeId(7) has no source port");
    b.store.edge_set_source(dangling, loop_port);
    EXPECT_EQ(abort_text([&] { b.store.edge_is_in_layer(dangling); }), "LEdgeId(7) has no target port");
    EXPECT_EQ(abort_text([&] { b.store.edge_target_node(dangling); }), "LEdgeId(7) has no target port");
    // A target port without a node is enough for edge_is_in_layer, as seen above, but
    // edge_target_node must return a node and so aborts. The port is number 0 because it was
    // created before the others.
    b.store.edge_set_target(dangling, unowned);
    EXPECT_EQ(abort_text([&] { b.store.edge_target_node(dangling); }), "LPortId(0) has no node");
}

TEST(LGraphArena, AllNodesListsLayerlessNodesFirst) {
    LGraphBuilder b;
    // The layers of two nodes and one node are filled before the loose node is created, so the
    // expected order can't come from the ids: loose has the highest number and is still listed
    // first.
    const auto layers = b.layers({2, 1});
    const LNodeId loose = b.node();
    EXPECT_EQ(b.store.graph_all_nodes(b.graph), (Nodes{loose, layers[0][0], layers[0][1], layers[1][0]}));
}

TEST(LGraphArena, PortSideViewKeepsTheLastRunOfASide) {
    LGraphBuilder b;
    const LNodeId n = b.node();
    // The ports run NORTH, EAST, NORTH, so the north ones are not contiguous. A view is one range
    // of the port list and can't hold both runs; the later one wins and n1 is left out.
    const LPortId n1 = b.port(n, PortSide::NORTH);
    const LPortId e = b.port(n, PortSide::EAST);
    const LPortId n2 = b.port(n, PortSide::NORTH);
    // Computed on the spot without a cache.
    EXPECT_EQ(b.store.node_port_side_view(n, PortSide::NORTH), Ports{n2});
    EXPECT_EQ(b.store.node_port_side_view(n, PortSide::EAST), Ports{e});
    EXPECT_TRUE(b.store.node_port_side_view(n, PortSide::WEST).empty());
    EXPECT_TRUE(b.store.node_port_side_view(b.node(), PortSide::NORTH).empty());
    EXPECT_FALSE(b.store.node(n).port_sides_cached);

    b.store.node_cache_port_sides(n);
    EXPECT_TRUE(b.store.node(n).port_sides_cached);
    // Entry 1 belongs to NORTH. The range is half open: start 2, end 3, which covers just n2 at
    // index 2.
    EXPECT_EQ((*b.store.node(n).port_side_cache)[1], (morvik::alg_layered::graph::PortSideRange{2, 3}));
    // The cache outlives port changes until it is filled again.
    b.store.port_set_node(n1, std::nullopt);
    b.store.port_set_node(n1, n);
    // Detaching and adding n1 again changed the list to e, n2, n1. The cached range 2 to 3 now
    // points at n1, while a new scan would find n2 and n1 together.
    EXPECT_EQ(b.store.node_port_side_view(n, PortSide::NORTH), Ports{n1});
    // Removing two ports shortens the list to n1 alone. The cached range ends at 3, past the
    // single port, and the view aborts instead of reading beyond the list.
    b.store.port_set_node(n2, std::nullopt);
    b.store.port_set_node(e, std::nullopt);
    EXPECT_EQ(abort_text([&] { b.store.node_port_side_view(n, PortSide::NORTH); }),
              "cached NORTH port range of LNodeId(0) lies beyond its 1 ports");
    b.store.node_cache_port_sides(n);
    EXPECT_EQ(b.store.node_port_side_view(n, PortSide::NORTH), Ports{n1});
}

TEST(LGraphArena, AnchorFollowsTheSideUnlessExplicit) {
    struct Case {
        PortSide side;
        bool explicit_anchor;
        KVector anchor;
    };
    // For a port of size 4 x 6 the anchor is the middle of the edge facing the side: EAST gives
    // (4, 6 / 2) = (4, 3), SOUTH gives (4 / 2, 6) = (2, 6). An undefined side or an explicit
    // anchor leaves the value alone.
    const Case cases[] = {
        {PortSide::NORTH, false, {2, 0}},     {PortSide::EAST, false, {4, 3}}, {PortSide::SOUTH, false, {2, 6}},
        {PortSide::WEST, false, {0, 3}},      {PortSide::UNDEFINED, false, {-1, -1}},
        {PortSide::EAST, true, {-1, -1}},
    };
    for (const Case& c : cases) {
        LGraphBuilder b;
        const LPortId p = b.store.create_port();
        b.store.port(p).size = {4, 6};
        // None of the computed anchors is negative, so (-1, -1) still being there proves that
        // port_set_side did not write. The explicit flag has to be set before that call to have an
        // effect.
        b.store.port(p).anchor = {-1, -1};
        b.store.port(p).explicit_anchor = c.explicit_anchor;
        b.store.port_set_side(p, c.side);
        EXPECT_EQ(b.store.port(p).side, c.side);
        EXPECT_EQ(b.store.port(p).anchor, c.anchor) << morvik::graph::enum_name(c.side) << " explicit " << c.explicit_anchor;
    }
}

TEST(LGraphArena, BorderToContentAreaCoordinates) {
    LGraphBuilder b;
    b.store.graph(b.graph).padding = {7, 0, 5, 0};
    b.store.graph(b.graph).offset = {1, 2};
    const LayerId l = b.layer();
    const LNodeId n = b.node_in(l);
    b.store.node(n).position = {10, 10};
    // The flags select the axes, x first. Here x becomes 10 - 5 - 1 = 4, from the third padding
    // value and the offset, and y stays. The later vertical call gives 10 - 7 - 2 = 1, from the
    // first padding value.
    b.store.node_border_to_content_area_coordinates(n, true, false);
    EXPECT_EQ(b.store.node(n).position, (KVector{4, 10}));
    // Without a graph of its own the node takes its layer's graph.
    b.store.node(n).graph.reset();
    b.store.node_border_to_content_area_coordinates(n, false, true);
    EXPECT_EQ(b.store.node(n).position, (KVector{4, 1}));
    // The node's own graph link is already cleared, so leaving the layer removes the last way to
    // find the padding and offset.
    b.store.node_set_layer(n, std::nullopt);
    EXPECT_EQ(abort_text([&] { b.store.node_border_to_content_area_coordinates(n, true, true); }),
              "node neither in graph nor in layer");
}

TEST(LGraphArena, IdsAndIdListsAsPropertyValues) {
    // The values are held by unique_ptr and can't be copied, so the loop below has to take its
    // cases by reference.
    const struct {
        std::unique_ptr<morvik::graph::PropValue> value;
        const char* text;
    } cases[] = {
        {make_value(LEdgeId{3}), "LEdgeId(3)"},
        {make_value(LNodeId{7}), "LNodeId(7)"},
        {make_value(LGraphId{0}), "LGraphId(0)"},
        {make_value(LPortId{2}), "LPortId(2)"},
        {make_value(Nodes{}), "[]"},
        {make_value(Nodes{LNodeId{1}, LNodeId{2}}), "[LNodeId(1), LNodeId(2)]"},
        {make_value(std::vector<LLabelId>{LLabelId{4}}), "[LLabelId(4)]"},
        {make_value(Edges{LEdgeId{5}}), "[LEdgeId(5)]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value->to_java_string(), c.text);
        EXPECT_EQ(c.value->debug_text(), c.text);
        EXPECT_TRUE(c.value->eq_value(*c.value->clone_box()));
    }
    // Equality needs the same kind as well as the same number: node 1 is not port 1. For lists the
    // length counts too, so a list is not equal to a longer one that starts with it.
    EXPECT_FALSE(make_value(LNodeId{1})->eq_value(*make_value(LPortId{1})));
    EXPECT_FALSE(make_value(LNodeId{1})->eq_value(*make_value(LNodeId{2})));
    EXPECT_FALSE(make_value(Nodes{LNodeId{1}})->eq_value(*make_value(Nodes{LNodeId{1}, LNodeId{1}})));
    EXPECT_EQ(morvik::graph::java_text(NodeType::LONG_EDGE), "LONG_EDGE");
}

}  // namespace
