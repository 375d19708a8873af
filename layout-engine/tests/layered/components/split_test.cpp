// Splitting a layered graph into connected components.
#include <gtest/gtest.h>

#include <vector>

#include "alg_layered/components/components_processor.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "core/options_gen/core_options.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace lgraph_builder;
using morvik::alg_layered::components::ComponentsProcessor;
using morvik::alg_layered::components::SideSet;
namespace ip = morvik::alg_layered::internal_properties;
namespace lopt = morvik::alg_layered::options_gen;
namespace copt = morvik::core::options_gen;
using GP = lopt::GraphProperties;
using copt::PortConstraints;

// EXPECT_TRUE is used because ASSERT_TRUE cannot appear in a function that returns a value. A
// failed split is reported and then gives an empty list, so callers check the size before they
// index into it.
std::vector<LGraphId> split(LGraphBuilder& b) {
    auto result = ComponentsProcessor::split(b.store, b.graph);
    EXPECT_TRUE(result) << result.error();
    return result ? *result : std::vector<LGraphId>{};
}

// The side is stored on the node, and the split collects these sides into the component's
// EXT_PORT_CONNECTIONS.
LNodeId external_port_dummy(LGraphBuilder& b, PortSide side) {
    const LNodeId n = b.node({}, NodeType::EXTERNAL_PORT);
    b.store.node(n).properties.set(ip::EXT_PORT_SIDE, side);
    return n;
}

void mark_external_ports(LGraphBuilder& b) {
    b.store.graph(b.graph).properties.set(ip::GRAPH_PROPERTIES, {GP::EXTERNAL_PORTS});
}

TEST(ComponentsSplit, EmptyGraphGivesNoComponents) {
    LGraphBuilder b;
    EXPECT_TRUE(split(b).empty());
}

TEST(ComponentsSplit, IsolatedNodesInListOrder) {
    LGraphBuilder b;
    const LNodeId a = b.node(), c = b.node(), d = b.node();
    const std::vector<LGraphId> parts = split(b);
    ASSERT_EQ(parts.size(), 3u);
    const LNodeId expected[] = {a, c, d};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(b.store.graph(parts[i]).layerless_nodes, std::vector<LNodeId>{expected[i]});
        EXPECT_EQ(b.store.node(expected[i]).graph, parts[i]);
        // The property is set even when a component touches no external port, so a later step
        // finds an empty set and not a missing value.
        EXPECT_TRUE(b.store.graph(parts[i]).properties.has(ip::EXT_PORT_CONNECTIONS));
        EXPECT_TRUE(b.store.graph(parts[i]).properties.get(ip::EXT_PORT_CONNECTIONS).empty());
    }
    // The input graph still names every node.
    EXPECT_EQ(b.store.graph(b.graph).layerless_nodes, (std::vector<LNodeId>{a, c, d}));
}

TEST(ComponentsSplit, NotRequestedKeepsTheGraph) {
    LGraphBuilder b;
    b.store.graph(b.graph).properties.set(lopt::SEPARATE_CONNECTED_COMPONENTS, false);
    const LNodeId a = b.node();
    b.node();
    // The result is the input graph itself, not a copy, and the node still belongs to it.
    // Combining recognises this case and leaves the graph alone.
    EXPECT_EQ(split(b), std::vector<LGraphId>{b.graph});
    EXPECT_EQ(b.store.node(a).graph, b.graph);
}

TEST(ComponentsSplit, ExternalPortsWithFixedOrderKeepTheGraph) {
    // Constraints up to FIXED_SIDE still allow a split. From FIXED_ORDER on, the ports depend on
    // each other across components, so the graph has to stay whole.
    const struct {
        PortConstraints constraints;
        bool split;
    } cases[] = {
        {PortConstraints::UNDEFINED, true},    {PortConstraints::FREE, true},       {PortConstraints::FIXED_SIDE, true},
        {PortConstraints::FIXED_ORDER, false}, {PortConstraints::FIXED_RATIO, false}, {PortConstraints::FIXED_POS, false},
    };
    for (const auto& c : cases) {
        LGraphBuilder b;
        mark_external_ports(b);
        b.store.graph(b.graph).properties.set(copt::PORT_CONSTRAINTS, c.constraints);
        const LNodeId west = external_port_dummy(b, PortSide::WEST);
        const LNodeId n = b.node();
        // West and n form one component and m and east the other. The edges point in different
        // directions relative to the dummies, so a dummy's side must be found at either end of an
        // edge.
        b.connect(west, n);
        const LNodeId east = external_port_dummy(b, PortSide::EAST);
        const LNodeId m = b.node();
        b.connect(m, east);
        const std::vector<LGraphId> parts = split(b);
        if (!c.split) {
            EXPECT_EQ(parts, std::vector<LGraphId>{b.graph}) << morvik::graph::enum_name(c.constraints);
            continue;
        }
        ASSERT_EQ(parts.size(), 2u) << morvik::graph::enum_name(c.constraints);
        EXPECT_EQ(b.store.graph(parts[0]).properties.get(ip::EXT_PORT_CONNECTIONS), SideSet{PortSide::WEST});
        EXPECT_EQ(b.store.graph(parts[1]).properties.get(ip::EXT_PORT_CONNECTIONS), SideSet{PortSide::EAST});
    }
}

TEST(ComponentsSplit, TwoWestDummiesGiveTheWestSetOnce) {
    LGraphBuilder b;
    mark_external_ports(b);
    const LNodeId n = b.node();
    b.connect(external_port_dummy(b, PortSide::WEST), n);
    b.connect(external_port_dummy(b, PortSide::WEST), n);
    const std::vector<LGraphId> parts = split(b);
    ASSERT_EQ(parts.size(), 1u);
    // The sides form a set, so the second WEST adds nothing and the value is the single bit 16,
    // the same key the side constraint table uses for west.
    EXPECT_EQ(b.store.graph(parts[0]).properties.get(ip::EXT_PORT_CONNECTIONS).bits(), 16u);
}

TEST(ComponentsSplit, VisitingOrder) {
    // A path A-B-C listed as C, A, B: the search from C walks back to B, then A.
    LGraphBuilder b;
    const LGraphId top = b.graph;
    const LNodeId c = b.node(), a = b.node(), bb = b.node();
    b.store.graph(top).layerless_nodes = {c, a, bb};
    b.connect(a, bb);
    b.connect(bb, c);
    std::vector<LGraphId> parts = split(b);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(b.store.graph(parts[0]).layerless_nodes, (std::vector<LNodeId>{c, bb, a}));

    // At one port, the source of an incoming edge before the target of an outgoing one, each
    // explored completely before the next edge.
    LGraphBuilder d;
    const LNodeId n = d.node(), y = d.node(), x = d.node(), x2 = d.node();
    const LPortId p = d.port(n);
    // The outgoing edge is created before the incoming one, so following creation order would
    // reach y first. The expected order n, x, x2, y shows that incoming edges go first and that x2
    // is reached through x before the search returns to n.
    d.edge(p, d.port(y));
    d.edge(d.port(x), p);
    d.connect(x2, x);
    parts = split(d);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(d.store.graph(parts[0]).layerless_nodes, (std::vector<LNodeId>{n, x, x2, y}));
}

TEST(ComponentsSplit, ComponentsCopyTheGraphButItsMinimumSize) {
    LGraphBuilder b;
    // This reference is used only before the split, which creates graphs in the same store.
    // Afterwards the graph is looked up again through the store.
    auto& options = b.store.graph(b.graph).properties;
    options.set(copt::NODE_SIZE_MINIMUM, KVector{40, 50});
    options.set(copt::SPACING_NODE_NODE, 33.0);
    b.store.graph(b.graph).padding = {1, 2, 3, 4};
    b.node();
    const std::vector<LGraphId> parts = split(b);
    ASSERT_EQ(parts.size(), 1u);
    const auto& component = b.store.graph(parts[0]);  // no graph is created from here on
    EXPECT_EQ(component.padding, (morvik::graph::Spacing{1, 2, 3, 4}));
    // The minimum size belongs to the whole graph and not to each part. The input graph keeps it,
    // and combining leaves it on the target.
    EXPECT_FALSE(component.properties.has(copt::NODE_SIZE_MINIMUM));
    EXPECT_EQ(component.properties.try_get(copt::SPACING_NODE_NODE), 33.0);
    EXPECT_TRUE(b.store.graph(b.graph).properties.has(copt::NODE_SIZE_MINIMUM));
    // Options and padding are copied, but the size starts at zero and there is no parent node.
    EXPECT_EQ(component.size, KVector{});
    EXPECT_FALSE(component.parent_node);
}

TEST(ComponentsSplit, ModelOrderComponentsAreRefusedSplitOrNot) {
    // The refusal does not depend on the separation option, so it must be checked before the early
    // return that keeps the graph whole.
    for (const bool separate : {true, false}) {
        LGraphBuilder b;
        b.store.graph(b.graph).properties.set(lopt::SEPARATE_CONNECTED_COMPONENTS, separate);
        b.store.graph(b.graph).properties.set(lopt::CONSIDER_MODEL_ORDER_COMPONENTS,
                                              lopt::ComponentOrderingStrategy::MODEL_ORDER);
        b.node();
        const auto result = ComponentsProcessor::split(b.store, b.graph);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), "TODO: model-order component sorting is not implemented yet");
    }
}

TEST(ComponentsSplit, LongChainIsOneComponentWithoutDeepRecursion) {
    // One stack frame per node would mean 100000 nested calls, so the search has to keep its own
    // stack.
    constexpr std::size_t count = 100000;
    LGraphBuilder b;
    std::vector<LNodeId> nodes;
    nodes.reserve(count);
    for (std::size_t i = 0; i < count; ++i) nodes.push_back(b.node());
    for (std::size_t i = 0; i + 1 < count; ++i) b.connect(nodes[i], nodes[i + 1]);
    const std::vector<LGraphId> parts = split(b);
    ASSERT_EQ(parts.size(), 1u);
    // The chain is listed from one end to the other, so a depth-first search from the first node
    // gives back exactly the listed order.
    EXPECT_EQ(b.store.graph(parts[0]).layerless_nodes, nodes);
}

}  // namespace
