// Edge reversal for layer constraints and side-fixed ports before phase 1, and the restoration of
// every reversed edge after phase 5.
#include <gtest/gtest.h>

#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/lgraph_util/lgraph_util.hpp"
#include "alg_layered/processors/edge_and_layer_constraint_edge_reverser.hpp"
#include "alg_layered/processors/reversed_edge_restorer.hpp"
#include "core/options_gen/core_options.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace lgraph_builder;
namespace pr = morvik::alg_layered::processors;
namespace ip = morvik::alg_layered::internal_properties;
namespace lo = morvik::alg_layered::options_gen;
namespace copt = morvik::core::options_gen;
using lo::LayerConstraint;

void constrain(LGraphBuilder& b, LNodeId n, LayerConstraint c) {
    b.store.node(n).properties.set(lo::LAYERING_LAYER_CONSTRAINT, c);
}
// An edge whose flag was never set reads as false here, which the tests rely on for edges left
// alone.
bool reversed(LGraphBuilder& b, LEdgeId e) { return b.store.edge(e).properties.get(ip::REVERSED); }
LNodeId source_of(LGraphBuilder& b, LEdgeId e) { return b.store.edge_source_node(e); }
// ASSERT_TRUE needs a void function and on failure returns only from this helper, so the calling
// test still runs its own checks afterwards.
void reverse(LGraphBuilder& b) { ASSERT_TRUE(pr::edge_and_layer_constraint_edge_reverser::process(b.store, b.graph)); }

TEST(EdgeReverser, SeparateEdgesKeepTheirDirection) {
    struct Case {
        LayerConstraint source, target;
    };
    // Each pair has a separate constraint at one end or both. FIRST to FIRST, by contrast, is
    // turned around in the next test.
    for (const Case c : {Case{LayerConstraint::FIRST_SEPARATE, LayerConstraint::FIRST},
                         Case{LayerConstraint::FIRST_SEPARATE, LayerConstraint::FIRST_SEPARATE},
                         Case{LayerConstraint::LAST, LayerConstraint::LAST_SEPARATE},
                         Case{LayerConstraint::LAST_SEPARATE, LayerConstraint::LAST_SEPARATE}}) {
        LGraphBuilder b;
        const LNodeId s = b.node(), t = b.node();
        constrain(b, s, c.source);
        constrain(b, t, c.target);
        const LEdgeId e = b.connect(s, t);
        reverse(b);
        EXPECT_EQ(source_of(b, e), s);
        EXPECT_FALSE(reversed(b, e));
    }
}

// The source check also catches a double reversal: turning the edge from s to t twice would make s
// its source again.
TEST(EdgeReverser, AnEdgeBetweenTwoFirstNodesIsReversedOnce) {
    for (bool target_first : {false, true}) {
        LGraphBuilder b;
        const LNodeId s = b.node(), t = b.node();
        // Swaps the list from s, t to t, s, so the result must not depend on which end comes
        // first. The indices 0 and 1 hold because these two nodes are the only ones in the graph,
        // and the edge is added later.
        if (target_first) std::swap(b.store.graph(b.graph).layerless_nodes[0], b.store.graph(b.graph).layerless_nodes[1]);
        constrain(b, s, LayerConstraint::FIRST);
        constrain(b, t, LayerConstraint::FIRST);
        const LEdgeId e = b.connect(s, t);
        reverse(b);
        EXPECT_EQ(source_of(b, e), t);
        EXPECT_TRUE(reversed(b, e));
    }
}

TEST(EdgeReverser, AnAlreadyReversedEdgeStays) {
    LGraphBuilder b;
    const LNodeId s = b.node(), t = b.node();
    constrain(b, t, LayerConstraint::FIRST);
    const LEdgeId e = b.connect(s, t);
    // Sets only the flag and leaves the ends in place, so a source that is still s shows that the
    // processor did not turn the edge.
    b.store.edge(e).properties.set(ip::REVERSED, true);
    reverse(b);
    EXPECT_EQ(source_of(b, e), s);
}

// A FIXED_SIDE node whose EAST port takes two edges and whose WEST port sends one.
struct BackwardsNode {
    LGraphBuilder b;
    LNodeId node, left, right;
    LPortId east, west;
    // The order matters to the tests, which pick by index: 0 and 1 run from right into the east
    // port, 2 runs from the west port to left.
    std::vector<LEdgeId> edges;

    explicit BackwardsNode(copt::PortConstraints constraints = copt::PortConstraints::FIXED_SIDE) {
        node = b.node();
        left = b.node();
        right = b.node();
        b.store.node(node).properties.set(copt::PORT_CONSTRAINTS, constraints);
        east = b.port(node, PortSide::EAST);
        west = b.port(node, PortSide::WEST);
        edges.push_back(b.edge(b.port(right, PortSide::WEST), east));
        edges.push_back(b.edge(b.port(right, PortSide::WEST), east));
        edges.push_back(b.edge(west, b.port(left, PortSide::EAST)));
    }
    bool all_reversed() {
        for (LEdgeId e : edges) {
            if (!reversed(b, e)) return false;
        }
        return true;
    }
    // Not the negation of all_reversed: with only some of the edges turned, both return false.
    bool none_reversed() {
        for (LEdgeId e : edges) {
            if (reversed(b, e)) return false;
        }
        return true;
    }
};

TEST(EdgeReverser, ANodePointingBackHasAllItsEdgesReversed) {
    BackwardsNode g;
    reverse(g.b);
    EXPECT_TRUE(g.all_reversed());
    // Edge 0 ran from right to node, so it now starts at node; edge 2 ran from node to left, so it
    // now starts at left.
    EXPECT_EQ(source_of(g.b, g.edges[0]), g.node);
    EXPECT_EQ(source_of(g.b, g.edges[2]), g.left);
}

TEST(EdgeReverser, TheExceptionsLeaveThePointingBackNodeAlone) {
    {
        BackwardsNode g;
        // The extra NORTH port carries no edge; its presence alone is enough to keep the node as
        // it is.
        g.b.port(g.node, PortSide::NORTH);
        reverse(g.b);
        EXPECT_TRUE(g.none_reversed());
    }
    {
        BackwardsNode g;
        // This EAST port gets one incoming and one outgoing edge, so it is balanced, unlike the
        // east port with two in and none out. One such port stops the reversal for the whole node,
        // including the edges at its other ports.
        const LPortId balanced = g.b.port(g.node, PortSide::EAST);
        g.b.edge(g.b.port(g.right), balanced);
        g.b.edge(balanced, g.b.port(g.right));
        reverse(g.b);
        EXPECT_TRUE(g.none_reversed());
    }
    {
        BackwardsNode g;
        // Here the constraint sits on a neighbour, the target of edge 2, yet edges 0 and 1 from
        // right stay as well.
        constrain(g.b, g.left, LayerConstraint::LAST);
        reverse(g.b);
        EXPECT_TRUE(g.none_reversed());
    }
    // Without fixed sides, the same ports and edges give no reason to turn the node's edges.
    for (auto free : {copt::PortConstraints::FREE, copt::PortConstraints::UNDEFINED}) {
        BackwardsNode g(free);
        reverse(g.b);
        EXPECT_TRUE(g.none_reversed());
    }
}

TEST(ReversedEdgeRestorer, NoEdgeStaysReversed) {
    LGraphBuilder b;
    const auto layers = b.layers({1, 2});
    const LEdgeId once = b.connect(layers[0][0], layers[1][0]);
    const LEdgeId twice = b.connect(layers[0][0], layers[1][1]);
    morvik::alg_layered::lgraph_util::edge_reverse(b.store, once, false);
    morvik::alg_layered::lgraph_util::edge_reverse(b.store, twice, false);
    // The second turn undoes the first, so this edge already starts at layers[0][0] before the
    // restorer runs; turning it once more would leave it starting at layers[1][1].
    morvik::alg_layered::lgraph_util::edge_reverse(b.store, twice, false);
    ASSERT_TRUE(pr::reversed_edge_restorer::process(b.store, b.graph));
    EXPECT_EQ(source_of(b, once), layers[0][0]);
    EXPECT_EQ(source_of(b, twice), layers[0][0]);
    EXPECT_FALSE(reversed(b, once));
    EXPECT_FALSE(reversed(b, twice));
}

}  // namespace
