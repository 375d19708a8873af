// The all-crossings counter and the hyperedge count: the walk's flags and numbering, hyperedge gaps
// against a plain evaluation of their definition, whole orders against brute force, worked cases.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <vector>

#include "abort_text.hpp"
#include "alg_layered/p3order/all_crossings_counter.hpp"
#include "alg_layered/p3order/hyperedge_crossings.hpp"
#include "layered/p3order/crossing_fixture.hpp"

namespace {

using namespace crossing_fixture;
using morvik::alg_layered::p3order::AllCrossingsCounter;
using morvik::alg_layered::p3order::count_extent_overlaps;
using morvik::alg_layered::p3order::count_hyperedge_crossings;
using morvik::alg_layered::p3order::HyperedgeCounting;
using morvik::alg_layered::p3order::init_all;
using morvik::alg_layered::p3order::Initializable;

// Numbers the layers, nodes and ports of the order first, then lets the counter visit it, since a
// counter that has not been walked aborts when asked to count. The counter comes back by value
// with the flags it gathered, so a test should count with the same order it passed here.
AllCrossingsCounter walked(LGraphArena& store, const NodeOrder& order) {
    AllCrossingsCounter counter(static_cast<std::int32_t>(order.size()));
    std::array<Initializable*, 1> parts{&counter};
    number(store, order);
    init_all(store, order, parts);
    return counter;
}

// The hyperedge count of a gap evaluated plainly: ports numbered as defined, hyperedges as the
// connected groups of the gap's edges, and every pair of hyperedges compared.
std::int64_t plain_hyperedge_count(const LGraphArena& store, const std::vector<LNodeId>& left,
                                   const std::vector<LNodeId>& right) {
    // Layers are compared by the layer stored in the node, so this evaluation needs none of the
    // ids that number assigns. Both lists must hold at least one node, because the first node of
    // each names its layer.
    const auto layer = [&](LPortId p) { return store.node(*store.port(p).node).layer; };
    const auto left_layer = store.node(left[0]).layer;
    const auto right_layer = store.node(right[0]).layer;
    std::map<LPortId, std::int32_t> pos;
    std::int32_t source_count = 0;
    std::vector<std::pair<LPortId, LPortId>> gap_edges;
    // Left ports are numbered top down, in port-list order. A port gets one number however many
    // edges leave it, and a port with only in-layer edges gets none, so it leaves no hole in the
    // numbering. Each edge that leaves the layer is kept separately for the grouping below.
    for (const LNodeId n : left) {
        for (const LPortId p : store.node(n).ports) {
            bool leaves = false;
            for (const LEdgeId e : store.port(p).outgoing_edges) {
                if (layer(*store.edge(e).target) != left_layer) {
                    leaves = true;
                    gap_edges.emplace_back(p, *store.edge(e).target);
                }
            }
            if (leaves) pos[p] = source_count++;
        }
    }
    std::int32_t target_count = 0;
    // Right ports are split per node so that the NORTH ones come first, and both parts are
    // numbered backwards through the clockwise port list, which makes WEST ports run top down.
    // With entered ports N1, N2, W1, W2 in the list, the numbers are N2 = 0, N1 = 1, W2 = 2, W1 =
    // 3.
    for (const LNodeId n : right) {
        std::vector<LPortId> north, other;
        for (const LPortId p : store.node(n).ports) {
            bool enters = false;
            for (const LEdgeId e : store.port(p).incoming_edges) enters |= layer(*store.edge(e).source) != right_layer;
            if (enters) (store.port(p).side == PortSide::NORTH ? north : other).push_back(p);
        }
        for (auto p = north.rbegin(); p != north.rend(); ++p) pos[*p] = target_count++;
        for (auto p = other.rbegin(); p != other.rend(); ++p) pos[*p] = target_count++;
    }
    // Groups: repeated merging over the gap edges.
    std::map<LPortId, std::size_t> group;
    std::vector<std::set<LPortId>> groups;
    for (const auto& [s, t] : gap_edges) {
        const bool hs = group.count(s) > 0;
        const bool ht = group.count(t) > 0;
        if (!hs && !ht) {
            // The size is read before the push, so it is the index of the set added on the next
            // line.
            group[s] = group[t] = groups.size();
            groups.push_back({s, t});
        } else if (hs && !ht) {
            group[t] = group[s];
            groups[group[s]].insert(t);
        } else if (!hs && ht) {
            group[s] = group[t];
            groups[group[t]].insert(s);
        } else if (group[s] != group[t]) {
            // Both ends already belong to different groups, so t's group is poured into s's. For
            // s1-t1, s2-t2, s2-t1 the third edge moves s1 and t1 from group 0 into group 1. The
            // two indices differ, so the set being iterated is not the one that grows.
            const std::size_t from = group[t];
            for (const LPortId p : groups[from]) {
                group[p] = group[s];
                groups[group[s]].insert(p);
            }
            // The emptied set stays in its place, because erasing it would shift the indices
            // stored in group. The extent loop skips it.
            groups[from].clear();
        }
    }
    // The first and last position a hyperedge touches on the left (ul, ll) and on the right (ur,
    // lr). The id breaks ties between hyperedges with equal corners.
    struct Extent {
        std::int32_t ul, ll, ur, lr;
        std::size_t id;
    };
    std::vector<Extent> extents;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (groups[g].empty()) continue;
        // The upper corners start one past the last position and the lower ones at 0, so the first
        // port seen on a side replaces them through min and max.
        Extent x{source_count, 0, target_count, 0, g};
        for (const LPortId p : groups[g]) {
            if (layer(p) == left_layer) {
                x.ul = std::min(x.ul, pos.at(p));
                x.ll = std::max(x.ll, pos.at(p));
            } else if (layer(p) == right_layer) {
                x.ur = std::min(x.ur, pos.at(p));
                x.lr = std::max(x.lr, pos.at(p));
            }
        }
        extents.push_back(x);
    }
    // With the hyperedges sorted by upper left corner, a crossing is a pair whose upper right
    // corners run the other way: corners (0, 2) and (1, 0) cross once. Equal left corners are
    // sorted by the right one, so such a pair adds nothing here.
    std::sort(extents.begin(), extents.end(), [](const Extent& a, const Extent& b) {
        return std::tie(a.ul, a.ur, a.id) < std::tie(b.ul, b.ur, b.id);
    });
    std::int64_t crossings = 0;
    for (std::size_t i = 0; i < extents.size(); ++i) {
        for (std::size_t j = i + 1; j < extents.size(); ++j) crossings += extents[i].ur > extents[j].ur;
    }
    // Overlaps: at each hyperedge's lower corner, the others whose corners enclose it.
    for (const bool left_side : {true, false}) {
        using Key = std::tuple<std::int32_t, std::int32_t, std::size_t, int>;
        // The second component is the opposite corner, which decides what happens when extents
        // touch. For [0, 1] and [1, 2] the upper key of the second starts (1, 2) and the lower key
        // of the first starts (1, 0), so the second is not yet open when the first closes and
        // nothing is counted.
        const auto upper = [&](const Extent& x) {
            return left_side ? Key{x.ul, x.ll, x.id, 0} : Key{x.ur, x.lr, x.id, 0};
        };
        const auto lower = [&](const Extent& x) {
            return left_side ? Key{x.ll, x.ul, x.id, 1} : Key{x.lr, x.ur, x.id, 1};
        };
        for (const Extent& a : extents) {
            for (const Extent& b : extents) {
                // Of two overlapping extents only the one that closes first finds the other still
                // open, so a pair counts at most once per side. For [1, 1] inside [0, 2] the keys
                // compare as (0, 2) < (1, 1) < (2, 0), which gives one crossing.
                if (a.id != b.id && upper(b) < lower(a) && lower(a) < lower(b)) ++crossings;
            }
        }
    }
    return crossings;
}

// Random gaps between layers 0 and 1 with ports of several edges, some ports shared widely.
RandomLayers random_hyper_gap(std::uint64_t seed) {
    RandomLayers g(seed);
    g.add_layer(5, 3, {PortSide::NORTH, PortSide::EAST, PortSide::SOUTH});
    g.add_layer(5, 3, {PortSide::NORTH, PortSide::EAST, PortSide::SOUTH, PortSide::WEST});
    // Edges run from EAST and SOUTH ports to WEST and NORTH ports, so both halves of the right
    // side's numbering are exercised. The remaining sides get ports without edges into the gap,
    // which must not take up a position.
    std::vector<LPortId> from = g.ports(0, PortSide::EAST);
    for (const LPortId p : g.ports(0, PortSide::SOUTH)) from.push_back(p);
    std::vector<LPortId> to = g.ports(1, PortSide::WEST);
    for (const LPortId p : g.ports(1, PortSide::NORTH)) to.push_back(p);
    g.connect(from, to, g.rng.below(30));
    const auto east = g.ports(0, PortSide::EAST);
    // Up to two in-layer edges on the left, which the hyperedge count has to ignore.
    g.connect(east, east, g.rng.below(3));
    return g;
}

TEST(HyperedgeCrossings, MatchThePlainEvaluationOnRandomGaps) {
    // One work object serves all the seeds, so anything left over from one gap would spoil the
    // count of a later one.
    HyperedgeCounting work;
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        RandomLayers g = random_hyper_gap(seed);
        number(g.b.store, g.order);
        // Positions are indexed by port id, so the vector covers every port of the store.
        std::vector<std::int32_t> positions(g.b.store.ports.size(), 0);
        const std::int64_t counted = count_hyperedge_crossings(g.b.store, positions, g.order[0], g.order[1], work);
        ASSERT_EQ(counted, plain_hyperedge_count(g.b.store, g.order[0], g.order[1])) << "seed " << seed;
        // The kept lists leave no port mapped for the next count.
        for (const std::int32_t s : work.set_of_port) ASSERT_EQ(s, -1);
    }
}

TEST(HyperedgeCrossings, TwoEdgesOfOnePortFormOneHyperedge) {
    LGraphBuilder b;
    const auto layers = b.layers({1, 2});
    const LPortId out = b.port(layers[0][0], PortSide::EAST);
    b.edge(out, b.port(layers[1][0], PortSide::WEST));
    b.edge(out, b.port(layers[1][1], PortSide::WEST));
    NodeOrder order = order_of(b);
    AllCrossingsCounter counter = walked(b.store, order);
    // A single port with two edges is enough to flag the gap. Both edges belong to one hyperedge,
    // and a hyperedge does not cross itself.
    EXPECT_TRUE(counter.has_hyperedges_east_of(0));
    EXPECT_EQ(counter.count_all_crossings(b.store, order), 0);
}

TEST(HyperedgeCrossings, ExtentsOverlapByTheirCorners) {
    struct Case {
        std::array<std::int32_t, 2> first, second;
        std::int64_t crossings;
    };
    for (const Case c : {Case{{0, 2}, {1, 1}, 1}, Case{{0, 1}, {1, 2}, 0}}) {
        HyperedgeCounting work;
        // The extents are filled in by hand, left corners first, so the overlap count is tested
        // without a graph. The right corners stay 0 because only the left side is asked for.
        work.extents = {{c.first[0], c.first[1], 0, 0}, {c.second[0], c.second[1], 0, 0}};
        work.live = {0, 1};
        EXPECT_EQ(count_extent_overlaps(work, true), c.crossings);
    }
}

TEST(HyperedgeCrossings, AMergeKeepsOneHyperedgeWithBothEdgeGroups) {
    // s1 -> t1 and s2 -> t2 start two hyperedges; s2 -> t1 joins them. Against a third, crossing
    // edge the joined hyperedge counts as one.
    LGraphBuilder b;
    const auto layers = b.layers({3, 3});
    const LPortId s1 = b.port(layers[0][0], PortSide::EAST);
    const LPortId s2 = b.port(layers[0][1], PortSide::EAST);
    const LPortId s3 = b.port(layers[0][2], PortSide::EAST);
    const LPortId t1 = b.port(layers[1][0], PortSide::WEST);
    const LPortId t2 = b.port(layers[1][1], PortSide::WEST);
    const LPortId t3 = b.port(layers[1][2], PortSide::WEST);
    b.edge(s1, t1);
    b.edge(s2, t2);
    b.edge(s2, t1);
    // This edge shares t1 and the next one shares s1, so all five edges end in one connected group
    // and a single hyperedge stays live after the merge.
    b.edge(s3, t1);
    b.edge(s1, t3);
    NodeOrder order = order_of(b);
    number(b.store, order);
    std::vector<std::int32_t> positions(b.store.ports.size(), 0);
    HyperedgeCounting work;
    count_hyperedge_crossings(b.store, positions, order[0], order[1], work);
    EXPECT_EQ(work.live.size(), 1u);
    // Counting again with the same work and positions checks that the first count left nothing
    // behind.
    EXPECT_EQ(count_hyperedge_crossings(b.store, positions, order[0], order[1], work),
              plain_hyperedge_count(b.store, order[0], order[1]));
}

TEST(HyperedgeCrossings, EmptySidesCountNothing) {
    LGraphBuilder b;
    const auto layers = b.layers({1});
    // No port has been numbered and there are no positions, so an empty side has to return before
    // either is used.
    std::vector<std::int32_t> positions;
    EXPECT_EQ(count_hyperedge_crossings(b.store, positions, layers[0], {}), 0);
    EXPECT_EQ(count_hyperedge_crossings(b.store, positions, {}, layers[0]), 0);
}

TEST(AllCrossingsCounter, TheWalkNumbersPortsAndFlagsGapsAndLayers) {
    LGraphBuilder b;
    const LayerId l0 = b.layer();
    const LayerId l1 = b.layer();
    const LNodeId a = b.node_in(l0);
    const LNodeId ns = b.typed_node_in(l1, NodeType::NORTH_SOUTH_PORT);
    const LNodeId c = b.node_in(l1);
    // A WEST port of two edges in layer 0 flags nothing; one in layer 1 flags the gap east of layer 0.
    const LPortId a_east = b.port(a, PortSide::EAST);
    const LPortId a_west = b.port(a, PortSide::WEST);
    const LPortId c_west = b.port(c, PortSide::WEST);
    b.edge(a_east, c_west);
    b.edge(a_east, a_west);
    // This port is created last but numbered 2, since numbers follow the node order and ns stands
    // before c in its layer. That is why c_west ends up with 3.
    b.edge(b.port(ns, PortSide::EAST), a_west);
    NodeOrder order = order_of(b);
    // Stale ids show that the numbering overwrites whatever the ports held before.
    for (const LPortId p : {a_east, a_west, c_west}) b.store.port(p).id = 99;
    AllCrossingsCounter counter = walked(b.store, order);
    EXPECT_EQ(counter.number_of_ports(), 4);
    EXPECT_EQ(b.store.port(a_east).id, 0);
    EXPECT_EQ(b.store.port(a_west).id, 1);
    EXPECT_EQ(b.store.port(c_west).id, 3);
    EXPECT_TRUE(counter.has_hyperedges_east_of(0));
    EXPECT_FALSE(counter.has_north_south_ports(0));
    EXPECT_TRUE(counter.has_north_south_ports(1));
    EXPECT_EQ(counter.port_positions()->size(), 4u);
}

TEST(AllCrossingsCounter, OneLayerCountsBothOuterSides) {
    LGraphBuilder b;
    const auto layers = b.layers({4});
    std::array<LPortId, 4> east{}, west{};
    for (std::size_t i = 0; i < 4; ++i) {
        east[i] = b.port(layers[0][i], PortSide::EAST);
        west[i] = b.port(layers[0][i], PortSide::WEST);
    }
    // On each side the edges of nodes 0 to 2 and 1 to 3 cross once.
    b.edge(east[0], east[2]);
    b.edge(east[1], east[3]);
    b.edge(west[0], west[2]);
    // Drawn from the lower node to the upper one, because the direction of an edge must not affect
    // its crossings.
    b.edge(west[3], west[1]);
    NodeOrder order = order_of(b);
    AllCrossingsCounter counter = walked(b.store, order);
    EXPECT_EQ(counter.count_all_crossings(b.store, order), 2);
}

TEST(AllCrossingsCounter, WholeOrdersMatchBruteForce) {
    for (std::uint64_t seed = 1; seed <= 150; ++seed) {
        RandomLayers g(seed);
        for (int l = 0; l < 3; ++l) g.add_layer(5, 3, {PortSide::EAST, PortSide::WEST});
        for (std::size_t l = 0; l < 3; ++l) {
            const auto east = g.ports(l, PortSide::EAST);
            const auto west = g.ports(l, PortSide::WEST);
            g.connect(east, east, g.rng.below(3), true);
            g.connect(west, west, g.rng.below(3), true);
            if (l + 1 < 3) g.connect(east, g.ports(l + 1, PortSide::WEST), g.rng.below(14));
        }
        NodeOrder order = g.order;
        AllCrossingsCounter counter = walked(g.b.store, order);
        // The outermost sides border on no gap, so their in-layer edges are added separately.
        std::int64_t expected = oracle_in_layer(g.b.store, order[0], PortSide::WEST) +
                                oracle_in_layer(g.b.store, order[2], PortSide::EAST);
        for (std::size_t i = 0; i + 1 < 3; ++i) {
            // In a flagged gap the hyperedge count covers only the edges between the layers, so
            // the in-layer edges on both facing sides are added to it. In other gaps
            // oracle_between already treats in-layer and between-layer edges alike as chords, and
            // adding them again would count them twice.
            if (counter.has_hyperedges_east_of(i)) {
                expected += plain_hyperedge_count(g.b.store, order[i], order[i + 1]) +
                            oracle_in_layer(g.b.store, order[i], PortSide::EAST) +
                            oracle_in_layer(g.b.store, order[i + 1], PortSide::WEST);
            } else {
                expected += oracle_between(g.b.store, order[i], order[i + 1]);
            }
        }
        EXPECT_EQ(counter.count_all_crossings(g.b.store, order), expected) << "seed " << seed;
    }
}

TEST(AllCrossingsCounter, CountingBeforeTheWalkAborts) {
    LGraphBuilder b;
    const auto layers = b.layers({1});
    AllCrossingsCounter counter(1);
    EXPECT_EQ(abort_text([&] { counter.count_all_crossings(b.store, {layers[0]}); }),
              "crossings counted before the graph was walked");
    // An empty order gives zero even on a counter that was never walked.
    EXPECT_EQ(counter.count_all_crossings(b.store, {}), 0);
}

}  // namespace
