// The model-order port comparator: sides, feeders in one port list or in the previous layer,
// in-layer long-edge feeders, outgoing-only before incoming-only, the targets rule with its target
// node model orders, port model orders, what it records, and its non-transitive order through
// TimSort with the exact sequence of comparisons.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <optional>
#include <tuple>
#include <vector>

#include "alg_layered/layered_options.hpp"
#include "alg_layered/p3order/model_order_port_comparator.hpp"
#include "alg_layered/p3order/model_order_value.hpp"
#include "core/javacompat/tim_sort.hpp"
#include "layered/p3order/crossing_fixture.hpp"
#include "split_mix.hpp"

namespace {

using namespace crossing_fixture;
namespace ip = morvik::alg_layered::internal_properties;
namespace lo = morvik::alg_layered::options_gen;
using morvik::alg_layered::p3order::calculate_model_order_or_group_model_order;
using morvik::alg_layered::p3order::EnforcedGroups;
using morvik::alg_layered::p3order::ModelOrderPortComparator;
using morvik::alg_layered::p3order::PreviousLayer;
using lo::OrderingStrategy;

// Layer 0 (the previous layer, id 0) with feeders, layer 1 (id 1) with the node whose ports are
// compared and room for in-layer dummies, layer 2 (id 2) with targets.
struct Ports {
    LGraphBuilder b;
    LayerId l0, l1, l2;
    LNodeId node;
    PreviousLayer previous;
    OrderingStrategy strategy = OrderingStrategy::NODES_AND_EDGES;
    std::optional<ip::TargetNodeModelOrder> targets;
    bool port_model_order = false;

    Ports() {
        l0 = b.layer();
        l1 = b.layer();
        l2 = b.layer();
        b.store.layer(l0).id = 0;
        b.store.layer(l1).id = 1;
        b.store.layer(l2).id = 2;
        node = b.node_in(l1);
    }
    LPortId port(PortSide side, std::optional<std::int32_t> model_order = {}) {
        const LPortId p = b.port(node, side);
        if (model_order) b.store.port(p).properties.set(ip::MODEL_ORDER, *model_order);
        return p;
    }
    // A new node of the layer feeding the port from a new EAST port.
    LNodeId feed(LPortId p, LayerId from) {
        const LNodeId source = b.node_in(from);
        b.edge(b.port(source, PortSide::EAST), p);
        return source;
    }
    // An edge from the port to a new node of layer 2, with an optional model order and target node.
    LEdgeId lead(LPortId p, std::optional<std::int32_t> model_order = {}) {
        const LEdgeId e = b.edge(p, b.port(b.node_in(l2), PortSide::WEST));
        if (model_order) b.store.edge(e).properties.set(ip::MODEL_ORDER, *model_order);
        return e;
    }
    void snapshot() { previous = PreviousLayer(b.store.layer(l0).nodes); }
    ModelOrderPortComparator comparator() {
        return ModelOrderPortComparator(b.store, b.graph, previous, strategy, targets ? &*targets : nullptr,
                                        port_model_order);
    }
};

TEST(ModelOrderPortComparator, SidesComeInOrdinalOrderWhateverTheirEdges) {
    Ports t;
    const LPortId west = t.port(PortSide::WEST);
    const LPortId south = t.port(PortSide::SOUTH);
    const LPortId east = t.port(PortSide::EAST);
    const LPortId north = t.port(PortSide::NORTH);
    t.feed(west, t.l0);
    t.lead(north, 0);
    t.snapshot();
    const std::array<LPortId, 4> order{north, east, south, west};
    for (std::size_t i = 0; i < 4; ++i) {
        for (std::size_t j = 0; j < 4; ++j) {
            if (i == j) continue;
            auto c = t.comparator();
            EXPECT_EQ(c.compare(order[i], order[j]), i < j ? -1 : 1) << i << " " << j;
        }
    }
    auto c = t.comparator();
    std::vector<LPortId> ports = t.b.store.node(t.node).ports;
    morvik::core::javacompat::tim_sort(ports, [&](LPortId x, LPortId y) { return c.compare(x, y); });
    EXPECT_EQ(ports, std::vector<LPortId>(order.begin(), order.end()));
}

TEST(ModelOrderPortComparator, FeedersOfOneNodeInItsPortOrderReversedOnWest) {
    // Both ports are fed by one node; its second port feeds the first compared port.
    struct Case {
        PortSide side;
        std::int32_t expected;
    };
    for (const Case c : {Case{PortSide::EAST, 1}, Case{PortSide::WEST, -1}, Case{PortSide::NORTH, -1},
                         Case{PortSide::SOUTH, -1}, Case{PortSide::UNDEFINED, 1}}) {
        Ports t;
        const LPortId p1 = t.port(c.side);
        const LPortId p2 = t.port(c.side);
        const LNodeId source = t.b.node_in(t.l0);
        const LPortId first = t.b.port(source, PortSide::EAST);
        const LPortId second = t.b.port(source, PortSide::EAST);
        t.b.edge(second, p1);
        t.b.edge(first, p2);
        t.snapshot();
        auto cmp = t.comparator();
        EXPECT_EQ(cmp.compare(p1, p2), c.expected);
        EXPECT_EQ(cmp.compare(p1, p2), c.expected) << "answered again from the relations";
    }
}

TEST(ModelOrderPortComparator, FeedersInThePreviousLayerOrder) {
    Ports t;
    const LPortId p1 = t.port(PortSide::EAST);
    const LPortId p2 = t.port(PortSide::EAST);
    const LNodeId upper = t.b.node_in(t.l0);
    t.b.edge(t.b.port(upper, PortSide::EAST), p2);
    t.feed(p1, t.l0);
    t.snapshot();
    auto c = t.comparator();
    EXPECT_EQ(c.compare(p1, p2), 1);
    EXPECT_EQ(c.compare(p2, p1), -1);
    EXPECT_TRUE(c.relations().is_bigger(p1, p2));
}

TEST(ModelOrderPortComparator, InLayerLongEdgeFeedersUseTheLayerOrderWithTheirOwnFactor) {
    // Feeders are long-edge dummies of the node's own layer; the first listed feeds p1.
    struct Case {
        PortSide side;
        std::int32_t expected;
    };
    for (const Case c : {Case{PortSide::EAST, 1}, Case{PortSide::WEST, 1}, Case{PortSide::NORTH, 1},
                         Case{PortSide::SOUTH, 1}, Case{PortSide::UNDEFINED, -1}}) {
        Ports t;
        const LPortId p1 = t.port(c.side);
        const LPortId p2 = t.port(c.side);
        const LNodeId d1 = t.feed(p1, t.l1);
        const LNodeId d2 = t.feed(p2, t.l1);
        t.b.store.node(d1).node_type = NodeType::LONG_EDGE;
        t.b.store.node(d2).node_type = NodeType::LONG_EDGE;
        t.snapshot();
        EXPECT_EQ(t.comparator().compare(p1, p2), c.expected);
        // Plain feeders outside the previous layer fall through to the model-order rule: without
        // model orders the answer is -f, -1 on EAST and UNDEFINED, 1 on the other sides.
        t.b.store.node(d1).node_type = NodeType::NORMAL;
        const bool plain = c.side == PortSide::EAST || c.side == PortSide::UNDEFINED;
        EXPECT_EQ(t.comparator().compare(p1, p2), plain ? -1 : 1);
    }
}

TEST(ModelOrderPortComparator, FedPortsWithAndWithoutOutgoingAnswerPlusMinusOneRecordedWithTheFactor) {
    // Both fed from outside the previous layer; p1 also has an outgoing edge, p2 none.
    for (const PortSide side : {PortSide::EAST, PortSide::WEST}) {
        Ports t;
        const LPortId p1 = t.port(side);
        const LPortId p2 = t.port(side);
        t.feed(p1, t.l2);
        t.feed(p2, t.l2);
        t.lead(p1);
        t.snapshot();
        auto c = t.comparator();
        EXPECT_EQ(c.compare(p1, p2), -1);
        // On EAST (f = 1) the later port p2 is recorded as the bigger one; on WEST (f = -1) p1 is, so
        // the same question is then answered the other way.
        const bool east = side == PortSide::EAST;
        EXPECT_EQ(c.relations().is_bigger(p2, p1), east);
        EXPECT_EQ(c.relations().is_bigger(p1, p2), !east);
        EXPECT_EQ(c.compare(p1, p2), east ? -1 : 1);
        auto d = t.comparator();
        EXPECT_EQ(d.compare(p2, p1), 1);
    }
}

TEST(ModelOrderPortComparator, OutgoingOnlyBeforeIncomingOnly) {
    for (const PortSide side : {PortSide::EAST, PortSide::SOUTH, PortSide::WEST}) {
        Ports t;
        const LPortId out = t.port(side);
        const LPortId in = t.port(side);
        t.lead(out);
        t.feed(in, t.l0);
        t.snapshot();
        EXPECT_EQ(t.comparator().compare(out, in), -1);
        EXPECT_EQ(t.comparator().compare(in, out), 1);
    }
}

TEST(ModelOrderPortComparator, PortsWithoutEdgesByModelOrderReversedOnSouthAndWest) {
    struct Case {
        PortSide side;
        std::int32_t expected;  // compare(port of order 1, port of order 3)
    };
    for (const Case c : {Case{PortSide::EAST, -1}, Case{PortSide::NORTH, -1}, Case{PortSide::UNDEFINED, -1},
                         Case{PortSide::SOUTH, 1}, Case{PortSide::WEST, 1}}) {
        Ports t;
        const LPortId one = t.port(c.side, 1);
        const LPortId three = t.port(c.side, 3);
        t.snapshot();
        auto cmp = t.comparator();
        EXPECT_EQ(cmp.compare(one, three), c.expected);
        EXPECT_EQ(cmp.compare(one, three), c.expected) << "answered again from the relations";
        EXPECT_EQ(cmp.compare(three, one), -c.expected);
    }
    // Without a model order on either port the first stays first, on every side.
    for (const PortSide side : {PortSide::EAST, PortSide::WEST}) {
        Ports t;
        const LPortId a = t.port(side);
        const LPortId b = t.port(side, 1);
        t.snapshot();
        EXPECT_EQ(t.comparator().compare(a, b), -1);
        EXPECT_EQ(t.comparator().compare(b, a), -1);
    }
}

TEST(ModelOrderPortComparator, TargetsRuleByEdgeModelOrder) {
    Ports t;
    const LPortId four = t.port(PortSide::EAST);
    const LPortId two = t.port(PortSide::EAST);
    t.lead(four, 4);
    t.lead(two, 2);
    t.snapshot();
    EXPECT_EQ(t.comparator().compare(four, two), 1);
    EXPECT_EQ(t.comparator().compare(two, four), -1);
    // On WEST the same decision answers the other way.
    Ports w;
    const LPortId w4 = w.port(PortSide::WEST);
    const LPortId w2 = w.port(PortSide::WEST);
    w.lead(w4, 4);
    w.lead(w2, 2);
    w.snapshot();
    EXPECT_EQ(w.comparator().compare(w4, w2), -1);
}

TEST(ModelOrderPortComparator, PreferNodesOrdersByTheTargetNodesModelOrder) {
    // Edges of model orders 1 (to the target of order 9) and 2 (to the target of order 3).
    for (const OrderingStrategy strategy : {OrderingStrategy::PREFER_NODES, OrderingStrategy::NODES_AND_EDGES}) {
        Ports t;
        t.strategy = strategy;
        const LPortId p1 = t.port(PortSide::EAST);
        const LPortId p2 = t.port(PortSide::EAST);
        const LNodeId n9 = t.b.node_in(t.l2);
        const LNodeId n3 = t.b.node_in(t.l2);
        t.b.store.node(n9).properties.set(ip::MODEL_ORDER, 9);
        t.b.store.node(n3).properties.set(ip::MODEL_ORDER, 3);
        t.lead(p1, 1);
        t.lead(p2, 2);
        t.b.store.port(p1).properties.set(ip::LONG_EDGE_TARGET_NODE, n9);
        t.b.store.port(p2).properties.set(ip::LONG_EDGE_TARGET_NODE, n3);
        t.snapshot();
        EXPECT_EQ(t.comparator().compare(p1, p2), strategy == OrderingStrategy::PREFER_NODES ? 1 : -1);
    }
}

TEST(ModelOrderPortComparator, TargetNodeModelOrderReplacesTheEdgeValues) {
    // Edge model orders 1 and 2; the map holds target A: 7 and target B: 0.
    struct Case {
        bool t1, t2;       // targets set on p1 and p2
        bool same;         // both on target A
        std::int32_t expected;
    };
    for (const Case c : {Case{true, true, false, 1},    // 7 against 0
                         Case{true, false, false, 1},   // 7 against 2
                         Case{false, true, false, 1},   // 1 against 0
                         Case{true, true, true, -1},    // one target: 1 against 2, nothing replaced
                         Case{false, false, false, -1}}) {
        Ports t;
        const LPortId p1 = t.port(PortSide::EAST);
        const LPortId p2 = t.port(PortSide::EAST);
        const LNodeId a = t.b.node_in(t.l2);
        const LNodeId b = t.b.node_in(t.l2);
        t.lead(p1, 1);
        t.lead(p2, 2);
        if (c.t1) t.b.store.port(p1).properties.set(ip::LONG_EDGE_TARGET_NODE, a);
        if (c.t2) t.b.store.port(p2).properties.set(ip::LONG_EDGE_TARGET_NODE, c.same ? a : b);
        t.targets.emplace();
        t.targets->insert(a, 7);
        t.targets->insert(b, 0);
        t.snapshot();
        EXPECT_EQ(t.comparator().compare(p1, p2), c.expected) << c.t1 << c.t2 << c.same;
    }
}

TEST(ModelOrderPortComparator, PortModelOrderDecidesBeforeTheEdges) {
    Ports t;
    t.port_model_order = true;
    const LPortId p1 = t.port(PortSide::EAST, 5);
    const LPortId p2 = t.port(PortSide::EAST, 2);
    t.lead(p1, 1);
    t.lead(p2, 2);
    t.snapshot();
    auto c = t.comparator();
    EXPECT_EQ(c.check_port_model_order(p1, p2), 1);
    EXPECT_EQ(c.compare(p1, p2), 1);
    t.port_model_order = false;
    EXPECT_EQ(t.comparator().compare(p1, p2), -1);
}

TEST(ModelOrderPortComparator, GroupValuesWrap) {
    LGraphBuilder b;
    auto& graph = b.store.graph(b.graph).properties;
    graph.set(lo::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CM_GROUP_ORDER_STRATEGY, lo::GroupOrderStrategy::ENFORCED);
    graph.set(lo::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CM_ENFORCED_GROUP_ORDERS,
              std::vector<std::int32_t>{1 << 30, 2147483647});
    const LNodeId x = b.node();
    const LNodeId y = b.node();
    auto& px = b.store.node(x).properties;
    auto& py = b.store.node(y).properties;
    px.set(ip::MODEL_ORDER, 2147483647);
    py.set(ip::MODEL_ORDER, 3);
    px.set(lo::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CROSSING_MINIMIZATION_ID, 1 << 30);
    py.set(lo::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CROSSING_MINIMIZATION_ID, 2147483647);
    const EnforcedGroups groups(graph);
    // 2^31 - 1 + 4 * 2^30 wraps to 2^31 - 1; 3 + 2 * (2^31 - 1) wraps to 1.
    EXPECT_EQ(calculate_model_order_or_group_model_order(groups, px, py, 4), 2147483647);
    EXPECT_EQ(calculate_model_order_or_group_model_order(groups, py, px, 2), 1);
    EXPECT_EQ(calculate_model_order_or_group_model_order(groups, px, py, 1), -1073741825);
}

TEST(ModelOrderPortComparator, NonTransitiveOrderFollowsTimSortsComparisons) {
    // EAST ports without edges: x (order 5), y (none), z (order 1). y against either comes first when
    // it is the first argument and last when it is the second; x and z go by model order. So x < y,
    // y < z and z < x: a cycle, and only TimSort's own comparisons decide.
    struct Case {
        std::array<int, 3> input;
        std::vector<std::tuple<int, int, int>> comparisons;
        std::array<int, 3> output;
    };
    // 0 = x, 1 = y, 2 = z.
    const std::array<Case, 2> cases{
        // Run detection: (x, y) answers -1, a descending run; (z, x) -1 extends it; reversed.
        Case{{1, 0, 2}, {{0, 1, -1}, {2, 0, -1}}, {2, 0, 1}},
        Case{{0, 1, 2}, {{1, 0, -1}, {2, 1, -1}}, {2, 1, 0}},
    };
    for (const Case& c : cases) {
        Ports t;
        const std::array<LPortId, 3> ports{t.port(PortSide::EAST, 5), t.port(PortSide::EAST),
                                           t.port(PortSide::EAST, 1)};
        t.snapshot();
        auto cmp = t.comparator();
        const auto index = [&](LPortId p) { return static_cast<int>(std::find(ports.begin(), ports.end(), p) - ports.begin()); };
        std::vector<LPortId> list{ports[c.input[0]], ports[c.input[1]], ports[c.input[2]]};
        std::vector<std::tuple<int, int, int>> seen;
        morvik::core::javacompat::tim_sort(list, [&](LPortId a, LPortId b) {
            const int r = cmp.compare(a, b);
            seen.emplace_back(index(a), index(b), r);
            return r;
        });
        EXPECT_EQ(seen, c.comparisons);
        EXPECT_EQ(list, (std::vector<LPortId>{ports[c.output[0]], ports[c.output[1]], ports[c.output[2]]}));
    }
}

TEST(ModelOrderPortComparator, PortSortIsTimSortWithTheComparator) {
    // Port lists of one node: outgoing edges with model orders (ties, extremes, none), target nodes
    // (shared or not) with target node model orders, groups none / all / some listed as enforced, all
    // sides, sometimes fed ports, port model orders, every strategy: the port sort gives what TimSort
    // gives with the comparator's answers.
    const std::array<std::int32_t, 5> extremes{std::numeric_limits<std::int32_t>::max(),
                                               std::numeric_limits<std::int32_t>::min(), -1, 0, 1};
    const std::array<std::array<std::int32_t, 3>, 3> groups{{{0, 3, 4}, {1, 2, 6}, {0, 2, 5}}};
    const std::array<OrderingStrategy, 3> strategies{OrderingStrategy::NODES_AND_EDGES, OrderingStrategy::PREFER_NODES,
                                                     OrderingStrategy::PREFER_EDGES};
    const std::array<PortSide, 5> sides{PortSide::UNDEFINED, PortSide::NORTH, PortSide::EAST, PortSide::SOUTH,
                                        PortSide::WEST};
    SplitMix rng{54};
    for (int round = 0; round < 600; ++round) {
        Ports t;
        t.strategy = strategies[rng.below(3)];
        t.port_model_order = rng.below(5) == 0;
        auto& graph = t.b.store.graph(t.b.graph).properties;
        if (rng.below(2) == 0) {
            graph.set(lo::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CM_GROUP_ORDER_STRATEGY, lo::GroupOrderStrategy::ENFORCED);
        }
        const auto& group_set = groups[rng.below(3)];
        const std::uint32_t size = 1 + rng.below(rng.below(4) == 0 ? 300 : 40);
        const std::uint32_t range = 1 + rng.below(3 * size);
        const std::uint32_t side_count = 1 + rng.below(5);
        const bool shared_targets = rng.below(4) == 0;
        const bool some_fed = rng.below(5) == 0;
        std::vector<LNodeId> target_nodes;
        ip::TargetNodeModelOrder orders;
        for (std::uint32_t i = 0; i < size; ++i) {
            const LPortId p = t.port(sides[rng.below(side_count)]);
            if (t.port_model_order) t.b.store.port(p).properties.set(ip::MODEL_ORDER, static_cast<std::int32_t>(rng.below(range)));
            if (some_fed && rng.below(4) == 0) t.feed(p, t.l0);
            if (some_fed && rng.below(8) == 0) continue;
            std::int32_t order = static_cast<std::int32_t>(rng.below(range));
            if (rng.below(20) == 0) order = extremes[rng.below(5)];
            const LEdgeId e = t.lead(p);
            if (rng.below(10) != 0) t.b.store.edge(e).properties.set(ip::MODEL_ORDER, order);
            if (rng.below(3) != 0) {
                t.b.store.edge(e).properties.set(lo::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CROSSING_MINIMIZATION_ID,
                                                 group_set[rng.below(3)]);
            }
            if (rng.below(4) == 0) continue;
            const LNodeId target = shared_targets && !target_nodes.empty() && rng.below(3) == 0
                                       ? target_nodes[rng.below(static_cast<std::uint32_t>(target_nodes.size()))]
                                       : t.b.store.edge_target_node(e);
            if (rng.below(2) == 0) t.b.store.node(target).properties.set(ip::MODEL_ORDER, static_cast<std::int32_t>(rng.below(range)));
            target_nodes.push_back(target);
            t.b.store.port(p).properties.set(ip::LONG_EDGE_TARGET_NODE, target);
            if (rng.below(5) != 0) orders.insert(target, static_cast<std::int32_t>(rng.below(range)));
        }
        if (rng.below(5) != 0) t.targets = orders;
        t.snapshot();
        std::vector<LPortId> expected = t.b.store.node(t.node).ports;
        std::vector<LPortId> ports = expected;
        auto plain = t.comparator();
        morvik::core::javacompat::tim_sort(expected, [&](LPortId x, LPortId y) { return plain.compare(x, y); });
        auto c = t.comparator();
        c.sort_ports(ports);
        ASSERT_EQ(ports, expected) << "round " << round;
    }
}

}  // namespace
