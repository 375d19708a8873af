// Alternating layer unzipping: tall layers dealt out over sub-layers, edges bridged by dummies.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/processors/alternating_layer_unzipper.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace lgraph_builder;
namespace pr = morvik::alg_layered::processors;
namespace lo = morvik::alg_layered::options_gen;

// A source s feeding `count` targets of one layer, each target feeding a sink z.
struct Fan {
    LGraphBuilder b;
    LNodeId s;
    std::vector<LNodeId> t;
    std::optional<LNodeId> z;
    Fan(std::size_t count, bool sink, KVector size = {}) {
        // Layers are created from left to right: s in layer 0, the targets in layer 1 and z, when
        // asked for, in layer 2. The tests rely on these indices.
        s = b.node_in(b.layer(), size);
        const LayerId l = b.layer();
        for (std::size_t i = 0; i < count; ++i) t.push_back(b.node_in(l, size));
        if (sink) z = b.node_in(b.layer(), size);
        for (LNodeId n : t) b.connect(s, n);
        if (sink) {
            for (LNodeId n : t) b.connect(n, *z);
        }
    }
    // Gives each target the same value; a test that needs one node to differ overrides it
    // afterwards.
    void on_targets(auto& key, auto value) {
        for (LNodeId n : t) b.store.node(n).properties.set(key, value);
    }
    std::size_t layer_count() const { return b.store.graph(b.graph).layers.size(); }
    // The reference points into the store and the index into the current layer list, so fetch it
    // again after a processor has run.
    const std::vector<LNodeId>& layer(std::size_t i) const {
        return b.store.layer(b.store.graph(b.graph).layers[i]).nodes;
    }
    // The number of long-edge dummies between two nodes joined through a chain.
    std::size_t dummies_after(LNodeId from) const {
        // Follows the first outgoing edge until a node that is no long-edge dummy. at(0) throws
        // for a node without outgoing edges, so this needs a Fan built with a sink.
        const auto out = b.store.node_outgoing_edges(from);
        std::size_t count = 0;
        LNodeId n = b.store.edge_target_node(out.at(0));
        while (b.store.node(n).node_type == NodeType::LONG_EDGE) {
            ++count;
            n = b.store.edge_target_node(b.store.node_outgoing_edges(n).at(0));
        }
        return count;
    }
    // The same walk backwards. It works with or without a sink, since each target is fed by s,
    // where the walk ends.
    std::size_t dummies_before(LNodeId to) const {
        std::size_t count = 0;
        LNodeId n = b.store.edge_source_node(b.store.node_incoming_edges(to).at(0));
        while (b.store.node(n).node_type == NodeType::LONG_EDGE) {
            ++count;
            n = b.store.edge_source_node(b.store.node_incoming_edges(n).at(0));
        }
        return count;
    }
    bool no_placeholders() const {
        for (std::size_t i = 0; i < layer_count(); ++i) {
            for (LNodeId n : layer(i)) {
                const NodeType type = b.store.node(n).node_type;
                if (type == NodeType::PLACEHOLDER || type == NodeType::NONSHIFTING_PLACEHOLDER) return false;
            }
        }
        return true;
    }
};

// No split is set, so the default of 2 applies: t0 and t2 stay in layer 1, t1 and t3 move to a new
// layer 2. Two layers become three.
TEST(AlternatingLayerUnzipper, SplitTwoAlternatesAndBridgesTheMovedNodes) {
    Fan f(4, false);
    ASSERT_TRUE(pr::alternating_layer_unzipper::process(f.b.store, f.b.graph));
    ASSERT_EQ(f.layer_count(), 3U);
    const auto& first = f.layer(1);
    ASSERT_EQ(first.size(), 4U);
    EXPECT_EQ(first[0], f.t[0]);
    EXPECT_EQ(first[2], f.t[2]);
    // The places the moved nodes leave are taken by the dummies that carry their edges from s, so
    // t1 and t3 each have one dummy before them.
    EXPECT_EQ(f.b.store.node(first[1]).node_type, NodeType::LONG_EDGE);
    EXPECT_EQ(f.b.store.node(first[3]).node_type, NodeType::LONG_EDGE);
    EXPECT_EQ(f.layer(2), (std::vector<LNodeId>{f.t[1], f.t[3]}));
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(f.dummies_before(f.t[i]), i % 2);
}

// Unchanged: as many nodes as the split, a split of 1, and splits below 1 (user values that would
// take a remainder modulo 0 or ask for a negative number of layers).
TEST(AlternatingLayerUnzipper, LayersThatStayAsTheyAre) {
    const struct { std::size_t count; std::optional<std::int32_t> split; } cases[] = {
        {2, std::nullopt}, {3, 3}, {4, 1}, {4, 0}, {4, -1}, {4, std::numeric_limits<std::int32_t>::min()}};
    for (const auto& c : cases) {
        Fan f(c.count, true);
        // Without a value the option stays unset and the default split counts, which for two nodes
        // is not exceeded.
        if (c.split) f.on_targets(lo::LAYER_UNZIPPING_LAYER_SPLIT, *c.split);
        // A bridging dummy would add an edge, so an equal count shows that none was put in.
        const std::size_t edges = f.b.store.edges.size();
        ASSERT_TRUE(pr::alternating_layer_unzipper::process(f.b.store, f.b.graph));
        EXPECT_EQ(f.layer_count(), 3U);
        EXPECT_EQ(f.layer(1), f.t);
        EXPECT_EQ(f.b.store.edges.size(), edges);
    }
}

// Three sub-layers plus those of s and z make five. Each route crosses all three sub-layers, so
// its dummies before and after add up to 2: t4 has r = 1, stands in layer 2 and has one dummy on
// either side.
TEST(AlternatingLayerUnzipper, DummyCountsFollowTheSubLayer) {
    Fan f(6, true);
    f.on_targets(lo::LAYER_UNZIPPING_LAYER_SPLIT, 3);
    ASSERT_TRUE(pr::alternating_layer_unzipper::process(f.b.store, f.b.graph));
    ASSERT_EQ(f.layer_count(), 5U);
    for (std::size_t i = 0; i < 6; ++i) {
        const std::size_t r = i % 3;
        EXPECT_EQ(f.b.store.node(f.t[i]).layer, f.b.store.graph(f.b.graph).layers[1 + r]) << i;
        EXPECT_EQ(f.dummies_before(f.t[i]), r) << i;
        EXPECT_EQ(f.dummies_after(f.t[i]), 2 - r) << i;
    }
    EXPECT_TRUE(f.no_placeholders());
}

TEST(AlternatingLayerUnzipper, SmallestSplitOfTheLayerCounts) {
    Fan f(6, false);
    f.on_targets(lo::LAYER_UNZIPPING_LAYER_SPLIT, 4);
    // One node asking for 3 beats five asking for 4: the layer of s plus three sub-layers give 4
    // layers, where a split of 4 would give 5.
    f.b.store.node(f.t[2]).properties.set(lo::LAYER_UNZIPPING_LAYER_SPLIT, 3);
    ASSERT_TRUE(pr::alternating_layer_unzipper::process(f.b.store, f.b.graph));
    EXPECT_EQ(f.layer_count(), 4U);
}

// The dummy d takes a turn itself: a, c, d, e have turns 0, 1, 2, 3, so without the reset e falls
// on 3 % 2 = 1. With it, counting starts again after d and e gets 0.
TEST(AlternatingLayerUnzipper, LongEdgeDummiesRestartTheAlternation) {
    for (bool reset : {true, false}) {
        LGraphBuilder b;
        const LayerId l = b.layer();
        const LNodeId a = b.node_in(l);
        const LNodeId c = b.node_in(l);
        const LNodeId d = b.typed_node_in(l, NodeType::LONG_EDGE);
        const LNodeId e = b.node_in(l);
        // Switching the reset off on this one node is enough for the layer.
        if (!reset) b.store.node(e).properties.set(lo::LAYER_UNZIPPING_RESET_ON_LONG_EDGES, false);
        ASSERT_TRUE(pr::alternating_layer_unzipper::process(b.store, b.graph));
        const auto& layers = b.store.graph(b.graph).layers;
        ASSERT_EQ(layers.size(), 2U);
        EXPECT_EQ(b.store.node(a).layer, layers[0]);
        EXPECT_EQ(b.store.node(c).layer, layers[1]);
        EXPECT_EQ(b.store.node(d).layer, layers[0]);
        EXPECT_EQ(b.store.node(e).layer, layers[reset ? 0 : 1]) << reset;
        // The placeholder left for c is gone again.
        EXPECT_EQ(b.store.layer(layers[0]).nodes.size(), reset ? 3U : 2U);
    }
}

TEST(AlternatingLayerUnzipper, MinimizeUnzipsOnlyTallEnoughLayers) {
    // With nodes 30 high, 20 of them are tall enough to be unzipped and 10 are not, so the latter
    // keep their two layers.
    const struct { std::size_t count; std::size_t layers; } cases[] = {{20, 3}, {10, 2}};
    for (const auto& c : cases) {
        Fan f(c.count, false, {30, 30});
        f.on_targets(lo::LAYER_UNZIPPING_MINIMIZE_EDGE_LENGTH, true);
        ASSERT_TRUE(pr::alternating_layer_unzipper::process(f.b.store, f.b.graph));
        EXPECT_EQ(f.layer_count(), c.layers) << c.count;
    }
}

TEST(AlternatingLayerUnzipper, AdjacentLayersKeepTheirOwnSubLayersBehindThem) {
    LGraphBuilder b;
    const auto n = b.layers({3, 3});
    // A copy, because the processor inserts into the live list that after refers to.
    const auto before = b.store.graph(b.graph).layers;
    ASSERT_TRUE(pr::alternating_layer_unzipper::process(b.store, b.graph));
    const auto& after = b.store.graph(b.graph).layers;
    ASSERT_EQ(after.size(), 4U);
    EXPECT_EQ(after[0], before[0]);
    // The first layer's sub-layer goes directly behind it and moves the second layer from index 1
    // to 2.
    EXPECT_EQ(after[2], before[1]);
    EXPECT_EQ(b.store.node(n[0][1]).layer, after[1]);
    EXPECT_EQ(b.store.node(n[1][1]).layer, after[3]);
}

TEST(AlternatingLayerUnzipper, ATallLayerUnzipsInOnePass) {
    Fan f(100000, true);
    ASSERT_TRUE(pr::alternating_layer_unzipper::process(f.b.store, f.b.graph));
    ASSERT_EQ(f.layer_count(), 4U);
    // Each sub-layer holds 50000 targets and 50000 dummies: in layer 1 the dummies lead to moved
    // targets, in layer 2 they lead from unmoved ones to z. The size makes work that grows with
    // the square of the layer noticeable.
    EXPECT_EQ(f.layer(1).size(), 100000U);
    EXPECT_EQ(f.layer(2).size(), 100000U);
    EXPECT_TRUE(f.no_placeholders());
}

}  // namespace
