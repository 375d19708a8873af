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

// Layers 0..n-1 after `first` layers of lone nodes: a normal node in the first and last, a chain of
// dummies in between with the label dummy at `label_layer`; normal nodes of the given widths may
// stand in the inner layers.
struct Chain {
    // Owns the graph that label, text and chain refer to by id, so the ids mean nothing outside
    // this builder.
    LGraphBuilder b;
    LNodeId label;
    LLabelId text;
    // The dummies between the two end nodes, from left to right and with the label dummy among
    // them. The order is that of creation and does not follow a later move.
    std::vector<LNodeId> chain;

    // label_layer counts from the start of the chain, without the lone layers before it, and has
    // to lie in 1 to n - 2; at either end the node would be NORMAL instead of LABEL.
    Chain(std::size_t n, std::size_t label_layer, std::vector<double> widths = {}, std::size_t first = 0) {
        for (std::size_t i = 0; i < first; ++i) b.node_in(b.layer(), {0, 10});
        std::vector<LNodeId> nodes;
        for (std::size_t i = 0; i < n; ++i) {
            const LayerId layer = b.layer();
            NodeType type = NodeType::NORMAL;
            if (i > 0 && i + 1 < n) type = i == label_layer ? NodeType::LABEL : NodeType::LONG_EDGE;
            // The label dummy is 25 wide and the other dummies 0, so a layer wider than 25 can
            // take the label without growing.
            nodes.push_back(b.node_in(layer, {i == label_layer ? 25.0 : 0.0, 10}, type));
            if (i > 0 && i + 1 < n) chain.push_back(nodes.back());
            // widths[0] belongs to chain layer 1, the first inner one. Missing entries add no node
            // and surplus ones are ignored.
            if (i > 0 && i + 1 < n && i - 1 < widths.size()) b.node_in(layer, {widths[i - 1], 10});
        }
        for (std::size_t i = 0; i + 1 < n; ++i) b.connect(nodes[i], nodes[i + 1]);
        label = nodes[label_layer];
        text = b.store.create_label("c");
        // The step finds a label's own strategy and the label to mark through this list, so the
        // dummy needs it before the run.
        b.store.node(label).properties.set(ip::REPRESENTED_LABELS, ip::LLabelIds{text});
    }
    // Gives the place among all layers of the graph, the lone ones in front included. With first =
    // 1, a label in chain layer 2 is reported as 3.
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
    // Counted over the whole graph, unlike label_layer, so the two differ by first when the label
    // does not move.
    std::size_t expected;
    std::size_t first = 0;
};

TEST(LabelDummySwitcher, ChoosesTheLayerByStrategy) {
    // Widths 10, 40, 40 show that the first of two equally wide layers wins. CENTER_LAYER differs
    // from the widest one: 50, 10, 10 leads to layer 2, not 1. The space-efficient label of width
    // 25 goes to layer 3, where a node of 40 already makes room.
    const std::vector<Case> cases = {
        {Strategy::MEDIAN_LAYER, 7, 5, {}, 3},                   // chain in layers 1..5
        {Strategy::MEDIAN_LAYER, 5, 1, {}, 2},                   // chain in layers 1..3, the left middle
        {Strategy::MEDIAN_LAYER, 6, 1, {}, 3, 1},                // chain in layers 2..5
        {Strategy::MEDIAN_LAYER, 5, 3, {}, 3, 1},                // chain in layers 2..4
        {Strategy::TAIL_LAYER, 5, 2, {}, 1},
        {Strategy::HEAD_LAYER, 5, 2, {}, 3},
        {Strategy::WIDEST_LAYER, 5, 1, {10, 40, 40}, 2},
        {Strategy::CENTER_LAYER, 5, 1, {10, 40, 10}, 2},
        {Strategy::CENTER_LAYER, 5, 3, {50, 10, 10}, 2},
        {Strategy::SPACE_EFFICIENT_LAYER, 5, 1, {0, 0, 40}, 3},
    };
    for (const Case& c : cases) {
        // c refers to an element of the vector, so the pointer difference is its index and names
        // the failing row.
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases.data()));
        Chain f(c.layers, c.label_layer, c.widths, c.first);
        f.run(c.strategy);
        EXPECT_EQ(f.layer_of_label(), c.expected);
        EXPECT_TRUE(f.b.store.label(f.text).properties.get(sw::INCLUDE_LABEL));
        // The chain stays connected through the moved dummy.
        for (LNodeId n : f.chain) {
            // A move has to reconnect the edges of both places. A dummy with no edge or two on one
            // side would mean that the chain was torn or joined wrongly.
            EXPECT_EQ(f.b.store.node_incoming_edges(n).size(), 1u);
            EXPECT_EQ(f.b.store.node_outgoing_edges(n).size(), 1u);
        }
        // The space-efficient strategy leaves the marks unset, even though its case ends with two
        // dummies in front of the label.
        const bool marks = c.strategy != Strategy::SPACE_EFFICIENT_LAYER;
        for (LNodeId n : f.chain) {
            if (n == f.label) continue;
            // Compares the layers after the move, since a dummy that stood behind the label may
            // now stand before it. This needs layer ids that rise from left to right.
            const bool before = f.b.store.layer(*f.b.store.node(n).layer).id <
                                f.b.store.layer(*f.b.store.node(f.label).layer).id;
            EXPECT_EQ(n == f.label ? false : f.b.store.node(n).properties.get(ip::LONG_EDGE_BEFORE_LABEL_DUMMY),
                      marks && before);
        }
    }
}

TEST(LabelDummySwitcher, ReversedEdgesTurnTailAndHead) {
    for (const bool reversed : {false, true}) {
        for (const Strategy strategy : {Strategy::TAIL_LAYER, Strategy::HEAD_LAYER}) {
            Chain f(5, 2);
            if (reversed) {
                // Marking the edges into the label dummy is enough to make the step treat the long
                // edge as reversed.
                for (LEdgeId e : f.b.store.node_incoming_edges(f.label)) f.b.store.edge(e).properties.set(ip::REVERSED, true);
            }
            f.run(strategy);
            // The inequality works as an exclusive or: TAIL_LAYER on a reversed edge gives true !=
            // true, so false, and the label goes to layer 3 with RIGHT alignment.
            const bool at_tail = (strategy == Strategy::TAIL_LAYER) != reversed;
            EXPECT_EQ(f.layer_of_label(), at_tail ? 1u : 3u);
            EXPECT_EQ(f.b.store.node(f.label).properties.get(copt::ALIGNMENT),
                      at_tail ? copt::Alignment::LEFT : copt::Alignment::RIGHT);
        }
    }
}

TEST(LabelDummySwitcher, ADummyWithoutLongEdgeDummiesStaysAndIsIncluded) {
    for (const Strategy strategy : {Strategy::MEDIAN_LAYER, Strategy::TAIL_LAYER, Strategy::HEAD_LAYER,
                                    Strategy::SPACE_EFFICIENT_LAYER, Strategy::WIDEST_LAYER, Strategy::CENTER_LAYER}) {
        // Three layers leave the label dummy as the whole chain, so there is nothing to swap with.
        // The label must be marked as included all the same.
        Chain f(3, 1);
        f.run(strategy);
        EXPECT_EQ(f.layer_of_label(), 1u);
        EXPECT_TRUE(f.b.store.label(f.text).properties.get(sw::INCLUDE_LABEL));
    }
}

TEST(LabelDummySwitcher, SpaceEfficientPlacesTheWidestFirst) {
    // A (width 30) runs through layers 1..2, B (width 50) through 2..3; layer 3 holds a node 40 wide.
    // Neither fits anywhere. B goes first, to the widest layer of its span (3); A, with nothing wider
    // to come, stays in the first layer of its span. In list order A would take layer 2, which B
    // would widen.
    LGraphBuilder b;
    std::vector<LayerId> layers;
    for (int i = 0; i < 5; ++i) layers.push_back(b.layer());
    // Builds a four-layer run with the label in its second layer and an empty dummy in its third.
    // With five layers, from can be at most 1.
    const auto chain = [&](std::size_t from, double width) {
        const LNodeId source = b.node_in(layers[from], {0, 10});
        const LNodeId label = b.node_in(layers[from + 1], {width, 10}, NodeType::LABEL);
        const LNodeId dummy = b.node_in(layers[from + 2], {0, 10}, NodeType::LONG_EDGE);
        const LNodeId target = b.node_in(layers[from + 3], {0, 10});
        b.connect(source, label);
        b.connect(label, dummy);
        b.connect(dummy, target);
        return label;
    };
    const LNodeId a = chain(0, 30.0);
    const LNodeId wide = b.node_in(layers[3], {40, 10});
    // Created after a although it is wider, so handling the labels in list order would give
    // another result.
    const LNodeId c = chain(1, 50.0);
    (void)wide;
    b.store.graph(b.graph).properties.set(lo::EDGE_LABELS_CENTER_LABEL_PLACEMENT_STRATEGY,
                                          Strategy::SPACE_EFFICIENT_LAYER);
    ASSERT_TRUE(sw::process(b.store, b.graph));
    EXPECT_EQ(*b.store.node(a).layer, layers[1]);
    EXPECT_EQ(*b.store.node(c).layer, layers[3]);
}

TEST(LabelDummySwitcher, ALabelsOwnStrategyWins) {
    Chain f(5, 2);
    // The three candidates differ: HEAD_LAYER gives 3, while the graph's MEDIAN_LAYER would leave
    // the label at 2.
    f.b.store.label(f.text).properties.set(lo::EDGE_LABELS_CENTER_LABEL_PLACEMENT_STRATEGY, Strategy::HEAD_LAYER);
    f.run(Strategy::MEDIAN_LAYER);
    EXPECT_EQ(f.layer_of_label(), 3u);
}

TEST(LabelDummySwitcher, TheFirstLabelWithAStrategyDecides) {
    Chain f(5, 2);
    const LLabelId plain = f.b.store.create_label("p"), tail = f.b.store.create_label("t");
    f.b.store.label(tail).properties.set(lo::EDGE_LABELS_CENTER_LABEL_PLACEMENT_STRATEGY, Strategy::TAIL_LAYER);
    f.b.store.label(f.text).properties.set(lo::EDGE_LABELS_CENTER_LABEL_PLACEMENT_STRATEGY, Strategy::HEAD_LAYER);
    // The list order decides, not the order of creation. The plain label has no strategy and is
    // skipped, tail then gives layer 1, and the HEAD_LAYER of the last label, which would give 3,
    // is not reached.
    f.b.store.node(f.label).properties.set(ip::REPRESENTED_LABELS, ip::LLabelIds{plain, tail, f.text});
    f.run(Strategy::MEDIAN_LAYER);
    EXPECT_EQ(f.layer_of_label(), 1u);
}

TEST(LabelDummySwitcher, CenterUnderDownUsesChainPositions) {
    Chain f(6, 1);
    // With a vertical direction the widths of the layers do not count. Position 2, from zero, in a
    // chain that starts at layer 1 is layer 3, the right one of the two middle layers;
    // MEDIAN_LAYER takes the left one.
    f.b.store.graph(f.b.graph).properties.set(lo::DIRECTION, copt::Direction::DOWN);
    f.run(Strategy::CENTER_LAYER);
    EXPECT_EQ(f.layer_of_label(), 3u);  // chain of four layers: position 2
}

}  // namespace
