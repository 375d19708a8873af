// Greedy cycle breaking, both variants, with the draws it takes from the random state, and the
// model-order calculator it shares with other breakers.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/p1cycles/group_model_order_calculator.hpp"
#include "alg_layered/p1cycles/p1cycles.hpp"
#include "core/javacompat/java_random.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace morvik::alg_layered;
using lgraph_builder::LEdgeId;
using lgraph_builder::LGraphBuilder;
using lgraph_builder::LNodeId;
using morvik::core::javacompat::JavaRandom;
using options_gen::CycleBreakingStrategy;
using options_gen::LayerConstraint;
namespace ip = internal_properties;
namespace lo = options_gen;

// Couples one graph with the generator its run consumes. Both keep what a run leaves behind, the
// reversal marks and the advanced state, so a test that compares seeds or strategies needs a new
// Breaker for each run.
struct Breaker {
    LGraphBuilder b;
    JavaRandom random;

    // Tests that compare against state_after(1, ...) rely on this default seed; changing it breaks
    // them.
    explicit Breaker(std::int64_t seed = 1) : random(seed) {}

    std::vector<LNodeId> nodes(int n) {
        std::vector<LNodeId> out;
        for (int i = 0; i < n; ++i) out.push_back(b.node());
        return out;
    }
    LEdgeId edge(LNodeId from, LNodeId to, std::int32_t priority = 0) {
        const LEdgeId e = b.connect(from, to);
        // A priority of 0 leaves the property unset, so those edges take the path of an edge
        // without a direction priority.
        if (priority != 0) b.store.edge(e).properties.set(lo::PRIORITY_DIRECTION, priority);
        return e;
    }
    void run(CycleBreakingStrategy strategy = CycleBreakingStrategy::GREEDY) {
        // A failing ASSERT_TRUE returns from run() only. The calling test goes on with its own
        // expectations.
        ASSERT_TRUE(p1cycles::process(strategy, b.store, b.graph, random));
    }
    bool reversed(LEdgeId e) const { return b.store.edge(e).properties.get(ip::REVERSED); }
    // Tests for presence, not value: CYCLIC set to false would still count as cyclic here.
    bool cyclic() const { return b.store.graph(b.graph).properties.has(ip::CYCLIC); }
};

// The state of a generator of the seed after the given draws with next-int(bound).
std::uint64_t state_after(std::int64_t seed, std::initializer_list<std::int32_t> bounds) {
    // An empty list gives the untouched state of the seed, which is how the tests below express
    // that no draw was taken.
    JavaRandom r(seed);
    for (std::int32_t bound : bounds) r.next_int(bound);
    return r.state();
}

// Works on a temporary generator, so predicting the first draw leaves the state of the tested
// breaker alone.
std::int32_t draw(std::int64_t seed, std::int32_t bound) { return JavaRandom(seed).next_int(bound); }

TEST(GreedyCycleBreaker, EmptyGraphDrawsNothing) {
    Breaker t;
    t.run();
    EXPECT_EQ(t.random.state(), state_after(1, {}));
    EXPECT_FALSE(t.cyclic());
}

TEST(GreedyCycleBreaker, ChainIsLeftAlone) {
    Breaker t;
    const auto n = t.nodes(3);
    const LEdgeId ab = t.edge(n[0], n[1]);
    const LEdgeId bc = t.edge(n[1], n[2]);
    t.run();
    EXPECT_FALSE(t.reversed(ab));
    EXPECT_FALSE(t.reversed(bc));
    EXPECT_FALSE(t.cyclic());
    // Without a cycle there is no choice between nodes, so the generator must still be in its seed
    // state.
    EXPECT_EQ(t.random.state(), state_after(1, {}));
    // The nodes are numbered by their place in the layerless list.
    EXPECT_EQ(t.b.store.node(n[2]).id, 2);
}

// Both nodes have one edge in and one out, so they tie and a draw with bound 2 decides. The drawn
// node goes first, which makes the edge entering it the backward one.
TEST(GreedyCycleBreaker, TwoCycleReversesTheEdgeIntoTheDrawnNode) {
    for (std::int64_t seed : {1, 2, 3, 7, 11, -1}) {
        Breaker t(seed);
        const auto n = t.nodes(2);
        const LEdgeId ab = t.edge(n[0], n[1]);
        const LEdgeId ba = t.edge(n[1], n[0]);
        t.run();
        // A draw of 0 picks n[0]: the edge b -> a then points backwards and a -> b stays. A draw
        // of 1 gives the mirror image.
        const bool a_chosen = draw(seed, 2) == 0;
        EXPECT_EQ(t.reversed(ba), a_chosen) << seed;
        EXPECT_EQ(t.reversed(ab), !a_chosen) << seed;
        EXPECT_TRUE(t.cyclic());
        EXPECT_EQ(t.random.state(), state_after(seed, {2})) << seed;
    }
}

// The nodes tie as in the plain two-cycle, but order 3 beats 5, so b goes first and a -> b is
// reversed. The untouched generator state shows that the tie was settled by model order alone.
TEST(GreedyCycleBreaker, ModelOrderChoosesTheSmallestWithoutDrawing) {
    Breaker t;
    const auto n = t.nodes(2);
    t.b.store.node(n[0]).properties.set(ip::MODEL_ORDER, 5);
    t.b.store.node(n[1]).properties.set(ip::MODEL_ORDER, 3);
    const LEdgeId ab = t.edge(n[0], n[1]);
    const LEdgeId ba = t.edge(n[1], n[0]);
    t.run(CycleBreakingStrategy::GREEDY_MODEL_ORDER);
    EXPECT_TRUE(t.reversed(ab));
    EXPECT_FALSE(t.reversed(ba));
    EXPECT_EQ(t.random.state(), state_after(1, {}));
}

TEST(GreedyCycleBreaker, ModelOrderWithoutModelOrdersDrawsLikeThePlainVariant) {
    for (std::int64_t seed : {1, 2, 3}) {
        Breaker plain(seed);
        Breaker model(seed);
        std::vector<bool> results[2];
        Breaker* both[] = {&plain, &model};
        for (int i = 0; i < 2; ++i) {
            // Each Breaker owns its store, so the outcomes are compared as flags in edge order and
            // not by edge id.
            const auto n = both[i]->nodes(3);
            const LEdgeId edges[] = {both[i]->edge(n[0], n[1]), both[i]->edge(n[1], n[2]), both[i]->edge(n[2], n[0])};
            both[i]->run(i == 0 ? CycleBreakingStrategy::GREEDY : CycleBreakingStrategy::GREEDY_MODEL_ORDER);
            for (LEdgeId e : edges) results[i].push_back(both[i]->reversed(e));
        }
        EXPECT_EQ(results[0], results[1]);
        EXPECT_EQ(plain.random.state(), model.random.state());
    }
}

TEST(GreedyCycleBreaker, GroupOrderEnforcedWeighsTheCycleBreakingGroup) {
    for (bool enforced : {false, true}) {
        Breaker t;
        const auto n = t.nodes(2);
        t.b.store.node(n[0]).properties.set(ip::MODEL_ORDER, 1);
        // Only a gets a group. The order of b therefore stays 5 in both rounds, and just the value
        // of a changes.
        t.b.store.node(n[0]).properties.set(lo::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CYCLE_BREAKING_ID, 3);
        t.b.store.node(n[1]).properties.set(ip::MODEL_ORDER, 5);
        t.b.store.graph(t.b.graph).properties.set(ip::CB_NUM_MODEL_ORDER_GROUPS, 2);
        // Left unset, the strategy gives the group no weight: a wins with 1 against 5 and a -> b
        // stays. When enforced, b wins with 5 against 7 and a -> b is reversed.
        if (enforced) {
            t.b.store.graph(t.b.graph).properties.set(
                lo::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CB_GROUP_ORDER_STRATEGY, lo::GroupOrderStrategy::ENFORCED);
        }
        const LEdgeId ab = t.edge(n[0], n[1]);
        t.edge(n[1], n[0]);
        t.run(CycleBreakingStrategy::GREEDY_MODEL_ORDER);
        // Offset 2: a is 1 + 3 x 2 = 7 against b's 5 when enforced, else 1 against 5.
        EXPECT_EQ(t.reversed(ab), enforced);
    }
}

TEST(GreedyCycleBreaker, ThreeCycleReversesOnlyTheEdgeIntoTheChosenNode) {
    for (std::int64_t seed : {1, 4, 9, 123}) {
        Breaker t(seed);
        const auto n = t.nodes(3);
        const LEdgeId edges[] = {t.edge(n[0], n[1]), t.edge(n[1], n[2]), t.edge(n[2], n[0])};
        t.run();
        // The three nodes tie, hence the bound of 3. If node 0 is drawn, edge 2 is the one
        // reversed, since (2 + 1) % 3 = 0.
        const std::int32_t chosen = draw(seed, 3);
        for (int i = 0; i < 3; ++i) {
            // Edge i enters node (i + 1) % 3.
            EXPECT_EQ(t.reversed(edges[i]), (i + 1) % 3 == chosen) << seed << " " << i;
        }
        // One draw is enough: with the chosen node gone, the other two form a chain that leaves
        // nothing to choose.
        EXPECT_EQ(t.random.state(), state_after(seed, {3}));
    }
}

TEST(GreedyCycleBreaker, DirectionPriorityWeighsEdges) {
    // a -> b with priority 4 weighs 5: a is the only node of maximal outflow, still drawn for.
    Breaker t;
    const auto n = t.nodes(2);
    const LEdgeId ba = t.edge(n[1], n[0]);
    const LEdgeId heavy = t.edge(n[0], n[1], 4);
    t.run();
    // Outflow is outgoing minus incoming weight: 5 - 1 = 4 for a and 1 - 5 = -4 for b, so a goes
    // first.
    EXPECT_TRUE(t.reversed(ba));
    EXPECT_FALSE(t.reversed(heavy));
    // A single candidate still costs a draw with bound 1. Skipping it would shift every later draw
    // from the same generator.
    EXPECT_EQ(t.random.state(), state_after(1, {1}));

    // A negative priority counts as 1: a plain two-cycle.
    Breaker negative(5);
    const auto m = negative.nodes(2);
    // If -7 were used as a weight, the outflows would differ and b would win outright. Counted as
    // 1, both are 0 and the nodes tie.
    negative.edge(m[0], m[1], -7);
    const LEdgeId back = negative.edge(m[1], m[0]);
    negative.run();
    EXPECT_EQ(negative.reversed(back), draw(5, 2) == 0);
    EXPECT_EQ(negative.random.state(), state_after(5, {2}));
}

TEST(GreedyCycleBreaker, SelfLoopsCountNowhere) {
    Breaker t;
    const auto n = t.nodes(2);
    const auto port = t.b.port(n[0]);
    const LEdgeId on_one_port = t.b.edge(port, port);
    // The second kind of loop joins two ports of one node, so comparing ports would not detect it;
    // the end nodes have to be compared.
    const LEdgeId between_ports = t.b.connect(n[0], n[0]);
    const LEdgeId ab = t.edge(n[0], n[1]);
    t.run();
    EXPECT_FALSE(t.reversed(on_one_port));
    EXPECT_FALSE(t.reversed(between_ports));
    EXPECT_FALSE(t.reversed(ab));
    EXPECT_FALSE(t.cyclic());
    // Had the loops counted as incoming edges, a would not be a plain source and a draw could
    // follow.
    EXPECT_EQ(t.random.state(), state_after(1, {}));
}

TEST(GreedyCycleBreaker, WrappedDegreesDoNotRankANodeTwice) {
    // a's out-degree wraps to a negative sum, so a enters the sinks twice once b is chosen; the second
    // time it is skipped and keeps its rank behind b, so both a -> b edges are reversed.
    Breaker t;
    const auto n = t.nodes(2);
    // An edge weighs its priority plus 1 in 32-bit arithmetic: 1073741825 here, and 2147483647 + 1
    // wraps to -2147483648 on the next edge. Their sum is -1073741823, so the outflow of a is
    // -1073741824 and that of b is 1073741824, which makes b the only candidate.
    const LEdgeId ab1 = t.edge(n[0], n[1], 1 << 30);
    const LEdgeId ab2 = t.edge(n[0], n[1], 2147483647);
    const LEdgeId ba = t.edge(n[1], n[0]);
    t.run();
    EXPECT_TRUE(t.reversed(ab1));
    EXPECT_TRUE(t.reversed(ab2));
    EXPECT_FALSE(t.reversed(ba));
    EXPECT_TRUE(t.cyclic());
    EXPECT_EQ(t.random.state(), state_after(1, {1}));
    // Every edge now runs from b to a: the layering gets an acyclic graph.
    for (LEdgeId e : {ab1, ab2, ba}) EXPECT_EQ(t.b.store.edge_source_node(e), n[1]);
}

TEST(GroupModelOrderCalculator, LayerConstraintsAndGroups) {
    LGraphBuilder b;
    // Without a model order, or with group 0, the property stays unset on the node.
    auto node = [&](LayerConstraint constraint, std::optional<std::int32_t> model_order, std::int32_t group = 0) {
        const LNodeId n = b.node();
        b.store.node(n).properties.set(lo::LAYERING_LAYER_CONSTRAINT, constraint);
        if (model_order) b.store.node(n).properties.set(ip::MODEL_ORDER, *model_order);
        if (group != 0) b.store.node(n).properties.set(lo::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CYCLE_BREAKING_ID, group);
        return n;
    };
    // The calculator keeps running counters for the separate constraints, so the order of the
    // calls below matters.
    p1cycles::GroupModelOrderCalculator c;
    // FIRST subtracts the offset, 5 - 10 = -5, NONE keeps the order, and LAST adds the offset, 2 +
    // 10 = 12.
    EXPECT_EQ(c.compute_constraint_model_order(b.store, node(LayerConstraint::FIRST, 5), 10), -5);
    EXPECT_EQ(c.compute_constraint_model_order(b.store, node(LayerConstraint::NONE, 0), 10), 0);
    EXPECT_EQ(c.compute_constraint_model_order(b.store, node(LayerConstraint::LAST, 2), 10), 12);

    // With offset 10, FIRST maps orders 0 to 9 onto -10 to -1. Separate nodes count up from -20,
    // in front of them, and each call takes the next value even for the same node.
    const LNodeId first_separate = node(LayerConstraint::FIRST_SEPARATE, std::nullopt);
    EXPECT_EQ(c.compute_constraint_model_order(b.store, first_separate, 10), -20);
    EXPECT_EQ(c.compute_constraint_model_order(b.store, first_separate, 10), -19);
    const LNodeId last_separate = node(LayerConstraint::LAST_SEPARATE, std::nullopt, 4);
    // LAST_SEPARATE counts up from 20, behind the 10 to 19 of LAST. Group 4 and its factor 100
    // have no influence here.
    EXPECT_EQ(c.compute_constraint_group_model_order(b.store, last_separate, 10, 100), 20);
    EXPECT_EQ(c.compute_constraint_group_model_order(b.store, last_separate, 10, 100), 21);
    c.reset();
    // Without the reset this third call would return -18.
    EXPECT_EQ(c.compute_constraint_model_order(b.store, first_separate, 10), -20);

    // The last argument is the factor for the group: 3 + 1 x 10 = 13. The 20 is the constraint
    // offset, which NONE does not use.
    EXPECT_EQ(c.compute_constraint_group_model_order(b.store, node(LayerConstraint::NONE, 3, 1), 20, 10), 13);
    EXPECT_EQ(c.compute_constraint_group_model_order(b.store, node(LayerConstraint::NONE, 8, 0), 20, 10), 8);
    // Wrapping, never overflow.
    EXPECT_EQ(c.compute_constraint_model_order(b.store, node(LayerConstraint::LAST, 2147483647), 1), -2147483647 - 1);
}

}  // namespace
