// The greedy switch, its decider and the two pair counters: worked cases, each veto, the failures,
// and random graphs whose brute-force count never grows.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <tuple>
#include <vector>

#include "abort_text.hpp"
#include "alg_layered/p3order/between_layer_edge_two_node_crossings_counter.hpp"
#include "alg_layered/p3order/greedy_switch_heuristic.hpp"
#include "alg_layered/p3order/north_south_edge_neighbouring_node_crossings_counter.hpp"
#include "layered/p3order/crossing_fixture.hpp"

namespace {

using namespace crossing_fixture;
using morvik::alg_layered::p3order::BetweenLayerEdgeTwoNodeCrossingsCounter;
using morvik::alg_layered::p3order::CrossMinType;
using morvik::alg_layered::p3order::GreedySwitchHeuristic;
using morvik::alg_layered::p3order::init_all;
using morvik::alg_layered::p3order::Initializable;
using morvik::alg_layered::p3order::NorthSouthEdgeNeighbouringNodeCrossingsCounter;
using morvik::graph::enum_name;

GreedySwitchHeuristic walked(LGraphArena& store, const NodeOrder& order, CrossMinType type) {
    GreedySwitchHeuristic heuristic(type);
    std::array<Initializable*, 1> parts{&heuristic};
    number(store, order);
    init_all(store, order, parts);
    return heuristic;
}

// A fixed layer of one node with `count` EAST ports (positions 0 .. count - 1 from the top) and a
// free layer; edges from the fixed ports at the given positions to new WEST ports of a free node,
// listed from the top.
struct PairGraph {
    LGraphBuilder b;
    std::vector<LPortId> fixed_ports;
    LayerId free;
    explicit PairGraph(std::size_t count) {
        const auto layers = b.layers({1});
        for (std::size_t k = 0; k < count; ++k) fixed_ports.push_back(b.port(layers[0][0], PortSide::EAST));
        free = b.layer();
    }
    LNodeId node_reaching(std::vector<std::size_t> positions_from_top) {
        const LNodeId n = b.node_in(free);
        // WEST ports run bottom to top in the port list.
        for (auto k = positions_from_top.rbegin(); k != positions_from_top.rend(); ++k) {
            b.edge(fixed_ports[*k], b.port(n, PortSide::WEST));
        }
        return n;
    }
};

TEST(BetweenLayerEdgeTwoNodeCrossingsCounter, PairsMergeTheirAdjacencyLists) {
    struct Case {
        std::vector<std::size_t> upper, lower;
        std::int64_t upper_lower, lower_upper;
    };
    for (const Case& c : {Case{{5, 7}, {5}, 1, 0}, Case{{5, 6, 5}, {5}, 2, 0}, Case{{3}, {3}, 0, 0},
                          Case{{}, {1, 2}, 0, 0}, Case{{2, 6}, {1, 4, 7}, 3, 3}}) {
        PairGraph g(8);
        const LNodeId upper = g.node_reaching(c.upper);
        const LNodeId lower = g.node_reaching(c.lower);
        const NodeOrder order = order_of(g.b);
        BetweenLayerEdgeTwoNodeCrossingsCounter counter(g.b.store, order, 1);
        counter.add_western_crossings(g.b.store, upper, lower);
        EXPECT_EQ(counter.upper_lower(), c.upper_lower) << c.upper.size() << " over " << c.lower.size();
        EXPECT_EQ(counter.lower_upper(), c.lower_upper);
        // The lists are reset for every count: the same pair again adds the same.
        counter.add_western_crossings(g.b.store, upper, lower);
        EXPECT_EQ(counter.upper_lower(), 2 * c.upper_lower);
        EXPECT_EQ(counter.lower_upper(), 2 * c.lower_upper);
    }
}

TEST(BetweenLayerEdgeTwoNodeCrossingsCounter, AnEdgeFromAFarLayerAborts) {
    LGraphBuilder b;
    const auto layers = b.layers({1, 1, 1});
    b.connect(layers[0][0], layers[2][0]);
    const NodeOrder order = order_of(b);
    BetweenLayerEdgeTwoNodeCrossingsCounter counter(b.store, order, 2);
    EXPECT_EQ(abort_text([&] { counter.add_western_crossings(b.store, layers[2][0], layers[2][0]); }),
              "adjacent port must be in a neighbouring layer");
}

// Layer [U, L] with U, L of the given kinds; north/south dummies carry an origin port on their node N.
TEST(NorthSouthEdgeNeighbouringNodeCrossingsCounter, NormalNodesDummiesAndLongEdges) {
    LGraphBuilder b;
    const LayerId l = b.layer();
    const LNodeId ns = b.typed_node_in(l, NodeType::NORTH_SOUTH_PORT);
    const LNodeId long_edge = b.typed_node_in(l, NodeType::LONG_EDGE);
    const LNodeId n = b.node_in(l);
    const LPortId north = b.port(n, PortSide::NORTH);
    const LPortId north2 = b.port(n, PortSide::NORTH);
    b.port(n, PortSide::EAST);
    const LPortId south = b.port(n, PortSide::SOUTH);
    b.port_dummy(north, ns);
    b.port_dummy(north2, ns);
    b.port_dummy(south, ns);
    b.origin(b.port(ns, PortSide::WEST), north);
    b.node_origin(ns, n);
    const NodeOrder order = order_of(b);
    NorthSouthEdgeNeighbouringNodeCrossingsCounter counter(b.store, order[0]);
    counter.count_crossings(b.store, ns, long_edge);
    EXPECT_EQ(counter.upper_lower(), 1);
    EXPECT_EQ(counter.lower_upper(), 0);
    counter.count_crossings(b.store, long_edge, ns);
    EXPECT_EQ(counter.upper_lower(), 0);
    EXPECT_EQ(counter.lower_upper(), 1);
    counter.count_crossings(b.store, n, long_edge);
    EXPECT_EQ(counter.upper_lower(), 1);  // SOUTH ports with a dummy
    EXPECT_EQ(counter.lower_upper(), 2);  // NORTH ports with a dummy
    counter.count_crossings(b.store, long_edge, n);
    EXPECT_EQ(counter.upper_lower(), 2);
    EXPECT_EQ(counter.lower_upper(), 1);
    counter.count_crossings(b.store, n, ns);
    EXPECT_EQ(counter.upper_lower(), 0);
    EXPECT_EQ(counter.lower_upper(), 0);
}

TEST(NorthSouthEdgeNeighbouringNodeCrossingsCounter, TwoDummiesOfOneNode) {
    // Dummies d1 (left NORTH port) and d2 (right NORTH port), entered from the west or leaving to the
    // east: entered from the west, the paths cross when the dummy further from the node serves the
    // left port; leaving to the east, when it serves the right one. One of each never changes.
    struct Case {
        PortSide d1_side, d2_side;
        bool d1_on_top;
        std::int64_t upper_lower, lower_upper;
    };
    for (const Case c : {Case{PortSide::WEST, PortSide::WEST, true, 1, 0}, Case{PortSide::WEST, PortSide::WEST, false, 0, 1},
                         Case{PortSide::EAST, PortSide::EAST, true, 0, 1}, Case{PortSide::EAST, PortSide::EAST, false, 1, 0},
                         Case{PortSide::WEST, PortSide::EAST, true, 0, 0}}) {
        LGraphBuilder b;
        const LayerId before = b.layer();
        const LayerId l = b.layer();
        const LayerId after = b.layer();
        const LNodeId first = b.typed_node_in(l, NodeType::NORTH_SOUTH_PORT);
        const LNodeId second = b.typed_node_in(l, NodeType::NORTH_SOUTH_PORT);
        const LNodeId n = b.node_in(l);
        const LPortId left = b.port(n, PortSide::NORTH);
        const LPortId right = b.port(n, PortSide::NORTH);
        const LNodeId d1 = c.d1_on_top ? first : second;
        const LNodeId d2 = c.d1_on_top ? second : first;
        for (const auto& [d, side, origin] : {std::tuple{d1, c.d1_side, left}, std::tuple{d2, c.d2_side, right}}) {
            const LPortId p = b.port(d, side);
            b.origin(p, origin);
            if (side == PortSide::WEST) {
                b.edge(b.port(b.node_in(before), PortSide::EAST), p);
            } else {
                b.edge(p, b.port(b.node_in(after), PortSide::WEST));
            }
            b.node_origin(d, n);
        }
        const NodeOrder order = order_of(b);
        NorthSouthEdgeNeighbouringNodeCrossingsCounter counter(b.store, order[1]);
        counter.count_crossings(b.store, first, second);
        EXPECT_EQ(counter.upper_lower(), c.upper_lower) << enum_name(c.d1_side) << enum_name(c.d2_side) << c.d1_on_top;
        EXPECT_EQ(counter.lower_upper(), c.lower_upper) << enum_name(c.d1_side) << enum_name(c.d2_side) << c.d1_on_top;
    }
}

TEST(NorthSouthEdgeNeighbouringNodeCrossingsCounter, BrokenOriginsAbort) {
    LGraphBuilder b;
    const LayerId l = b.layer();
    const LNodeId d1 = b.typed_node_in(l, NodeType::NORTH_SOUTH_PORT);
    const LNodeId d2 = b.typed_node_in(l, NodeType::NORTH_SOUTH_PORT);
    const LNodeId n = b.node_in(l);
    b.port(d1, PortSide::WEST);
    const NodeOrder order = order_of(b);
    NorthSouthEdgeNeighbouringNodeCrossingsCounter counter(b.store, order[0]);
    EXPECT_EQ(abort_text([&] { counter.count_crossings(b.store, d1, d2); }),
              "expected LPort origin on north/south port dummy, got None");
    // An origin port that is no NORTH or SOUTH port of the layer has no position.
    b.origin(b.store.node(d1).ports[0], b.port(n, PortSide::EAST));
    b.origin(b.port(d2, PortSide::WEST), b.store.node(n).ports[0]);
    EXPECT_EQ(abort_text([&] { counter.count_crossings(b.store, d1, d2); }), "origin port must have a position");
}

// Free layer 1 of a two-layer graph.
struct SwitchGraph {
    LGraphBuilder b;
    std::vector<LNodeId> fixed, free;
    SwitchGraph(std::size_t fixed_count, std::size_t free_count) {
        const auto layers = b.layers({fixed_count, free_count});
        fixed = layers[0];
        free = layers[1];
    }
    void edge(std::size_t from, std::size_t to) { b.connect(fixed[from], free[to]); }
};

TEST(GreedySwitch, OnePassMovesANodeDownPastTwo) {
    // A reaches the bottom fixed node, B and C the top two: A, B, C becomes B, C, A in one pass.
    SwitchGraph g(3, 3);
    g.edge(2, 0);
    g.edge(0, 1);
    g.edge(1, 2);
    NodeOrder order = order_of(g.b);
    GreedySwitchHeuristic h = walked(g.b.store, order, CrossMinType::OneSidedGreedySwitch);
    const auto changed = h.minimize_crossings(g.b.store, order, 1, true);
    ASSERT_TRUE(changed.has_value());
    EXPECT_TRUE(*changed);
    EXPECT_EQ(order[1], (std::vector<LNodeId>{g.free[1], g.free[2], g.free[0]}));
    EXPECT_EQ(oracle_between(g.b.store, order[0], order[1]), 0);
}

TEST(GreedySwitch, SmallLayersAndTiesKeepTheirOrder) {
    for (const std::size_t count : {1u, 2u}) {
        SwitchGraph g(1, count);
        // Both free nodes reach the same fixed port: equal counts.
        const LPortId out = g.b.port(g.fixed[0], PortSide::EAST);
        for (const LNodeId n : g.free) g.b.edge(out, g.b.port(n, PortSide::WEST));
        NodeOrder order = order_of(g.b);
        const NodeOrder before = order;
        GreedySwitchHeuristic h = walked(g.b.store, order, CrossMinType::TwoSidedGreedySwitch);
        EXPECT_EQ(h.minimize_crossings(g.b.store, order, 1, true), false);
        EXPECT_EQ(order, before);
    }
}

TEST(GreedySwitch, VetoesKeepCrossedPairs) {
    // Free nodes U (reaching fixed node 1) above L (reaching fixed node 0) cross once; each veto keeps them.
    enum Veto { NONE, SUCCESSOR, NORTH_EDGE, SOUTH_EDGE, UNITS, DUMMY_BELOW, NORMAL_BELOW_DUMMY, LONG_EDGE_NORTH };
    for (const Veto veto : {NONE, SUCCESSOR, NORTH_EDGE, SOUTH_EDGE, UNITS, DUMMY_BELOW, NORMAL_BELOW_DUMMY,
                            LONG_EDGE_NORTH}) {
        SwitchGraph g(2, 2);
        const LNodeId u = g.free[0];
        const LNodeId l = g.free[1];
        switch (veto) {
            case SUCCESSOR: g.b.successors(u, {l}); break;
            case NORTH_EDGE: g.b.port_dummy(g.b.port(u, PortSide::NORTH), u); break;
            case SOUTH_EDGE: g.b.port_dummy(g.b.port(l, PortSide::SOUTH), l); break;
            case UNITS: g.b.layout_unit(u, g.fixed[0]); break;
            case DUMMY_BELOW: g.b.store.node(l).node_type = NodeType::NORTH_SOUTH_PORT; break;
            case NORMAL_BELOW_DUMMY: g.b.store.node(u).node_type = NodeType::NORTH_SOUTH_PORT; break;
            case LONG_EDGE_NORTH:
                // A long-edge dummy lifts the north/south veto; passing above U's north edge costs one
                // crossing, the second crossed edge makes the exchange pay all the same.
                g.b.port_dummy(g.b.port(u, PortSide::NORTH), u);
                g.b.store.node(l).node_type = NodeType::LONG_EDGE;
                g.edge(1, 0);
                break;
            default: break;
        }
        g.edge(1, 0);
        g.edge(0, 1);
        NodeOrder order = order_of(g.b);
        GreedySwitchHeuristic h = walked(g.b.store, order, CrossMinType::OneSidedGreedySwitch);
        const bool switched = veto == NONE || veto == LONG_EDGE_NORTH;
        const auto changed = h.minimize_crossings(g.b.store, order, 1, true);
        ASSERT_TRUE(changed.has_value());
        EXPECT_EQ(*changed, switched) << veto;
        EXPECT_EQ(order[1].front(), switched ? l : u) << veto;
    }
}

TEST(GreedySwitch, OneSidedOnTheFirstLayerSeesNoBetweenLayerCrossings) {
    SwitchGraph g(2, 2);
    g.edge(1, 0);
    g.edge(0, 1);
    NodeOrder order = order_of(g.b);
    // Backward, the free layer 1 is the first layer of the sweep and its fixed side is EAST: empty.
    GreedySwitchHeuristic one = walked(g.b.store, order, CrossMinType::OneSidedGreedySwitch);
    EXPECT_EQ(one.set_first_layer_order(g.b.store, order, false), false);
    GreedySwitchHeuristic two = walked(g.b.store, order, CrossMinType::TwoSidedGreedySwitch);
    EXPECT_EQ(two.set_first_layer_order(g.b.store, order, false), true);
}

TEST(GreedySwitch, FailuresLeaveTheOrder) {
    SwitchGraph g(1, 2);
    NodeOrder order = order_of(g.b);
    GreedySwitchHeuristic h = walked(g.b.store, order, CrossMinType::TwoSidedGreedySwitch);
    for (const std::int32_t free : {-1, 2}) {
        EXPECT_EQ(h.minimize_crossings(g.b.store, order, free, true).error(),
                  "Greedy SwitchDecider: Free layer not in graph.");
    }
    NodeOrder none;
    EXPECT_EQ(h.set_first_layer_order(g.b.store, none, false).error(), "Greedy SwitchDecider: Free layer not in graph.");

    g.b.store.node(g.free[0]).node_type = NodeType::EXTERNAL_PORT;
    h.set_hierarchy(true, false);
    const NodeOrder before = order;
    EXPECT_EQ(h.minimize_crossings(g.b.store, order, 1, true).error(),
              "TODO: hierarchical greedy switch (crossings caused by port switches) not implemented yet");
    EXPECT_EQ(order, before);
    // Swept on its own, or one-sided: no failure.
    h.set_hierarchy(true, true);
    EXPECT_TRUE(h.minimize_crossings(g.b.store, order, 1, true).has_value());
}

// Edges between consecutive layers, but no node reaching one port through two of its own ports: the
// pair counter merges equal positions only where they follow each other on the node, so such a node
// is counted with an extra crossing.
void connect_simply(RandomLayers& g, std::size_t layer, std::uint32_t count) {
    const auto from = g.ports(layer, PortSide::EAST);
    const auto to = g.ports(layer + 1, PortSide::WEST);
    if (from.empty() || to.empty()) return;
    std::set<std::pair<LPortId, LNodeId>> reached;
    for (std::uint32_t k = 0; k < count; ++k) {
        const LPortId s = g.pick(from);
        const LPortId t = g.pick(to);
        const LNodeId sn = *g.b.store.port(s).node;
        const LNodeId tn = *g.b.store.port(t).node;
        const bool fresh_source = reached.insert({s, tn}).second;
        const bool fresh_target = reached.insert({t, sn}).second;
        if (!fresh_source || !fresh_target) {
            // Allowed again only as a parallel edge of an existing pair of ports.
            bool parallel = false;
            for (const LEdgeId e : g.b.store.port(s).outgoing_edges) parallel |= *g.b.store.edge(e).target == t;
            if (!parallel) continue;
        }
        g.b.edge(s, t);
    }
}

TEST(GreedySwitch, RandomGraphsNeverGainCrossings) {
    for (const CrossMinType type : {CrossMinType::OneSidedGreedySwitch, CrossMinType::TwoSidedGreedySwitch}) {
        for (std::uint64_t seed = 1; seed <= 100; ++seed) {
            RandomLayers g(seed);
            g.add_layer(6, 2, {PortSide::EAST});
            g.add_layer(7, 2, {PortSide::EAST, PortSide::WEST});
            g.add_layer(6, 2, {PortSide::WEST});
            connect_simply(g, 0, g.rng.below(20));
            connect_simply(g, 1, g.rng.below(20));
            NodeOrder order = g.order;
            GreedySwitchHeuristic h = walked(g.b.store, order, type);
            const auto count = [&] {
                std::int64_t c = oracle_between(g.b.store, order[0], order[1]);
                if (type == CrossMinType::TwoSidedGreedySwitch) c += oracle_between(g.b.store, order[1], order[2]);
                return c;
            };
            const std::int64_t before = count();
            const auto changed = h.minimize_crossings(g.b.store, order, 1, true);
            ASSERT_TRUE(changed.has_value());
            EXPECT_LE(count(), before) << "seed " << seed;
            if (*changed) {
                EXPECT_LT(count(), before) << "seed " << seed;
            }
        }
    }
}

}  // namespace
