// Model-order sorting within layers: layer numbering, which nodes keep their port order, the
// long-edge target data of the port order, and the insertion procedure for nodes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/p3order/model_order_node_comparator.hpp"
#include "alg_layered/processors/sort_by_input_order_of_model.hpp"
#include "core/options_gen/core_options.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace lgraph_builder;
namespace pr = morvik::alg_layered::processors;
namespace sm = pr::sort_by_input_order_of_model;
namespace ip = morvik::alg_layered::internal_properties;
namespace lo = morvik::alg_layered::options_gen;
namespace copt = morvik::core::options_gen;

void order(LGraphBuilder& b, LNodeId n, std::int32_t o) { b.store.node(n).properties.set(ip::MODEL_ORDER, o); }
void order(LGraphBuilder& b, LEdgeId e, std::int32_t o) { b.store.edge(e).properties.set(ip::MODEL_ORDER, o); }
void strategy(LGraphBuilder& b) {
    b.store.graph(b.graph).properties.set(lo::CONSIDER_MODEL_ORDER_STRATEGY, lo::OrderingStrategy::NODES_AND_EDGES);
}

TEST(SortByInputOrderOfModel, LayersAreNumberedAndSortedByModelOrder) {
    LGraphBuilder b;
    strategy(b);
    const auto l = b.layers({3, 0, 2});
    order(b, l[0][0], 2);
    order(b, l[0][1], 0);
    order(b, l[0][2], 1);
    order(b, l[2][0], 4);
    order(b, l[2][1], 3);
    for (LayerId layer : b.store.graph(b.graph).layers) b.store.layer(layer).id = 7;  // stale ids
    ASSERT_TRUE(sm::process(b.store, b.graph));
    const auto& layers = b.store.graph(b.graph).layers;
    for (std::size_t i = 0; i < layers.size(); ++i) EXPECT_EQ(b.store.layer(layers[i]).id, static_cast<std::int32_t>(i));
    EXPECT_EQ(b.store.layer(layers[0]).nodes, (std::vector<LNodeId>{l[0][1], l[0][2], l[0][0]}));
    EXPECT_EQ(b.store.layer(layers[2]).nodes, (std::vector<LNodeId>{l[2][1], l[2][0]}));

    LGraphBuilder empty;
    strategy(empty);
    EXPECT_TRUE(sm::process(empty.store, empty.graph));
    EXPECT_TRUE(empty.store.graph(empty.graph).layers.empty());
}

// n's ports lead to t2 (edge order 5) and t1 (edge order 3): free ports are sorted by their targets'
// order; FIXED_ORDER and FIXED_POS ports stay, and their node gets no target data.
TEST(SortByInputOrderOfModel, FixedPortOrdersStayWithoutTargetData) {
    for (copt::PortConstraints constraints : {copt::PortConstraints::FREE, copt::PortConstraints::FIXED_ORDER,
                                              copt::PortConstraints::FIXED_POS}) {
        LGraphBuilder b;
        strategy(b);
        const auto l = b.layers({1, 2});
        const LNodeId n = l[0][0], t1 = l[1][0], t2 = l[1][1];
        order(b, n, 0);
        order(b, t1, 1);
        order(b, t2, 2);
        b.store.node(n).properties.set(copt::PORT_CONSTRAINTS, constraints);
        const LEdgeId to_t2 = b.connect(n, t2), to_t1 = b.connect(n, t1);
        order(b, to_t2, 5);
        order(b, to_t1, 3);
        const std::vector<LPortId> before = b.store.node(n).ports;
        ASSERT_TRUE(sm::process(b.store, b.graph));
        const bool fixed = constraints != copt::PortConstraints::FREE;
        EXPECT_EQ(b.store.node(n).properties.has(ip::TARGET_NODE_MODEL_ORDER), !fixed);
        EXPECT_EQ(b.store.port(before[0]).properties.has(ip::LONG_EDGE_TARGET_NODE), !fixed);
        if (fixed) {
            EXPECT_EQ(b.store.node(n).ports, before);
        } else {
            EXPECT_EQ(b.store.node(n).ports, (std::vector<LPortId>{before[1], before[0]}));
        }
    }
}

// The chains of the long-edge target search: from each port with outgoing edges, through dummies,
// to a NORMAL node or to the owner of a dummy's long-edge target port.
TEST(SortByInputOrderOfModel, LongEdgeTargetsAndTheirModelOrders) {
    LGraphBuilder b;
    const auto l = b.layers({1, 4, 1});
    const LNodeId n = l[0][0];
    const LNodeId via = b.typed_node_in(b.store.graph(b.graph).layers[1], NodeType::LONG_EDGE);
    const LNodeId dead_end = b.typed_node_in(b.store.graph(b.graph).layers[1], NodeType::LONG_EDGE);
    const LNodeId pointer = b.typed_node_in(b.store.graph(b.graph).layers[1], NodeType::LONG_EDGE);
    const LNodeId t = l[2][0], other = l[1][0];
    // Port 0: n -> via -> t, order 7. Port 1: n -> t directly, no order (0). Port 2: reversed edge to
    // other. Port 3: n -> dead_end, which leads nowhere. Port 4: n -> pointer, whose long-edge target
    // is a port of t although the dummy leads on to other.
    b.connect(n, via);
    b.connect(via, t);
    order(b, b.store.node_outgoing_edges(n)[0], 7);
    b.connect(n, t);
    const LEdgeId reversed = b.connect(n, other);
    b.store.edge(reversed).properties.set(ip::REVERSED, true);
    b.connect(n, dead_end);
    const LEdgeId to_pointer = b.connect(n, pointer);
    order(b, to_pointer, 9);
    b.connect(pointer, other);
    b.store.node(pointer).properties.set(ip::LONG_EDGE_TARGET, b.port(t, PortSide::WEST));
    const std::vector<LPortId> ports = b.store.node(n).ports;
    b.store.port(ports[3]).properties.set(ip::LONG_EDGE_TARGET_NODE, other);  // stale: removed

    const ip::TargetNodeModelOrder orders = sm::long_edge_target_node_preprocessing(b.store, n);
    auto target = [&](std::size_t k) { return b.store.port(ports[k]).properties.try_get(ip::LONG_EDGE_TARGET_NODE); };
    EXPECT_EQ(target(0), t);
    EXPECT_EQ(target(1), t);
    EXPECT_EQ(target(2), other);
    EXPECT_FALSE(target(3).has_value());
    EXPECT_EQ(target(4), t);
    // t: min(7, 0, 9) = 0; the reversed edge adds nothing for other.
    using Entries = std::vector<std::pair<LNodeId, std::int32_t>>;
    EXPECT_EQ(orders.entries(), (Entries{{t, 0}}));
    EXPECT_EQ(b.store.node(n).properties.get(ip::TARGET_NODE_MODEL_ORDER), orders);

    // A second call reuses the stored map and leaves the ports alone.
    b.store.port(ports[0]).properties.unset(ip::LONG_EDGE_TARGET_NODE);
    EXPECT_EQ(sm::long_edge_target_node_preprocessing(b.store, n).entries(), (Entries{{t, 0}}));
    EXPECT_FALSE(target(0).has_value());
}

// With a comparator that is not transitive (a > b > c > a), the result is the insertion procedure's:
// each node moves left while the node before it compares greater.
TEST(SortByInputOrderOfModel, NodesAreSortedByInsertionWhateverTheComparator) {
    const LNodeId a{0}, b{1}, c{2};
    auto cyclic = [&](LNodeId x, LNodeId y) -> std::int32_t {
        if (x == y) return 0;
        const bool greater = (x == a && y == b) || (x == b && y == c) || (x == c && y == a);
        return greater ? 1 : -1;
    };
    struct Case {
        std::vector<LNodeId> in, out;
    };
    for (const Case& k : {Case{{a, b, c}, {b, a, c}}, Case{{b, c, a}, {c, b, a}}, Case{{c, a, b}, {a, c, b}}}) {
        std::vector<LNodeId> nodes = k.in;
        morvik::alg_layered::p3order::insertion_sort_layer(nodes, cyclic);
        EXPECT_EQ(nodes, k.out);
    }
}

}  // namespace
