// The model-order node comparator: model orders and enforced groups, feeders in the previous layer,
// the connected-edges rule under each long-edge strategy, long-edge dummies beside their in-layer
// nodes (both passes), the mended endless hand-on, and its non-transitive order through the
// insertion sort with the exact sequence of comparisons.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <optional>
#include <tuple>
#include <vector>

#include "abort_text.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/p3order/model_order_node_comparator.hpp"
#include "core/javacompat/tim_sort.hpp"
#include "layered/p3order/crossing_fixture.hpp"
#include "split_mix.hpp"

namespace {

using namespace crossing_fixture;
namespace ip = morvik::alg_layered::internal_properties;
namespace lo = morvik::alg_layered::options_gen;
using morvik::alg_layered::p3order::first_previous_layer_source_port;
using morvik::alg_layered::p3order::insertion_sort_layer;
using morvik::alg_layered::p3order::model_order_from_connected_edges;
using morvik::alg_layered::p3order::ModelOrderNodeComparator;
using morvik::alg_layered::p3order::PreviousLayer;
using lo::LongEdgeOrderingStrategy;
using lo::OrderingStrategy;

// Layers 0, 1 and 2 with ids 0, 1 and 2; layer 1 is sorted against layer 0.
struct Nodes {
    LGraphBuilder b;
    LayerId l0, l1, l2;
    bool before_ports = true;
    LongEdgeOrderingStrategy long_edge = LongEdgeOrderingStrategy::DUMMY_NODE_OVER;
    OrderingStrategy strategy = OrderingStrategy::NODES_AND_EDGES;

    Nodes() {
        l0 = b.layer();
        l1 = b.layer();
        l2 = b.layer();
        b.store.layer(l0).id = 0;
        b.store.layer(l1).id = 1;
        b.store.layer(l2).id = 2;
    }
    LNodeId node(LayerId l, std::optional<std::int32_t> model_order = {}, NodeType type = NodeType::NORMAL) {
        const LNodeId n = b.node_in(l, {}, type);
        if (model_order) b.store.node(n).properties.set(ip::MODEL_ORDER, *model_order);
        return n;
    }
    LEdgeId link(LNodeId from, LNodeId to, std::optional<std::int32_t> model_order = {}) {
        const LEdgeId e = b.connect(from, to);
        if (model_order) b.store.edge(e).properties.set(ip::MODEL_ORDER, *model_order);
        return e;
    }
    ModelOrderNodeComparator comparator() {
        return ModelOrderNodeComparator{.store = b.store,
                                        .graph = b.graph,
                                        .previous_layer = PreviousLayer(b.store.layer(l0).nodes),
                                        .before_ports = before_ports,
                                        .long_edge_strategy = long_edge,
                                        .strategy = strategy};
    }
};

TEST(ModelOrderNodeComparator, RealNodesByModelOrderEqualKeepsTheFirst) {
    Nodes t;
    const LNodeId two = t.node(t.l1, 2);
    const LNodeId five = t.node(t.l1, 5);
    const LNodeId other_two = t.node(t.l1, 2);
    EXPECT_EQ(t.comparator().compare(two, five), -1);
    EXPECT_EQ(t.comparator().compare(five, two), 1);
    EXPECT_EQ(t.comparator().compare(two, other_two), -1);
    EXPECT_EQ(t.comparator().compare(other_two, two), -1);
    auto c = t.comparator();
    EXPECT_EQ(c.compare(five, two), 1);
    EXPECT_TRUE(c.relations.is_bigger(five, two));
    EXPECT_EQ(c.compare(five, two), 1) << "answered again from the relations";
    // PREFER_EDGES lets the feeders in the previous layer decide first.
    t.link(t.node(t.l0), five);
    t.link(t.node(t.l0), two);
    EXPECT_EQ(t.comparator().compare(five, two), 1);
    t.strategy = OrderingStrategy::PREFER_EDGES;
    EXPECT_EQ(t.comparator().compare(five, two), -1);
}

TEST(ModelOrderNodeComparator, EnforcedGroupSortsLast) {
    // Group 2 with model order 0 against group 0 with model order 5, maximum 10: 0 + 10 x 2 = 20.
    Nodes t;
    auto& graph = t.b.store.graph(t.b.graph).properties;
    graph.set(lo::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CM_GROUP_ORDER_STRATEGY, lo::GroupOrderStrategy::ENFORCED);
    graph.set(ip::MAX_MODEL_ORDER_NODES, 10);
    const LNodeId grouped = t.node(t.l1, 0);
    t.b.store.node(grouped).properties.set(lo::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CROSSING_MINIMIZATION_ID, 2);
    const LNodeId plain = t.node(t.l1, 5);
    const LNodeId third = t.node(t.l1, 7);
    auto c = t.comparator();
    std::vector<LNodeId> layer{grouped, plain, third};
    insertion_sort_layer(layer, [&](LNodeId x, LNodeId y) { return c.compare(x, y); });
    EXPECT_EQ(layer, (std::vector<LNodeId>{plain, third, grouped}));
}

TEST(ModelOrderNodeComparator, FeedersInThePreviousLayerOrderForDummiesAndRealNodes) {
    Nodes t;
    const LNodeId upper = t.node(t.l0);
    const LNodeId lower = t.node(t.l0);
    const LNodeId real = t.node(t.l1, 1);
    const LNodeId dummy = t.node(t.l1, {}, NodeType::LONG_EDGE);
    t.link(lower, real);
    t.link(upper, dummy);
    t.link(dummy, t.node(t.l2));
    EXPECT_EQ(*first_previous_layer_source_port(t.b.store, real), t.b.store.node(lower).ports[0]);
    EXPECT_EQ(t.comparator().compare(real, dummy), 1);
    EXPECT_EQ(t.comparator().compare(dummy, real), -1);
    // Two feeders of one node: the order of their ports in its port list.
    Nodes s;
    const LNodeId source = s.node(s.l0);
    const LNodeId a = s.node(s.l1);
    const LNodeId c = s.node(s.l1);
    const LPortId first = s.b.port(source, PortSide::EAST);
    const LPortId second = s.b.port(source, PortSide::EAST);
    s.b.edge(second, s.b.port(a, PortSide::WEST));
    s.b.edge(first, s.b.port(c, PortSide::WEST));
    EXPECT_EQ(s.comparator().compare(a, c), 1);
    EXPECT_EQ(s.comparator().compare(c, a), -1);
}

TEST(ModelOrderNodeComparator, ConnectedEdgesRuleByLongEdgeStrategy) {
    // fed: first incoming edge of model order 3 from the previous layer; lone: no incoming edge.
    struct Case {
        LongEdgeOrderingStrategy strategy;
        std::int32_t lone_value;
        std::int32_t lone_against_fed;
    };
    for (const Case c : {Case{LongEdgeOrderingStrategy::DUMMY_NODE_OVER, std::numeric_limits<std::int32_t>::max(), 1},
                         Case{LongEdgeOrderingStrategy::DUMMY_NODE_UNDER, std::numeric_limits<std::int32_t>::min(), -1},
                         Case{LongEdgeOrderingStrategy::EQUAL, 0, -1}}) {
        Nodes t;
        t.long_edge = c.strategy;
        const LNodeId fed = t.node(t.l1);
        const LNodeId lone = t.node(t.l1);
        t.link(t.node(t.l0), fed, 3);
        EXPECT_EQ(model_order_from_connected_edges(t.b.store, c.strategy, lone), c.lone_value);
        EXPECT_EQ(model_order_from_connected_edges(t.b.store, c.strategy, fed), 3);
        EXPECT_EQ(t.comparator().compare(lone, fed), c.lone_against_fed);
        EXPECT_EQ(t.comparator().compare(fed, lone), c.lone_against_fed == 1 ? -1 : 1);
    }
}

TEST(ModelOrderNodeComparator, DummyAfterTheInLayerNodeItLeavesFrom) {
    Nodes t;
    const LNodeId real = t.node(t.l1);
    const LNodeId dummy = t.node(t.l1, {}, NodeType::LONG_EDGE);
    t.link(real, dummy);
    t.link(dummy, t.node(t.l2));
    auto c = t.comparator();
    EXPECT_EQ(c.compare(real, dummy), -1);
    EXPECT_TRUE(c.relations.is_bigger(dummy, real));
    EXPECT_EQ(t.comparator().compare(dummy, real), 1);
}

TEST(ModelOrderNodeComparator, NodesWithoutAnythingKeepTheirOrder) {
    Nodes t;
    const LNodeId a = t.node(t.l1);
    const LNodeId c = t.node(t.l1);
    auto cmp = t.comparator();
    EXPECT_EQ(cmp.compare(a, c), -1);
    EXPECT_TRUE(cmp.relations.is_bigger(c, a));
    std::vector<LNodeId> layer{c, a};
    auto fresh = t.comparator();
    insertion_sort_layer(layer, [&](LNodeId x, LNodeId y) { return fresh.compare(x, y); });
    EXPECT_EQ(layer, (std::vector<LNodeId>{c, a}));
}

TEST(ModelOrderNodeComparator, TwoDummiesOfOneInLayerSourceRecordBothRelationsOnTheFirstPass) {
    // Both dummies leave from ports of one node of their own layer.
    for (const bool before_ports : {true, false}) {
        Nodes t;
        t.before_ports = before_ports;
        const LNodeId source = t.node(t.l1);
        const LNodeId a = t.node(t.l1, {}, NodeType::LONG_EDGE);
        const LNodeId d = t.node(t.l1, {}, NodeType::LONG_EDGE);
        const LPortId first = t.b.port(source, PortSide::EAST);
        const LPortId second = t.b.port(source, PortSide::EAST);
        t.b.edge(second, t.b.port(a, PortSide::WEST));
        t.b.edge(first, t.b.port(d, PortSide::WEST));
        t.link(a, t.node(t.l2));
        t.link(d, t.node(t.l2));
        auto c = t.comparator();
        if (before_ports) {
            // A fresh port comparator puts `second` first (no edges in, equal edge values): -1.
            EXPECT_EQ(c.compare(a, d), -1);
            EXPECT_TRUE(c.relations.is_bigger(a, d));
            EXPECT_TRUE(c.relations.is_bigger(d, a));
        } else {
            // The source's port list decides: `first` feeds d.
            EXPECT_EQ(c.compare(a, d), 1);
            EXPECT_TRUE(c.relations.is_bigger(a, d));
            EXPECT_FALSE(c.relations.is_bigger(d, a));
        }
    }
}

TEST(ModelOrderNodeComparator, DummiesWithoutInLayerNeighboursEndInsteadOfHandingOnForever) {
    // Two long-edge dummies of layer 1 fed from layer 2 (not the previous layer) and leading there:
    // the rule for helper dummies would hand (a, b) on to (a, b) again. With a chain of in-layer
    // dummies feeding b, it hands on along the chain and back to a pair already under way.
    for (const int chain : {0, 1, 20}) {
        Nodes t;
        const LNodeId a = t.node(t.l1, {}, NodeType::LONG_EDGE);
        const LNodeId b = t.node(t.l1, {}, NodeType::LONG_EDGE);
        t.link(t.node(t.l2), a);
        t.link(a, t.node(t.l2));
        LNodeId fed = b;
        for (int i = 0; i < chain; ++i) {
            const LNodeId s = t.node(t.l1, {}, NodeType::LONG_EDGE);
            t.link(s, fed);
            fed = s;
        }
        t.link(t.node(t.l2), fed);
        t.link(b, t.node(t.l2));
        auto c = t.comparator();
        EXPECT_EQ(c.compare(a, b), -1) << chain;
        EXPECT_TRUE(c.relations.is_bigger(b, a));
        std::vector<LNodeId> layer{b, a};
        auto fresh = t.comparator();
        insertion_sort_layer(layer, [&](LNodeId x, LNodeId y) { return fresh.compare(x, y); });
        EXPECT_EQ(layer, (std::vector<LNodeId>{b, a}));
    }
}

TEST(ModelOrderNodeComparator, NonTransitiveOrderFollowsTheComparisons) {
    // x (order 5), y (none), z (order 1), no edges: y against either comes first when it is the first
    // argument and last when it is the second; x and z go by model order: x < y, y < z, z < x.
    // 0 = x, 1 = y, 2 = z; the insertion sort and TimSort compare different pairs.
    struct Case {
        bool tim_sort;
        std::array<int, 3> input;
        std::vector<std::tuple<int, int, int>> comparisons;
        std::array<int, 3> output;
    };
    const std::array<Case, 4> cases{
        Case{false, {1, 0, 2}, {{1, 0, -1}, {0, 2, 1}, {1, 2, -1}}, {1, 2, 0}},
        Case{false, {0, 1, 2}, {{0, 1, -1}, {1, 2, -1}}, {0, 1, 2}},
        Case{true, {1, 0, 2}, {{0, 1, -1}, {2, 0, -1}}, {2, 0, 1}},
        Case{true, {0, 1, 2}, {{1, 0, -1}, {2, 1, -1}}, {2, 1, 0}},
    };
    for (const Case& c : cases) {
        Nodes t;
        const std::array<LNodeId, 3> nodes{t.node(t.l1, 5), t.node(t.l1), t.node(t.l1, 1)};
        auto cmp = t.comparator();
        const auto index = [&](LNodeId n) { return static_cast<int>(std::find(nodes.begin(), nodes.end(), n) - nodes.begin()); };
        std::vector<LNodeId> list{nodes[c.input[0]], nodes[c.input[1]], nodes[c.input[2]]};
        std::vector<std::tuple<int, int, int>> seen;
        const auto logged = [&](LNodeId a, LNodeId b) {
            const int r = cmp.compare(a, b);
            seen.emplace_back(index(a), index(b), r);
            return r;
        };
        if (c.tim_sort) {
            morvik::core::javacompat::tim_sort(list, logged);
        } else {
            insertion_sort_layer(list, logged);
        }
        EXPECT_EQ(seen, c.comparisons) << c.tim_sort;
        EXPECT_EQ(list, (std::vector<LNodeId>{nodes[c.output[0]], nodes[c.output[1]], nodes[c.output[2]]}));
    }
}

TEST(ModelOrderNodeComparator, LayerSortsAsTheInsertionProcedureWithTheComparator) {
    // Layers of real nodes with model orders (ties, extremes, groups none / all / some listed as
    // enforced, a few nodes without model order or fed from the previous layer), under each strategy:
    // the layer sort gives what the insertion procedure gives with the comparator's answers.
    const std::array<std::int32_t, 6> extremes{std::numeric_limits<std::int32_t>::max(),
                                               std::numeric_limits<std::int32_t>::min(), -1, 0, 1, 7};
    const std::array<std::array<std::int32_t, 3>, 3> groups{{{0, 3, 4}, {1, 2, 6}, {0, 2, 5}}};
    const std::array<OrderingStrategy, 3> strategies{OrderingStrategy::NODES_AND_EDGES, OrderingStrategy::PREFER_NODES,
                                                     OrderingStrategy::PREFER_EDGES};
    SplitMix rng{54};
    for (int round = 0; round < 600; ++round) {
        Nodes t;
        t.strategy = strategies[rng.below(3)];
        t.before_ports = rng.below(2) == 0;
        auto& graph = t.b.store.graph(t.b.graph).properties;
        const bool enforced = rng.below(2) == 0;
        if (enforced) {
            graph.set(lo::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CM_GROUP_ORDER_STRATEGY, lo::GroupOrderStrategy::ENFORCED);
        }
        if (rng.below(2) == 0) graph.set(ip::MAX_MODEL_ORDER_NODES, static_cast<std::int32_t>(rng.below(40)));
        const auto& group_set = groups[rng.below(3)];
        const std::uint32_t size = 1 + rng.below(rng.below(4) == 0 ? 200 : 30);
        const std::uint32_t range = 1 + rng.below(2 * size);
        const bool some_without = rng.below(4) == 0;
        const bool fed = rng.below(4) == 0;
        std::vector<LNodeId> layer;
        for (std::uint32_t i = 0; i < size; ++i) {
            std::int32_t order = static_cast<std::int32_t>(rng.below(range));
            if (rng.below(20) == 0) order = extremes[rng.below(6)];
            const LNodeId n = t.node(t.l1);
            if (!some_without || rng.below(8) != 0) t.b.store.node(n).properties.set(ip::MODEL_ORDER, order);
            if (rng.below(3) != 0) {
                t.b.store.node(n).properties.set(lo::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CROSSING_MINIMIZATION_ID,
                                                 group_set[rng.below(3)]);
            }
            if (fed && rng.below(3) == 0) t.link(t.node(t.l0), n);
            layer.push_back(n);
        }
        std::vector<LNodeId> expected = layer;
        auto plain = t.comparator();
        insertion_sort_layer(expected, [&](LNodeId x, LNodeId y) { return plain.compare(x, y); });
        auto c = t.comparator();
        c.sort_layer(layer);
        ASSERT_EQ(layer, expected) << "round " << round << (enforced ? " enforced" : "");
    }
}

TEST(ModelOrderNodeComparator, BrokenStoresAbort) {
    Nodes t;
    const LNodeId real = t.node(t.l1);
    const LNodeId dummy = t.node(t.l1, {}, NodeType::LONG_EDGE);
    t.link(real, dummy);
    EXPECT_EQ(abort_text([&] { t.comparator().compare(real, dummy); }), debug_text(dummy) + " has no outgoing edge");
    const LNodeId layerless = t.b.node();
    EXPECT_EQ(abort_text([&] { t.comparator().compare(layerless, real); }), debug_text(layerless) + " has no layer");
}

}  // namespace
