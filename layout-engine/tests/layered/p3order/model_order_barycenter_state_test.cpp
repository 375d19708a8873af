// The model-order comparison of the barycenter heuristic: model order first, then barycenters,
// decisions recorded with the node placed first as the bigger one, separate layers, groups, and the
// model-order value under enforced group orders.
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "alg_layered/layered_options.hpp"
#include "alg_layered/p3order/model_order_barycenter_state.hpp"
#include "alg_layered/p3order/model_order_value.hpp"
#include "layered/p3order/crossing_fixture.hpp"

namespace {

using namespace crossing_fixture;
namespace ip = morvik::alg_layered::internal_properties;
namespace lo = morvik::alg_layered::options_gen;
using morvik::alg_layered::p3order::BarycenterState;
using morvik::alg_layered::p3order::BarycenterStates;
using morvik::alg_layered::p3order::calculate_model_order_or_group_model_order;
using morvik::alg_layered::p3order::ModelOrderBarycenterState;

// Two nodes of one layer with optional model orders, groups and barycenters.
struct Pair {
    LGraphBuilder b;
    LNodeId a, c;
    BarycenterStates states;
    ModelOrderBarycenterState state;

    Pair(std::optional<std::int32_t> mo_a, std::optional<std::int32_t> mo_c, std::optional<double> bary_a,
         std::optional<double> bary_c) {
        const auto layers = b.layers({2});
        a = layers[0][0];
        c = layers[0][1];
        number(b.store, order_of(b));
        if (mo_a) b.store.node(a).properties.set(ip::MODEL_ORDER, *mo_a);
        if (mo_c) b.store.node(c).properties.set(ip::MODEL_ORDER, *mo_c);
        states = {{BarycenterState(a, bary_a), BarycenterState(c, bary_c)}};
    }
    int compare(LNodeId x, LNodeId y) { return state.compare(b.store, states, x, y); }
};

TEST(ModelOrderBarycenterState, ModelOrderDecidesAndRepeatedLookUpAnswersOpposite) {
    Pair p(3, 5, 0.9, 0.1);
    EXPECT_EQ(p.compare(p.a, p.c), -1);
    // The node placed first was recorded as the bigger one: the same question now answers 1, and
    // the reverse question -1.
    EXPECT_EQ(p.compare(p.a, p.c), 1);
    EXPECT_EQ(p.compare(p.c, p.a), -1);
    p.state.clear_transitive_ordering();
    EXPECT_EQ(p.compare(p.a, p.c), -1);
}

TEST(ModelOrderBarycenterState, BarycentersDecideWithoutModelOrder) {
    struct Case {
        std::optional<std::int32_t> mo_a, mo_c;
        std::optional<double> bary_a, bary_c;
        int expected;
    };
    for (const Case& c : {Case{4, 4, 0.5, 0.25, 1}, Case{{}, 4, 0.25, 0.5, -1}, Case{{}, {}, 0.5, {}, -1},
                          Case{{}, {}, {}, 0.5, 1}, Case{{}, {}, {}, {}, 0}, Case{{}, {}, 0.0, -0.0, 1},
                          Case{{}, {}, 1.0, 1.0, 0}}) {
        Pair p(c.mo_a, c.mo_c, c.bary_a, c.bary_c);
        EXPECT_EQ(p.compare(p.a, p.c), c.expected);
    }
}

TEST(ModelOrderBarycenterState, SeparateLayerNodesAreEqualAndNothingIsRecorded) {
    for (const lo::LayerConstraint lc : {lo::LayerConstraint::FIRST_SEPARATE, lo::LayerConstraint::LAST_SEPARATE}) {
        Pair p(3, 5, {}, {});
        p.b.store.node(p.c).properties.set(lo::LAYERING_LAYER_CONSTRAINT, lc);
        EXPECT_EQ(p.compare(p.a, p.c), 0);
        p.b.store.node(p.c).properties.set(lo::LAYERING_LAYER_CONSTRAINT, lo::LayerConstraint::FIRST);
        EXPECT_EQ(p.compare(p.a, p.c), -1);
    }
}

TEST(ModelOrderBarycenterState, OtherGroupsGoByBarycenterOnlyWithinGroup) {
    Pair p(3, 5, 0.75, 0.25);
    p.b.store.node(p.a).properties.set(lo::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CROSSING_MINIMIZATION_ID, 1);
    EXPECT_EQ(p.compare(p.a, p.c), 1);
    Pair q(3, 5, 0.75, 0.25);
    q.b.store.node(q.a).properties.set(lo::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CROSSING_MINIMIZATION_ID, 1);
    q.b.store.graph(q.b.graph).properties.set(lo::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CM_GROUP_ORDER_STRATEGY,
                                              lo::GroupOrderStrategy::MODEL_ORDER);
    EXPECT_EQ(q.compare(q.a, q.c), -1);
}

TEST(ModelOrderBarycenterState, EnforcedGroupsRaiseTheModelOrder) {
    // Group 2 with model order 0 against group 0 with model order 5 and a maximum of 10: 20 > 5.
    Pair p(0, 5, {}, {});
    auto& graph = p.b.store.graph(p.b.graph).properties;
    graph.set(lo::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CM_GROUP_ORDER_STRATEGY, lo::GroupOrderStrategy::ENFORCED);
    graph.set(ip::MAX_MODEL_ORDER_NODES, 10);
    p.b.store.node(p.a).properties.set(lo::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CROSSING_MINIMIZATION_ID, 2);
    const auto& pa = p.b.store.node(p.a).properties;
    const auto& pc = p.b.store.node(p.c).properties;
    EXPECT_EQ(calculate_model_order_or_group_model_order(graph, pa, pc, 10), 20);
    EXPECT_EQ(calculate_model_order_or_group_model_order(graph, pc, pa, 10), 5);
    EXPECT_EQ(p.compare(p.a, p.c), 1);
    // Without a model order the value is -1; a group outside the list keeps the plain order.
    EXPECT_EQ(calculate_model_order_or_group_model_order(graph, graph, pa, 10), -1);
    p.b.store.node(p.a).properties.set(lo::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CROSSING_MINIMIZATION_ID, 3);
    EXPECT_EQ(calculate_model_order_or_group_model_order(graph, pa, pc, 10), 0);
}

TEST(ModelOrderBarycenterState, DecisionsAreTransitive) {
    // a < b and b < c recorded; then (a, c) is answered from the maps without model orders.
    LGraphBuilder b;
    const auto layers = b.layers({3});
    number(b.store, order_of(b));
    BarycenterStates states{{}};
    for (std::size_t i = 0; i < 3; ++i) {
        b.store.node(layers[0][i]).properties.set(ip::MODEL_ORDER, static_cast<std::int32_t>(i));
        states[0].emplace_back(layers[0][i]);
    }
    ModelOrderBarycenterState state;
    EXPECT_EQ(state.compare(b.store, states, layers[0][0], layers[0][1]), -1);
    EXPECT_EQ(state.compare(b.store, states, layers[0][1], layers[0][2]), -1);
    b.store.node(layers[0][0]).properties.set(ip::MODEL_ORDER, 9);
    EXPECT_EQ(state.compare(b.store, states, layers[0][2], layers[0][0]), -1);
}

}  // namespace
