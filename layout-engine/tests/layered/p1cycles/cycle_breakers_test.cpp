// The cycle breakers that draw nothing: depth-first, interactive, model order, strongly connected
// components and the two node-order walks, on the small graphs that show their choices.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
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
using S = CycleBreakingStrategy;

struct Breaker {
    LGraphBuilder b;

    std::vector<LNodeId> nodes(int n, bool model_orders = false) {
        std::vector<LNodeId> out;
        for (int i = 0; i < n; ++i) {
            out.push_back(b.node());
            if (model_orders) b.store.node(out.back()).properties.set(ip::MODEL_ORDER, i);
        }
        return out;
    }
    LEdgeId edge(LNodeId from, LNodeId to) { return b.connect(from, to); }
    void run(S strategy) {
        JavaRandom random(1);
        ASSERT_TRUE(p1cycles::process(strategy, b.store, b.graph, random));
        EXPECT_EQ(random.state(), JavaRandom(1).state());
    }
    bool reversed(LEdgeId e) const { return b.store.edge(e).properties.get(ip::REVERSED); }
    std::vector<bool> reversed(const std::vector<LEdgeId>& edges) const {
        std::vector<bool> out;
        for (LEdgeId e : edges) out.push_back(reversed(e));
        return out;
    }
    bool cyclic() const { return b.store.graph(b.graph).properties.has(ip::CYCLIC); }
    morvik::graph::PropertyMap& graph_properties() { return b.store.graph(b.graph).properties; }
    std::int32_t layer_id(LNodeId n) const { return b.store.node(n).properties.get(lo::LAYERING_LAYER_ID); }
};

constexpr S ALL_DRAWLESS[] = {S::DEPTH_FIRST,   S::INTERACTIVE,    S::MODEL_ORDER,    S::SCC_CONNECTIVITY,
                              S::SCC_NODE_TYPE, S::DFS_NODE_ORDER, S::BFS_NODE_ORDER};

TEST(CycleBreakers, EmptyGraphAndChainsAreLeftAlone) {
    for (S strategy : ALL_DRAWLESS) {
        Breaker empty;
        empty.run(strategy);
        EXPECT_FALSE(empty.cyclic());
        Breaker chain;
        const auto n = chain.nodes(3, true);
        const LEdgeId ab = chain.edge(n[0], n[1]);
        const LEdgeId bc = chain.edge(n[1], n[2]);
        chain.run(strategy);
        EXPECT_EQ(chain.reversed({ab, bc}), (std::vector<bool>{false, false})) << graph::debug_text(strategy);
        EXPECT_FALSE(chain.cyclic());
    }
}

TEST(CycleBreakers, EveryBreakerLeavesLongGraphsAcyclicWithoutDeepRecursion) {
    // A chain of 100,000 nodes closed to a cycle, in list order.
    for (S strategy : ALL_DRAWLESS) {
        Breaker t;
        const int n = 100000;
        const auto nodes = t.nodes(n, true);
        for (int i = 0; i + 1 < n; ++i) t.edge(nodes[i], nodes[i + 1]);
        const LEdgeId back = t.edge(nodes[n - 1], nodes[0]);
        t.run(strategy);
        EXPECT_TRUE(t.reversed(back)) << graph::debug_text(strategy);
        EXPECT_EQ(t.cyclic(), strategy != S::INTERACTIVE);
    }
}

TEST(DepthFirstCycleBreaker, ReversesTheBackEdges) {
    {
        Breaker t;  // no source: the search starts at a
        const auto n = t.nodes(3);
        const std::vector<LEdgeId> e{t.edge(n[0], n[1]), t.edge(n[1], n[2]), t.edge(n[2], n[0])};
        t.run(S::DEPTH_FIRST);
        EXPECT_EQ(t.reversed(e), (std::vector<bool>{false, false, true}));
        EXPECT_TRUE(t.cyclic());
        EXPECT_EQ(t.b.store.node(n[2]).id, 2);
    }
    {
        Breaker t;  // s -> a -> b -> a, listed a, b, s: the search starts at the source s
        const auto n = t.nodes(3);
        const std::vector<LEdgeId> e{t.edge(n[2], n[0]), t.edge(n[0], n[1]), t.edge(n[1], n[0])};
        t.run(S::DEPTH_FIRST);
        EXPECT_EQ(t.reversed(e), (std::vector<bool>{false, false, true}));
    }
    {
        // a (with a self-loop) -> b <-> c, listed c, b, a: a is no source, so the search starts at c
        // and b -> c closes the cycle.
        Breaker t;
        const auto n = t.nodes(3);
        t.edge(n[2], n[2]);
        t.edge(n[2], n[1]);
        const LEdgeId bc = t.edge(n[1], n[0]);
        const LEdgeId cb = t.edge(n[0], n[1]);
        t.run(S::DEPTH_FIRST);
        EXPECT_TRUE(t.reversed(bc));
        EXPECT_FALSE(t.reversed(cb));
    }
}

TEST(InteractiveCycleBreaker, PositionsDecideThenTheSearch) {
    struct Case {
        double left_x, right_x;
        lo::InteractiveReferencePoint reference;
        bool right_to_left_reversed, left_to_right_reversed;
    };
    const Case cases[] = {
        {0, 100, lo::InteractiveReferencePoint::CENTER, true, false},
        {0, 100, lo::InteractiveReferencePoint::TOP_LEFT, true, false},
        // Equal positions: the search from the first node reverses the edge that closes the cycle.
        {5, 5, lo::InteractiveReferencePoint::CENTER, true, false},
        {-1e308, 1e308, lo::InteractiveReferencePoint::CENTER, true, false},
        {1e308, -1e308, lo::InteractiveReferencePoint::CENTER, false, true},
    };
    for (const Case& c : cases) {
        Breaker t;
        t.graph_properties().set(lo::INTERACTIVE_REFERENCE_POINT, c.reference);
        const auto n = t.nodes(2);
        t.b.store.node(n[0]).position.x = c.left_x;
        t.b.store.node(n[1]).position.x = c.right_x;
        for (LNodeId node : n) t.b.store.node(node).size = {10, 10};
        const LEdgeId lr = t.edge(n[0], n[1]);
        const LEdgeId rl = t.edge(n[1], n[0]);
        t.run(S::INTERACTIVE);
        EXPECT_EQ(t.reversed(rl), c.right_to_left_reversed) << c.left_x;
        EXPECT_EQ(t.reversed(lr), c.left_to_right_reversed) << c.left_x;
        EXPECT_FALSE(t.cyclic());
        EXPECT_EQ(t.b.store.node(n[0]).id, 0);
    }
}

TEST(ModelOrderCycleBreaker, ReversesEdgesAgainstTheAdjustedOrder) {
    {
        Breaker t;
        const auto n = t.nodes(2, true);
        const LEdgeId ab = t.edge(n[0], n[1]);
        const LEdgeId ba = t.edge(n[1], n[0]);
        t.run(S::MODEL_ORDER);
        EXPECT_FALSE(t.reversed(ab));
        EXPECT_TRUE(t.reversed(ba));
        EXPECT_TRUE(t.cyclic());
    }
    {
        Breaker t;  // offset 10: the FIRST node f of model order 5 counts -5, x of model order 0 counts 0
        const auto n = t.nodes(2);
        t.b.store.node(n[0]).properties.set(ip::MODEL_ORDER, 0);
        t.b.store.node(n[1]).properties.set(ip::MODEL_ORDER, 5);
        t.b.store.node(n[1]).properties.set(lo::LAYERING_LAYER_CONSTRAINT, LayerConstraint::FIRST);
        t.graph_properties().set(ip::MAX_MODEL_ORDER_NODES, 10);
        const LEdgeId xf = t.edge(n[0], n[1]);
        t.run(S::MODEL_ORDER);
        EXPECT_TRUE(t.reversed(xf));
    }
    {
        Breaker t;  // a self-loop of a separate-layer node: its second evaluation counts one more
        const auto n = t.nodes(1, true);
        t.b.store.node(n[0]).properties.set(lo::LAYERING_LAYER_CONSTRAINT, LayerConstraint::LAST_SEPARATE);
        const LEdgeId loop = t.edge(n[0], n[0]);
        t.run(S::MODEL_ORDER);
        EXPECT_FALSE(t.reversed(loop));
    }
}

TEST(ModelOrderCycleBreaker, TiedNodesNeverKeepACycle) {
    {
        // a has model order 0 and b none: both count 0, so no edge points against the order. The
        // cycle is still closed: the depth-first search from a reverses both edges back into a.
        Breaker t;
        const auto n = t.nodes(2);
        t.b.store.node(n[0]).properties.set(ip::MODEL_ORDER, 0);
        const LEdgeId ba = t.edge(n[1], n[0]);
        const LEdgeId ab = t.edge(n[0], n[1]);
        const LEdgeId ba2 = t.edge(n[1], n[0]);
        t.b.store.node(n[0]).id = 7;
        t.b.store.node(n[1]).id = 9;
        t.run(S::MODEL_ORDER);
        EXPECT_EQ(t.reversed({ba, ab, ba2}), (std::vector<bool>{true, false, true}));
        EXPECT_TRUE(t.cyclic());
        EXPECT_EQ(t.b.store.node(n[0]).id, 7);  // the search's numbering is put back
        EXPECT_EQ(t.b.store.node(n[1]).id, 9);
    }
    {
        // A tie without a cycle stays as it is, even against the list order.
        Breaker t;
        const auto n = t.nodes(2);
        t.b.store.node(n[0]).properties.set(ip::MODEL_ORDER, 0);
        const LEdgeId ba = t.edge(n[1], n[0]);
        t.run(S::MODEL_ORDER);
        EXPECT_FALSE(t.reversed(ba));
        EXPECT_FALSE(t.cyclic());
    }
}

TEST(ModelOrderCycleBreaker, EnforcedGroupOrder) {
    // Groups 2 and offset 10: p (group 1, model order 3) counts 13, q (group 0, model order 8) 8.
    // Huge group ids wrap in 32 bits: 2147483647 x 10 + 3 wraps to -7.
    struct Case {
        std::int32_t p_group;
        bool enforced;
        bool reversed;
    };
    const Case cases[] = {{1, true, true}, {1, false, false}, {0, true, false}, {2147483647, true, false}};
    for (const Case& c : cases) {
        Breaker t;
        const auto n = t.nodes(2);
        t.b.store.node(n[0]).properties.set(ip::MODEL_ORDER, 3);
        t.b.store.node(n[0]).properties.set(lo::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CYCLE_BREAKING_ID, c.p_group);
        t.b.store.node(n[1]).properties.set(ip::MODEL_ORDER, 8);
        t.graph_properties().set(ip::MAX_MODEL_ORDER_NODES, 10);
        t.graph_properties().set(ip::CB_NUM_MODEL_ORDER_GROUPS, 2);
        if (c.enforced) {
            t.graph_properties().set(lo::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CB_GROUP_ORDER_STRATEGY,
                                     lo::GroupOrderStrategy::ENFORCED);
        }
        const LEdgeId pq = t.edge(n[0], n[1]);
        t.run(S::MODEL_ORDER);
        EXPECT_EQ(t.reversed(pq), c.reversed) << c.p_group << " " << c.enforced;
    }
}

TEST(SccCycleBreaker, TwoCycleWithoutPortAdaptation) {
    for (S strategy : {S::SCC_CONNECTIVITY, S::SCC_NODE_TYPE}) {
        Breaker t;
        const auto n = t.nodes(2, true);
        const LEdgeId ab = t.edge(n[0], n[1]);
        const LEdgeId ba = t.edge(n[1], n[0]);
        const auto ba_source = t.b.store.edge(ba).source;
        const auto ba_target = t.b.store.edge(ba).target;
        t.run(strategy);
        EXPECT_FALSE(t.reversed(ab));
        EXPECT_TRUE(t.reversed(ba));
        // The ends are swapped, not moved to other ports.
        EXPECT_EQ(t.b.store.edge(ba).source, ba_target);
        EXPECT_EQ(t.b.store.edge(ba).target, ba_source);
        EXPECT_EQ(t.layer_id(n[0]), 0);
        EXPECT_EQ(t.layer_id(n[1]), -1);
        EXPECT_TRUE(t.cyclic());
        // The search's marks stay: every node visited, none left on the stack.
        for (LNodeId node : n) {
            const auto& p = t.b.store.node(node).properties;
            EXPECT_GE(p.get(ip::TARJAN_ID), 0);
            EXPECT_EQ(p.try_get(ip::TARJAN_LOWLINK), p.try_get(ip::TARJAN_ID).has_value()
                                                         ? std::optional<std::int32_t>(p.get(ip::TARJAN_LOWLINK))
                                                         : std::nullopt);
            EXPECT_EQ(p.try_get(ip::TARJAN_ON_STACK), std::optional<bool>(false));
        }
        EXPECT_EQ(t.b.store.edge(ab).properties.try_get(ip::IS_PART_OF_CYCLE), std::optional<bool>(false));
    }
}

TEST(SccCycleBreaker, TheSmallestNodeBecomesASourceWhenItHasMoreIncomingEdges) {
    Breaker t;
    const auto n = t.nodes(4, true);
    std::vector<LEdgeId> out, in;
    for (int i = 1; i < 4; ++i) out.push_back(t.edge(n[0], n[i]));
    for (int i = 1; i < 4; ++i) in.push_back(t.edge(n[i], n[0]));
    t.run(S::SCC_CONNECTIVITY);
    EXPECT_EQ(t.reversed(out), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(t.reversed(in), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(t.layer_id(n[0]), 2);
}

TEST(SccCycleBreaker, PreferredGroupsDecideForNodeType) {
    // The cycle a -> c -> b -> a (model orders a 0, b 1, c 2): the count rule makes c a sink (c -> b),
    // a preferred source id matching a makes a a source (b -> a).
    struct Case {
        S strategy;
        std::optional<std::int32_t> preferred_source;
        std::optional<std::int32_t> preferred_target;
        bool cb_reversed, ba_reversed;
    };
    const Case cases[] = {
        {S::SCC_CONNECTIVITY, std::nullopt, std::nullopt, true, false},
        {S::SCC_CONNECTIVITY, 1, std::nullopt, true, false},
        {S::SCC_NODE_TYPE, std::nullopt, std::nullopt, true, false},
        {S::SCC_NODE_TYPE, 1, std::nullopt, false, true},
        {S::SCC_NODE_TYPE, 7, std::nullopt, true, false},
        {S::SCC_NODE_TYPE, 7, 2, true, false},
    };
    for (const Case& c : cases) {
        Breaker t;
        const auto n = t.nodes(3, true);
        t.b.store.node(n[0]).properties.set(lo::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CYCLE_BREAKING_ID, 1);
        t.b.store.node(n[2]).properties.set(lo::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CYCLE_BREAKING_ID, 2);
        if (c.preferred_source) {
            t.graph_properties().set(lo::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CB_PREFERRED_SOURCE_ID,
                                     *c.preferred_source);
        }
        if (c.preferred_target) {
            t.graph_properties().set(lo::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CB_PREFERRED_TARGET_ID,
                                     *c.preferred_target);
        }
        const LEdgeId ac = t.edge(n[0], n[2]);
        const LEdgeId cb = t.edge(n[2], n[1]);
        const LEdgeId ba = t.edge(n[1], n[0]);
        t.run(c.strategy);
        EXPECT_FALSE(t.reversed(ac));
        EXPECT_EQ(t.reversed(cb), c.cb_reversed);
        EXPECT_EQ(t.reversed(ba), c.ba_reversed);
    }
}

TEST(SccCycleBreaker, DisjointCyclesInOnePassNestedOnesLater) {
    {
        Breaker t;
        const auto n = t.nodes(4, true);
        t.edge(n[0], n[1]);
        const LEdgeId ba = t.edge(n[1], n[0]);
        t.edge(n[2], n[3]);
        const LEdgeId dc = t.edge(n[3], n[2]);
        t.run(S::SCC_CONNECTIVITY);
        EXPECT_TRUE(t.reversed(ba));
        EXPECT_TRUE(t.reversed(dc));
    }
    {
        // a <-> b, b <-> c, c -> a: the first pass makes c a sink, the second breaks a <-> b.
        Breaker t;
        const auto n = t.nodes(3, true);
        const std::vector<LEdgeId> e{t.edge(n[0], n[1]), t.edge(n[1], n[0]), t.edge(n[1], n[2]),
                                     t.edge(n[2], n[1]), t.edge(n[2], n[0])};
        t.run(S::SCC_CONNECTIVITY);
        EXPECT_EQ(t.reversed(e), (std::vector<bool>{false, true, false, true, true}));
        EXPECT_EQ(t.layer_id(n[0]), 1);
        EXPECT_EQ(t.layer_id(n[1]), 0);
    }
}

TEST(NodeOrderCycleBreakers, TwoCycleWithoutSources) {
    for (S strategy : {S::DFS_NODE_ORDER, S::BFS_NODE_ORDER}) {
        Breaker t;
        const auto n = t.nodes(2, true);
        const LEdgeId ab = t.edge(n[0], n[1]);
        const LEdgeId ba = t.edge(n[1], n[0]);
        const LEdgeId loop = t.edge(n[1], n[1]);
        t.run(strategy);
        EXPECT_EQ(t.reversed({ab, ba, loop}), (std::vector<bool>{false, true, false}));
        EXPECT_TRUE(t.cyclic());
    }
}

TEST(NodeOrderCycleBreakers, SuccessorsInModelOrder) {
    {
        // s -> x (model order 2), s -> y (1), x <-> y: y is explored first, so x -> y closes the cycle.
        Breaker t;
        const auto n = t.nodes(3);
        t.b.store.node(n[1]).properties.set(ip::MODEL_ORDER, 2);
        t.b.store.node(n[2]).properties.set(ip::MODEL_ORDER, 1);
        t.edge(n[0], n[1]);
        t.edge(n[0], n[2]);
        const LEdgeId xy = t.edge(n[1], n[2]);
        const LEdgeId yx = t.edge(n[2], n[1]);
        t.run(S::DFS_NODE_ORDER);
        EXPECT_EQ(t.reversed({xy, yx}), (std::vector<bool>{true, false}));
    }
    {
        // Targets without a model order: the later edge opens the group with the smaller key.
        Breaker t;
        const auto n = t.nodes(3);
        t.edge(n[0], n[1]);
        t.edge(n[0], n[2]);
        const LEdgeId pq = t.edge(n[1], n[2]);
        const LEdgeId qp = t.edge(n[2], n[1]);
        t.run(S::DFS_NODE_ORDER);
        EXPECT_EQ(t.reversed({pq, qp}), (std::vector<bool>{true, false}));
    }
    {
        // Parallel edges to a target with a model order form one group, reversed together.
        Breaker t;
        const auto n = t.nodes(2, true);
        t.edge(n[0], n[1]);
        const LEdgeId ba1 = t.edge(n[1], n[0]);
        const LEdgeId ba2 = t.edge(n[1], n[0]);
        t.run(S::DFS_NODE_ORDER);
        EXPECT_EQ(t.reversed({ba1, ba2}), (std::vector<bool>{true, true}));
    }
}

TEST(NodeOrderCycleBreakers, BreadthFirstMarksNodesVisitedWhenTheyLeaveTheQueue) {
    // s, a, b (model orders 0, 1, 2), s -> a, s -> b, b -> a: a leaves the queue before b and is a
    // sink, so b -> a stays; with a -> c, a is no sink and b -> a is reversed.
    // Depth first never reverses it: nothing closes a cycle.
    for (bool a_to_c : {false, true}) {
        for (S strategy : {S::BFS_NODE_ORDER, S::DFS_NODE_ORDER}) {
            Breaker t;
            const auto n = t.nodes(4, true);
            t.edge(n[0], n[1]);
            t.edge(n[0], n[2]);
            const LEdgeId ba = t.edge(n[2], n[1]);
            if (a_to_c) t.edge(n[1], n[3]);
            t.run(strategy);
            EXPECT_EQ(t.reversed(ba), a_to_c && strategy == S::BFS_NODE_ORDER);
        }
    }
}

}  // namespace
