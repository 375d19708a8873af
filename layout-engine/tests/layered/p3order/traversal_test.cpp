// The walk that a graph's sweep state makes over its order, feeding every part's hooks, and counts
// that pass 2^31 - 1.
#include <gtest/gtest.h>

#include <array>

#include "alg_layered/p3order/all_crossings_counter.hpp"
#include "alg_layered/p3order/greedy_switch_heuristic.hpp"
#include "alg_layered/p3order/sweep_port_distributor.hpp"
#include "core/javacompat/java_random.hpp"
#include "layered/p3order/crossing_fixture.hpp"

namespace {

using namespace crossing_fixture;
using namespace morvik::alg_layered::p3order;
using morvik::core::javacompat::JavaRandom;

// Three consumers share one walk: the crossing counter, the port distributor and the greedy switch
// heuristic. Their hooks write ids into the store, and the checks read those ids back, once for
// each type of greedy switch.
TEST(Traversal, NumbersLayersNodesAndPortsForEveryPart) {
    for (const CrossMinType type : {CrossMinType::OneSidedGreedySwitch, CrossMinType::TwoSidedGreedySwitch}) {
        RandomLayers g(5);
        for (int l = 0; l < 3; ++l) g.add_layer(4, 2, {PortSide::NORTH, PortSide::EAST, PortSide::WEST});
        g.connect(g.ports(0, PortSide::EAST), g.ports(1, PortSide::WEST), 6);
        // Stale scratch numbers from an earlier step.
        for (auto& p : g.b.store.ports) p.id = 1000;
        // Layer indices run from 0 to 2 and node positions start at 0, so neither -3 nor 9 can
        // pass for a fresh number: the walk must overwrite them.
        for (auto& n : g.b.store.nodes) n.id = -3;
        for (auto& l : g.b.store.layers) l.id = 9;
        const NodeOrder order = g.order;
        JavaRandom random(1);
        AllCrossingsCounter counter(3);
        SweepPortDistributor distributor = SweepPortDistributor::create(type, random, 3);
        GreedySwitchHeuristic heuristic(type);
        // The walk as the sweep state makes it; node ids are the state's own step.
        std::int32_t ports = 0;
        // A layer's hooks run before those of its nodes, and a node's before those of its ports.
        for (std::size_t l = 0; l < order.size(); ++l) {
            const auto layer = static_cast<std::int32_t>(l);
            distributor.hooks().init_at_layer_level(g.b.store, layer, order);
            heuristic.init_at_layer_level(g.b.store, layer, order);
            for (std::size_t i = 0; i < order[l].size(); ++i) {
                const auto node = static_cast<std::int32_t>(i);
                counter.init_at_node_level(g.b.store, layer, node, order);
                // The walk writes this id itself, so the later check on node ids also shows that
                // no part's hook changes it afterwards.
                g.b.store.node(order[l][i]).id = node;
                distributor.hooks().init_at_node_level(g.b.store, layer, node, order);
                for (std::size_t p = 0; p < g.b.store.node(order[l][i]).ports.size(); ++p) {
                    counter.init_at_port_level(g.b.store, layer, node, static_cast<std::int32_t>(p), order);
                    distributor.hooks().init_at_port_level(g.b.store, layer, node, static_cast<std::int32_t>(p), order);
                    heuristic.init_at_port_level(g.b.store, layer, node, static_cast<std::int32_t>(p), order);
                    ++ports;
                }
            }
        }
        // The closing hooks run once, after the last port, and the position tables are read only
        // after them.
        counter.init_after_traversal();
        distributor.hooks().init_after_traversal();
        heuristic.init_after_traversal();

        // The counter is not reset per layer or node, so port ids must run on without a gap
        // through the whole graph in walk order.
        std::int32_t expected_port = 0;
        for (std::size_t l = 0; l < order.size(); ++l) {
            EXPECT_EQ(g.b.store.layer(*g.b.store.node(order[l][0]).layer).id, static_cast<std::int32_t>(l));
            for (std::size_t i = 0; i < order[l].size(); ++i) {
                EXPECT_EQ(g.b.store.node(order[l][i]).id, static_cast<std::int32_t>(i));
                for (const LPortId p : g.b.store.node(order[l][i]).ports) EXPECT_EQ(g.b.store.port(p).id, expected_port++);
            }
        }
        EXPECT_EQ(counter.port_positions()->size(), static_cast<std::size_t>(ports));
        EXPECT_EQ(heuristic.port_positions()->size(), static_cast<std::size_t>(ports));
        // Either accessor can give null, so a size is compared only for the kind of distributor
        // that is present.
        if (GreedyPortDistributor* greedy = distributor.greedy()) {
            EXPECT_EQ(greedy->number_of_ports(), ports);
        }
        if (PortDistributor* barycenter = distributor.barycenter()) {
            EXPECT_EQ(barycenter->port_ranks().size(), static_cast<std::size_t>(ports));
        }
        // The walked state counts and sweeps.
        EXPECT_GE(counter.count_all_crossings(g.b.store, order), 0);
        // The heuristic works on a copy, which keeps the order that the numbering was made from.
        NodeOrder working = order;
        EXPECT_TRUE(heuristic.minimize_crossings(g.b.store, working, 1, true).has_value());
    }
}

// A matching of 65,600 edges in reversed order crosses 65,600 × 65,599 / 2 = 2,151,647,200 times,
// beyond 2^31 - 1.
TEST(Traversal, CountsBeyondTheRangeOf32Bits) {
    LGraphBuilder b;
    const auto layers = b.layers({1, 1});
    // The type is 64 bits wide because n * (n - 1) is 4,303,294,400 before the halving, more than
    // 32 bits hold even unsigned. The smallest matching whose reversed count passes 2^31 - 1 has
    // 65,537 edges.
    constexpr std::int64_t n = 65600;
    std::vector<LPortId> east, west;
    for (std::int64_t k = 0; k < n; ++k) {
        east.push_back(b.port(layers[0][0], PortSide::EAST));
        west.push_back(b.port(layers[1][0], PortSide::WEST));
    }
    // EAST ports run top to bottom, WEST ports bottom to top: pairing equal indexes reverses the order.
    for (std::int64_t k = 0; k < n; ++k) b.edge(east[static_cast<std::size_t>(k)], west[static_cast<std::size_t>(k)]);
    NodeOrder order = order_of(b);
    AllCrossingsCounter counter(2);
    std::array<Initializable*, 1> parts{&counter};
    // Numbering comes first, then the counter's hooks as the only part, and counting last.
    number(b.store, order);
    init_all(b.store, order, parts);
    EXPECT_EQ(counter.count_all_crossings(b.store, order), n * (n - 1) / 2);
}

}  // namespace
