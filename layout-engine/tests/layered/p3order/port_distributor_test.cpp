// The barycenter port distributor, the greedy port distributor and the draw that chooses between
// them: ranks bit for bit, barycenters of north/south ports, the port order, greedy exchanges.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "abort_text.hpp"
#include "alg_layered/p3order/sweep_port_distributor.hpp"
#include "core/javacompat/java_random.hpp"
#include "core/options_gen/core_options.hpp"
#include "layered/p3order/crossing_fixture.hpp"

namespace {

using namespace crossing_fixture;
using morvik::alg_layered::options_gen::PortType;
using morvik::alg_layered::p3order::CrossMinType;
using morvik::alg_layered::p3order::GreedyPortDistributor;
using morvik::alg_layered::p3order::init_all;
using morvik::alg_layered::p3order::Initializable;
using morvik::alg_layered::p3order::PortDistributor;
using morvik::alg_layered::p3order::SweepPortDistributor;
using morvik::core::javacompat::JavaRandom;
using morvik::core::options_gen::PortConstraints;

// Prepares a distributor the way the tests below need it: the ports are numbered first, because
// `port_ranks()` and `port_barycenters()` are indexed by the port's `id`, then `init_all` runs
// over a list holding just this one distributor. `D` must convert to `Initializable`. Call it
// after the graph is fully built and before the distributor is asked for anything.
template <class D>
void walk(LGraphArena& store, const NodeOrder& order, D& distributor) {
    std::array<Initializable*, 1> parts{&distributor};
    number(store, order);
    init_all(store, order, parts);
}

// A twin generator with the same seed shows how many numbers `create` consumes. The twin draws one
// boolean for the barycenter kinds and nothing for the two-sided greedy kind, so equal states at
// the end rule out both a missing and an extra draw. An extra draw would shift every later random
// decision taken from the same generator.
TEST(SweepPortDistributor, CreationDrawsOnceUnlessTwoSided) {
    for (const CrossMinType type :
         {CrossMinType::Barycenter, CrossMinType::OneSidedGreedySwitch, CrossMinType::TwoSidedGreedySwitch}) {
        for (const std::int64_t seed : {1, 2, 3, 77}) {
            JavaRandom random(seed);
            JavaRandom twin(seed);
            SweepPortDistributor d = SweepPortDistributor::create(type, random, 2);
            if (type == CrossMinType::TwoSidedGreedySwitch) {
                EXPECT_NE(d.greedy(), nullptr);
            } else {
                const bool node_relative = twin.next_boolean();
                ASSERT_NE(d.barycenter(), nullptr);
                // The drawn boolean picks the rank kind: true gives node-relative ranks, false
                // gives layer-total ranks.
                EXPECT_EQ(d.barycenter()->layer_total_ranks(), !node_relative);
            }
            EXPECT_EQ(random.state(), twin.state());
        }
    }
}

// One node in layer 1 with three WEST input ports (or two EAST output ports) wired to layer 0.
TEST(PortDistributor, NodeRelativeRanksAsFloats) {
    // Node-relative ranks split the interval from 0 to 1 by the port count plus one. Three inputs
    // give steps of 1/4 and two outputs give steps of 1/3. The inputs fall from 0.75 to 0.25 in
    // port-list order since WEST ports are listed bottom to top, while the outputs rise.
    LGraphBuilder b;
    const auto layers = b.layers({1, 1});
    std::array<LPortId, 3> in{};
    std::array<LPortId, 2> out{};
    for (LPortId& p : out) p = b.port(layers[1][0], PortSide::EAST);
    for (LPortId& p : in) {
        p = b.port(layers[1][0], PortSide::WEST);
        b.edge(b.port(layers[0][0], PortSide::EAST), p);
    }
    // This node is not put into either layer. It only gives the two EAST ports a target, so that
    // they have outgoing edges when the `OUTPUT` ranks are calculated.
    const LNodeId next = b.node();
    for (const LPortId p : out) b.edge(p, b.port(next, PortSide::WEST));
    NodeOrder order = order_of(b);
    PortDistributor d(true, 2);
    walk(b.store, order, d);
    d.calculate_port_ranks_layer(b.store, order[1], PortType::INPUT);
    const auto rank = [&](LPortId p) { return d.port_ranks()[static_cast<std::size_t>(b.store.port(p).id)]; };
    EXPECT_EQ(rank(in[0]), 0.75f);
    EXPECT_EQ(rank(in[1]), 0.5f);
    EXPECT_EQ(rank(in[2]), 0.25f);
    d.calculate_port_ranks_layer(b.store, order[1], PortType::OUTPUT);
    const float third = 1.0f / 3.0f;
    // `EXPECT_EQ` on floats is exact, so the expected values repeat the running additions in float
    // instead of naming a rounded decimal.
    EXPECT_EQ(rank(out[0]), 0.0f + third);
    EXPECT_EQ(rank(out[1]), (0.0f + third) + third);
}

// With layer-total ranks the numbering runs on across node borders: the two ports of the first
// node get 1 and 2, those of the second node 3 and 4. Node-relative ranks would start again at the
// second node and stay below 1.
TEST(PortDistributor, LayerTotalRanksNumberTheLayer) {
    LGraphBuilder b;
    const auto layers = b.layers({2, 1});
    std::vector<LPortId> out;
    for (const LNodeId n : layers[0]) {
        for (int k = 0; k < 2; ++k) {
            out.push_back(b.port(n, PortSide::EAST));
            b.edge(out.back(), b.port(layers[1][0], PortSide::WEST));
        }
    }
    NodeOrder order = order_of(b);
    PortDistributor d(false, 2);
    walk(b.store, order, d);
    d.calculate_port_ranks_layer(b.store, order[0], PortType::OUTPUT);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(d.port_ranks()[static_cast<std::size_t>(b.store.port(out[k]).id)], static_cast<float>(k + 1));
    }
    // Ranks exist for inputs or outputs only, so an undefined port type aborts instead of leaving
    // the old ranks in place.
    EXPECT_EQ(abort_text([&] { d.calculate_port_ranks_layer(b.store, order[0], PortType::UNDEFINED); }),
              "Port type is undefined");
}

// A barycenter here is the sum of the ranks reached by outgoing edges minus the ranks reached by
// incoming ones, divided by the number of edges. For `p[0]` that is (2 - 1) / 2 = 0.5, for `p[2]`
// it is -1 / 1 = -1. Ports without edges keep 0. The sort is not purely numeric: zeros go ahead of
// even the negative value and keep their list order, which gives `p[1]`, `p[3]`, `p[2]`, `p[0]`.
TEST(PortDistributor, PortsSortByBarycenterZerosFirst) {
    // Layer-total ranks 1 and 2 on the fixed node; the free node's WEST ports get the barycenters
    // 0.5 (out to rank 2, in from rank 1), 0, -1 (in from rank 1) and 0, in port-list order.
    LGraphBuilder b;
    const auto layers = b.layers({1, 1, 1});
    const LNodeId fixed = layers[0][0];
    const LNodeId free = layers[1][0];
    const LPortId r1 = b.port(fixed, PortSide::EAST);
    const LPortId r2 = b.port(fixed, PortSide::EAST);
    b.edge(r1, b.port(layers[2][0], PortSide::WEST));
    // Apart from this edge, `r2` has only an incoming one, from `p[0]`. This gives it an outgoing
    // edge, and the ranks below are calculated for `OUTPUT`.
    b.edge(r2, b.port(layers[2][0], PortSide::WEST));
    std::array<LPortId, 4> p{};
    for (LPortId& port : p) port = b.port(free, PortSide::WEST);
    b.edge(r1, p[0]);
    b.edge(p[0], r2);
    b.edge(r1, p[2]);
    NodeOrder order = order_of(b);
    PortDistributor d(false, 3);
    walk(b.store, order, d);
    // The ranks of the fixed layer must be there before the distribution, because the barycenters
    // are computed from them.
    d.calculate_port_ranks_layer(b.store, order[0], PortType::OUTPUT);
    d.distribute_ports(b.store, free, PortSide::WEST);
    const auto bary = [&](LPortId port) { return d.port_barycenters()[static_cast<std::size_t>(b.store.port(port).id)]; };
    EXPECT_EQ(bary(p[0]), 0.5f);
    EXPECT_EQ(bary(p[1]), 0.0f);
    EXPECT_EQ(bary(p[2]), -1.0f);
    EXPECT_EQ(b.store.node(free).ports, (std::vector<LPortId>{p[1], p[3], p[2], p[0]}));

    // A fixed port order is kept whatever the barycenters.
    b.store.node(free).ports = {p[0], p[1], p[2], p[3]};
    b.store.node(free).properties.set(morvik::core::options_gen::PORT_CONSTRAINTS, PortConstraints::FIXED_ORDER);
    d.distribute_ports(b.store, free, PortSide::WEST);
    EXPECT_EQ(b.store.node(free).ports, (std::vector<LPortId>{p[0], p[1], p[2], p[3]}));
}

// The expected values follow from the dummy's position 1 and the large value 7. Output only gives
// 1 + 1 = 2 on the north side. Input only gives -1 in the north and 7 - 1 = 6 in the south. With
// both, the result is 0 in the north and 7 / 2 = 3.5 in the south, and a dummy without edges gives
// 0.
TEST(PortDistributor, NorthAndSouthPortsTakeTheirDummysPlace) {
    struct Case {
        PortSide side;
        bool input, output;
        float barycenter;
    };
    // Layer [X, D, N]: the dummy at position 1 of 3 nodes, "absurdly large" 7.
    for (const Case c : {Case{PortSide::NORTH, false, true, 2.0f}, Case{PortSide::NORTH, true, false, -1.0f},
                         Case{PortSide::SOUTH, true, false, 6.0f}, Case{PortSide::NORTH, true, true, 0.0f},
                         Case{PortSide::SOUTH, true, true, 3.5f}, Case{PortSide::SOUTH, false, false, 0.0f}}) {
        LGraphBuilder b;
        const LayerId before = b.layer();
        const LayerId middle = b.layer();
        const LayerId after = b.layer();
        // A filler that moves the dummy to position 1. At position 0 the northern input case would
        // give zero and could not be told from the case with both directions.
        b.node_in(middle);
        const LNodeId d = b.typed_node_in(middle, NodeType::NORTH_SOUTH_PORT);
        const LNodeId n = b.node_in(middle);
        const LPortId port = b.port(n, c.side);
        b.port_dummy(port, d);
        if (c.output) {
            const LPortId r = b.port(d, PortSide::EAST);
            // The link from the dummy's port back to the node's port is set next to `port_dummy`
            // above, so the two can be followed in both directions.
            b.origin(r, port);
            b.edge(r, b.port(b.node_in(after), PortSide::WEST));
        }
        if (c.input) {
            const LPortId r = b.port(d, PortSide::WEST);
            b.origin(r, port);
            b.edge(b.port(b.node_in(before), PortSide::EAST), r);
        }
        NodeOrder order = order_of(b);
        PortDistributor dist(true, 3);
        walk(b.store, order, dist);
        const std::vector<LPortId> list{port};
        // No ranks were calculated before this call, so the barycenter can come only from the
        // dummy's place and its edges.
        dist.distribute_ports_list(b.store, n, list);
        EXPECT_EQ(dist.port_barycenters()[static_cast<std::size_t>(b.store.port(port).id)], c.barycenter)
            << morvik::graph::enum_name(c.side) << " " << c.input << c.output;
    }
}

// In a forward sweep layer 0 has no fixed layer before it, so the first call must leave the whole
// rank array at zero. The call for layer 1 then fills in ranks for layer 0's outputs. Both calls
// return false, unlike the greedy distributor, whose true result reports an exchange.
TEST(PortDistributor, TheFirstLayerOfASweepIsDistributedWithoutRanks) {
    LGraphBuilder b;
    const auto layers = b.layers({1, 1});
    const LPortId a = b.port(layers[0][0], PortSide::EAST);
    const LPortId c = b.port(layers[0][0], PortSide::EAST);
    b.edge(a, b.port(layers[1][0], PortSide::WEST));
    b.edge(c, b.port(layers[1][0], PortSide::WEST));
    NodeOrder order = order_of(b);
    PortDistributor d(true, 2);
    walk(b.store, order, d);
    EXPECT_FALSE(d.distribute_ports_while_sweeping(b.store, order, 0, true));
    for (const float r : d.port_ranks()) EXPECT_EQ(r, 0.0f);
    // The next layer ranks the fixed layer's outputs and then the free layer's inputs.
    EXPECT_FALSE(d.distribute_ports_while_sweeping(b.store, order, 1, true));
    EXPECT_NE(d.port_ranks()[static_cast<std::size_t>(b.store.port(a).id)], 0.0f);
}

// Greedy port distribution: the gap's brute-force count never grows, pairs are exchanged only when
// that lowers their count, and the passes end.
TEST(GreedyPortDistributor, ExchangesNeverRaiseTheGapCount) {
    // Each call that returns true must have lowered the crossing count strictly, so a non-negative
    // count forces the loop to end with a false result. The limit on calls keeps a faulty run
    // short. The exchanges change the port lists in the store and not `order`, which is why the
    // count can be taken again with the same two layers.
    for (std::uint64_t seed = 1; seed <= 120; ++seed) {
        RandomLayers g(seed);
        g.add_layer(5, 3, {PortSide::EAST});
        g.add_layer(5, 4, {PortSide::WEST});
        g.connect(g.ports(0, PortSide::EAST), g.ports(1, PortSide::WEST), 4 + g.rng.below(25));
        NodeOrder order = g.order;
        GreedyPortDistributor d;
        walk(g.b.store, order, d);
        std::int64_t before = oracle_between(g.b.store, order[0], order[1]);
        int calls = 0;
        while (d.distribute_ports_while_sweeping(g.b.store, order, 1, true)) {
            const std::int64_t after = oracle_between(g.b.store, order[0], order[1]);
            ASSERT_LT(after, before) << "seed " << seed;
            before = after;
            ASSERT_LT(++calls, 1000) << "seed " << seed;
        }
    }
}

// One call has to bring three crossings down to none. Reversing three ports takes three exchanges
// of neighbours, while a single pass over the two neighbouring pairs makes at most two, so the
// call must go on until nothing improves. The second call then finds nothing to do and returns
// false.
TEST(GreedyPortDistributor, ThreePortsInReverseEndSorted) {
    LGraphBuilder b;
    const auto layers = b.layers({3, 1});
    // WEST ports run bottom to top in the port list: w[0] lowest. From the top, w[2], w[1], w[0]
    // reach the fixed nodes 2, 1, 0: fully reversed.
    std::array<LPortId, 3> w{};
    for (LPortId& p : w) p = b.port(layers[1][0], PortSide::WEST);
    for (std::size_t k = 0; k < 3; ++k) b.edge(b.port(layers[0][k], PortSide::EAST), w[k]);
    NodeOrder order = order_of(b);
    GreedyPortDistributor d;
    walk(b.store, order, d);
    EXPECT_TRUE(d.distribute_ports_while_sweeping(b.store, order, 1, true));
    EXPECT_EQ(b.store.node(layers[1][0]).ports, (std::vector<LPortId>{w[2], w[1], w[0]}));
    EXPECT_EQ(oracle_between(b.store, order[0], order[1]), 0);
    EXPECT_FALSE(d.distribute_ports_while_sweeping(b.store, order, 1, true));
}

// Three reasons to leave the ports alone: an exchange that gains nothing, a fixed port order, and
// a side with a single port. In the last two an edge pair was wired crossed, so only the
// constraint or the side keeps the ports in place.
TEST(GreedyPortDistributor, EqualCountsFixedOrdersAndSinglePortsStay) {
    for (const int variant : {0, 1, 2}) {
        LGraphBuilder b;
        const auto layers = b.layers({2, 1});
        const LNodeId free = layers[1][0];
        const LPortId lower = b.port(free, PortSide::WEST);
        const LPortId upper = b.port(free, PortSide::WEST);
        if (variant == 0) {
            // Both ports reach the same fixed port: nothing to gain.
            const LPortId f = b.port(layers[0][0], PortSide::EAST);
            b.edge(f, lower);
            b.edge(f, upper);
        } else {
            // Crossed, but the order is fixed (1) or the other port is on another side (2).
            b.edge(b.port(layers[0][0], PortSide::EAST), lower);
            b.edge(b.port(layers[0][1], PortSide::EAST), upper);
            if (variant == 1) {
                b.store.node(free).properties.set(morvik::core::options_gen::PORT_CONSTRAINTS, PortConstraints::FIXED_ORDER);
            } else {
                b.store.port_set_side(upper, PortSide::SOUTH);
                // Port lists run clockwise, SOUTH before WEST, so the port that changed its side
                // has to move ahead of the remaining WEST port.
                std::swap(b.store.node(free).ports[0], b.store.node(free).ports[1]);
            }
        }
        // The copy is taken after the swap of variant 2, so the comparison at the end sees only
        // what the distributor changed.
        const std::vector<LPortId> ports = b.store.node(free).ports;
        NodeOrder order = order_of(b);
        GreedyPortDistributor d;
        walk(b.store, order, d);
        EXPECT_FALSE(d.distribute_ports_while_sweeping(b.store, order, 1, true)) << variant;
        EXPECT_EQ(b.store.node(free).ports, ports) << variant;
    }
}

}  // namespace
