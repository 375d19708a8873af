// The orthogonal edge router on hand-built layered graphs: horizontal node placement, gap widths
// from routing slots, external-port layers, the single-precision running position.
#include <gtest/gtest.h>

#include <vector>

#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/p5edges/orthogonal.hpp"
#include "core/javacompat/java_random.hpp"
#include "core/options_gen/core_options.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace lgraph_builder;
using namespace morvik::alg_layered::p5edges;
namespace lopt = morvik::alg_layered::options_gen;
namespace copt = morvik::core::options_gen;
namespace ip = morvik::alg_layered::internal_properties;
using morvik::core::javacompat::JavaRandom;
using Points = std::vector<KVector>;

// A left-to-right graph after node placement: layers of the given widths; nodes with a y and a size.
struct Layered {
    LGraphBuilder b;
    std::vector<LayerId> layers;

    LayerId layer(double width) {
        const LayerId l = b.layer();
        b.store.layer(l).size = {width, 0};
        layers.push_back(l);
        return l;
    }
    LNodeId node(LayerId l, double y, KVector size = {30, 30}, NodeType type = NodeType::NORMAL) {
        const LNodeId n = b.node_in(l, size, type);
        b.store.node(n).position = {0, y};
        return n;
    }
    // An edge from an EAST port at dy below the source's top to a WEST port at dt below the target's.
    LEdgeId edge(LNodeId s, double ds, LNodeId t, double dt) {
        const LPortId out = b.port(s, PortSide::EAST, {}, {b.store.node(s).size.x, ds});
        const LPortId in = b.port(t, PortSide::WEST, {}, {0, dt});
        return b.edge(out, in);
    }
    double x(LNodeId n) { return b.store.node(n).position.x; }
    double width() { return b.store.graph(b.graph).size.x; }
    void route() {
        JavaRandom random(1);
        ASSERT_TRUE(orthogonal::process(b.store, b.graph, random).has_value());
    }
};

TEST(OrthogonalRouter, OneLayerWithoutEdges) {
    Layered g;
    const LayerId l = g.layer(30);
    const LNodeId wide = g.node(l, 0);
    const LNodeId narrow = g.node(l, 50, {10, 10});
    g.route();
    EXPECT_EQ(g.x(wide), 0.0);
    EXPECT_EQ(g.x(narrow), 10.0);  // no ports: centred
    EXPECT_EQ(g.width(), 30.0);
}

TEST(OrthogonalRouter, NoLayers) {
    Layered g;
    g.route();
    EXPECT_EQ(g.width(), 0.0);
}

TEST(OrthogonalRouter, StraightEdgesGetTheNodeSpacing) {
    Layered g;
    const LNodeId a = g.node(g.layer(30), 0);
    const LNodeId b = g.node(g.layer(30), 0);
    const LEdgeId e = g.edge(a, 15, b, 15);
    g.route();
    EXPECT_EQ(g.x(b), 50.0);
    EXPECT_EQ(g.width(), 80.0);
    EXPECT_TRUE(g.b.store.edge(e).bend_points.empty());
}

// Three parallel edges shifted by 20 need 3 slots: 2 x 10 + 10 + 10 = 40; one bent edge needs one
// slot: max(20, 0 + 10 + 10) = 20.
TEST(OrthogonalRouter, GapWidthFromTheRoutingSlots) {
    {
        Layered g;
        const LayerId l1 = g.layer(30);
        const LayerId l2 = g.layer(30);
        const LNodeId a = g.node(l1, 0, {30, 100});
        const LNodeId b = g.node(l2, 0, {30, 100});
        const LEdgeId e1 = g.edge(a, 10, b, 50);
        const LEdgeId e2 = g.edge(a, 30, b, 70);
        const LEdgeId e3 = g.edge(a, 50, b, 90);
        g.route();
        EXPECT_EQ(g.x(b), 70.0);
        EXPECT_EQ(g.width(), 100.0);
        EXPECT_EQ(g.b.store.edge(e1).bend_points, (Points{{60, 10}, {60, 50}}));
        EXPECT_EQ(g.b.store.edge(e2).bend_points, (Points{{50, 30}, {50, 70}}));
        EXPECT_EQ(g.b.store.edge(e3).bend_points, (Points{{40, 50}, {40, 90}}));
    }
    {
        Layered g;
        const LNodeId a = g.node(g.layer(30), 0);
        const LNodeId b = g.node(g.layer(30), 20);
        const LEdgeId e = g.edge(a, 10, b, 10);
        g.route();
        EXPECT_EQ(g.x(b), 50.0);
        EXPECT_EQ(g.b.store.edge(e).bend_points, (Points{{40, 10}, {40, 30}}));
    }
}

// Next to a layer of west external-port dummies the node spacing is no minimum.
TEST(OrthogonalRouter, ExternalPortLayerGetsThePlainIncrement) {
    for (const bool external : {false, true}) {
        Layered g;
        g.b.store.graph(g.b.graph).properties.set(lopt::SPACING_NODE_NODE_BETWEEN_LAYERS, 50.0);
        const LNodeId port = g.node(g.layer(10), 0, {10, 10}, external ? NodeType::EXTERNAL_PORT : NodeType::NORMAL);
        g.b.store.node(port).properties.set(ip::EXT_PORT_SIDE, PortSide::WEST);
        const LNodeId b = g.node(g.layer(30), 20);
        g.edge(port, 5, b, 5);
        g.route();
        EXPECT_EQ(g.x(b), external ? 30.0 : 60.0);
    }
}

// The running position is a float: widths and spacings of 0.1 add up in single precision.
TEST(OrthogonalRouter, WidthIsTheSinglePrecisionSum) {
    Layered g;
    g.b.store.graph(g.b.graph).properties.set(lopt::SPACING_NODE_NODE_BETWEEN_LAYERS, 0.1);
    std::vector<LNodeId> nodes;
    for (int i = 0; i < 4; ++i) nodes.push_back(g.node(g.layer(0.1), 0, {0.1, 1}));
    g.route();
    float x = 0.0f;
    double in_double = 0.0;
    std::vector<double> expected_x;
    for (int i = 0; i < 4; ++i) {
        expected_x.push_back(static_cast<double>(x));
        x = static_cast<float>(static_cast<double>(x) + 0.1);
        in_double += 0.1;
        if (i < 3) {
            x = static_cast<float>(static_cast<double>(x) + 0.1);
            in_double += 0.1;
        }
    }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g.x(nodes[i]), expected_x[i]);
    EXPECT_EQ(g.width(), static_cast<double>(x));
    EXPECT_NE(g.width(), in_double);
}

TEST(OrthogonalRouter, PlaceNodesHorizontallyByAlignment) {
    struct Case {
        copt::Alignment alignment;
        int incoming;
        int outgoing;
        KVector margin_left_right;
        double x;
    };
    // Layer width 100, node width 20, another node with margins 6 left and 8 right.
    const Case cases[] = {
        {copt::Alignment::LEFT, 0, 0, {0, 0}, 6},        // pushed right by the layer's left margin
        {copt::Alignment::RIGHT, 0, 0, {0, 0}, 80 - 8},  // pulled left by the right margin
        {copt::Alignment::CENTER, 0, 0, {0, 0}, 40},
        {copt::Alignment::AUTOMATIC, 0, 2, {0, 0}, 72},  // only outgoing: like RIGHT
        {copt::Alignment::AUTOMATIC, 1, 0, {0, 0}, 6},   // only incoming: like LEFT
        {copt::Alignment::AUTOMATIC, 1, 1, {0, 0}, 40},
        {copt::Alignment::TOP, 1, 3, {0, 0}, 60 - 4},    // ratio 0.75
        {copt::Alignment::LEFT, 0, 0, {10, 0}, 10},      // its own margin keeps it inside
        {copt::Alignment::RIGHT, 0, 0, {0, 30}, 50},
    };
    for (const Case& c : cases) {
        LGraphBuilder b;
        const LayerId l = b.layer();
        b.store.layer(l).size = {100, 0};
        const LNodeId n = b.node_in(l, {20, 20});
        const LNodeId other = b.node_in(l, {10, 10});
        b.store.node(other).margin.left = 6;
        b.store.node(other).margin.right = 8;
        b.store.node(n).margin.left = c.margin_left_right.x;
        b.store.node(n).margin.right = c.margin_left_right.y;
        b.store.node(n).properties.set(copt::ALIGNMENT, c.alignment);
        const LNodeId far = b.node({1, 1});
        for (int i = 0; i < c.incoming; ++i) b.edge(b.port(far), b.port(n));
        for (int i = 0; i < c.outgoing; ++i) b.edge(b.port(n), b.port(far));
        orthogonal::place_nodes_horizontally(b.store, l, 1000);
        EXPECT_EQ(b.store.node(n).position.x, 1000 + c.x) << static_cast<int>(c.alignment) << " " << c.incoming
                                                          << "/" << c.outgoing;
    }
}

}  // namespace
