// The polyline router: layer placement, gaps grown by the vertical spans, in-layer bends.
#include <gtest/gtest.h>

#include "alg_layered/layered_options.hpp"
#include "alg_layered/p5edges/polyline.hpp"
#include "core/options_gen/core_options.hpp"
#include "abort_text.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace lgraph_builder;
namespace polyline = morvik::alg_layered::p5edges::polyline;
namespace lo = morvik::alg_layered::options_gen;
namespace ip = morvik::alg_layered::internal_properties;
namespace copt = morvik::core::options_gen;
using Points = std::vector<KVector>;

// A failed ASSERT in here returns from this helper and not from the calling test, which then goes
// on with its own checks.
void route(LGraphBuilder& b) { ASSERT_TRUE(polyline::process(b.store, b.graph)); }

// Adds a 20 x 20 node at height y and sets the layer's width to 20. The width is assigned, not
// enlarged, so a test that needs a wider layer has to set it after this call.
LNodeId box(LGraphBuilder& b, LayerId layer, double y) {
    const LNodeId n = b.node_in(layer, {20.0, 20.0});
    b.store.node(n).position.y = y;
    b.store.layer(layer).size.x = 20.0;
    return n;
}

TEST(PolylineRouter, NoLayersGiveWidthZero) {
    LGraphBuilder b;
    // The width starts at 5 so that the zero below shows it was written.
    b.store.graph(b.graph).size.x = 5.0;
    route(b);
    EXPECT_EQ(b.store.graph(b.graph).size.x, 0.0);
}

TEST(PolylineRouter, TheGapGrowsWithTheVerticalSpanTimesTheSlopeFactor) {
    struct Case {
        // An empty value leaves the property unset, so the default spacing applies. That is
        // different from setting zero.
        std::optional<double> node_spacing, edge_spacing;
        double second_x;
    };
    // f = 0.2 with the default spacings: 30 x 0.2 + 20; zero spacings give f = 0.4: 30 x 0.4 + 0.
    // Negative spacings give a negative f (-0.2 here) and still finish: 30 x -0.2 - 20.
    for (const Case c : {Case{std::nullopt, std::nullopt, 46.0}, Case{0.0, 0.0, 32.0}, Case{40.0, 40.0, 72.0},
                         Case{-20.0, 10.0, -6.0}}) {
        // The second layer starts at the first layer's width plus the gap, 20 + 6 + 20 = 46 by
        // default. The factor follows 0.4 x min(1, edge spacing / node spacing): 40 and 40 give
        // 0.4, so 20 + 12 + 40 = 72, while 10 over -20 gives -0.2, so 20 - 6 - 20 = -6.
        LGraphBuilder b;
        if (c.node_spacing) b.store.graph(b.graph).properties.set(lo::SPACING_NODE_NODE_BETWEEN_LAYERS, *c.node_spacing);
        if (c.edge_spacing) b.store.graph(b.graph).properties.set(lo::SPACING_EDGE_EDGE_BETWEEN_LAYERS, *c.edge_spacing);
        const LNodeId a = box(b, b.layer(), 0.0);
        const LNodeId z = box(b, b.layer(), 30.0);
        // Both ports lie 10 below the top of their node, so the vertical span is the difference of
        // the node heights, 30.
        const LEdgeId e = b.edge(b.port(a, PortSide::EAST, {}, {20.0, 10.0}), b.port(z, PortSide::WEST, {}, {0.0, 10.0}));
        route(b);
        EXPECT_EQ(b.store.node(a).position.x, 0.0);
        EXPECT_EQ(b.store.node(z).position.x, c.second_x);
        // The total ends at the right border of the last layer; no spacing is added after it. For
        // the negative case this gives -6 + 20 = 14.
        EXPECT_EQ(b.store.graph(b.graph).size.x, c.second_x + 20.0);
        // Both ports lie on the border of their layer, so the line can leave the layer without a
        // bend.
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
        // The two ports face the same way at heights 10 and 50. The bend lies halfway between
        // them, at 30, and 8 away from the layer: at 20 + 8 = 28 in the east, or at 0 in the west,
        // where the layer itself moves to 8.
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
    // Left alignment keeps the 10-wide node at 0 in its 20-wide layer, so its port lies 10 from
    // the right border. Centred, it would stand at 5 and the distance would be different.
    b.store.node(narrow).properties.set(morvik::core::options_gen::ALIGNMENT, morvik::core::options_gen::Alignment::LEFT);
    b.store.layer(first).size.x = 20.0;
    const LNodeId z = box(b, b.layer(), 30.0);
    const LPortId out = b.port(narrow, PortSide::EAST, {}, {10.0, 10.0});
    const LEdgeId e = b.edge(out, b.port(z, PortSide::WEST, {}, {0.0, 10.0}));
    // A second edge at the same port is needed for the junction point expected below; a port with
    // one edge gets none.
    b.edge(out, b.port(z, PortSide::WEST, {}, {0.0, 12.0}));
    route(b);
    ASSERT_EQ(b.store.node(narrow).position.x, 0.0);
    // The bend lies on the layer border at the height of the port. The line first runs level out
    // of the layer and slants in the gap.
    EXPECT_EQ(b.store.edge(e).bend_points, (Points{{20.0, 10.0}}));
    EXPECT_EQ(b.store.edge(e).properties.get(morvik::core::options_gen::JUNCTION_POINTS).points, (Points{{20.0, 10.0}}));
}

// A left-aligned 20-wide node in a layer `gap` wider, its EAST port 10 below its top, joined to a node
// of the next layer whose WEST port lies `dy` lower.
struct Zone {
    LGraphBuilder b;
    LNodeId a, z;
    LEdgeId e;
    Zone(double gap, double dy) {
        const LayerId first = b.layer();
        a = b.node_in(first, {20.0, 20.0});
        b.store.node(a).properties.set(copt::ALIGNMENT, copt::Alignment::LEFT);
        // The port lies at x = 20 and the right border at 20 + gap, so gap is exactly the distance
        // from port to border that decides about a bend. The width has to be set by hand here,
        // since node_in is used in place of box.
        b.store.layer(first).size.x = 20.0 + gap;
        z = box(b, b.layer(), dy);
        e = b.edge(b.port(a, PortSide::EAST, {}, {20.0, 10.0}), b.port(z, PortSide::WEST, {}, {0.0, 10.0}));
    }
};

TEST(PolylineRouter, APortBendsOnlyBeyondTheZoneAndOnlyForEdgesMoreThanOneApart) {
    struct Case {
        double gap, dy;
        bool bends;
    };
    // Both limits are exclusive. A distance of 2.0 still lies in the zone and 2.5 does not; a
    // height difference of 1.0 is too small and 1.5 is enough. With a NaN difference the
    // comparison is false, so no bend is made.
    for (const Case c : {Case{2.0, 30.0, false}, Case{2.5, 30.0, true}, Case{2.5, 1.0, false}, Case{2.5, 1.5, true},
                         Case{2.5, std::nan(""), false}}) {
        Zone t(c.gap, c.dy);
        route(t.b);
        // An expected bend lies on the border at the port's height, for example (22.5, 10) for a
        // gap of 2.5.
        EXPECT_EQ(t.b.store.edge(t.e).bend_points, (c.bends ? Points{{20.0 + c.gap, 10.0}} : Points{})) << c.gap << " " << c.dy;
        EXPECT_FALSE(t.b.store.edge(t.e).properties.has(copt::JUNCTION_POINTS));
    }
}

TEST(PolylineRouter, NaNPositionsAndSpansBendNothingAndLeaveTheGapFinite) {
    Zone t(5.0, 30.0);
    // The node's height and the port's x are both made NaN, so neither the vertical span nor the
    // distance to the border can be worked out.
    t.b.store.node(t.a).position.y = std::nan("");
    t.b.store.port(t.b.store.edge(t.e).source.value()).position.x = std::nan("");
    route(t.b);
    EXPECT_TRUE(t.b.store.edge(t.e).bend_points.empty());
    // The NaN span adds nothing to the gap, so the second layer starts at 25 + 20 = 45 and the
    // total is 45 + 20 = 65. If the NaN got into the maximum, the positions after it would be
    // lost.
    EXPECT_EQ(t.b.store.node(t.z).position.x, 45.0);
    EXPECT_EQ(t.b.store.graph(t.b.graph).size.x, 65.0);
}

TEST(PolylineRouter, ALongEdgeDummyWithAnInLayerEdgeBendsInsideTheZone) {
    for (const bool in_layer : {true, false}) {
        LGraphBuilder b;
        const LNodeId a = box(b, b.layer(), 0.0);
        const LayerId middle = b.layer();
        // The dummy has no size, so its ports and its anchor lie at one point, in the middle of
        // the layer that is made 2 wide below.
        const LNodeId dummy = b.node_in(middle, {}, NodeType::LONG_EDGE);
        b.store.node(dummy).position.y = 40.0;
        b.store.layer(middle).size.x = 2.0;
        const LEdgeId e = b.edge(b.port(a, PortSide::EAST, {}, {20.0, 10.0}), b.port(dummy, PortSide::WEST));
        // With in_layer the dummy's second edge ends in the same layer, otherwise in the next one.
        // The first edge is the same in both runs, so the difference in its bends comes from that
        // edge alone.
        const LNodeId end = in_layer ? b.node_in(middle, {2.0, 2.0}) : box(b, b.layer(), 40.0);
        b.store.node(end).position.y = 80.0;
        b.edge(b.port(dummy, PortSide::EAST), b.port(end, in_layer ? PortSide::EAST : PortSide::WEST));
        route(b);
        // The dummy's anchor lies 1 from either border; the layer starts at 20 + 30 x 0.2 + 20.
        ASSERT_EQ(b.store.node(dummy).position.x, 47.0);
        // The distance of 1 would normally be too small for a bend. The in-layer edge forces one
        // on the layer's left border, x = 46, at the dummy's height of 40.
        EXPECT_EQ(b.store.edge(e).bend_points, (in_layer ? Points{{46.0, 40.0}} : Points{})) << in_layer;
    }
}

TEST(PolylineRouter, ExternalPortLayersGetNoNodeSpacing) {
    struct Case {
        PortSide side;
        double middle_x, last_x;
    };
    // For WEST and EAST the external layers have no width and no spacing, so the node stays at 0
    // and the last layer starts at 20. For NORTH they count as ordinary layers: 0 + 20 = 20, then
    // 20 + 20 + 20 = 60.
    for (const Case c : {Case{PortSide::WEST, 0.0, 20.0}, Case{PortSide::EAST, 0.0, 20.0}, Case{PortSide::NORTH, 20.0, 60.0}}) {
        LGraphBuilder b;
        const LNodeId west = b.node_in(b.layer(), {}, NodeType::EXTERNAL_PORT);
        const LNodeId a = box(b, b.layer(), 0.0);
        const LNodeId east = b.node_in(b.layer(), {}, NodeType::EXTERNAL_PORT);
        for (const LNodeId n : {west, east}) {
            b.store.node(n).properties.set(ip::EXT_PORT_SIDE, c.side);
            // The port heights are equal throughout, so the spans are zero and the gaps show
            // nothing but the node spacing.
            b.store.node(n).position.y = 10.0;
        }
        b.edge(b.port(west, PortSide::EAST), b.port(a, PortSide::WEST, {}, {0.0, 10.0}));
        b.edge(b.port(a, PortSide::EAST, {}, {20.0, 10.0}), b.port(east, PortSide::WEST));
        route(b);
        EXPECT_EQ(b.store.node(a).position.x, c.middle_x);
        EXPECT_EQ(b.store.node(east).position.x, c.last_x);
        // Nothing after the last layer.
        EXPECT_EQ(b.store.graph(b.graph).size.x, c.last_x);
    }
}

TEST(PolylineRouter, OneJunctionPerPositionAndOnlyAtPortsWithSeveralEdges) {
    for (const std::size_t edges : {1u, 3u}) {
        Zone t(5.0, 30.0);
        std::vector<LEdgeId> all{t.e};
        for (std::size_t i = 1; i < edges; ++i) {
            // The added edges share the source port and end at new ports in the same place, so
            // each gets its bend at the same point, 20 + 5 = 25.
            all.push_back(t.b.edge(t.b.store.edge(t.e).source.value(), t.b.port(t.z, PortSide::WEST, {}, {0.0, 10.0})));
        }
        route(t.b);
        for (std::size_t i = 0; i < edges; ++i) {
            EXPECT_EQ(t.b.store.edge(all[i]).bend_points, (Points{{25.0, 10.0}}));
            // Three edges bend at one point, but the junction there is recorded once, on the first
            // edge. The loop therefore expects the property at index 0 alone, and nowhere if the
            // port has a single edge.
            const bool junction = edges > 1 && i == 0;
            EXPECT_EQ(t.b.store.edge(all[i]).properties.has(copt::JUNCTION_POINTS), junction) << edges << " " << i;
        }
    }
}

TEST(PolylineRouter, ANorthSouthDummyStandsAtItsPortsAnchorAndNeedsAPortOrigin) {
    for (const bool with_origin : {true, false}) {
        LGraphBuilder b;
        const LayerId layer = b.layer();
        const LNodeId n = box(b, layer, 40.0);
        // This must come after box, which sets the width to 20. At 40 wide the node is centred at
        // (40 - 20) / 2 = 10.
        b.store.layer(layer).size.x = 40.0;
        const LPortId north = b.port(n, PortSide::NORTH, {4.0, 0.0}, {6.0, 0.0});
        const LNodeId dummy = b.node_in(layer, {}, NodeType::NORTH_SOUTH_PORT);
        const LPortId west = b.port(dummy, PortSide::WEST);
        const LNodeId a = box(b, b.layer(), 0.0);
        b.edge(b.port(a, PortSide::EAST), west);
        if (with_origin) {
            // The origin ties the dummy's port to the real north port, and the dummy's x is taken
            // from that port instead of from centring the dummy in its layer.
            b.origin(west, north);
            route(b);
            // Centred in the 40-wide layer, n stands at 10; its port's anchor at 10 + 6 + 2.
            EXPECT_EQ(b.store.node(dummy).position.x, 18.0);
        } else {
            // Without the origin there is no port to take the position from, so routing aborts.
            // The call goes to process directly, so the abort text can be captured.
            EXPECT_EQ(abort_text([&] { (void)polyline::process(b.store, b.graph); }),
                      "north/south port dummy port without LPort origin: none");
        }
    }
}

}  // namespace
