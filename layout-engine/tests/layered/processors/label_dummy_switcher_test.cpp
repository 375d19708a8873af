// The label dummy switcher moves label dummies along their long edge's chain of dummies.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/processors/label_dummy_switcher.hpp"
#include "core/options_gen/core_options.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace lgraph_builder;
namespace sw = morvik::alg_layered::processors::label_dummy_switcher;
namespace ip = morvik::alg_layered::internal_properties;
namespace lo = morvik::alg_layered::options_gen;
namespace copt = morvik::core::options_gen;
using Strategy = lo::CenterEdgeLabelPlacementStrategy;

// Layers 0..n-1: a normal node in the first and last, a chain of dummies in between with the label
// dummy at `label_layer`; normal nodes of the given widths may stand in the inner layers.
struct Chain {
    LGraphBuilder b;
    LNodeId label;
    LLabelId text;
    std::vector<LNodeId> chain;

    Chain(std::size_t n, std::size_t label_layer, std::vector<double> widths = {}) {
        std::vector<LNodeId> nodes;
        for (std::size_t i = 0; i < n; ++i) {
            const LayerId layer = b.layer();
            NodeType type = NodeType::NORMAL;
            if (i > 0 && i + 1 < n) type = i == label_layer ? NodeType::LABEL : NodeType::LONG_EDGE;
            nodes.push_back(b.node_in(layer, {i == label_layer ? 25.0 : 0.0, 10}, type));
            if (i > 0 && i + 1 < n) chain.push_back(nodes.back());
            if (i > 0 && i + 1 < n && i - 1 < widths.size()) b.node_in(layer, {widths[i - 1], 10});
        }
        for (std::size_t i = 0; i + 1 < n; ++i) b.connect(nodes[i], nodes[i + 1]);
        label = nodes[label_layer];
        text = b.store.create_label("c");
        b.store.node(label).properties.set(ip::REPRESENTED_LABELS, ip::LLabelIds{text});
    }
    std::size_t layer_of_label() {
        const auto& layers = b.store.graph(b.graph).layers;
        return static_cast<std::size_t>(std::ranges::find(layers, *b.store.node(label).layer) - layers.begin());
    }
    void run(Strategy strategy) {
        b.store.graph(b.graph).properties.set(lo::EDGE_LABELS_CENTER_LABEL_PLACEMENT_STRATEGY, strategy);
        ASSERT_TRUE(sw::process(b.store, b.graph));
    }
};

struct Case {
    Strategy strategy;
    std::size_t layers, label_layer;
    std::vector<double> widths;
    std::size_t expected;
};

TEST(LabelDummySwitcher, ChoosesTheLayerByStrategy) {
    const std::vector<Case> cases = {
        {Strategy::MEDIAN_LAYER, 7, 5, {}, 3},                   // chain in layers 1..5
        {Strategy::MEDIAN_LAYER, 5, 1, {}, 2},                   // chain in layers 1..3, the left middle
        {Strategy::TAIL_LAYER, 5, 2, {}, 1},
        {Strategy::HEAD_LAYER, 5, 2, {}, 3},
        {Strategy::WIDEST_LAYER, 5, 1, {10, 40, 40}, 2},
        {Strategy::CENTER_LAYER, 5, 1, {10, 40, 10}, 2},
        {Strategy::CENTER_LAYER, 5, 3, {50, 10, 10}, 2},
        {Strategy::SPACE_EFFICIENT_LAYER, 5, 1, {0, 0, 40}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases.data()));
        Chain f(c.layers, c.label_layer, c.widths);
        f.run(c.strategy);
        EXPECT_EQ(f.layer_of_label(), c.expected);
        EXPECT_TRUE(f.b.store.label(f.text).properties.get(sw::INCLUDE_LABEL));
        // The chain stays connected through the moved dummy.
        for (LNodeId n : f.chain) {
            EXPECT_EQ(f.b.store.node_incoming_edges(n).size(), 1u);
            EXPECT_EQ(f.b.store.node_outgoing_edges(n).size(), 1u);
        }
        const bool marks = c.strategy != Strategy::SPACE_EFFICIENT_LAYER;
        for (LNodeId n : f.chain) {
            if (n == f.label) continue;
            const bool before = f.b.store.layer(*f.b.store.node(n).layer).id <
                                f.b.store.layer(*f.b.store.node(f.label).layer).id;
            EXPECT_EQ(n == f.label ? false : f.b.store.node(n).properties.get(ip::LONG_EDGE_BEFORE_LABEL_DUMMY),
                      marks && before);
        }
    }
}

TEST(LabelDummySwitcher, ReversedEdgesTurnTailAndHead) {
    for (const Strategy strategy : {Strategy::TAIL_LAYER, Strategy::HEAD_LAYER}) {
        Chain f(5, 2);
        for (LEdgeId e : f.b.store.node_incoming_edges(f.label)) f.b.store.edge(e).properties.set(ip::REVERSED, true);
        f.run(strategy);
        const bool tail = strategy == Strategy::TAIL_LAYER;
        EXPECT_EQ(f.layer_of_label(), tail ? 3u : 1u);
        EXPECT_EQ(f.b.store.node(f.label).properties.get(copt::ALIGNMENT),
                  tail ? copt::Alignment::RIGHT : copt::Alignment::LEFT);
    }
}

TEST(LabelDummySwitcher, ALabelsOwnStrategyWins) {
    Chain f(5, 2);
    f.b.store.label(f.text).properties.set(lo::EDGE_LABELS_CENTER_LABEL_PLACEMENT_STRATEGY, Strategy::HEAD_LAYER);
    f.run(Strategy::MEDIAN_LAYER);
    EXPECT_EQ(f.layer_of_label(), 3u);
}

TEST(LabelDummySwitcher, CenterUnderDownUsesChainPositions) {
    Chain f(6, 1);
    f.b.store.graph(f.b.graph).properties.set(lo::DIRECTION, copt::Direction::DOWN);
    f.run(Strategy::CENTER_LAYER);
    EXPECT_EQ(f.layer_of_label(), 3u);  // chain of four layers: position 2
}

}  // namespace
