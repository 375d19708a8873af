// The self-loop preprocessor and postprocessor: self-loops leave their ports before phase 1, ports
// with nothing but self-loops leave their node unless the node fixes its ports, and everything comes
// back after phase 5.
#include <gtest/gtest.h>

#include "alg_layered/internal_properties/internal_properties.hpp"
#include "layered/loops/loops_fixture.hpp"

namespace {

using namespace loops_fixture;
namespace ip = morvik::alg_layered::internal_properties;
namespace lopt = morvik::alg_layered::options_gen;
using morvik::core::options_gen::PortConstraints;
using Ports = std::vector<LPortId>;
constexpr PortSide N = PortSide::NORTH, E = PortSide::EAST;

// The port constraints of the node, whether its nested graph has external ports, and whether the
// preprocessor is then expected to take ports 0 and 1 off the node.
struct KeepCase {
    PortConstraints constraints;
    bool external_ports;
    bool hidden;
};

class PortHiding : public testing::TestWithParam<KeepCase> {};

TEST_P(PortHiding, OnlyNodesWithMovablePortsLoseTheirSelfLoopPorts) {
    const KeepCase c = GetParam();
    LoopNode n({N, N, E});
    n.outside(2);
    const LEdgeId loop = n.loop(0, 1);
    // This loop ties port 2, which also has an edge to another node, to port 0, which has
    // self-loops only. One edge thus covers both a port that stays and one that may go.
    const LEdgeId shared = n.loop(2, 0);
    n.constraints(c.constraints);
    if (c.external_ports) {
        const LGraphId nested = n.b.nested(n.node);
        n.b.store.graph(nested).properties.set(ip::GRAPH_PROPERTIES,
                                               morvik::graph::EnumSet<lopt::GraphProperties>{lopt::GraphProperties::EXTERNAL_PORTS});
    }
    n.preprocess();
    // The self-loops are detached at both ends in every case, whether or not the ports are hidden.
    for (const LEdgeId e : {loop, shared}) {
        EXPECT_FALSE(n.b.store.edge(e).source.has_value());
        EXPECT_FALSE(n.b.store.edge(e).target.has_value());
    }
    // The port with an edge to another node always stays, without its self-loop.
    EXPECT_EQ(n.b.store.port(n.ports[2]).outgoing_edges.size(), 1u);
    EXPECT_TRUE(n.b.store.port(n.ports[0]).incoming_edges.empty());
    EXPECT_EQ(n.node_ports(), c.hidden ? Ports{n.ports[2]} : n.ports);
    EXPECT_EQ(n.holder().ports_hidden, c.hidden);
    // A hidden port still exists in the store and keeps its id; it just belongs to no node until
    // it is restored.
    EXPECT_EQ(n.b.store.port(n.ports[0]).node.has_value(), !c.hidden);

    n.restore();
    n.postprocess();
    EXPECT_EQ(n.b.store.edge(loop).source, n.ports[0]);
    EXPECT_EQ(n.b.store.edge(loop).target, n.ports[1]);
    EXPECT_EQ(n.b.store.edge(shared).source, n.ports[2]);
    // The edge to the other node plus the shared self-loop that has come back.
    EXPECT_EQ(n.b.store.port(n.ports[2]).outgoing_edges.size(), 2u);
    EXPECT_EQ(n.node_ports().size(), 3u);
}

// Constraints up to FIXED_SIDE let the ports go, and those from FIXED_ORDER on keep them. The last
// row is FREE, yet keeps its ports because of the external ports of the nested graph.
INSTANTIATE_TEST_SUITE_P(SelfLoopProcessors, PortHiding,
                         testing::Values(KeepCase{PortConstraints::UNDEFINED, false, true},
                                         KeepCase{PortConstraints::FREE, false, true},
                                         KeepCase{PortConstraints::FIXED_SIDE, false, true},
                                         KeepCase{PortConstraints::FIXED_ORDER, false, false},
                                         KeepCase{PortConstraints::FIXED_RATIO, false, false},
                                         KeepCase{PortConstraints::FIXED_POS, false, false},
                                         KeepCase{PortConstraints::FREE, true, false}));

TEST(SelfLoopProcessors, NodesWithoutSelfLoopsOrNotNormalGetNoHolder) {
    LoopNode n({E, E});
    n.outside(0);
    // The dummy does have a self-loop but is not NORMAL, while the fixture's node is NORMAL but
    // has no self-loop. Each one fails a different half of the condition.
    const LNodeId dummy = n.b.node({}, NodeType::LONG_EDGE);
    const LPortId a = n.b.port(dummy, E);
    const LPortId b = n.b.port(dummy, E);
    n.b.edge(a, b);
    n.preprocess();
    EXPECT_EQ(n.b.store.node(n.node).self_loop_holder, nullptr);
    EXPECT_EQ(n.b.store.node(dummy).self_loop_holder, nullptr);
}

TEST(SelfLoopProcessors, TheRestorerAndPostprocessorSkipNodesThatAreNotNormal) {
    LoopNode n({N, N});
    const LEdgeId e = n.loop(0, 1);
    n.preprocess();
    // The type changes after preprocessing, so the node has a holder with hidden ports. Both later
    // steps must go by the node type and leave the ports hidden and the edge detached.
    n.b.store.node(n.node).node_type = NodeType::LONG_EDGE;
    n.restore();
    n.postprocess();
    EXPECT_TRUE(n.holder().ports_hidden);
    EXPECT_FALSE(n.b.store.edge(e).source.has_value());
}

}  // namespace
