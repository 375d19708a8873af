// Network simplex layering: components, their order, the layers they share, edge weights, and the
// node order inside layers.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "alg_layered/layered_options.hpp"
#include "alg_layered/p2layers/p2layers.hpp"
#include "core/javacompat/java_random.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace morvik::alg_layered;
using lgraph_builder::LEdgeId;
using lgraph_builder::LGraphBuilder;
using lgraph_builder::LNodeId;
namespace lo = options_gen;
using Layers = std::vector<std::vector<LNodeId>>;

struct Layering {
    LGraphBuilder b;

    std::vector<LNodeId> nodes(int n) {
        std::vector<LNodeId> out;
        for (int i = 0; i < n; ++i) out.push_back(b.node());
        return out;
    }
    Layers run() {
        morvik::core::javacompat::JavaRandom random(1);
        EXPECT_TRUE(p2layers::process(lo::LayeringStrategy::NETWORK_SIMPLEX, b.store, b.graph, random));
        EXPECT_EQ(random.state(), morvik::core::javacompat::JavaRandom(1).state());
        EXPECT_TRUE(b.store.graph(b.graph).layerless_nodes.empty());
        Layers out;
        for (auto layer : b.store.graph(b.graph).layers) out.push_back(b.store.layer(layer).nodes);
        return out;
    }
    std::int32_t layer_index(LNodeId n) const {
        const auto& layers = b.store.graph(b.graph).layers;
        for (std::size_t i = 0; i < layers.size(); ++i) {
            if (layers[i] == b.store.node(n).layer) return static_cast<std::int32_t>(i);
        }
        return -1;
    }
};

TEST(NetworkSimplexLayering, SmallGraphs) {
    {
        Layering t;
        EXPECT_TRUE(t.run().empty());
    }
    {
        Layering t;  // isolated nodes share one layer in their order
        const auto n = t.nodes(3);
        EXPECT_EQ(t.run(), (Layers{{n[0], n[1], n[2]}}));
    }
    {
        Layering t;  // the larger component goes first
        const auto n = t.nodes(3);
        t.b.connect(n[1], n[2]);
        EXPECT_EQ(t.run(), (Layers{{n[1], n[0]}, {n[2]}}));
    }
    {
        Layering t;
        const auto n = t.nodes(4);
        for (int i = 0; i < 3; ++i) t.b.connect(n[i], n[i + 1]);
        EXPECT_EQ(t.run(), (Layers{{n[0]}, {n[1]}, {n[2]}, {n[3]}}));
    }
    {
        Layering t;  // a self-loop makes no solver edge
        const auto n = t.nodes(1);
        t.b.connect(n[0], n[0]);
        EXPECT_EQ(t.run(), (Layers{{n[0]}}));
    }
    {
        Layering t;  // of two equal components the first found stays in front
        const auto n = t.nodes(4);
        t.b.connect(n[0], n[1]);
        t.b.connect(n[2], n[3]);
        EXPECT_EQ(t.run(), (Layers{{n[0], n[2]}, {n[1], n[3]}}));
    }
}

TEST(NetworkSimplexLayering, ShortnessPriorityWeighsEdges) {
    // a -> b1 -> b2 -> c fixes four layers; v, with one edge in from a and two out to c (so that
    // balancing leaves it alone), sits in layer 1 when its incoming edge weighs 4 (4 + 2 x 2 against
    // 8 + 2 x 1) and in layer 2 when it weighs 1 (1 + 4 against 2 + 2).
    for (std::int32_t shortness : {4, -3}) {
        Layering t;
        const auto n = t.nodes(5);
        const LNodeId a = n[0], b1 = n[1], b2 = n[2], c = n[3], v = n[4];
        t.b.connect(a, b1);
        t.b.connect(b1, b2);
        t.b.connect(b2, c);
        t.b.store.edge(t.b.connect(a, v)).properties.set(lo::PRIORITY_SHORTNESS, shortness);
        t.b.connect(v, c);
        t.b.connect(v, c);
        t.run();
        EXPECT_EQ(t.layer_index(c), 3);
        EXPECT_EQ(t.layer_index(v), shortness == 4 ? 1 : 2);
    }
}

TEST(NetworkSimplexLayering, AnyThoroughnessGivesAValidLayering) {
    for (std::int32_t thoroughness : {0, 7, -5, 2147483647, -2147483647 - 1}) {
        Layering t;
        t.b.store.graph(t.b.graph).properties.set(lo::THOROUGHNESS, thoroughness);
        const auto n = t.nodes(12);
        std::vector<LEdgeId> edges;
        for (int i = 0; i < 12; ++i) {
            for (int j = i + 1; j < 12; j += 1 + (i + j) % 4) edges.push_back(t.b.connect(n[i], n[j]));
        }
        t.b.store.edge(edges[3]).properties.set(lo::PRIORITY_SHORTNESS, 2147483647);
        t.run();
        for (LEdgeId e : edges) {
            EXPECT_GE(t.layer_index(t.b.store.edge_target_node(e)) - t.layer_index(t.b.store.edge_source_node(e)), 1)
                << thoroughness;
        }
        EXPECT_EQ(t.layer_index(n[0]), 0);
    }
}

TEST(NetworkSimplexLayering, PeeledLeavesOfALargeComponentComeLastInTheirLayers) {
    // A ladder of 40 nodes without leaves, and 10 leaves listed before it, each hanging off a rung.
    Layering t;
    const auto leaves = t.nodes(10);
    const auto s = t.nodes(20);
    const auto r = t.nodes(20);
    for (int i = 0; i + 1 < 20; ++i) {
        t.b.connect(s[i], s[i + 1]);
        t.b.connect(r[i], r[i + 1]);
        t.b.connect(s[i], r[i + 1]);
    }
    t.b.connect(s[0], r[0]);
    t.b.connect(s[19], r[19]);
    for (int i = 0; i < 10; ++i) t.b.connect(s[2 * i], leaves[i]);
    const Layers layers = t.run();
    std::vector<bool> is_leaf(t.b.store.nodes.size(), false);
    for (LNodeId leaf : leaves) is_leaf[leaf.value] = true;
    for (const auto& layer : layers) {
        bool seen_leaf = false;
        for (LNodeId n : layer) {
            if (is_leaf[n.value]) seen_leaf = true;
            EXPECT_TRUE(is_leaf[n.value] || !seen_leaf) << "a leaf comes before an inner node";
        }
    }
    for (LNodeId leaf : leaves) EXPECT_GE(t.layer_index(leaf), 1);
}

TEST(NetworkSimplexLayering, ComponentSearchKeepsTheDepthFirstOrderWithoutDeepCalls) {
    // Ports and edges in order: the search follows b's first port to c before its second port to d.
    LGraphBuilder b;
    const LNodeId a = b.node(), bn = b.node(), c = b.node(), d = b.node(), e = b.node();
    b.connect(a, bn);
    b.connect(c, bn);
    b.connect(bn, d);
    b.connect(e, c);
    for (std::size_t i = 0; i < b.store.graph(b.graph).layerless_nodes.size(); ++i) {
        b.store.node(b.store.graph(b.graph).layerless_nodes[i]).id = static_cast<std::int32_t>(i);
    }
    std::vector<bool> visited(5, false);
    std::vector<LNodeId> component;
    p2layers::network_simplex::connected_components_dfs(b.store, a, visited, component);
    EXPECT_EQ(component, (std::vector<LNodeId>{a, bn, c, e, d}));

    // A chain of 100,000 nodes, searched from its middle.
    LGraphBuilder chain;
    constexpr int N = 100000;
    std::vector<LNodeId> nodes;
    for (int i = 0; i < N; ++i) {
        nodes.push_back(chain.node());
        chain.store.node(nodes.back()).id = i;
        if (i > 0) chain.connect(nodes[i - 1], nodes[i]);
    }
    std::vector<bool> seen(N, false);
    std::vector<LNodeId> all;
    p2layers::network_simplex::connected_components_dfs(chain.store, nodes[N / 2], seen, all);
    ASSERT_EQ(all.size(), static_cast<std::size_t>(N));
    EXPECT_EQ(all[1], nodes[N / 2 - 1]);
    EXPECT_EQ(all[N / 2], nodes[0]);
    EXPECT_EQ(all[N / 2 + 1], nodes[N / 2 + 1]);
}

}  // namespace
