// The Fenwick tree and the crossings counter: against a plain array and brute-force counts from the
// port order on random graphs, the worked cases, the both-orders counts and the aborts.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "abort_text.hpp"
#include "alg_layered/p3order/binary_indexed_tree.hpp"
#include "alg_layered/p3order/crossings_counter.hpp"
#include "layered/p3order/crossing_fixture.hpp"

namespace {

using namespace crossing_fixture;
using morvik::alg_layered::p3order::BinaryIndexedTree;
using morvik::alg_layered::p3order::CrossingsCounter;
using morvik::alg_layered::p3order::make_port_positions;
using morvik::alg_layered::p3order::TwoOrderCounts;

// A plain vector of counts stands as the reference: each step applies the same change to tree and
// vector, then compares one random rank and the total size, so a wrong update shows soon after the
// step that made it.
TEST(BinaryIndexedTree, MatchesAPlainArrayOverRandomOperations) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SplitMix rng{seed};
        // At least one position, since the random index below is drawn from zero up to max - 1 and
        // needs a non-empty range.
        const auto max = static_cast<std::int32_t>(1 + rng.below(40));
        BinaryIndexedTree tree(max);
        std::vector<std::int32_t> plain(static_cast<std::size_t>(max), 0);
        for (int step = 0; step < 300; ++step) {
            const auto index = static_cast<std::int32_t>(rng.below(static_cast<std::uint32_t>(max)));
            // Two draws in five add, one removes, one may clear and one changes nothing, so
            // positions gather several entries before they are emptied again.
            switch (rng.below(5)) {
                case 0:
                case 1:
                    tree.add(index);
                    ++plain[static_cast<std::size_t>(index)];
                    break;
                case 2:
                    tree.remove_all(index);
                    plain[static_cast<std::size_t>(index)] = 0;
                    break;
                case 3:
                    // A clear happens in about one step of fifty. More frequent clears would keep
                    // the tree nearly empty and hide errors in the sums.
                    if (rng.below(10) == 0) {
                        tree.clear();
                        std::fill(plain.begin(), plain.end(), 0);
                    }
                    break;
                default:
                    break;
            }
            // The probe may equal max, one past the last index: rank(p) counts the entries
            // strictly below p, so rank(max) is the whole content. With entries at 0, 2 and 2,
            // rank(2) is 1 and rank(3) is 3.
            const auto probe = static_cast<std::int32_t>(rng.below(static_cast<std::uint32_t>(max) + 1));
            std::int32_t below = 0;
            for (std::int32_t i = 0; i < probe; ++i) below += plain[static_cast<std::size_t>(i)];
            // ASSERT rather than EXPECT, because once tree and vector differ, the later steps
            // would only repeat the same failure.
            ASSERT_EQ(tree.rank(probe), below) << "seed " << seed << " step " << step;
            std::int32_t total = 0;
            for (const std::int32_t v : plain) total += v;
            ASSERT_EQ(tree.size(), total);
        }
    }
}

// The valid ranges differ by one. In a tree of 3 positions add takes 0 to 2, while rank also takes
// 3, the exclusive end of a full count, and aborts from 4 on.
TEST(BinaryIndexedTree, PositionsOutsideTheTreeAbort) {
    BinaryIndexedTree tree(3);
    EXPECT_EQ(tree.rank(0), 0);
    EXPECT_EQ(tree.rank(3), 0);
    EXPECT_EQ(abort_text([&] { tree.add(3); }), "position 3 outside the index tree of 3 positions");
    EXPECT_EQ(abort_text([&] { (void)tree.rank(4); }), "position 4 outside the index tree of 3 positions");
    EXPECT_EQ(abort_text([&] { tree.remove_all(-1); }), "position -1 outside the index tree of 3 positions");
    // A tree without positions is valid, and the rank of 0 is still a legal question in it.
    BinaryIndexedTree empty(0);
    EXPECT_EQ(empty.rank(0), 0);
    EXPECT_EQ(empty.size(), 0);
}

// A graph under construction together with its counter. Nodes, ports and edges are added through b
// first; init() comes last, because a port added afterwards would have no scratch number and no
// entry in the position list.
struct Counted {
    LGraphBuilder b;
    NodeOrder order;
    // Empty until init(), since the size of the position list is known only when the graph is
    // complete.
    std::optional<CrossingsCounter> counter;
    void init() {
        order = order_of(b);
        // number() hands out the scratch ids and returns how many entries the position list needs;
        // the counter later looks up a port's position by its id.
        counter.emplace(make_port_positions(static_cast<std::size_t>(number(b.store, order))));
    }
};

// a (upper) and b on the left, c (upper) and d on the right.
TEST(CrossingsCounter, TwoEdgesBetweenLayers) {
    for (const bool crossed : {true, false}) {
        Counted g;
        const auto layers = g.b.layers({1, 1});
        const LPortId a = g.b.port(layers[0][0], PortSide::EAST);
        const LPortId bb = g.b.port(layers[0][0], PortSide::EAST);
        // WEST ports run bottom to top in the port list: d first, then c.
        const LPortId d = g.b.port(layers[1][0], PortSide::WEST);
        const LPortId c = g.b.port(layers[1][0], PortSide::WEST);
        // Crossed, the upper a goes to the lower d and the lower bb to the upper c, which is one
        // crossing. Uncrossed, a goes to c and bb to d, and the two edges run side by side.
        g.b.edge(a, crossed ? d : c);
        g.b.edge(bb, crossed ? c : d);
        g.init();
        EXPECT_EQ(g.counter->count_crossings_between_layers(g.b.store, g.order[0], g.order[1]), crossed ? 1 : 0);
    }
}

TEST(CrossingsCounter, EmptyNodeListsCountNothing) {
    Counted g;
    g.init();
    const std::vector<LNodeId> none;
    EXPECT_EQ(g.counter->count_crossings_between_layers(g.b.store, none, none), 0);
    EXPECT_EQ(g.counter->index_tree().max_number(), 0);
    EXPECT_EQ(g.counter->count_in_layer_crossings_on_side(g.b.store, none, PortSide::EAST), 0);
    EXPECT_EQ(g.counter->count_north_south_port_crossings_in_layer(g.b.store, none), 0);
    EXPECT_EQ(g.counter->index_tree().max_number(), 0);
}

// Five edges form ten pairs. Three pairs lie within a to d and one within bb to c; they share both
// ports and must add nothing, which leaves the six mixed pairs.
TEST(CrossingsCounter, ParallelEdgesNeverCrossEachOther) {
    Counted g;
    const auto layers = g.b.layers({2, 2});
    const LPortId a = g.b.port(layers[0][0], PortSide::EAST);
    const LPortId bb = g.b.port(layers[0][1], PortSide::EAST);
    const LPortId c = g.b.port(layers[1][0], PortSide::WEST);
    const LPortId d = g.b.port(layers[1][1], PortSide::WEST);
    for (int k = 0; k < 3; ++k) g.b.edge(a, d);
    for (int k = 0; k < 2; ++k) g.b.edge(bb, c);
    g.init();
    // Three parallel edges each cross the two others: six crossings, none among parallels.
    EXPECT_EQ(g.counter->count_crossings_between_layers(g.b.store, g.order[0], g.order[1]), 6);
}

TEST(CrossingsCounter, InLayerEdgeOverABetweenLayerEdge) {
    Counted g;
    const auto layers = g.b.layers({3, 1});
    const LPortId top = g.b.port(layers[0][0], PortSide::EAST);
    const LPortId middle = g.b.port(layers[0][1], PortSide::EAST);
    const LPortId bottom = g.b.port(layers[0][2], PortSide::EAST);
    // The edge from top to bottom bends around middle on the east side, so the edge leaving middle
    // for the next layer has to cut through it once.
    g.b.edge(top, bottom);
    g.b.edge(middle, g.b.port(layers[1][0], PortSide::WEST));
    g.init();
    EXPECT_EQ(g.counter->count_in_layer_crossings_on_side(g.b.store, g.order[0], PortSide::EAST), 1);
    // The other side has no in-layer edge.
    EXPECT_EQ(g.counter->count_in_layer_crossings_on_side(g.b.store, g.order[1], PortSide::WEST), 0);
}

TEST(CrossingsCounter, NoInLayerEdgesNoInLayerCrossings) {
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        RandomLayers g(seed);
        g.add_layer(5, 3, {PortSide::EAST});
        g.add_layer(5, 3, {PortSide::WEST});
        g.connect(g.ports(0, PortSide::EAST), g.ports(1, PortSide::WEST), 12);
        // The return value is not needed here, as the position list is sized from the number of
        // ports in the store.
        number(g.b.store, g.order);
        CrossingsCounter counter(make_port_positions(g.b.store.ports.size()));
        EXPECT_EQ(counter.count_in_layer_crossings_on_side(g.b.store, g.order[0], PortSide::EAST), 0);
        EXPECT_EQ(counter.count_in_layer_crossings_on_side(g.b.store, g.order[1], PortSide::WEST), 0);
    }
}

// Two layers whose gap carries parallel edges, self-loops on a port, in-layer edges on both sides of
// the gap and ports of several edges.
RandomLayers random_gap(std::uint64_t seed) {
    RandomLayers g(seed);
    g.add_layer(6, 3, {PortSide::EAST, PortSide::WEST});
    g.add_layer(6, 3, {PortSide::EAST, PortSide::WEST});
    const auto left = g.ports(0, PortSide::EAST);
    const auto right = g.ports(1, PortSide::WEST);
    g.connect(left, right, g.rng.below(25));
    if (g.rng.below(2)) g.connect(left, left, g.rng.below(4));
    if (g.rng.below(2)) g.connect(right, right, g.rng.below(4));
    // A port can be picked only from a non-empty list, so the self-loop depends on the layer
    // having received an east port at all.
    if (!left.empty() && g.rng.below(2)) {
        const LPortId p = g.pick(left);
        g.b.edge(p, p);
    }
    // Numbering comes after all ports exist; the callers size their position list from the same
    // store.
    number(g.b.store, g.order);
    return g;
}

TEST(CrossingsCounter, BetweenLayersMatchesTheBruteForceCount) {
    for (std::uint64_t seed = 1; seed <= 150; ++seed) {
        RandomLayers g = random_gap(seed);
        CrossingsCounter counter(make_port_positions(g.b.store.ports.size()));
        EXPECT_EQ(counter.count_crossings_between_layers(g.b.store, g.order[0], g.order[1]),
                  oracle_between(g.b.store, g.order[0], g.order[1]))
            << "seed " << seed;
    }
}

TEST(CrossingsCounter, InLayerMatchesTheBruteForceCountOnBothSides) {
    for (std::uint64_t seed = 1; seed <= 150; ++seed) {
        RandomLayers g(seed);
        g.add_layer(4, 2, {PortSide::EAST});
        g.add_layer(6, 3, {PortSide::EAST, PortSide::WEST});
        g.add_layer(4, 2, {PortSide::WEST});
        const auto east = g.ports(1, PortSide::EAST);
        const auto west = g.ports(1, PortSide::WEST);
        g.connect(east, east, g.rng.below(8));
        g.connect(west, west, g.rng.below(8));
        g.connect(east, g.ports(2, PortSide::WEST), g.rng.below(8));
        g.connect(g.ports(0, PortSide::EAST), west, g.rng.below(8));
        number(g.b.store, g.order);
        CrossingsCounter counter(make_port_positions(g.b.store.ports.size()));
        // One counter serves both sides in turn, so positions or tree entries left behind by the
        // east count would spoil the west count.
        for (const PortSide side : {PortSide::EAST, PortSide::WEST}) {
            EXPECT_EQ(counter.count_in_layer_crossings_on_side(g.b.store, g.order[1], side),
                      oracle_in_layer(g.b.store, g.order[1], side))
                << "seed " << seed << " side " << morvik::graph::enum_name(side);
        }
    }
}

// The gap's crossings with the positions of two ports exchanged, by brute force.
std::int64_t oracle_with_exchanged(const LGraphArena& store, const NodeOrder& order, LPortId x, LPortId y) {
    auto pos = gap_positions(store, order[0], order[1]);
    // Only the two positions change places while the edges keep their ports, which gives the same
    // chords as a node whose two ports were exchanged.
    std::swap(pos.at(x), pos.at(y));
    std::vector<Chord> chords;
    for_each_edge(store, order[0], [&](LEdgeId e) {
        chords.emplace_back(pos.at(*store.edge(e).source), pos.at(*store.edge(e).target));
    });
    return chord_crossings(chords);
}

// Only differences are compared: the pair count covers the edges of the two ports, the brute-force
// count the whole gap. Exchanging two neighbouring ports changes no crossing between other edges,
// so these cancel out in the subtraction.
TEST(CrossingsCounter, PortsInBothOrdersDifferAsTheGapCountAndRestorePositions) {
    for (std::uint64_t seed = 1; seed <= 100; ++seed) {
        // A proper gap: every edge from a left EAST port to a right WEST port.
        RandomLayers g(seed);
        g.add_layer(5, 3, {PortSide::EAST});
        g.add_layer(3, 4, {PortSide::WEST});
        g.connect(g.ports(0, PortSide::EAST), g.ports(1, PortSide::WEST), 3 + g.rng.below(20));
        number(g.b.store, g.order);
        CrossingsCounter counter(make_port_positions(g.b.store.ports.size()));
        counter.init_for_counting_between(g.b.store, g.order[0], g.order[1]);
        // A copy, because port_positions() gives access to the counter's own list, which the calls
        // below change and put back.
        const std::vector<std::int32_t> before = *counter.port_positions();
        for (const LNodeId n : g.order[1]) {
            auto west = ports_on(g.b.store, n, PortSide::WEST);
            std::reverse(west.begin(), west.end());  // top to bottom
            // Written as k + 1 < size because the size is unsigned: for a node without ports, size
            // - 1 would wrap around to a huge number.
            for (std::size_t k = 0; k + 1 < west.size(); ++k) {
                const TwoOrderCounts counts =
                    counter.count_crossings_between_ports_in_both_orders(g.b.store, west[k], west[k + 1]);
                // The numbering is made once before the loops and shared by all pairs, so each
                // call must leave the positions as they were and the tree empty for the next one.
                EXPECT_EQ(*counter.port_positions(), before);
                EXPECT_EQ(counter.index_tree().size(), 0);
                const std::int64_t now = oracle_between(g.b.store, g.order[0], g.order[1]);
                const std::int64_t exchanged = oracle_with_exchanged(g.b.store, g.order, west[k], west[k + 1]);
                // upper_lower belongs to the order as it stands and lower_upper to the exchanged
                // one, so both sides of the comparison are present minus exchanged. A pair that
                // crosses once now and not after the exchange gives 1 on both sides.
                EXPECT_EQ(counts.upper_lower - counts.lower_upper, now - exchanged) << "seed " << seed;
            }
        }
    }
}

TEST(CrossingsCounter, ASelfLoopOnOnePortIsIgnoredInBothOrders) {
    Counted g;
    const auto layers = g.b.layers({1, 1});
    const LPortId a = g.b.port(layers[0][0], PortSide::EAST);
    const LPortId d = g.b.port(layers[1][0], PortSide::WEST);
    const LPortId c = g.b.port(layers[1][0], PortSide::WEST);
    g.b.edge(a, d);
    g.b.edge(a, c);
    // Both ends of this edge lie on the port under test, so its far end has the same position as
    // the port itself and must not count as a crossing with the edges of a.
    g.b.edge(c, c);
    g.init();
    // The count in both orders relies on positions and a tree prepared beforehand; without this
    // call it aborts.
    g.counter->init_for_counting_between(g.b.store, g.order[0], g.order[1]);
    // c above d: the two edges of a meet at a and never cross, whatever the order.
    EXPECT_EQ(g.counter->count_crossings_between_ports_in_both_orders(g.b.store, c, d), (TwoOrderCounts{0, 0}));
}

TEST(CrossingsCounter, NodesInBothOrdersDifferAsTheInLayerCountAndRestorePositions) {
    for (std::uint64_t seed = 1; seed <= 150; ++seed) {
        RandomLayers g(seed);
        g.add_layer(6, 3, {PortSide::EAST});
        g.add_layer(3, 2, {PortSide::WEST});
        const auto east = g.ports(0, PortSide::EAST);
        // An edge between two ports of one node is left out of the pair's list but not out of its
        // sweep, so its far end stays in the tree: such edges are kept out here.
        g.connect(east, east, g.rng.below(10), true);
        g.connect(east, g.ports(1, PortSide::WEST), g.rng.below(10));
        number(g.b.store, g.order);
        CrossingsCounter counter(make_port_positions(g.b.store.ports.size()));
        std::vector<LNodeId>& layer = g.order[0];
        for (std::size_t k = 0; k + 1 < layer.size(); ++k) {
            // The numbering is made afresh for each pair, and the copy taken next shows that the
            // count itself leaves the positions unchanged.
            counter.init_port_positions_for_in_layer_crossings(g.b.store, layer, PortSide::EAST);
            const std::vector<std::int32_t> before = *counter.port_positions();
            const TwoOrderCounts counts = counter.count_in_layer_crossings_between_nodes_in_both_orders(
                g.b.store, layer[k], layer[k + 1], PortSide::EAST);
            EXPECT_EQ(*counter.port_positions(), before);
            const std::int64_t now = oracle_in_layer(g.b.store, layer, PortSide::EAST);
            // The exchange is made in a copy, so the layer keeps its order for the following pairs
            // and the brute-force count sees exactly one neighbouring pair swapped.
            std::vector<LNodeId> exchanged = layer;
            std::swap(exchanged[k], exchanged[k + 1]);
            const std::int64_t then = oracle_in_layer(g.b.store, exchanged, PortSide::EAST);
            EXPECT_EQ(counts.upper_lower - counts.lower_upper, now - then) << "seed " << seed << " pair " << k;
        }
    }
}

TEST(CrossingsCounter, SwitchingNodesTwiceRestoresPositions) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        RandomLayers g(seed);
        g.add_layer(6, 3, {PortSide::NORTH, PortSide::EAST, PortSide::SOUTH, PortSide::WEST});
        number(g.b.store, g.order);
        const std::vector<LNodeId>& layer = g.order[0];
        // The random layer can come out with fewer than two nodes, and then there is no pair to
        // switch.
        if (layer.size() < 2) continue;
        CrossingsCounter counter(make_port_positions(g.b.store.ports.size()));
        for (const PortSide side : {PortSide::NORTH, PortSide::EAST, PortSide::SOUTH, PortSide::WEST}) {
            const std::vector<LPortId> ports = counter.init_port_positions_for_in_layer_crossings(g.b.store, layer, side);
            const std::vector<std::int32_t> before = *counter.port_positions();
            counter.switch_nodes(g.b.store, layer[0], layer[1], side);
            // The exchanged order's numbering.
            std::vector<LNodeId> exchanged = layer;
            std::swap(exchanged[0], exchanged[1]);
            // A second counter numbers the exchanged order from scratch. After switch_nodes the
            // first counter must agree with it on each port of the side, though it only shifted
            // the positions it already had.
            CrossingsCounter fresh(make_port_positions(g.b.store.ports.size()));
            fresh.init_port_positions_for_in_layer_crossings(g.b.store, exchanged, side);
            for (const LPortId p : ports) EXPECT_EQ(counter.position(g.b.store, p), fresh.position(g.b.store, p));
            // The arguments follow the order as it now stands: after the first switch layer[1] is
            // the upper node, so it is named first.
            counter.switch_nodes(g.b.store, layer[1], layer[0], side);
            EXPECT_EQ(*counter.port_positions(), before);
        }
    }
}

// init() builds the counter and its position list but prepares no count. The call has to stop
// there instead of working on positions that were never assigned.
TEST(CrossingsCounter, BothOrdersBeforeAnyNumberingAbort) {
    Counted g;
    const auto layers = g.b.layers({1});
    const LPortId a = g.b.port(layers[0][0], PortSide::EAST);
    const LPortId c = g.b.port(layers[0][0], PortSide::EAST);
    g.init();
    EXPECT_EQ(abort_text([&] { g.counter->count_crossings_between_ports_in_both_orders(g.b.store, a, c); }),
              "crossings counted in both orders before the counter was prepared");
}

TEST(CrossingsCounter, APortBeyondThePositionListAborts) {
    Counted g;
    const auto layers = g.b.layers({1, 1});
    g.b.connect(layers[0][0], layers[1][0]);
    g.init();
    // The one edge brought two ports, so the list has entries 0 and 1. An id of 7, set after the
    // numbering, must be refused by name before it is used as an index.
    g.b.store.port(g.b.store.node(layers[1][0]).ports[0]).id = 7;
    EXPECT_EQ(abort_text([&] { g.counter->count_crossings_between_layers(g.b.store, g.order[0], g.order[1]); }),
              "LPortId(1) has scratch id 7 outside the 2 entries of its graph's port list");
}

TEST(CrossingsCounter, AnEdgeWithoutATargetAborts) {
    Counted g;
    const auto layers = g.b.layers({1, 1});
    const LEdgeId e = g.b.connect(layers[0][0], layers[1][0]);
    g.init();
    // The target is taken away only after the numbering, so the edge is still reached from its
    // source port and the count has to abort on the missing end.
    g.b.store.edge_set_target(e, std::nullopt);
    EXPECT_EQ(abort_text([&] { g.counter->count_crossings_between_layers(g.b.store, g.order[0], g.order[1]); }),
              "LEdgeId(0) has no target port");
}

}  // namespace
