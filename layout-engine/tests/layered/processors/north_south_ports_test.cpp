// North and south ports: their edges move to dummies above and below the node in its layer before
// crossing minimization, and come back after routing with the turn above or below the port.
#include <gtest/gtest.h>

#include "abort_text.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/processors/north_south_port_postprocessor.hpp"
#include "alg_layered/processors/north_south_port_preprocessor.hpp"
#include "core/options_gen/core_options.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace lgraph_builder;
namespace pr = morvik::alg_layered::processors;
namespace pre = morvik::alg_layered::processors::north_south_port_preprocessor;
namespace ip = morvik::alg_layered::internal_properties;
namespace lo = morvik::alg_layered::options_gen;
namespace copt = morvik::core::options_gen;
using copt::PortConstraints;
using Nodes = std::vector<LNodeId>;
using Ports = std::vector<LPortId>;
using Points = std::vector<KVector>;

void constrain(LGraphBuilder& b, LNodeId n, PortConstraints c) {
    b.store.node(n).properties.set(copt::PORT_CONSTRAINTS, c);
}
// A failed ASSERT_TRUE leaves only this helper, and the test goes on with a graph that may be half
// processed. The same holds for postprocess.
void preprocess(LGraphBuilder& b) { ASSERT_TRUE(pre::process(b.store, b.graph)); }
void postprocess(LGraphBuilder& b) { ASSERT_TRUE(pr::north_south_port_postprocessor::process(b.store, b.graph)); }
// Returns a reference to the live list, not a copy: a caller that keeps it sees the dummies come
// and go.
const Nodes& layer_nodes(LGraphBuilder& b, std::size_t i) { return b.store.layer(b.store.graph(b.graph).layers[i]).nodes; }

// The dummy standing for the port and the origin ports of its ports.
LNodeId dummy_of(LGraphBuilder& b, LPortId port) { return b.store.port(port).properties.get(ip::PORT_DUMMY); }
// A missing property and an empty list both come back as an empty list. Tests that must tell them
// apart ask has() instead.
Nodes successors(const LGraphArena& store, LNodeId n) {
    return store.node(n).properties.try_get(ip::IN_LAYER_SUCCESSOR_CONSTRAINTS).value_or(Nodes{});
}
// Follows the dummy's own port order. Each port must have a port as its origin, because the result
// of as_lport is dereferenced unchecked.
Ports origins(LGraphBuilder& b, LNodeId dummy) {
    Ports out;
    for (LPortId p : b.store.node(dummy).ports) out.push_back(*b.store.port(p).properties.get(ip::ORIGIN).as_lport());
    return out;
}

// Three layers; the node in the middle one with ports P1 (one incoming edge), P2 (one outgoing) and
// P3 (one of each) on the side, in this port-list order.
struct Worked {
    LGraphBuilder b;
    LNodeId node, left, right;
    LPortId p1, p2, p3;
    explicit Worked(PortSide side) {
        const auto nodes = b.layers({1, 1, 1});
        left = nodes[0][0], node = nodes[1][0], right = nodes[2][0];
        // FIXED_SIDE is the constraint under which the preprocessor both makes dummies and may
        // reorder the ports. Tests that need another constraint overwrite it after construction.
        constrain(b, node, PortConstraints::FIXED_SIDE);
        // The ports are made from left to right, which fixes the port-list order the preprocessor
        // starts from. P1, P2 and P3 cover the three kinds it tells apart: input only, output only
        // and both.
        p1 = b.port(node, side), p2 = b.port(node, side), p3 = b.port(node, side);
        b.edge(b.port(left, PortSide::EAST), p1);
        b.edge(p2, b.port(right, PortSide::WEST));
        b.edge(b.port(left, PortSide::EAST), p3);
        b.edge(p3, b.port(right, PortSide::WEST));
    }
};

TEST(NorthSouthPortPreprocessor, WorkedExampleOnBothSides) {
    for (const PortSide side : {PortSide::NORTH, PortSide::SOUTH}) {
        Worked w(side);
        preprocess(w.b);
        auto& s = w.b.store;
        // The ids act as sort keys that group the ports by kind: input only comes first (0), then
        // both (3), then output only (6). P3 therefore moves ahead of P2 although it was made
        // later.
        EXPECT_EQ(s.port(w.p1).id, 0);
        EXPECT_EQ(s.port(w.p2).id, 6);
        EXPECT_EQ(s.port(w.p3).id, 3);
        // The north side is sorted by ascending id, 0, 3, 6, and the south side by descending id,
        // 6, 3, 0. On either side the input ports end up at the left and the output ports at the
        // right, since the port list runs clockwise around the node.
        EXPECT_EQ(s.node(w.node).ports, side == PortSide::NORTH ? (Ports{w.p1, w.p3, w.p2}) : (Ports{w.p2, w.p3, w.p1}));
        const LNodeId d1 = dummy_of(w.b, w.p1), d2 = dummy_of(w.b, w.p2), d3 = dummy_of(w.b, w.p3);
        // Made in the order P1 (input only), P2 (output only), P3 (both).
        EXPECT_LT(d1.value, d2.value);
        EXPECT_LT(d2.value, d3.value);
        // On both sides the dummy made first stands next to the node and later ones are stacked
        // outwards. The layer list runs from top to bottom, so the north side shows them in
        // reverse.
        EXPECT_EQ(layer_nodes(w.b, 1), side == PortSide::NORTH ? (Nodes{d3, d2, d1, w.node}) : (Nodes{w.node, d1, d2, d3}));
        // The associates are listed in the order of making on both sides, regardless of where the
        // dummies stand in the layer.
        EXPECT_EQ(s.node(w.node).properties.get(ip::BARYCENTER_ASSOCIATES), (Nodes{d1, d2, d3}));
        EXPECT_EQ(s.node(w.node).properties.get(ip::IN_LAYER_LAYOUT_UNIT), w.node);
        // The hint matches the number of ports on the dummy: d1 and d2 have one each, while d3 has
        // one for its input and one for its output.
        const std::pair<LNodeId, int> hints[] = {{d1, 1}, {d2, 1}, {d3, 2}};
        for (const auto& [d, hint] : hints) {
            const auto& dummy = s.node(d);
            EXPECT_EQ(dummy.node_type, NodeType::NORTH_SOUTH_PORT);
            EXPECT_EQ(dummy.properties.get(ip::CROSSING_HINT), hint);
            EXPECT_EQ(dummy.properties.get(copt::PORT_CONSTRAINTS), PortConstraints::FIXED_POS);
            EXPECT_EQ(dummy.properties.get(ip::ORIGIN), ip::Origin::lnode(w.node));
            // The node and its dummies name the same unit, the node itself, which marks them as
            // belonging together within the layer.
            EXPECT_EQ(dummy.properties.get(ip::IN_LAYER_LAYOUT_UNIT), w.node);
            EXPECT_EQ(dummy.layer, s.node(w.node).layer);
            // A successor has to come later in the layer. Northern dummies therefore each name the
            // node, while for the south side the node names the dummies, as the next check shows.
            EXPECT_EQ(successors(s, d),
                      side == PortSide::NORTH ? Nodes{w.node} : Nodes{});
        }
        EXPECT_EQ(successors(s, w.node),
                  side == PortSide::NORTH ? Nodes{} : (Nodes{d1, d2, d3}));
        // The edges moved: inputs to a WEST port, outputs to an EAST port; the node's ports keep none.
        EXPECT_EQ(origins(w.b, d3), (Ports{w.p3, w.p3}));
        EXPECT_EQ(s.port(s.node(d3).ports[0]).side, PortSide::WEST);
        EXPECT_EQ(s.port(s.node(d3).ports[1]).side, PortSide::EAST);
        EXPECT_EQ(s.port(s.node(d1).ports[0]).incoming_edges.size(), 1u);
        // A dummy without inputs has no WEST port, so the port for the output is the first one
        // here.
        EXPECT_EQ(s.port(s.node(d2).ports[0]).outgoing_edges.size(), 1u);
        for (LPortId p : {w.p1, w.p2, w.p3}) {
            EXPECT_TRUE(s.port(p).incoming_edges.empty() && s.port(p).outgoing_edges.empty());
            EXPECT_EQ(s.port(p).side, side);
        }
    }
}

TEST(NorthSouthPortPreprocessor, PortsOfOneKindKeepTheirOrderAwayFromTheNode) {
    // Two input ports A, B in this list order: numbered 0, 1; the north run stays A, B and its
    // dummies stack upwards; the south run sorts to B, A and is reversed back before the dummies.
    for (const PortSide side : {PortSide::NORTH, PortSide::SOUTH}) {
        LGraphBuilder b;
        const auto nodes = b.layers({1, 1});
        const LNodeId n = nodes[1][0];
        constrain(b, n, PortConstraints::FIXED_SIDE);
        // The second port, c, is the one called B in the comment above.
        const LPortId a = b.port(n, side), c = b.port(n, side);
        b.edge(b.port(nodes[0][0], PortSide::EAST), a);
        b.edge(b.port(nodes[0][0], PortSide::EAST), c);
        preprocess(b);
        EXPECT_EQ(b.store.node(n).ports, side == PortSide::NORTH ? (Ports{a, c}) : (Ports{c, a}));
        // The dummy of A is made first on both sides and so stands nearest the node, although A
        // comes last in the sorted list of the south side.
        EXPECT_EQ(layer_nodes(b, 1), side == PortSide::NORTH ? (Nodes{dummy_of(b, c), dummy_of(b, a), n})
                                                              : (Nodes{n, dummy_of(b, a), dummy_of(b, c)}));
    }
}

TEST(NorthSouthPortPreprocessor, FreeNodesAndDummiesAreSkipped) {
    // FREE and UNDEFINED do not bind ports to a side, so there is nothing to route around. The
    // third case shows that a long-edge dummy is skipped even with the strictest constraint.
    for (const auto& [type, pc] : {std::pair{NodeType::NORMAL, PortConstraints::FREE},
                                   std::pair{NodeType::NORMAL, PortConstraints::UNDEFINED},
                                   std::pair{NodeType::LONG_EDGE, PortConstraints::FIXED_POS}}) {
        LGraphBuilder b;
        const LNodeId left = b.node_in(b.layer());
        const LNodeId n = b.node_in(b.layer(), {}, type);
        constrain(b, n, pc);
        const LPortId north = b.port(n, PortSide::NORTH);
        b.edge(b.port(left, PortSide::EAST), north);
        preprocess(b);
        EXPECT_EQ(layer_nodes(b, 1), Nodes{n});
        // A skipped node does not even become its own layout unit, unlike a FIXED_SIDE node that
        // merely has no north or south ports.
        EXPECT_FALSE(b.store.node(n).properties.has(ip::IN_LAYER_LAYOUT_UNIT));
        // The edge is still attached to the north port and was not moved to a dummy.
        EXPECT_EQ(b.store.port(north).incoming_edges.size(), 1u);
    }
}

TEST(NorthSouthPortPreprocessor, FixedSideNodeWithoutNorthOrSouthPortsIsItsOwnUnitOnly) {
    LGraphBuilder b;
    const auto nodes = b.layers({1, 1});
    constrain(b, nodes[1][0], PortConstraints::FIXED_SIDE);
    b.connect(nodes[0][0], nodes[1][0]);
    // Counts the nodes in the store, not those in the layer, so a dummy that was made but not
    // inserted would be noticed too.
    const std::size_t before = b.store.nodes.size();
    preprocess(b);
    EXPECT_EQ(b.store.nodes.size(), before);
    EXPECT_EQ(b.store.node(nodes[1][0]).properties.get(ip::IN_LAYER_LAYOUT_UNIT), nodes[1][0]);
    EXPECT_FALSE(b.store.node(nodes[1][0]).properties.has(ip::BARYCENTER_ASSOCIATES));
    EXPECT_FALSE(b.store.node(nodes[1][0]).properties.has(ip::IN_LAYER_SUCCESSOR_CONSTRAINTS));
}

TEST(NorthSouthPortPreprocessor, OnlyFixedSideNodesWithoutModelOrderAreSorted) {
    struct Case {
        PortConstraints pc;
        std::optional<lo::OrderingStrategy> model_order;
    };
    // FIXED_ORDER and FIXED_POS already settle the port order, and with a model order the given
    // order is respected as well. In the third case the constraint would allow sorting, and the
    // option alone prevents it.
    for (const Case c : {Case{PortConstraints::FIXED_ORDER, std::nullopt}, Case{PortConstraints::FIXED_POS, std::nullopt},
                         Case{PortConstraints::FIXED_SIDE, lo::OrderingStrategy::NODES_AND_EDGES}}) {
        Worked w(PortSide::NORTH);
        constrain(w.b, w.node, c.pc);
        if (c.model_order) w.b.store.graph(w.b.graph).properties.set(lo::CONSIDER_MODEL_ORDER_STRATEGY, *c.model_order);
        // Sorting would overwrite these with 0, 6 and 3, as in the worked example. Finding 42
        // afterwards shows that the numbering was skipped and not just that the order happened to
        // stay.
        for (LPortId p : {w.p1, w.p2, w.p3}) w.b.store.port(p).id = 42;
        preprocess(w.b);
        EXPECT_EQ(w.b.store.node(w.node).ports, (Ports{w.p1, w.p2, w.p3}));
        for (LPortId p : {w.p1, w.p2, w.p3}) EXPECT_EQ(w.b.store.port(p).id, 42);
    }
}

TEST(NorthSouthPortPreprocessor, ModelOrderPutsPortsWithoutInputFirstAndReversed) {
    LGraphBuilder b;
    const auto nodes = b.layers({1, 1, 1});
    const LNodeId n = nodes[1][0];
    constrain(b, n, PortConstraints::FIXED_SIDE);
    b.store.graph(b.graph).properties.set(lo::CONSIDER_MODEL_ORDER_STRATEGY, lo::OrderingStrategy::PREFER_EDGES);
    // The port a gets no edge, bb an incoming and c an outgoing one. In the sense of the
    // reordering, a and c both count as ports without input.
    const LPortId a = b.port(n, PortSide::NORTH), bb = b.port(n, PortSide::NORTH), c = b.port(n, PortSide::NORTH);
    b.edge(b.port(nodes[0][0], PortSide::EAST), bb);
    b.edge(c, b.port(nodes[2][0], PortSide::WEST));
    // The ports without input, a and c, come first in reverse as c, a; bb, which has input,
    // follows. The call has to precede preprocess, which moves the edges to the dummies and leaves
    // no input to tell the ports apart.
    EXPECT_EQ(pre::model_order_north_south_input_reversing(b.store, {a, bb, c}), (Ports{c, a, bb}));
    preprocess(b);
    // A port without edges needs no dummy, since there is nothing to route to it.
    EXPECT_FALSE(b.store.port(a).properties.has(ip::PORT_DUMMY));
    // B (input only) is made before C (output only); the first made stands directly above the node.
    EXPECT_EQ(layer_nodes(b, 1), (Nodes{dummy_of(b, c), dummy_of(b, bb), n}));
}

TEST(NorthSouthPortPreprocessor, SameSideSelfLoopGetsOneDummyAndIsUnconnected) {
    LGraphBuilder b;
    const LNodeId n = b.node_in(b.layer());
    constrain(b, n, PortConstraints::FIXED_SIDE);
    const LPortId source = b.port(n, PortSide::NORTH), target = b.port(n, PortSide::NORTH);
    const LEdgeId loop = b.edge(source, target);
    preprocess(b);
    // The size is asserted before the first entry is taken as the dummy; with an unchanged layer
    // that entry would be the node itself.
    ASSERT_EQ(layer_nodes(b, 0).size(), 2u);
    const LNodeId d = layer_nodes(b, 0)[0];
    // The origin is the edge, not the node as with other dummies. Once the loop is detached, this
    // is the link by which the postprocessor finds it again.
    EXPECT_EQ(b.store.node(d).properties.get(ip::ORIGIN), ip::Origin::ledge(loop));
    EXPECT_EQ(b.store.node(d).properties.get(ip::CROSSING_HINT), 2);
    // The target is treated like an input and gets the WEST port, the source like an output and
    // gets the EAST port. The postprocessor reads the two ends of the loop back from these sides.
    EXPECT_EQ(origins(b, d), (Ports{target, source}));
    EXPECT_EQ(b.store.port(b.store.node(d).ports[0]).side, PortSide::WEST);
    EXPECT_EQ(b.store.port(b.store.node(d).ports[1]).side, PortSide::EAST);
    EXPECT_EQ(dummy_of(b, source), d);
    EXPECT_EQ(dummy_of(b, target), d);
    // The loop hangs on nothing between the two processors. It would otherwise be an edge from the
    // dummy to itself.
    EXPECT_FALSE(b.store.edge(loop).source || b.store.edge(loop).target);
    EXPECT_TRUE(b.store.port(source).outgoing_edges.empty());
    EXPECT_TRUE(b.store.port(target).incoming_edges.empty());
    // The dummy of a same-side loop is not counted among the node's associates, so with no other
    // dummies the property is not set at all.
    EXPECT_FALSE(b.store.node(n).properties.has(ip::BARYCENTER_ASSOCIATES));
}

TEST(NorthSouthPortPreprocessor, NorthToSouthSelfLoopsStandNextToTheNode) {
    // One loop cannot show the stacking order, so the test is repeated with two.
    for (const std::size_t count : {1u, 2u}) {
        LGraphBuilder b;
        const LNodeId n = b.node_in(b.layer());
        constrain(b, n, PortConstraints::FIXED_SIDE);
        std::vector<LEdgeId> loops;
        Ports north, south;
        for (std::size_t i = 0; i < count; ++i) {
            north.push_back(b.port(n, PortSide::NORTH));
            south.push_back(b.port(n, PortSide::SOUTH));
            loops.push_back(b.edge(north.back(), south.back()));
        }
        preprocess(b);
        Nodes above, below;
        for (std::size_t i = 0; i < count; ++i) {
            above.push_back(dummy_of(b, north[i]));
            below.push_back(dummy_of(b, south[i]));
            for (const auto& [d, port] : {std::pair{above[i], north[i]}, std::pair{below[i], south[i]}}) {
                EXPECT_EQ(origins(b, d), Ports{port});
                // Both dummies have their port on the EAST side, so the loop leaves the upper one
                // and enters the lower one on the right, passing the node there.
                EXPECT_EQ(b.store.port(b.store.node(d).ports[0]).side, PortSide::EAST);
                EXPECT_EQ(b.store.node(d).properties.get(ip::CROSSING_HINT), 1);
            }
            // In contrast to a same-side loop, this one stays connected and runs from the upper
            // dummy to the lower one as an edge within the layer.
            EXPECT_EQ(b.store.edge(loops[i]).source, b.store.node(above[i]).ports[0]);
            EXPECT_EQ(b.store.edge(loops[i]).target, b.store.node(below[i]).ports[0]);
        }
        // The second loop's northern dummy stands between the node and the first one's; the first
        // one's southern dummy stays directly below the node.
        const Nodes expected = count == 1 ? Nodes{above[0], n, below[0]} : Nodes{above[0], above[1], n, below[0], below[1]};
        EXPECT_EQ(layer_nodes(b, 0), expected);
    }
}

TEST(NorthSouthPortPreprocessor, PortsThatMaySwitchSidesMakeNoSuccessorConstraint) {
    for (const PortSide side : {PortSide::NORTH, PortSide::SOUTH}) {
        Worked w(side);
        // The option is set on P1 alone, so the same run shows both the port that may switch and
        // the two that may not.
        w.b.store.port(w.p1).properties.set(lo::ALLOW_NON_FLOW_PORTS_TO_SWITCH_SIDES, true);
        preprocess(w.b);
        const LNodeId d1 = dummy_of(w.b, w.p1), d2 = dummy_of(w.b, w.p2), d3 = dummy_of(w.b, w.p3);
        const auto& s = w.b.store;
        if (side == PortSide::NORTH) {
            // The dummy itself is still made; only its constraint is left out, which lets it end
            // up on the other side of the node. has() is used because successors() would also give
            // an empty list for a property that was set but empty.
            EXPECT_FALSE(s.node(d1).properties.has(ip::IN_LAYER_SUCCESSOR_CONSTRAINTS));
            EXPECT_EQ(successors(s, d2), Nodes{w.node});
        } else {
            // For the south side the constraint sits on the node, so the missing entry for d1 is
            // the only trace of the option.
            EXPECT_EQ(successors(s, w.node), (Nodes{d2, d3}));
        }
    }
}

TEST(NorthSouthPortPreprocessor, SuccessorConstraintsAreAppendedToTheNodesOwn) {
    Worked w(PortSide::SOUTH);
    // The right node serves only as an entry that can be recognised. It must survive and stay in
    // front, with the new dummies following in the order they were made.
    w.b.store.node(w.node).properties.set(ip::IN_LAYER_SUCCESSOR_CONSTRAINTS, Nodes{w.right});
    preprocess(w.b);
    EXPECT_EQ(successors(w.b.store, w.node),
              (Nodes{w.right, dummy_of(w.b, w.p1), dummy_of(w.b, w.p2), dummy_of(w.b, w.p3)}));
}

TEST(NorthSouthPortPreprocessor, FailureAndAbortTexts) {
    LGraphBuilder b;
    const LNodeId n = b.node_in(b.layer());
    const LNodeId bare = b.node();
    // The node has no ports yet, and the text ends in "none", just as it does for a port without
    // an origin. The port below must therefore be added only after this check.
    EXPECT_EQ(pre::replaced_port(b.store, bare).error(), "north/south port dummy port without LPort origin: none");
    const LPortId p = b.port(bare, PortSide::WEST);
    // An origin of the wrong kind is refused as well, and the text then names what was found in
    // its place.
    b.store.port(p).properties.set(ip::ORIGIN, ip::Origin::lnode(n));
    EXPECT_EQ(pre::replaced_port(b.store, bare).error(),
              "north/south port dummy port without LPort origin: LNode(LNodeId(" + std::to_string(n.value) + "))");
    // Both ends lie on n, one in the north and one in the south. Such a loop needs a dummy on both
    // sides.
    const LEdgeId loop = b.edge(b.port(n, PortSide::NORTH), b.port(n, PortSide::SOUTH));
    std::vector<LNodeId> dummies, associates;
    EXPECT_EQ(abort_text([&] {
                  // create_dummy_nodes is called directly, with the loop's source port and a null
                  // pointer as the fifth argument. The loop then ends in an abort, not in an error
                  // result, so its text is fetched through abort_text.
                  pre::create_dummy_nodes(b.store, b.graph, {*b.store.edge(loop).source}, dummies, nullptr, associates);
              }),
              "north-south self-loop encountered while processing southern ports");
}

TEST(NorthSouthPortPreprocessor, APortWithManyEdgesKeepsTheirOrder) {
    LGraphBuilder b;
    const auto nodes = b.layers({1, 1});
    constrain(b, nodes[1][0], PortConstraints::FIXED_SIDE);
    const LPortId north = b.port(nodes[1][0], PortSide::NORTH);
    std::vector<LEdgeId> edges;
    // Each edge starts at a port of its own, so they share only the north port.
    for (int i = 0; i < 5; ++i) edges.push_back(b.edge(b.port(nodes[0][0], PortSide::EAST), north));
    preprocess(b);
    const LPortId west = b.store.node(dummy_of(b, north)).ports[0];
    // Compares the whole list, so an edge that is skipped, doubled or put in another order while
    // the edges move over would show up.
    EXPECT_EQ(b.store.port(west).incoming_edges, edges);
    for (LEdgeId e : edges) EXPECT_EQ(b.store.edge(e).target, west);
}

// --- postprocessor -------------------------------------------------------------------------------

// A node at x 100 with the port P at x 10 (anchor x 2) on its north side, a dummy at y -30 above it.
struct Placed {
    LGraphBuilder b;
    LNodeId node, dummy, left, right;
    LPortId p;
    Placed() {
        const auto nodes = b.layers({1, 1, 1});
        left = nodes[0][0], node = nodes[1][0], right = nodes[2][0];
        // The offset of 100 makes a mix-up of positions relative to the node with absolute ones
        // visible: the turn belongs at x 100 + 10 + 2 = 112.
        b.store.node(node).position = {100.0, 0.0};
        p = b.port(node, PortSide::NORTH, {4.0, 0.0}, {10.0, 0.0});
        // The dummy is appended to the layer and so stands after the node in the list, although
        // its y places it above.
        dummy = b.node_in(b.store.graph(b.graph).layers[1], {}, NodeType::NORTH_SOUTH_PORT);
        b.node_origin(dummy, node);
        // The x of 7 must not show up in the routes: a turn takes only its height from the dummy
        // and its x from the port.
        b.store.node(dummy).position = {7.0, -30.0};
    }
    // Without an origin the new port cannot be traced back to a real one, which the failure tests
    // use on purpose.
    LPortId dummy_port(PortSide side, std::optional<LPortId> origin) {
        const LPortId port = b.port(dummy, side);
        if (origin) b.origin(port, *origin);
        return port;
    }
};

TEST(NorthSouthPortPostprocessor, TheTurnIsAppendedToIncomingAndPrependedToOutgoingEdges) {
    for (const bool incoming : {true, false}) {
        Placed t;
        const LPortId port = t.dummy_port(incoming ? PortSide::WEST : PortSide::EAST, t.p);
        const LEdgeId e = incoming ? t.b.edge(t.b.port(t.left, PortSide::EAST), port)
                                   : t.b.edge(port, t.b.port(t.right, PortSide::WEST));
        // Stands for the route found so far, with one bend on the side where the edge comes from
        // or goes to. The turn has to be added without disturbing it.
        t.b.store.edge(e).bend_points = {{incoming ? 50.0 : 150.0, 0.0}};
        postprocess(t.b);
        EXPECT_EQ(incoming ? t.b.store.edge(e).target : t.b.store.edge(e).source, t.p);
        // The turn belongs at the end of the edge that touches the port. That is the last point of
        // an incoming edge and the first of an outgoing one; the other way round the route would
        // double back.
        EXPECT_EQ(t.b.store.edge(e).bend_points,
                  incoming ? (Points{{50.0, 0.0}, {112.0, -30.0}}) : (Points{{112.0, -30.0}, {150.0, 0.0}}));
        // A single edge at the port meets no other one, so no junction is marked.
        EXPECT_FALSE(t.b.store.edge(e).properties.has(copt::JUNCTION_POINTS));
        EXPECT_EQ(layer_nodes(t.b, 1), Nodes{t.node});
        // Removal works in both directions: the dummy is out of the layer's list and no longer
        // refers to the layer.
        EXPECT_FALSE(t.b.store.node(t.dummy).layer);
    }
}

TEST(NorthSouthPortPostprocessor, IncomingAndOutgoingEdgesOfOnePortShareTheJunction) {
    Placed t;
    const LPortId west = t.dummy_port(PortSide::WEST, t.p), east = t.dummy_port(PortSide::EAST, t.p);
    const LEdgeId in1 = t.b.edge(t.b.port(t.left, PortSide::EAST), west);
    const LEdgeId in2 = t.b.edge(t.b.port(t.left, PortSide::EAST), west);
    const LEdgeId out = t.b.edge(east, t.b.port(t.right, PortSide::WEST));
    // An earlier junction point on the first edge shows that the new one is appended and does not
    // replace it.
    t.b.store.edge(in1).properties.set(copt::JUNCTION_POINTS, morvik::graph::KVectorChain{{{1.0, 1.0}}});
    postprocess(t.b);
    // The edges return to the real port in the order they had on the dummy.
    EXPECT_EQ(t.b.store.port(t.p).incoming_edges, (std::vector<LEdgeId>{in1, in2}));
    EXPECT_EQ(t.b.store.port(t.p).outgoing_edges, std::vector<LEdgeId>{out});
    EXPECT_EQ(t.b.store.edge(in1).properties.get(copt::JUNCTION_POINTS).points, (Points{{1.0, 1.0}, {112.0, -30.0}}));
    // Each of the three edges gets the same turn and the same junction point, because they join at
    // (112, -30) on their way to the port.
    for (LEdgeId e : {in2, out}) {
        EXPECT_EQ(t.b.store.edge(e).properties.get(copt::JUNCTION_POINTS).points, (Points{{112.0, -30.0}}));
        EXPECT_EQ(t.b.store.edge(e).bend_points, (Points{{112.0, -30.0}}));
    }
}

TEST(NorthSouthPortPostprocessor, SameSideSelfLoopGetsTwoBendsAtTheDummysHeight) {
    Placed t;
    const LPortId q = t.b.port(t.node, PortSide::NORTH, {4.0, 0.0}, {30.0, 0.0});
    // The edge is made without ends, which is the state in which the preprocessor leaves a
    // same-side loop.
    const LEdgeId loop = t.b.store.create_edge();
    // Replaces the node origin that Placed has set. The kind of origin tells the postprocessor to
    // rebuild a loop and not to move edges.
    t.b.store.node(t.dummy).properties.set(ip::ORIGIN, ip::Origin::ledge(loop));
    t.dummy_port(PortSide::WEST, q);
    t.dummy_port(PortSide::EAST, t.p);
    postprocess(t.b);
    EXPECT_EQ(t.b.store.edge(loop).source, t.p);
    EXPECT_EQ(t.b.store.edge(loop).target, q);
    // The first bend lies above the source at 100 + 10 + 2 = 112, the second above the target at
    // 100 + 30 + 2 = 132, both at the dummy's y of -30. The order follows the direction of the
    // edge, from P to q.
    EXPECT_EQ(t.b.store.edge(loop).bend_points, (Points{{112.0, -30.0}, {132.0, -30.0}}));
    EXPECT_FALSE(t.b.store.edge(loop).properties.has(copt::JUNCTION_POINTS));
}

TEST(NorthSouthPortPostprocessor, RoundTripOfANorthToSouthSelfLoopKeepsItsRouteBetweenTheTurns) {
    LGraphBuilder b;
    const LNodeId n = b.node_in(b.layer(), {20.0, 20.0});
    constrain(b, n, PortConstraints::FIXED_SIDE);
    const LPortId s = b.port(n, PortSide::NORTH, {2.0, 0.0}, {4.0, 0.0});
    const LPortId t = b.port(n, PortSide::SOUTH, {2.0, 0.0}, {14.0, 20.0});
    const LEdgeId loop = b.edge(s, t);
    preprocess(b);
    const Nodes& layer = layer_nodes(b, 0);
    // Guards the access to layer[2] below. Expected are the upper dummy, the node and the lower
    // dummy.
    ASSERT_EQ(layer.size(), 3u);
    // These heights stand in for the placement that runs between the two processors, and the bend
    // points below for the edge routing.
    b.store.node(layer[0]).position.y = -15.0;
    b.store.node(layer[2]).position.y = 40.0;
    b.store.edge(loop).bend_points = {{30.0, -15.0}, {30.0, 40.0}};
    postprocess(b);
    EXPECT_EQ(layer_nodes(b, 0), Nodes{n});
    EXPECT_EQ(b.store.edge(loop).source, s);
    EXPECT_EQ(b.store.edge(loop).target, t);
    // The loop is outgoing at the upper dummy and incoming at the lower one, so it gets a turn at
    // both ends. The port anchors give x 4 + 1 = 5 and 14 + 1 = 15, the dummies give y -15 and 40,
    // and the two routed points stay between them.
    EXPECT_EQ(b.store.edge(loop).bend_points, (Points{{5.0, -15.0}, {30.0, -15.0}, {30.0, 40.0}, {15.0, 40.0}}));
    EXPECT_FALSE(b.store.edge(loop).properties.has(copt::JUNCTION_POINTS));
}

TEST(NorthSouthPortPostprocessor, SplinesOnlyRememberTheDummysHeight) {
    Placed t;
    t.b.store.graph(t.b.graph).properties.set(lo::EDGE_ROUTING, copt::EdgeRouting::SPLINES);
    const LPortId west = t.dummy_port(PortSide::WEST, t.p), east = t.dummy_port(PortSide::EAST, t.p);
    const LEdgeId in = t.b.edge(t.b.port(t.left, PortSide::EAST), west);
    const LEdgeId out = t.b.edge(east, t.b.port(t.right, PortSide::WEST));
    postprocess(t.b);
    // With splines the height of the dummy is stored on the port in place of a bend point. It has
    // to be saved here because the dummy then leaves the layer.
    EXPECT_EQ(t.b.store.port(t.p).properties.get(ip::SPLINE_NS_PORT_Y_COORD), -30.0);
    for (LEdgeId e : {in, out}) {
        EXPECT_TRUE(t.b.store.edge(e).bend_points.empty());
        // Two edges share the port, which with the default routing would mark a junction, as in
        // the test above with three edges. Splines get none.
        EXPECT_FALSE(t.b.store.edge(e).properties.has(copt::JUNCTION_POINTS));
    }
    EXPECT_EQ(t.b.store.edge(in).target, t.p);
    EXPECT_EQ(t.b.store.edge(out).source, t.p);
    // Reconnecting the edges and removing the dummy do not depend on the routing style.
    EXPECT_EQ(layer_nodes(t.b, 1), Nodes{t.node});
}

TEST(NorthSouthPortPostprocessor, NoDummyIsLeftInAnyLayerAfterARoundTrip) {
    Worked w(PortSide::NORTH);
    const LPortId south = w.b.port(w.node, PortSide::SOUTH);
    w.b.edge(w.b.port(w.left, PortSide::EAST), south);
    preprocess(w.b);
    // The node, three northern dummies and one southern one. Without this check the test would
    // also pass if the preprocessor had made no dummies.
    ASSERT_EQ(layer_nodes(w.b, 1).size(), 5u);
    postprocess(w.b);
    for (std::size_t i = 0; i < 3; ++i) {
        for (LNodeId n : layer_nodes(w.b, i)) EXPECT_NE(w.b.store.node(n).node_type, NodeType::NORTH_SOUTH_PORT);
    }
    // P3 had its edges split over two ports of its dummy, and both have to come back to the same
    // port.
    EXPECT_EQ(w.b.store.port(w.p3).incoming_edges.size(), 1u);
    EXPECT_EQ(w.b.store.port(w.p3).outgoing_edges.size(), 1u);
    EXPECT_EQ(w.b.store.port(south).incoming_edges.size(), 1u);
}

TEST(NorthSouthPortPostprocessor, FailureTexts) {
    struct Case {
        bool self_loop;
        std::vector<PortSide> sides;
        std::string message;
    };
    const std::string origin = "north/south port dummy port without LPort origin: ";
    // The first two cases reach the origin lookup through an incoming and an outgoing edge. The
    // next two lack one side of a loop dummy, and the last has both sides but no origins, so it
    // passes the side checks and fails at the lookup.
    for (const Case& c : {Case{false, {PortSide::WEST}, origin + "LNode"}, Case{false, {PortSide::EAST}, origin + "none"},
                          Case{true, {PortSide::EAST}, "north/south self-loop dummy without western port"},
                          Case{true, {PortSide::WEST}, "north/south self-loop dummy without eastern port"},
                          Case{true, {PortSide::WEST, PortSide::EAST}, origin + "none"}}) {
        Placed t;
        // Turns the dummy into one for a same-side loop, since the postprocessor goes by the
        // origin of the dummy.
        if (c.self_loop) t.b.store.node(t.dummy).properties.set(ip::ORIGIN, ip::Origin::ledge(t.b.store.create_edge()));
        for (const PortSide side : c.sides) {
            const LPortId port = t.dummy_port(side, std::nullopt);
            if (c.message.ends_with("LNode")) t.b.store.port(port).properties.set(ip::ORIGIN, ip::Origin::lnode(t.node));
            // The ports of a loop dummy carry no edges, because the preprocessor leaves the loop
            // detached. The other dummies get one edge on the matching side.
            if (c.self_loop) continue;
            if (side == PortSide::WEST) {
                t.b.edge(t.b.port(t.left, PortSide::EAST), port);
            } else {
                t.b.edge(port, t.b.port(t.right, PortSide::WEST));
            }
        }
        const auto result = pr::north_south_port_postprocessor::process(t.b.store, t.b.graph);
        ASSERT_FALSE(result);
        const std::string expected =
            c.message.ends_with("LNode") ? origin + "LNode(LNodeId(" + std::to_string(t.node.value) + "))" : c.message;
        EXPECT_EQ(result.error(), expected);
        // The failing dummy stays where it was.
        EXPECT_EQ(layer_nodes(t.b, 1).size(), 2u);
    }
}

}  // namespace
