// Edges that enter EAST ports or leave WEST ports of fixed-side nodes turn through dummies in the
// node's own layer.
#include <gtest/gtest.h>

#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/processors/inverted_port_processor.hpp"
#include "core/options_gen/core_options.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace lgraph_builder;
namespace pr = morvik::alg_layered::processors;
namespace ip = morvik::alg_layered::internal_properties;
namespace copt = morvik::core::options_gen;
using Nodes = std::vector<LNodeId>;
using copt::PortConstraints;

// Runs the inverted port processor on small layered graphs and checks how it reroutes edges that
// arrive at an EAST port or leave from a WEST port. The original edge keeps its source and ends at
// a new dummy in the layer of the constrained node, and a second edge leads on from the dummy to
// the old target. The tests build layers, ports, constraints and labels first, run the step once,
// then look up the dummy by its place in the layer. A failed assertion in this helper ends the
// helper but not the calling test, which goes on with its own checks.
void run(LGraphBuilder& b) { ASSERT_TRUE(pr::inverted_port_processor::process(b.store, b.graph)); }

void constrain(LGraphBuilder& b, LNodeId n, PortConstraints pc) {
    b.store.node(n).properties.set(copt::PORT_CONSTRAINTS, pc);
}

// Returns a reference to the list in the store, not a copy, so the tests fetch it after the run,
// when the dummies have been added.
const Nodes& layer_nodes(LGraphBuilder& b, std::size_t i) {
    return b.store.layer(b.store.graph(b.graph).layers[i]).nodes;
}

TEST(InvertedPortProcessor, EastInputTurnsThroughADummyAtTheEndOfItsLayer) {
    LGraphBuilder b;
    const auto nodes = b.layers({1, 1});
    constrain(b, nodes[1][0], PortConstraints::FIXED_SIDE);
    const LPortId source = b.port(nodes[0][0], PortSide::EAST);
    const LPortId east = b.port(nodes[1][0], PortSide::EAST);
    // The edge comes from the layer on the left but ends on the right side of its target, so it
    // has to pass the node and turn back.
    const LEdgeId e = b.edge(source, east);
    const LLabelId head = b.edge_label(e, "head");
    b.store.label(head).properties.set(copt::EDGE_LABELS_PLACEMENT, copt::EdgeLabelPlacement::HEAD);
    const LLabelId tail = b.edge_label(e, "tail");
    b.store.label(tail).properties.set(copt::EDGE_LABELS_PLACEMENT, copt::EdgeLabelPlacement::TAIL);
    b.store.edge(e).properties.set(copt::JUNCTION_POINTS, morvik::graph::KVectorChain{{{1.0, 2.0}}});
    // Afterwards e runs from source to the dummy's WEST port, and a new edge runs from the dummy's
    // EAST port back to east.
    run(b);
    ASSERT_EQ(layer_nodes(b, 1).size(), 2u);
    const LNodeId dummy = layer_nodes(b, 1)[1];
    const auto& d = b.store.node(dummy);
    EXPECT_EQ(d.node_type, NodeType::LONG_EDGE);
    // The dummy names the edge it was made for, while its long edge source and target are the two
    // original ports, not the dummy's own.
    EXPECT_EQ(d.properties.get(ip::ORIGIN), ip::Origin::ledge(e));
    EXPECT_EQ(d.properties.get(copt::PORT_CONSTRAINTS), PortConstraints::FIXED_POS);
    EXPECT_EQ(d.properties.get(ip::LONG_EDGE_SOURCE), source);
    EXPECT_EQ(d.properties.get(ip::LONG_EDGE_TARGET), east);
    EXPECT_FALSE(d.properties.has(ip::LONG_EDGE_HAS_LABEL_DUMMIES));
    ASSERT_EQ(d.ports.size(), 2u);
    EXPECT_EQ(b.store.port(d.ports[0]).side, PortSide::WEST);
    EXPECT_EQ(b.store.port(d.ports[1]).side, PortSide::EAST);
    EXPECT_EQ(b.store.edge(e).target, d.ports[0]);
    ASSERT_EQ(b.store.port(east).incoming_edges.size(), 1u);
    const LEdgeId turn = b.store.port(east).incoming_edges[0];
    EXPECT_EQ(b.store.edge(turn).source, d.ports[1]);
    // The new edge must not inherit the junction points; they stay on e alone.
    EXPECT_FALSE(b.store.edge(turn).properties.has(copt::JUNCTION_POINTS));
    EXPECT_TRUE(b.store.edge(e).properties.has(copt::JUNCTION_POINTS));
    // The head label moves to the new edge, which now reaches the real target, and the tail label
    // stays on e at the source. END_LABEL_EDGE lets the moved label still name e, the edge it was
    // given to.
    EXPECT_EQ(b.store.edge(turn).labels, std::vector<LLabelId>{head});
    EXPECT_EQ(b.store.edge(e).labels, std::vector<LLabelId>{tail});
    EXPECT_EQ(b.store.label(head).properties.get(ip::END_LABEL_EDGE), e);
}

TEST(InvertedPortProcessor, WestOutputTurnsThroughADummyAndAlwaysRenamesItsHeadLabels) {
    LGraphBuilder b;
    const auto nodes = b.layers({1, 1});
    constrain(b, nodes[0][0], PortConstraints::FIXED_ORDER);
    const LPortId west = b.port(nodes[0][0], PortSide::WEST);
    const LPortId target = b.port(nodes[1][0], PortSide::WEST);
    const LEdgeId e = b.edge(west, target);
    const LEdgeId other = b.connect(nodes[0][0], nodes[1][0]);
    const LLabelId head = b.edge_label(e, "head");
    b.store.label(head).properties.set(copt::EDGE_LABELS_PLACEMENT, copt::EdgeLabelPlacement::HEAD);
    // The label already names another edge. For a WEST output the step overwrites this with e; the
    // test for an EAST input below expects the old value to survive.
    b.store.label(head).properties.set(ip::END_LABEL_EDGE, other);
    run(b);
    // The dummy belongs to the layer of the node with the WEST port, here the source's layer 0, so
    // the target's layer keeps its single node.
    ASSERT_EQ(layer_nodes(b, 0).size(), 2u);
    EXPECT_EQ(layer_nodes(b, 1).size(), 1u);
    const LNodeId dummy = layer_nodes(b, 0)[1];
    const auto& d = b.store.node(dummy);
    EXPECT_EQ(d.properties.get(ip::LONG_EDGE_SOURCE), west);
    EXPECT_EQ(d.properties.get(ip::LONG_EDGE_TARGET), target);
    EXPECT_EQ(b.store.edge(e).source, west);
    EXPECT_EQ(b.store.edge(e).target, d.ports[0]);
    const LEdgeId onward = b.store.port(d.ports[1]).outgoing_edges.at(0);
    EXPECT_EQ(b.store.edge(onward).target, target);
    EXPECT_EQ(b.store.edge(onward).labels, std::vector<LLabelId>{head});
    EXPECT_EQ(b.store.label(head).properties.get(ip::END_LABEL_EDGE), e);
    // The target's incoming list holds just the new edge: e has been taken out of it, not merely
    // joined by a second entry.
    EXPECT_EQ(b.store.port(target).incoming_edges, std::vector<LEdgeId>{onward});
}

TEST(InvertedPortProcessor, EastHeadLabelKeepsTheEdgeItAlreadyNames) {
    LGraphBuilder b;
    const auto nodes = b.layers({1, 1});
    constrain(b, nodes[1][0], PortConstraints::FIXED_POS);
    const LEdgeId e = b.edge(b.port(nodes[0][0], PortSide::EAST), b.port(nodes[1][0], PortSide::EAST));
    const LEdgeId other = b.connect(nodes[0][0], nodes[1][0]);
    const LLabelId head = b.edge_label(e, "head");
    b.store.label(head).properties.set(copt::EDGE_LABELS_PLACEMENT, copt::EdgeLabelPlacement::HEAD);
    // Set before the run, this value must be kept. The first test leaves it unset, and there the
    // step fills in e.
    b.store.label(head).properties.set(ip::END_LABEL_EDGE, other);
    run(b);
    EXPECT_EQ(b.store.label(head).properties.get(ip::END_LABEL_EDGE), other);
}

TEST(InvertedPortProcessor, FreeNodesDummiesSelfLoopsAndEmptyGraphsStayUnchanged) {
    // Both values leave the sides of the ports open, so an edge into an EAST port gives no reason
    // for a dummy.
    for (const PortConstraints pc : {PortConstraints::UNDEFINED, PortConstraints::FREE}) {
        LGraphBuilder b;
        const auto nodes = b.layers({1, 1});
        constrain(b, nodes[1][0], pc);
        b.edge(b.port(nodes[0][0], PortSide::EAST), b.port(nodes[1][0], PortSide::EAST));
        run(b);
        EXPECT_EQ(layer_nodes(b, 1).size(), 1u);
    }
    {
        LGraphBuilder b;
        const LNodeId source = b.node_in(b.layer());
        const LNodeId dummy = b.node_in(b.layer(), {}, NodeType::LONG_EDGE);
        // Even with fixed ports a LONG_EDGE node is passed over: its type decides before its
        // constraints count.
        constrain(b, dummy, PortConstraints::FIXED_POS);
        b.edge(b.port(source, PortSide::EAST), b.port(dummy, PortSide::EAST));
        run(b);
        EXPECT_EQ(layer_nodes(b, 1).size(), 1u);
    }
    {
        LGraphBuilder b;
        const LNodeId n = b.node_in(b.layer());
        constrain(b, n, PortConstraints::FIXED_SIDE);
        // The first loop enters an EAST port and the second leaves a WEST port, so either would
        // get a dummy if its ends lay on different nodes.
        b.edge(b.port(n, PortSide::NORTH), b.port(n, PortSide::EAST));
        b.edge(b.port(n, PortSide::WEST), b.port(n, PortSide::SOUTH));
        run(b);
        EXPECT_EQ(layer_nodes(b, 0).size(), 1u);
    }
    {
        LGraphBuilder b;
        const std::size_t before = b.store.nodes.size();
        run(b);
        EXPECT_EQ(b.store.nodes.size(), before);
    }
}

TEST(InvertedPortProcessor, AfterASplitLongEdgeTheDummyTakesTheChainsSource) {
    LGraphBuilder b;
    const LNodeId first = b.node_in(b.layer());
    const LNodeId chain = b.node_in(b.layer(), {}, NodeType::LONG_EDGE);
    const LNodeId n = b.node_in(b.layer());
    constrain(b, n, PortConstraints::FIXED_SIDE);
    const LPortId origin = b.port(first, PortSide::EAST);
    // No edge joins first and chain; this property alone leads back to origin. The new dummy has
    // to copy it instead of naming the port of chain, or the long edge would seem to start in the
    // middle.
    b.store.node(chain).properties.set(ip::LONG_EDGE_SOURCE, origin);
    b.edge(b.port(chain, PortSide::EAST), b.port(n, PortSide::EAST));
    run(b);
    ASSERT_EQ(layer_nodes(b, 2).size(), 2u);
    EXPECT_EQ(b.store.node(layer_nodes(b, 2)[1]).properties.get(ip::LONG_EDGE_SOURCE), origin);
}

TEST(InvertedPortProcessor, DummiesFollowNodesThenEastBeforeWest) {
    LGraphBuilder b;
    const auto nodes = b.layers({1, 2, 1});
    const LNodeId src = nodes[0][0], dst = nodes[2][0];
    std::vector<LEdgeId> expected;
    for (LNodeId n : nodes[1]) {
        constrain(b, n, PortConstraints::FIXED_SIDE);
        const LPortId west = b.port(n, PortSide::WEST);
        const LPortId east = b.port(n, PortSide::EAST);
        // The WEST edge is created before the EAST ones, so the expected order e1, e2, w cannot
        // come from the order of creation.
        const LEdgeId w = b.edge(west, b.port(dst, PortSide::WEST));
        const LEdgeId e1 = b.edge(b.port(src, PortSide::EAST), east);
        const LEdgeId e2 = b.edge(b.port(src, PortSide::EAST), east);
        expected.insert(expected.end(), {e1, e2, w});
    }
    run(b);
    const Nodes& layer = layer_nodes(b, 1);
    // Two nodes plus three dummies for each make 8. Places 2 to 4 belong to the first node and 5
    // to 7 to the second, and two edges into one EAST port get a dummy each.
    ASSERT_EQ(layer.size(), 8u);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(b.store.node(layer[2 + i]).properties.get(ip::ORIGIN), ip::Origin::ledge(expected[i])) << i;
    }
    EXPECT_EQ(layer_nodes(b, 2).size(), 1u);
}

}  // namespace
