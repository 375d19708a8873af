// The network simplex placer: the auxiliary graph it builds, whole positions, separation in a
// layer, flexible nodes, port coordinates made whole, straight chains, the two-path improvement,
// and the layouts it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/p4nodes/network_simplex_placer.hpp"
#include "alg_layered/p4nodes/p4nodes.hpp"
#include "layered/p4nodes/placer_fixture.hpp"

namespace {

using namespace placer_fixture;
namespace nsp = morvik::alg_layered::p4nodes::network_simplex_placer;
namespace lopt = morvik::alg_layered::options_gen;
namespace copt = morvik::core::options_gen;
using lopt::NodeFlexibility;

void place(BkGraph& g) { ASSERT_TRUE(nsp::process(g.store, g.graph)); }

std::size_t n_of(morvik::alg_common::networksimplex::NNodeId id) { return id.value; }

struct AuxEdge {
    std::size_t source, target;
    std::int32_t delta;
    double weight;
    bool operator==(const AuxEdge&) const = default;
};

std::ostream& operator<<(std::ostream& out, const AuxEdge& e) {
    return out << "(" << e.source << " -> " << e.target << ", " << e.delta << ", " << e.weight << ")";
}

std::vector<AuxEdge> aux_edges(const nsp::Placer& placer) {
    std::vector<AuxEdge> out;
    for (const auto& e : placer.graph.edge_arena) out.push_back({n_of(e.source), n_of(e.target), e.delta, e.weight});
    return out;
}

// Layer 0: a (height 20, a SOUTH port linked to the north-south dummy d below it). Layer 1: the
// NODE_SIZE node f (height 30, three WEST ports) and b under it, joined to f by an in-layer edge.
// Edges a -> f (offsets 5 and 20, straightness priority 5) and d -> f (offsets 0 and 8).
TEST(NetworkSimplexPlacer, AuxiliaryGraphEdgeByEdgeInCreationOrder) {
    BkGraph g;
    const LayerId l0 = g.layer(), l1 = g.layer();
    const LNodeId a = g.node_at(l0, 20);
    const LNodeId d = g.node_at(l0, 0, NodeType::NORTH_SOUTH_PORT);
    const LNodeId f = g.node_at(l1, 30);
    const LNodeId b = g.node_at(l1, 10);
    g.port_dummy(g.port(a, PortSide::SOUTH), d);
    g.link(a, f, 5.0, 20.0, 5);
    g.link(d, f, 0.0, 8.0);
    g.link(b, f);
    g.store.node(f).properties.set(lopt::NODE_PLACEMENT_NETWORK_SIMPLEX_NODE_FLEXIBILITY, NodeFlexibility::NODE_SIZE);
    g.option(copt::SPACING_NODE_NODE, 20.0);
    g.option(copt::SPACING_EDGE_NODE, 7.0);
    g.option(copt::SPACING_PORT_PORT, 4.0);
    nsp::Placer placer;
    ASSERT_TRUE(nsp::build_auxiliary_graph(g.store, g.graph, placer));
    // Nodes: a 0, d 1, f head 2 and tail 3, f's WEST ports from the top (the last made first) 4, 5,
    // 6, b 7, the edges' nodes 8 and 9.
    const std::vector<AuxEdge> expected{
        {0, 1, 27, 0.0},   // a over d: height 20 + edge-node spacing 7
        {2, 3, 30, 1.0},   // f's size edge, weight 1 for NODE_SIZE
        {2, 4, 0, 0.0},    // f's port chain: head, the three WEST ports 4 apart, tail
        {4, 5, 4, 0.0},
        {5, 6, 4, 0.0},
        {6, 3, 0, 0.0},
        {3, 7, 20, 0.0},   // f over b: the flexible node's height is in its size edge
        {8, 0, 0, 20.0},   // a -> f: priority 5 between two NORMAL nodes weighs 4 x 5
        {8, 6, 5, 20.0},   //   the source attachment lies 5 below the (flexible) target's anchor
        {9, 1, 0, 8.0},    // d -> f: one NORMAL end weighs 8
        {9, 5, 0, 8.0},
        {0, 1, 0, 0.1},    // a's SOUTH port dummy below a
        {2, 7, 0, 4.0},    // the in-layer edge b -> f, met from f ...
        {2, 7, 0, 4.0},    // ... and again from b
    };
    EXPECT_EQ(aux_edges(placer), expected);
    EXPECT_EQ(placer.graph.nodes.size(), 10U);
    EXPECT_EQ(placer.node_of[4], std::nullopt);
    EXPECT_EQ(placer.node_of[3], f);
    EXPECT_EQ(g.store.node(b).id, 3);
}

struct WeightCase {
    NodeType source, target;
    int priority;
    double weight;
};

// factor 4, 8 or 32 by the NORMAL ends; a priority of 2 or more multiplies it.
TEST(NetworkSimplexPlacer, EdgeWeightsByNormalEndsAndPriority) {
    const WeightCase cases[] = {
        {NodeType::NORMAL, NodeType::NORMAL, 0, 4.0},      {NodeType::NORMAL, NodeType::NORMAL, 1, 4.0},
        {NodeType::NORMAL, NodeType::NORMAL, 5, 20.0},     {NodeType::LONG_EDGE, NodeType::NORMAL, 0, 8.0},
        {NodeType::NORMAL, NodeType::LABEL, 2, 16.0},      {NodeType::LONG_EDGE, NodeType::LONG_EDGE, 0, 32.0},
        {NodeType::LONG_EDGE, NodeType::LONG_EDGE, 3, 96.0}, {NodeType::NORMAL, NodeType::NORMAL, -4, 4.0},
    };
    for (const WeightCase& c : cases) {
        BkGraph g;
        const LNodeId u = g.node_at(g.layer(), 10, c.source), v = g.node_at(g.layer(), 10, c.target);
        const LEdgeId e = g.link(u, v, 0.0, 0.0, c.priority);
        nsp::Placer placer;
        ASSERT_TRUE(nsp::build_auxiliary_graph(g.store, g.graph, placer));
        const nsp::EdgeRep& rep = placer.edge_rep(g.store, e);
        EXPECT_EQ(placer.graph.edge(rep.left).weight, c.weight) << c.priority;
        EXPECT_EQ(placer.graph.edge(rep.right).weight, c.weight) << c.priority;
    }
}

// A chain u, x, y, v over four layers: with straight edges favoured its first and last edge weigh at
// least 16, the middle one at least 64; through a LONG_EDGE dummy nothing is raised.
TEST(NetworkSimplexPlacer, LongPathsWeighSixteenAndSixtyFour) {
    struct Case {
        NodeType x;
        bool favor;
        std::vector<double> weights;
    };
    const Case cases[] = {
        {NodeType::NORMAL, true, {16.0, 64.0, 16.0}},
        {NodeType::NORMAL, false, {4.0, 4.0, 4.0}},
        {NodeType::LONG_EDGE, true, {8.0, 8.0, 4.0}},
    };
    for (const Case& c : cases) {
        BkGraph g;
        const LNodeId u = g.node_at(g.layer(), 10), x = g.node_at(g.layer(), 10, c.x);
        const LNodeId y = g.node_at(g.layer(), 10), v = g.node_at(g.layer(), 10);
        const std::vector<LEdgeId> edges{g.link(u, x), g.link(x, y), g.link(y, v)};
        g.option(lopt::NODE_PLACEMENT_FAVOR_STRAIGHT_EDGES, c.favor);
        nsp::Placer placer;
        ASSERT_TRUE(nsp::build_auxiliary_graph(g.store, g.graph, placer));
        for (std::size_t i = 0; i < edges.size(); ++i) {
            const nsp::EdgeRep& rep = placer.edge_rep(g.store, edges[i]);
            EXPECT_EQ(placer.graph.edge(rep.left).weight, c.weights[i]) << i;
            EXPECT_EQ(placer.graph.edge(rep.right).weight, c.weights[i]) << i;
        }
    }
}

// Edges between two layers of equal nodes, by positions: crossing edges are marked, others not; an
// edge from the top to the bottom crosses (and marks) all the others.
TEST(NetworkSimplexPlacer, CrossingMarksBetweenTwoLayers) {
    struct Case {
        std::vector<std::pair<int, int>> edges;  // positions in the left and in the right layer
        std::vector<std::uint8_t> marked;        // by edge number (edges numbered by source node)
    };
    const Case cases[] = {
        {{{0, 1}, {1, 0}}, {1, 1}},
        {{{0, 0}, {1, 1}}, {0, 0}},
        {{{0, 0}, {1, 2}, {2, 1}}, {0, 1, 1}},
        {{{0, 2}, {1, 0}, {2, 1}}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        BkGraph g;
        const LayerId l0 = g.layer(), l1 = g.layer();
        std::vector<LNodeId> left, right;
        for (std::size_t i = 0; i < c.edges.size(); ++i) {
            left.push_back(g.node_at(l0, 10));
            right.push_back(g.node_at(l1, 10));
        }
        for (const auto& [from, to] : c.edges) {
            g.link(left[static_cast<std::size_t>(from)], right[static_cast<std::size_t>(to)]);
        }
        g.option(lopt::NODE_PLACEMENT_FAVOR_STRAIGHT_EDGES, true);
        nsp::Placer placer;
        ASSERT_TRUE(nsp::build_auxiliary_graph(g.store, g.graph, placer));
        EXPECT_EQ(placer.crossing, c.marked) << c.edges.size();
    }
}

// Two two-paths u1 -> d1 -> v1 and u2 -> d2 -> v2 whose middle nodes have equal room above and below
// (10 each, in a layer t, d1, d2, c of height-10 nodes) are both postponed and then improved in
// reverse order: d2 would need 12 of room above, which it only has once d1 has moved up by its 5,
// so d2 stays where it is and d1 moves up.
TEST(NetworkSimplexPlacer, PostponedTwoPathsAreImprovedInReverseOrder) {
    BkGraph g;
    const LayerId l0 = g.layer(), l1 = g.layer(), l2 = g.layer();
    const LNodeId u1 = g.node_at(l0, 10), u2 = g.node_at(l0, 10);
    const LNodeId t = g.node_at(l1, 10), d1 = g.node_at(l1, 10), d2 = g.node_at(l1, 10), c = g.node_at(l1, 10);
    const LNodeId v1 = g.node_at(l2, 10), v2 = g.node_at(l2, 10);
    const std::vector<LEdgeId> edges{g.link(u1, d1), g.link(u2, d2), g.link(d1, v1), g.link(d2, v2)};
    g.option(lopt::NODE_PLACEMENT_FAVOR_STRAIGHT_EDGES, true);
    nsp::Placer placer;
    ASSERT_TRUE(nsp::build_auxiliary_graph(g.store, g.graph, placer));
    ASSERT_EQ(placer.two_paths, (std::vector<std::vector<LEdgeId>>{{edges[0], edges[2]}, {edges[1], edges[3]}}));
    // A solution by hand: u below its middle node, v above it, each edge's node at its upper end.
    const std::vector<std::pair<LNodeId, std::int32_t>> ys{{t, 0},   {d1, 40},  {d2, 80}, {c, 120},
                                                           {u1, 43}, {v1, 35}, {u2, 130}, {v2, 68}};
    for (const auto& [n, y] : ys) placer.graph.node(placer.rep(g.store, n).head).layer = y;
    for (const LEdgeId e : edges) {
        const nsp::EdgeRep& rep = placer.edge_rep(g.store, e);
        auto& graph = placer.graph;
        graph.node(graph.edge(rep.left).source).layer =
            std::min(graph.node(graph.edge(rep.left).target).layer, graph.node(graph.edge(rep.right).target).layer);
    }
    ASSERT_TRUE(nsp::improve_two_paths(g.store, placer));
    EXPECT_EQ(placer.layer(placer.rep(g.store, d1).head), 35);
    EXPECT_EQ(placer.layer(placer.rep(g.store, d2).head), 80);
}

TEST(NetworkSimplexPlacer, AnEmptyGraphAndASingleNode) {
    BkGraph g;
    place(g);
    const LNodeId n = g.node_at(g.layer(), 17.5);
    g.store.node(n).position.y = 99.0;
    place(g);
    EXPECT_EQ(y_of(g, n), 0.0);
}

TEST(NetworkSimplexPlacer, NeighboursInALayerKeepTheirHeightAndSpacingApart) {
    BkGraph g;
    const LayerId l = g.layer();
    const LNodeId a = g.node_at(l, 20), b = g.node_at(l, 30);
    place(g);
    EXPECT_GE(y_of(g, b) - y_of(g, a), 40.0);
}

TEST(NetworkSimplexPlacer, AChainOfDifferentHeightsComesOutStraight) {
    BkGraph g;
    const LNodeId a = g.node_at(g.layer(), 10), b = g.node_at(g.layer(), 40), c = g.node_at(g.layer(), 25);
    g.link(a, b, 5.0, 20.0);
    g.link(b, c, 20.0, 12.0);
    place(g);
    EXPECT_EQ(y_of(g, a) + 5.0, y_of(g, b) + 20.0);
    EXPECT_EQ(y_of(g, b) + 20.0, y_of(g, c) + 12.0);
}

struct Flexibility {
    NodeFlexibility flexibility;
    std::size_t west_ports;
    double height;
    bool flexible;
};

class FlexibleNode : public ::testing::TestWithParam<Flexibility> {};

TEST_P(FlexibleNode, NeedsTwoPortsAndRoomForThemUnlessItMayGrow) {
    const Flexibility c = GetParam();
    BkGraph g;
    const LNodeId n = g.node_at(g.layer(), c.height);
    g.store.node(n).properties.set(lopt::NODE_PLACEMENT_NETWORK_SIMPLEX_NODE_FLEXIBILITY, c.flexibility);
    for (std::size_t i = 0; i < c.west_ports; ++i) g.port(n, PortSide::WEST);
    g.port(n, PortSide::EAST);
    EXPECT_EQ(nsp::is_flexible_node(g.store, n), c.flexible);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FlexibleNode,
    ::testing::Values(Flexibility{NodeFlexibility::PORT_POSITION, 3, 15.0, false},
                      Flexibility{NodeFlexibility::PORT_POSITION, 3, 20.0, true},
                      Flexibility{NodeFlexibility::PORT_POSITION, 3, std::numeric_limits<double>::quiet_NaN(), true},
                      Flexibility{NodeFlexibility::NODE_SIZE, 3, 15.0, true},
                      Flexibility{NodeFlexibility::NONE, 3, 100.0, false},
                      Flexibility{NodeFlexibility::NODE_SIZE, 0, 15.0, false}));

TEST(NetworkSimplexPlacer, AFlexibilityOfAnotherTypeReadsNone) {
    BkGraph g;
    const LNodeId n = g.node_at(g.layer(), 50);
    g.port(n, PortSide::WEST);
    g.port(n, PortSide::EAST);
    g.option(lopt::NODE_PLACEMENT_NETWORK_SIMPLEX_NODE_FLEXIBILITY_DEFAULT, NodeFlexibility::NODE_SIZE);
    EXPECT_TRUE(nsp::is_flexible_node(g.store, n));
    const morvik::graph::Property<std::int32_t> as_number{
        "org.vedidiz.ruv.layered.nodePlacement.networkSimplex.nodeFlexibility"};
    g.store.node(n).properties.set(as_number, 3);
    EXPECT_FALSE(nsp::is_flexible_node(g.store, n));
}

// A NORTH or SOUTH port's "portDummy" keeps its north/south dummy to its side of the node; on a
// node with a nested graph the same link may name the port's external-port dummy inside that graph,
// which is no node of the placed graph and is passed over.
TEST(NetworkSimplexPlacer, OnlyNorthSouthDummiesAreKeptToTheirSide) {
    struct Case {
        PortSide side;
        bool dummy_in_nested_graph;
        std::vector<AuxEdge> side_edges;
    };
    // Nodes: a 0, then the north/south dummy 1 in a's layer when there is one.
    const Case cases[] = {
        {PortSide::SOUTH, false, {{0, 1, 0, 0.1}}},
        {PortSide::NORTH, false, {{1, 0, 0, 0.1}}},
        {PortSide::SOUTH, true, {}},
        {PortSide::NORTH, true, {}},
    };
    for (const Case& c : cases) {
        BkGraph g;
        const LayerId l = g.layer();
        const LNodeId a = g.node_at(l, 20);
        const LNodeId dummy = c.dummy_in_nested_graph
                                  ? g.node({}, NodeType::EXTERNAL_PORT, g.nested(a))
                                  : g.node_at(l, 0, NodeType::NORTH_SOUTH_PORT);
        g.port_dummy(g.port(a, c.side), dummy);
        nsp::Placer placer;
        ASSERT_TRUE(nsp::build_auxiliary_graph(g.store, g.graph, placer));
        std::vector<AuxEdge> side_edges;
        for (const AuxEdge& e : aux_edges(placer)) {
            if (e.weight == 0.1) side_edges.push_back(e);
        }
        EXPECT_EQ(side_edges, c.side_edges) << static_cast<int>(c.side) << c.dummy_in_nested_graph;
        place(g);
        EXPECT_EQ(y_of(g, a), 0.0);
    }
}

// An inflexible node is one auxiliary node, and an edge between layers may meet it at a port of any
// side: a compound node's ports keep the sides of their external ports, across the layout direction
// too. Each edge comes out straight.
TEST(NetworkSimplexPlacer, EdgesMeetAnInflexibleNodeAtPortsOfAnySide) {
    struct End {
        PortSide side;
        double y;
    };
    const std::pair<End, End> cases[] = {
        {{PortSide::SOUTH, 40.0}, {PortSide::NORTH, 0.0}},
        {{PortSide::NORTH, 0.0}, {PortSide::SOUTH, 20.0}},
        {{PortSide::EAST, 10.0}, {PortSide::NORTH, 0.0}},
        {{PortSide::SOUTH, 40.0}, {PortSide::WEST, 5.0}},
        {{PortSide::UNDEFINED, 7.0}, {PortSide::UNDEFINED, 3.0}},
    };
    for (const auto& [from, to] : cases) {
        BkGraph g;
        const LNodeId a = g.node_at(g.layer(), 40), b = g.node_at(g.layer(), 20);
        g.edge(g.port(a, from.side, {}, {10.0, from.y}), g.port(b, to.side, {}, {10.0, to.y}));
        place(g);
        EXPECT_EQ(y_of(g, a) + from.y, y_of(g, b) + to.y) << static_cast<int>(from.side) << static_cast<int>(to.side);
    }
}

TEST(NetworkSimplexPlacer, PortAttachmentsBecomeWhole) {
    BkGraph g;
    const LNodeId a = g.node_at(g.layer(), 30), b = g.node_at(g.layer(), 30);
    const LEdgeId e = g.link(a, b);
    const auto source = *g.store.edge(e).source;
    g.store.port(source).anchor.y = 3.25;
    g.store.port(source).explicit_anchor = true;
    place(g);
    EXPECT_EQ(g.store.port(source).anchor.y, 3.25);
    EXPECT_EQ(g.store.port(source).position.y, -0.25);
}

TEST(NetworkSimplexPlacer, AFlexibleNodeGrowsToMeetTwoEdges) {
    BkGraph g;
    const LayerId l0 = g.layer(), l1 = g.layer();
    const LNodeId a = g.node_at(l0, 10), b = g.node_at(l0, 10);
    const LNodeId n = g.node_at(l1, 30);
    g.store.node(n).properties.set(lopt::NODE_PLACEMENT_NETWORK_SIMPLEX_NODE_FLEXIBILITY, NodeFlexibility::NODE_SIZE);
    // WEST ports run from the bottom up in the port list.
    g.link(b, n, 5.0, 25.0);
    g.link(a, n, 5.0, 5.0);
    g.option(copt::SPACING_NODE_NODE, 40.0);
    place(g);
    EXPECT_EQ(y_of(g, b) - y_of(g, a), 50.0);
    EXPECT_EQ(g.store.node(n).size.y, 50.0);
}

// The node of the test above grows by 20: labels placed V_BOTTOM move by 20, V_CENTER by 10, others
// stay; SOUTH ports move by 20. Under PORT_POSITION the node keeps its height and nothing moves.
TEST(NetworkSimplexPlacer, GrowthMovesLabelsAndSouthPorts) {
    using NLP = copt::NodeLabelPlacement;
    struct Case {
        NodeFlexibility flexibility;
        morvik::graph::EnumSet<NLP> placement;
        double label_shift, south_shift;
    };
    const Case cases[] = {
        {NodeFlexibility::NODE_SIZE, {NLP::V_BOTTOM, NLP::V_CENTER}, 20.0, 20.0},
        {NodeFlexibility::NODE_SIZE, {NLP::V_CENTER, NLP::H_LEFT}, 10.0, 20.0},
        {NodeFlexibility::NODE_SIZE, {NLP::V_TOP}, 0.0, 20.0},
        {NodeFlexibility::PORT_POSITION, {NLP::V_BOTTOM}, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        BkGraph g;
        const LayerId l0 = g.layer(), l1 = g.layer();
        const LNodeId a = g.node_at(l0, 10), b = g.node_at(l0, 10);
        const LNodeId n = g.node_at(l1, 30);
        g.store.node(n).properties.set(lopt::NODE_PLACEMENT_NETWORK_SIMPLEX_NODE_FLEXIBILITY, c.flexibility);
        g.store.node(n).properties.set(copt::NODE_LABELS_PLACEMENT, c.placement);
        const auto label = g.node_label(n, "n", KVector{10, 10});
        g.store.label(label).position.y = 3.0;
        const auto south = g.port(n, PortSide::SOUTH, {}, KVector{5, 30});
        g.link(b, n, 5.0, 25.0);
        g.link(a, n, 5.0, 5.0);
        g.option(copt::SPACING_NODE_NODE, 40.0);
        place(g);
        const double diff = g.store.node(n).size.y - 30.0;
        EXPECT_EQ(diff, c.flexibility == NodeFlexibility::NODE_SIZE ? 20.0 : 0.0);
        EXPECT_EQ(g.store.label(label).position.y, 3.0 + c.label_shift) << static_cast<int>(c.flexibility);
        EXPECT_EQ(g.store.port(south).position.y, 30.0 + c.south_shift) << static_cast<int>(c.flexibility);
    }
}

TEST(NetworkSimplexPlacer, ALayoutBeyondThirtyTwoBitsIsRefused) {
    BkGraph g;
    const LayerId l = g.layer();
    g.node_at(l, 2e9);
    g.node_at(l, 2e9);
    g.node_at(l, 10);
    const morvik::alg_layered::StepResult result = nsp::process(g.store, g.graph);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "Network simplex node placement: the layout exceeds the 32-bit coordinate range");
}

TEST(NetworkSimplexPlacer, NotANumberSizesAndThoroughnessExtremesFinish) {
    for (const std::int32_t t : {0, -3, std::numeric_limits<std::int32_t>::max()}) {
        BkGraph g;
        const LNodeId a = g.node_at(g.layer(), std::numeric_limits<double>::quiet_NaN());
        const LNodeId b = g.node_at(g.layer(), 10);
        g.link(a, b, std::numeric_limits<double>::infinity(), 3.0);
        g.option(lopt::THOROUGHNESS, t);
        place(g);
        EXPECT_TRUE(std::isfinite(y_of(g, b))) << t;
    }
}

}  // namespace
