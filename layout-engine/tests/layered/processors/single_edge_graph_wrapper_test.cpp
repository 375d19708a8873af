// Single-edge wrapping: folding a chain of layers into rows at given cuts.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/processors/single_edge_graph_wrapper.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace lgraph_builder;
namespace pr = morvik::alg_layered::processors;
namespace ip = morvik::alg_layered::internal_properties;
namespace lo = morvik::alg_layered::options_gen;
using Cuts = std::vector<std::int32_t>;

// A chain a0 -> a1 -> ... of one node per layer, wrapped at manual cuts without validation.
struct Chain {
    LGraphBuilder b;
    std::vector<LNodeId> a;
    std::vector<LEdgeId> edges;
    explicit Chain(std::size_t n, std::optional<Cuts> cuts) {
        for (std::size_t i = 0; i < n; ++i) a.push_back(b.node_in(b.layer(), {30, 30}));
        // edges[i] joins a[i] to a[i + 1], so the edge into the node at cut c is edges[c - 1].
        for (std::size_t i = 1; i < n; ++i) edges.push_back(b.connect(a[i - 1], a[i]));
        auto& o = b.store.graph(b.graph).properties;
        o.set(lo::WRAPPING_CUTTING_STRATEGY, lo::CuttingStrategy::MANUAL);
        o.set(lo::WRAPPING_VALIDIFY_STRATEGY, lo::ValidifyStrategy::NO);
        // Without a value the option stays unset, which is a different case from setting an empty
        // list.
        if (cuts) o.set(lo::WRAPPING_CUTTING_CUTS, *cuts);
    }
    // The non-dummy nodes of each layer, by chain index.
    std::vector<std::vector<std::size_t>> rows() const {
        std::vector<std::vector<std::size_t>> out;
        for (LayerId l : b.store.graph(b.graph).layers) {
            auto& layer = out.emplace_back();
            for (LNodeId n : b.store.layer(l).nodes) {
                // Dummies match no chain node and drop out here. Each node is compared with the
                // whole chain, so this is meant for short chains only.
                for (std::size_t i = 0; i < a.size(); ++i) {
                    if (a[i] == n) layer.push_back(i);
                }
            }
        }
        return out;
    }
};

using Rows = std::vector<std::vector<std::size_t>>;

TEST(SingleEdgeGraphWrapper, FoldsAtTheCutsInListOrder) {
    // A cut is the index of the layer that starts a new row, and each row begins again at layer 0.
    // With cut 3 node i + 3 joins node i; with 2 and 4 three rows of two share two layers. The
    // cuts are taken strictly in turn, so one that is never met, such as -1 or 6 on indexes 0..5,
    // also blocks those after it.
    const struct { Cuts cuts; Rows rows; } cases[] = {
        {{3}, {{0, 3}, {1, 4}, {2, 5}}},
        {{2, 4}, {{0, 2, 4}, {1, 3, 5}}},
        {{4, 2}, {{0, 4}, {1, 5}, {2}, {3}}},   // 2 is never reached after 4
        {{0, 3}, {{0, 3}, {1, 4}, {2, 5}}},     // a first cut 0 passes on
        {{3, 0, 4}, {{0, 3}, {1, 4}, {2, 5}}},  // a 0 after 3 stops the folding
        {{-1, 3}, {{0}, {1}, {2}, {3}, {4}, {5}}},
        {{6}, {{0}, {1}, {2}, {3}, {4}, {5}}},
    };
    for (const auto& c : cases) {
        Chain chain(6, c.cuts);
        ASSERT_TRUE(pr::single_edge_graph_wrapper::process(chain.b.store, chain.b.graph));
        EXPECT_EQ(chain.rows(), c.rows) << ::testing::PrintToString(c.cuts);
    }
}

TEST(SingleEdgeGraphWrapper, TheConnectionIntoARowRunsBackThroughDummies) {
    Chain chain(6, Cuts{3});
    auto& store = chain.b.store;
    ASSERT_TRUE(pr::single_edge_graph_wrapper::process(store, chain.b.graph));
    EXPECT_TRUE(store.graph(chain.b.graph).properties.get(ip::CYCLIC));
    const auto& layers = store.graph(chain.b.graph).layers;
    ASSERT_EQ(layers.size(), 3U);
    // a2 -> a3 turned round: a3 in layer 0 through one dummy per layer to a2 in layer 2.
    const LEdgeId e = chain.edges[2];
    EXPECT_TRUE(store.edge(e).properties.get(ip::REVERSED));
    EXPECT_EQ(store.edge_source_node(e), chain.a[3]);
    const LNodeId d0 = store.edge_target_node(e);
    // The dummy sits between the node of the first row and the node of the second, so the order
    // within the layer matters here.
    EXPECT_EQ(store.layer(layers[0]).nodes, (std::vector<LNodeId>{chain.a[0], d0, chain.a[3]}));
    LNodeId d = d0;
    // Walks a3, d0, d1, d2, a2 with one dummy in each of the layers 0, 1 and 2. The layers that
    // hold the two end nodes get a dummy as well, so the first and last pieces stay inside one
    // layer.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(store.node(d).node_type, NodeType::LONG_EDGE);
        EXPECT_EQ(store.node(d).layer, layers[i]);
        const auto out = store.node_outgoing_edges(d);
        // This has to be an ASSERT, since the next step reads out[0].
        ASSERT_EQ(out.size(), 1U);
        d = store.edge_target_node(out[0]);
    }
    EXPECT_EQ(d, chain.a[2]);
    // Two chain nodes and one dummy per layer.
    for (std::size_t i = 1; i < 3; ++i) EXPECT_EQ(store.layer(layers[i]).nodes.size(), 3U);
}

TEST(SingleEdgeGraphWrapper, NoCutsLeaveTheGraphAlone) {
    // MANUAL without a list, and ARD on a graph that fits one row; empty layers stay.
    Chain manual(3, std::nullopt);
    // The empty fourth layer would vanish if the processor tidied up the layers even without
    // folding.
    manual.b.layer();
    ASSERT_TRUE(pr::single_edge_graph_wrapper::process(manual.b.store, manual.b.graph));
    EXPECT_EQ(manual.b.store.graph(manual.b.graph).layers.size(), 4U);
    EXPECT_FALSE(manual.b.store.graph(manual.b.graph).properties.get(ip::CYCLIC));
    LGraphBuilder empty;
    ASSERT_TRUE(pr::single_edge_graph_wrapper::process(empty.store, empty.graph));
}

TEST(SingleEdgeGraphWrapper, LongChainsFoldWithoutDeepWork) {
    const std::size_t n = 100000;
    Chain chain(n, std::nullopt);
    auto& o = chain.b.store.graph(chain.b.graph).properties;
    // The constructor of Chain set manual cutting without validation; unsetting both brings the
    // defaults into play, which have to find the cuts themselves.
    o.unset(lo::WRAPPING_CUTTING_STRATEGY);
    o.unset(lo::WRAPPING_VALIDIFY_STRATEGY);
    ASSERT_TRUE(pr::single_edge_graph_wrapper::process(chain.b.store, chain.b.graph));
    // Only the fact of folding is checked, not the shape. Calling rows() here would compare each
    // node with up to 100000 others.
    EXPECT_LT(chain.b.store.graph(chain.b.graph).layers.size(), n);
}

}  // namespace
