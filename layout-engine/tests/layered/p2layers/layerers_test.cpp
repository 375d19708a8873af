// The layerers besides network simplex on the small graphs that show their layers and orders:
// longest path both ways, interactive, Coffman-Graham, stretch width, min width and model order.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/p2layers/p2layers.hpp"
#include "core/javacompat/java_random.hpp"
#include "core/options_gen/core_options.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace morvik::alg_layered;
using lgraph_builder::LEdgeId;
using lgraph_builder::LGraphBuilder;
using lgraph_builder::LNodeId;
using lgraph_builder::NodeType;
using options_gen::LayeringStrategy;
namespace ip = internal_properties;
namespace lo = options_gen;
using L = LayeringStrategy;
using Layers = std::vector<std::vector<LNodeId>>;

struct Layering {
    LGraphBuilder b;

    std::vector<LNodeId> nodes(int n, double height = 0) {
        std::vector<LNodeId> out;
        for (int i = 0; i < n; ++i) out.push_back(b.node({10, height}));
        return out;
    }
    void chain(const std::vector<LNodeId>& n) {
        for (std::size_t i = 0; i + 1 < n.size(); ++i) b.connect(n[i], n[i + 1]);
    }
    morvik::graph::PropertyMap& properties() { return b.store.graph(b.graph).properties; }
    morvik::alg_layered::StepResult try_run(L strategy) {
        morvik::core::javacompat::JavaRandom random(1);
        return p2layers::process(strategy, b.store, b.graph, random);
    }
    Layers run(L strategy) {
        const auto result = try_run(strategy);
        EXPECT_TRUE(result) << (result ? "" : result.error());
        EXPECT_TRUE(b.store.graph(b.graph).layerless_nodes.empty());
        return layers();
    }
    Layers layers() const {
        Layers out;
        for (auto layer : b.store.graph(b.graph).layers) out.push_back(b.store.layer(layer).nodes);
        return out;
    }
};

constexpr L ALL[] = {L::LONGEST_PATH, L::LONGEST_PATH_SOURCE, L::COFFMAN_GRAHAM, L::INTERACTIVE, L::STRETCH_WIDTH,
                     L::MIN_WIDTH,    L::BF_MODEL_ORDER,      L::DF_MODEL_ORDER};

TEST(Layerers, EmptyGraphGetsNoLayer) {
    for (L strategy : ALL) {
        Layering t;
        EXPECT_TRUE(t.run(strategy).empty()) << graph::debug_text(strategy);
    }
}

TEST(Layerers, ChainGetsOneLayerPerNode) {
    for (L strategy : ALL) {
        Layering t;
        const auto n = t.nodes(3, 20);
        for (int i = 0; i < 3; ++i) {
            t.b.store.node(n[i]).properties.set(ip::MODEL_ORDER, i);
            t.b.store.node(n[i]).position.x = 0;
        }
        t.chain(n);
        EXPECT_EQ(t.run(strategy), (Layers{{n[0]}, {n[1]}, {n[2]}})) << graph::debug_text(strategy);
    }
}

TEST(Layerers, LongChainsNeedNoDeepRecursion) {
    for (L strategy : {L::LONGEST_PATH, L::LONGEST_PATH_SOURCE, L::STRETCH_WIDTH, L::MIN_WIDTH, L::BF_MODEL_ORDER,
                       L::DF_MODEL_ORDER}) {
        Layering t;
        const auto n = t.nodes(100000);
        for (int i = 0; i < 100000; ++i) t.b.store.node(n[i]).properties.set(ip::MODEL_ORDER, i);
        t.chain(n);
        const Layers layers = t.run(strategy);
        ASSERT_EQ(layers.size(), 100000u) << graph::debug_text(strategy);
        EXPECT_EQ(layers.back(), (std::vector<LNodeId>{n.back()}));
    }
    // The reduction of Coffman-Graham searches from every node; interactive moves nodes one layer at
    // a time out of one span.
    for (L strategy : {L::COFFMAN_GRAHAM, L::INTERACTIVE}) {
        Layering t;
        const auto n = t.nodes(3000);
        t.chain(n);
        EXPECT_EQ(t.run(strategy).size(), 3000u) << graph::debug_text(strategy);
    }
}

TEST(LongestPathLayering, SinksOrSourcesShareALayer) {
    Layering t;
    const auto n = t.nodes(4);
    t.b.connect(n[0], n[1]);
    t.b.connect(n[0], n[2]);
    t.b.connect(n[1], n[3]);
    EXPECT_EQ(t.run(L::LONGEST_PATH), (Layers{{n[0]}, {n[1]}, {n[3], n[2]}}));
    Layering s;
    const auto m = s.nodes(4);
    s.b.connect(m[0], m[1]);
    s.b.connect(m[0], m[2]);
    s.b.connect(m[1], m[3]);
    EXPECT_EQ(s.run(L::LONGEST_PATH_SOURCE), (Layers{{m[0]}, {m[1], m[2]}, {m[3]}}));
    // The layer of c was made first; the others went in front of it.
    EXPECT_EQ(t.b.store.graph(t.b.graph).layers.back().value, 0u);
}

TEST(LongestPathLayering, SelfLoopsAndIsolatedNodes) {
    for (L strategy : {L::LONGEST_PATH, L::LONGEST_PATH_SOURCE}) {
        Layering t;
        const auto n = t.nodes(3);
        t.b.connect(n[1], n[1]);
        t.b.connect(n[0], n[2]);
        const Layers layers = t.run(strategy);
        if (strategy == L::LONGEST_PATH) {
            EXPECT_EQ(layers, (Layers{{n[0]}, {n[2], n[1]}}));
        } else {
            EXPECT_EQ(layers, (Layers{{n[0], n[1]}, {n[2]}}));
        }
    }
}

TEST(InteractiveLayering, SpansFromPositions) {
    struct Node {
        double x, width;
    };
    struct Case {
        std::vector<Node> nodes;
        std::vector<std::vector<int>> layers;
    };
    const Case cases[] = {
        {{{0, 10}, {5, 10}}, {{0, 1}}},                 // overlapping
        {{{0, 10}, {10, 10}}, {{0}, {1}}},              // touching
        {{{3, 0}, {3.5, 0}, {4.5, 1}}, {{0, 1}, {2}}},  // width 0 covers one unit
        {{{0, 5}, {20, 5}, {3, 20}}, {{0, 2, 1}}},      // merged spans
        {{{10, 5}, {0, 5}}, {{1}, {0}}},                // left of every span
        {{{1e308, 1}, {-1e308, 1}}, {{1}, {0}}},
    };
    for (const Case& c : cases) {
        Layering t;
        std::vector<LNodeId> n;
        for (const Node& node : c.nodes) {
            n.push_back(t.b.node({node.width, 10}));
            t.b.store.node(n.back()).position.x = node.x;
        }
        Layers expected;
        for (const auto& layer : c.layers) {
            auto& out = expected.emplace_back();
            for (int i : layer) out.push_back(n[i]);
        }
        EXPECT_EQ(t.run(L::INTERACTIVE), expected) << c.nodes.size();
        for (LNodeId node : n) EXPECT_EQ(t.b.store.node(node).id, 1);
    }
}

TEST(InteractiveLayering, RepairMovesTargetsRightwards) {
    // a -> b in one span: b moves on to d's layer. c (right) -> d (left): d moves to a new layer
    // behind c, and d's target e follows.
    Layering t;
    const auto n = t.nodes(5);
    const double xs[] = {0, 0, 40, 20, 40};
    for (int i = 0; i < 5; ++i) {
        t.b.store.node(n[i]).position.x = xs[i];
        t.b.store.node(n[i]).size.x = 5;
    }
    t.b.connect(n[0], n[1]);
    t.b.connect(n[2], n[3]);
    t.b.connect(n[3], n[4]);
    EXPECT_EQ(t.run(L::INTERACTIVE), (Layers{{n[0]}, {n[1]}, {n[2]}, {n[3]}, {n[4]}}));
    std::vector<std::int32_t> ids;
    for (auto layer : t.b.store.graph(t.b.graph).layers) ids.push_back(t.b.store.layer(layer).id);
    EXPECT_EQ(ids, (std::vector<std::int32_t>{0, 1, 2, 3, 4}));

    // q's span empties when r -> q moves q behind r; the empty layer leaves without renumbering.
    Layering u;
    const auto m = u.nodes(3);
    const double mx[] = {0, 20, 40};
    for (int i = 0; i < 3; ++i) {
        u.b.store.node(m[i]).position.x = mx[i];
        u.b.store.node(m[i]).size.x = 5;
    }
    u.b.connect(m[2], m[1]);
    EXPECT_EQ(u.run(L::INTERACTIVE), (Layers{{m[0]}, {m[2]}, {m[1]}}));
    ids.clear();
    for (auto layer : u.b.store.graph(u.b.graph).layers) ids.push_back(u.b.store.layer(layer).id);
    EXPECT_EQ(ids, (std::vector<std::int32_t>{0, 2, 3}));
}

TEST(CoffmanGrahamLayering, DiamondAndBounds) {
    {
        Layering t;
        const auto n = t.nodes(4);
        t.b.connect(n[0], n[1]);
        t.b.connect(n[0], n[2]);
        t.b.connect(n[1], n[3]);
        t.b.connect(n[2], n[3]);
        EXPECT_EQ(t.run(L::COFFMAN_GRAHAM), (Layers{{n[0]}, {n[2], n[1]}, {n[3]}}));
    }
    {
        Layering t;  // the edge a -> c is transitive
        const auto n = t.nodes(3);
        t.chain(n);
        t.b.connect(n[0], n[2]);
        EXPECT_EQ(t.run(L::COFFMAN_GRAHAM), (Layers{{n[0]}, {n[1]}, {n[2]}}));
    }
    struct Case {
        std::int32_t bound;
        std::vector<std::vector<int>> layers;
    };
    const Case cases[] = {
        {2147483647, {{2, 1, 0}}},
        {2, {{0}, {2, 1}}},
        {1, {{0}, {1}, {2}}},
        // A bound of 0 or less leaves the first layer empty; it stays last for
        // LAYER_CONSTRAINT_POSTPROCESSOR to remove.
        {0, {{0}, {1}, {2}, {}}},
        {-5, {{0}, {1}, {2}, {}}},
    };
    for (const Case& c : cases) {
        Layering t;
        const auto n = t.nodes(3);
        t.properties().set(lo::LAYERING_COFFMAN_GRAHAM_LAYER_BOUND, c.bound);
        Layers expected;
        for (const auto& layer : c.layers) {
            auto& out = expected.emplace_back();
            for (int i : layer) out.push_back(n[i]);
        }
        EXPECT_EQ(t.run(L::COFFMAN_GRAHAM), expected) << c.bound;
    }
}

TEST(StretchWidthLayering, WorkedExamples) {
    {
        Layering t;  // isolated nodes of equal height: a layer each
        const auto n = t.nodes(3, 20);
        EXPECT_EQ(t.run(L::STRETCH_WIDTH), (Layers{{n[2]}, {n[1]}, {n[0]}}));
    }
    {
        Layering t;  // no NORMAL node: a longest-path layering from the sinks
        std::vector<LNodeId> n;
        for (int i = 0; i < 3; ++i) n.push_back(t.b.node({10, 20}, NodeType::LONG_EDGE));
        t.b.connect(n[0], n[2]);
        t.b.connect(n[1], n[2]);
        EXPECT_EQ(t.run(L::STRETCH_WIDTH), (Layers{{n[0], n[1]}, {n[2]}}));
    }
}

TEST(StretchWidthLayering, EndsForZeroAndExtremeSizes) {
    // A NORMAL node without height beside a taller one: the taller node's size would be infinite.
    struct Case {
        double source_height, target_height, spacing;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {{5, 0, 10}, {0, 5, 10}, {inf, 1, 10}, {1e308, 0, 1e308}, {5, 0, inf}, {20, 20, 0}};
    for (const Case& c : cases) {
        Layering t;
        const LNodeId v = t.b.node({10, c.source_height});
        const LNodeId z = t.b.node({10, c.target_height});
        t.b.connect(v, z);
        t.properties().set(morvik::core::options_gen::SPACING_EDGE_EDGE, c.spacing);
        EXPECT_EQ(t.run(L::STRETCH_WIDTH), (Layers{{v}, {z}})) << c.source_height << " " << c.spacing;
    }
}

TEST(MinWidthLayering, WorkedExamples) {
    struct Case {
        std::int32_t upper_bound;
        std::int32_t scaling;
        std::vector<std::vector<int>> layers;
    };
    const Case cases[] = {
        {4, 2, {{4, 5}, {0, 1, 2, 3}}},
        {0, 2, {{5}, {4}, {3}, {2}, {1}, {0}}},
        {2147483647, 2147483647, {{0, 1, 2, 3, 4, 5}}},
        // Eight trials; of equal widths and layer counts the earliest wins.
        {-1, -1, {{5}, {4}, {3}, {2}, {1}, {0}}},
    };
    for (const Case& c : cases) {
        Layering t;
        const auto n = t.nodes(6, 20);
        t.properties().set(lo::LAYERING_MIN_WIDTH_UPPER_BOUND_ON_WIDTH, c.upper_bound);
        t.properties().set(lo::LAYERING_MIN_WIDTH_UPPER_LAYER_ESTIMATION_SCALING_FACTOR, c.scaling);
        Layers expected;
        for (const auto& layer : c.layers) {
            auto& out = expected.emplace_back();
            for (int i : layer) out.push_back(n[i]);
        }
        EXPECT_EQ(t.run(L::MIN_WIDTH), expected) << c.upper_bound << " " << c.scaling;
    }
}

TEST(ModelOrderLayering, BreadthFirst) {
    {
        Layering t;  // a, b without edges and a -> c
        const auto n = t.nodes(3);
        for (int i = 0; i < 3; ++i) t.b.store.node(n[i]).properties.set(ip::MODEL_ORDER, i);
        t.b.connect(n[0], n[2]);
        EXPECT_EQ(t.run(L::BF_MODEL_ORDER), (Layers{{n[0], n[1]}, {n[2]}}));
    }
    {
        Layering t;  // a -> label L -> b
        const auto n = t.nodes(2);
        const LNodeId label = t.b.node({}, NodeType::LABEL);
        for (int i = 0; i < 2; ++i) t.b.store.node(n[i]).properties.set(ip::MODEL_ORDER, i);
        t.b.connect(n[0], label);
        t.b.connect(label, n[1]);
        EXPECT_EQ(t.run(L::BF_MODEL_ORDER), (Layers{{n[0]}, {label}, {n[1]}}));
        std::vector<std::int32_t> ids;
        for (auto layer : t.b.store.graph(t.b.graph).layers) ids.push_back(t.b.store.layer(layer).id);
        EXPECT_EQ(ids, (std::vector<std::int32_t>{0, 1, 2}));
    }
}

TEST(ModelOrderLayering, DepthFirstDefersChainsFromSources) {
    Layering t;  // a -> b and d -> e, model order a, b, d, e
    const auto n = t.nodes(4);
    for (int i = 0; i < 4; ++i) t.b.store.node(n[i]).properties.set(ip::MODEL_ORDER, i);
    t.b.connect(n[0], n[1]);
    t.b.connect(n[2], n[3]);
    EXPECT_EQ(t.run(L::DF_MODEL_ORDER), (Layers{{n[0], n[2]}, {n[1], n[3]}}));
}

TEST(ModelOrderLayering, AMissingModelOrderFailsAndChangesNothing) {
    const std::pair<L, std::string> cases[] = {
        {L::BF_MODEL_ORDER, "The BF model order layer assigner requires all real nodes to have a model order."},
        {L::DF_MODEL_ORDER, "The DF model order layer assigner requires all real nodes to have a model order."},
    };
    for (const auto& [strategy, message] : cases) {
        Layering t;
        const auto n = t.nodes(2);
        t.b.store.node(n[0]).properties.set(ip::MODEL_ORDER, 0);
        const auto result = t.try_run(strategy);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), message);
        EXPECT_EQ(t.b.store.graph(t.b.graph).layerless_nodes, n);
        EXPECT_TRUE(t.b.store.graph(t.b.graph).layers.empty());
        Layering single;  // a single real node is never compared
        const auto m = single.nodes(1);
        EXPECT_EQ(single.run(strategy), (Layers{{m[0]}}));
    }
}

TEST(ModelOrderLayering, NodesNoRealNodePlacesStillGetALayer) {
    // An external-port dummy feeding a, one fed by b, one alone; a label on b -> a with a placed
    // first: each lands next to its neighbour (the label in a new first layer), the lone one in the
    // first layer. The label then stands before b, its predecessor, so it moves just behind b and a
    // just behind the label: every edge leads into a later layer.
    for (L strategy : {L::BF_MODEL_ORDER, L::DF_MODEL_ORDER}) {
        Layering t;
        const auto n = t.nodes(2);
        t.b.store.node(n[0]).properties.set(ip::MODEL_ORDER, 0);
        t.b.store.node(n[1]).properties.set(ip::MODEL_ORDER, 1);
        const LNodeId label = t.b.node({}, NodeType::LABEL);
        t.b.connect(n[1], label);
        t.b.connect(label, n[0]);
        const LNodeId in = t.b.node({}, NodeType::EXTERNAL_PORT);
        const LNodeId out = t.b.node({}, NodeType::EXTERNAL_PORT);
        const LNodeId alone = t.b.node({}, NodeType::EXTERNAL_PORT);
        t.b.connect(in, n[0]);
        t.b.connect(n[1], out);
        const Layers layers = t.run(strategy);
        EXPECT_EQ(layers, (Layers{{in, alone}, {n[1]}, {out, label}, {n[0]}})) << graph::debug_text(strategy);
    }
}

}  // namespace
