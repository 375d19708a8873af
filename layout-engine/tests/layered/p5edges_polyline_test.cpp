// The polyline router: layer placement, gaps grown by the vertical spans, in-layer bends.
#include <gtest/gtest.h>

#include "alg_layered/layered_options.hpp"
#include "alg_layered/p5edges/polyline.hpp"
#include "core/options_gen/core_options.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace lgraph_builder;
namespace polyline = morvik::alg_layered::p5edges::polyline;
namespace lo = morvik::alg_layered::options_gen;
using Points = std::vector<KVector>;

void route(LGraphBuilder& b) { ASSERT_TRUE(polyline::process(b.store, b.graph)); }

LNodeId box(LGraphBuilder& b, LayerId layer, double y) {
    const LNodeId n = b.node_in(layer, {20.0, 20.0});
    b.store.node(n).position.y = y;
    b.store.layer(layer).size.x = 20.0;
    return n;
}

TEST(PolylineRouter, NoLayersGiveWidthZero) {
    LGraphBuilder b;
    b.store.graph(b.graph).size.x = 5.0;
    route(b);
    EXPECT_EQ(b.store.graph(b.graph).size.x, 0.0);
}

TEST(PolylineRouter, TheGapGrowsWithTheVerticalSpanTimesTheSlopeFactor) {
    struct Case {
        std::optional<double> node_spacing, edge_spacing;
        double second_x;
    };
    // f = 0.2 with the default spacings: 30 x 0.2 + 20; zero spacings give f = 0.4: 30 x 0.4 + 0.
    for (const Case c : {Case{std::nullopt, std::nullopt, 46.0}, Case{0.0, 0.0, 32.0}, Case{40.0, 40.0, 72.0}}) {
        LGraphBuilder b;
        if (c.node_spacing) b.store.graph(b.graph).properties.set(lo::SPACING_NODE_NODE_BETWEEN_LAYERS, *c.node_spacing);
        if (c.edge_spacing) b.store.graph(b.graph).properties.set(lo::SPACING_EDGE_EDGE_BETWEEN_LAYERS, *c.edge_spacing);
        const LNodeId a = box(b, b.layer(), 0.0);
        const LNodeId z = box(b, b.layer(), 30.0);
        const LEdgeId e = b.edge(b.port(a, PortSide::EAST, {}, {20.0, 10.0}), b.port(z, PortSide::WEST, {}, {0.0, 10.0}));
        route(b);
        EXPECT_EQ(b.store.node(a).position.x, 0.0);
        EXPECT_EQ(b.store.node(z).position.x, c.second_x);
        EXPECT_EQ(b.store.graph(b.graph).size.x, c.second_x + 20.0);
        EXPECT_TRUE(b.store.edge(e).bend_points.empty());
    }
}

TEST(PolylineRouter, InLayerEdgesBendBesideTheLayer) {
    struct Case {
        PortSide side;
        double port_x, node_x, bend_x, width;
    };
    // East: 40 x 0.2 beyond the right border, the span after the layer. West: as far before the
    // left border, the span before the layer.
    for (const Case c : {Case{PortSide::EAST, 20.0, 0.0, 28.0, 28.0}, Case{PortSide::WEST, 0.0, 8.0, 0.0, 28.0}}) {
        LGraphBuilder b;
        const LayerId layer = b.layer();
        const LNodeId top = box(b, layer, 0.0);
        const LNodeId bottom = box(b, layer, 40.0);
        const LEdgeId e = b.edge(b.port(top, c.side, {}, {c.port_x, 10.0}), b.port(bottom, c.side, {}, {c.port_x, 10.0}));
        route(b);
        EXPECT_EQ(b.store.node(top).position.x, c.node_x);
        EXPECT_EQ(b.store.edge(e).bend_points, (Points{{c.bend_x, 30.0}}));
        EXPECT_EQ(b.store.graph(b.graph).size.x, c.width);
    }
}

TEST(PolylineRouter, APortFartherThanTheZoneFromTheBorderBendsAtItsHeight) {
    LGraphBuilder b;
    const LayerId first = b.layer();
    const LNodeId narrow = b.node_in(first, {10.0, 20.0});
    b.store.node(narrow).properties.set(morvik::core::options_gen::ALIGNMENT, morvik::core::options_gen::Alignment::LEFT);
    b.store.layer(first).size.x = 20.0;
    const LNodeId z = box(b, b.layer(), 30.0);
    const LPortId out = b.port(narrow, PortSide::EAST, {}, {10.0, 10.0});
    const LEdgeId e = b.edge(out, b.port(z, PortSide::WEST, {}, {0.0, 10.0}));
    b.edge(out, b.port(z, PortSide::WEST, {}, {0.0, 12.0}));
    route(b);
    ASSERT_EQ(b.store.node(narrow).position.x, 0.0);
    EXPECT_EQ(b.store.edge(e).bend_points, (Points{{20.0, 10.0}}));
    EXPECT_EQ(b.store.edge(e).properties.get(morvik::core::options_gen::JUNCTION_POINTS).points, (Points{{20.0, 10.0}}));
}

}  // namespace
