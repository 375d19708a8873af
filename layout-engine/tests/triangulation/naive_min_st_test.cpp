// The spanning tree over a triangulation's edges: cost order, ties, NaN costs and reachability.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "alg_common/triangulation/naive_min_st.hpp"
#include "split_mix.hpp"

namespace {

using morvik::alg_common::jhash::JavaHashSet;
using morvik::alg_common::tree::EntryId;
using morvik::alg_common::tree::Forest;
using morvik::alg_common::triangulation::naive_min_st;
using morvik::alg_common::triangulation::TEdge;
using morvik::graph::KVector;

// The points in entry order with the index of each entry's parent (-1 for the root).
std::vector<std::pair<KVector, int>> entries(const Forest<KVector>& f) {
    // Parents are filled in from their children lists. The root is nobody's child and therefore
    // keeps -1.
    std::vector<std::pair<KVector, int>> out(f.size(), {KVector{}, -1});
    for (std::size_t i = 0; i < f.size(); ++i) {
        const EntryId e{static_cast<std::uint32_t>(i)};
        out[i].first = f.value(e);
        for (EntryId c : f.children(e)) out[c.value].second = static_cast<int>(i);
    }
    return out;
}

// Costs looked up by the x coordinates of the edge's ends.
double by_x(const TEdge& e, const std::map<std::pair<double, double>, double>& costs) {
    // The smaller x goes first, so a cost is found whichever way the edge is stored. Edges missing
    // from the map cost 1.0.
    const auto it = costs.find({std::min(e.u.x, e.v.x), std::max(e.u.x, e.v.x)});
    return it == costs.end() ? 1.0 : it->second;
}

TEST(NaiveMinStTest, CheapestLeavingEdgeFirstAndTiesInSetOrder) {
    JavaHashSet<TEdge> set;
    // A star around (0, 0) and one edge between two of its leaves.
    set.add({{0, 0}, {1, 0}});
    set.add({{0, 0}, {2, 0}});
    set.add({{3, 0}, {0, 0}});
    set.add({{1, 0}, {3, 0}});
    std::vector<KVector> order;
    // Takes the far end of a star edge whichever way it is stored; the third edge was added
    // pointing at the centre on purpose.
    for (const TEdge& e : set) order.push_back(e.u.x == 0 ? e.v : e.u);
    const std::map<std::pair<double, double>, double> costs{{{0, 1}, 5.0}, {{0, 2}, 5.0}, {{0, 3}, 5.0}, {{1, 3}, 1.0}};
    const auto f = naive_min_st(set, {0, 0}, [&](const TEdge& e) { return by_x(e, costs); });
    const auto got = entries(f);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].first, (KVector{0, 0}));
    // Of the equal star edges the first in set order is taken first.
    EXPECT_EQ(got[1].first, order[0]);
    // The cheap edge 1-3 is taken right after whichever of 1 and 3 joined first.
    bool one_three_linked = false;
    // Starts after the root, whose parent index of -1 must not be used as an index. Either of 1
    // and 3 may be the parent: if 1 joins first at cost 5, the edge 1-3 at cost 1 becomes
    // available and beats the remaining star edges, after which 0-3 has both ends in the tree and
    // is dropped.
    for (std::size_t i = 1; i < got.size(); ++i) {
        const KVector parent = got[static_cast<std::size_t>(got[i].second)].first;
        if ((got[i].first.x == 1 && parent.x == 3) || (got[i].first.x == 3 && parent.x == 1)) one_three_linked = true;
    }
    EXPECT_TRUE(one_three_linked);
}

TEST(NaiveMinStTest, NanCostsNeverEnterAndUnreachablePointsStayOut) {
    JavaHashSet<TEdge> set;
    set.add({{0, 0}, {1, 0}});
    set.add({{1, 0}, {2, 0}});
    set.add({{5, 0}, {6, 0}});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The NaN edge is the only way to point 2, which stays out although it is connected; 5 and 6
    // have an ordinary cost but no link to the root.
    const std::map<std::pair<double, double>, double> costs{{{1, 2}, nan}};
    const auto f = naive_min_st(set, {0, 0}, [&](const TEdge& e) { return by_x(e, costs); });
    const auto got = entries(f);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].first, (KVector{1, 0}));
}

TEST(NaiveMinStTest, NegativeZeroSortsBeforePositiveZero) {
    for (const bool negative_first : {true, false}) {
        JavaHashSet<TEdge> set;
        set.add({{0, 0}, {1, 0}});
        set.add({{0, 0}, {2, 0}});
        std::vector<KVector> order;
        for (const TEdge& e : set) order.push_back(e.v);
        // Give the later edge in set order the cost -0.0 when asked: it must come first.
        const KVector later = order[1];
        const auto f = naive_min_st(set, {0, 0}, [&](const TEdge& e) {
            // With negative_first the later edge costs -0.0 and has to overtake the earlier one.
            // Otherwise the earlier edge costs -0.0 and keeps its place. A plain < would call the
            // two costs equal and take order[0] both times.
            return (e.v == later) == negative_first ? -0.0 : 0.0;
        });
        EXPECT_EQ(f.value(f.children(f.root())[0]), negative_first ? order[1] : order[0]);
    }
}

TEST(NaiveMinStTest, NoEdgesGiveTheRootAlone) {
    // No set at all, as opposed to an empty one.
    const auto f = naive_min_st(std::nullopt, {3, 4}, [](const TEdge&) { return 0.0; });
    EXPECT_EQ(f.size(), 1u);
    EXPECT_EQ(f.value(f.root()), (KVector{3, 4}));
}

TEST(NaiveMinStTest, ALongPathIsGrownWithoutDeepRecursion) {
    JavaHashSet<TEdge> set;
    for (int i = 0; i < 3000; ++i) set.add({{double(i), 0}, {double(i + 1), 0}});
    const auto f = naive_min_st(set, {0, 0}, [](const TEdge& e) { return e.u.x; });
    ASSERT_EQ(f.size(), 3001u);
    // Each step has a single edge leaving the tree, so entries are numbered along the path and the
    // last point gets 3000.
    EXPECT_EQ(f.value(EntryId{3000}), (KVector{3000, 0}));
}

}  // namespace

namespace {

// The scan as written: restart from the first candidate after every added edge.
std::vector<std::pair<KVector, KVector>> scanned_tree(const JavaHashSet<TEdge>& set, const KVector& root,
                                                      const std::function<double(const TEdge&)>& cost) {
    struct C {
        TEdge e;
        double cost;
        bool used = false;
    };
    std::vector<C> list;
    for (const TEdge& e : set) list.push_back({e, cost(e)});
    const auto key = [](double d) {
        auto bits = std::bit_cast<std::int64_t>(d);
        // Turns the bits of a double into an integer that sorts in numeric order. Positive values
        // stay as they are; for negative ones all bits but the sign are flipped, so -2.0 falls
        // below -1.0. 0.0 becomes 0 and -0.0 becomes -1, just before it. NaNs get a fixed place
        // too, which keeps the sort's ordering valid.
        return bits ^ static_cast<std::int64_t>(static_cast<std::uint64_t>(bits >> 63) >> 1);
    };
    // Stable, so that edges of equal cost stay in set order.
    std::stable_sort(list.begin(), list.end(), [&](const C& a, const C& b) { return key(a.cost) < key(b.cost); });
    std::vector<KVector> held{root};
    const auto holds = [&](const KVector& p) {
        for (const KVector& h : held) {
            // Bits rather than ==, so points that differ only in the sign of a zero are two
            // points.
            if (std::bit_cast<std::uint64_t>(h.x) == std::bit_cast<std::uint64_t>(p.x) &&
                std::bit_cast<std::uint64_t>(h.y) == std::bit_cast<std::uint64_t>(p.y)) {
                return true;
            }
        }
        return false;
    };
    std::vector<std::pair<KVector, KVector>> added;  // (parent, child) in joining order
    for (bool progress = true; progress;) {
        progress = false;
        for (C& c : list) {
            if (c.used || std::isnan(c.cost)) continue;
            const bool hu = holds(c.e.u);
            const bool hv = holds(c.e.v);
            // Both ends held would close a cycle. Neither held means the edge cannot be reached
            // yet; it is looked at again in a later scan.
            if (hu == hv) continue;
            added.emplace_back(hu ? c.e.u : c.e.v, hu ? c.e.v : c.e.u);
            held.push_back(hu ? c.e.v : c.e.u);
            c.used = true;
            progress = true;
            // Starts over from the cheapest candidate, because the new point may have opened an
            // edge that was skipped earlier in this scan.
            break;
        }
    }
    return added;
}

TEST(NaiveMinStTest, AgreesWithTheRestartingScanOnRandomEdgeSets) {
    SplitMix rng{42};
    for (int round = 0; round < 60; ++round) {
        const std::uint32_t points = 3 + rng.below(25);
        JavaHashSet<TEdge> set;
        const std::uint32_t edges = rng.below(4 * points);
        for (std::uint32_t i = 0; i < edges; ++i) {
            const double a = rng.below(points);
            const double b = rng.below(points);
            // Equal a and b give a loop, or an edge between (a, 0.0) and (a, -0.0), which count as
            // different points here.
            set.add({{a, 0.0}, {b, rng.below(4) == 0 ? -0.0 : 0.0}});
        }
        const auto cost = [](const TEdge& e) {
            // Gives 0 to 4, so ties are frequent, and depends on the direction: from 2 to 1 it is
            // 17 mod 5 = 2, from 1 to 2 it is 13 mod 5 = 3. From 3 to 1 it is 24 mod 5 = 4, a NaN
            // cost.
            const double c = std::fmod(e.u.x * 7 + e.v.x * 3, 5.0);
            if (c == 4.0) return std::numeric_limits<double>::quiet_NaN();
            return c == 0.0 && e.u.x > e.v.x ? -0.0 : c;
        };
        const auto f = naive_min_st(set, {0, 0}, cost);
        const auto expected = scanned_tree(set, {0, 0}, cost);
        const auto got = entries(f);
        // One more than the scan's list, which leaves out the root; this also keeps the indices
        // below in range.
        ASSERT_EQ(got.size(), expected.size() + 1) << "round " << round;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // Entry i + 1 is the point that joined in step i, so both the joining order and the
            // chosen parent must agree.
            EXPECT_EQ(got[i + 1].first, expected[i].second) << "round " << round;
            EXPECT_EQ(got[static_cast<std::size_t>(got[i + 1].second)].first, expected[i].first) << "round " << round;
        }
    }
}

}  // namespace
