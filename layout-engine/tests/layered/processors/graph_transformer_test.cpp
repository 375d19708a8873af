// Turning LEFT, DOWN and UP graphs into left-to-right ones and back.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/processors/graph_transformer.hpp"
#include "core/options_gen/core_options.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace lgraph_builder;
namespace pr = morvik::alg_layered::processors;
namespace gt = morvik::alg_layered::processors::graph_transformer;
namespace ip = morvik::alg_layered::internal_properties;
namespace lo = morvik::alg_layered::options_gen;
namespace copt = morvik::core::options_gen;
using copt::NodeLabelPlacement;
using Placement = morvik::graph::EnumSet<NodeLabelPlacement>;
using Nodes = std::vector<LNodeId>;

// A graph with something of every kind the transformations touch.
struct Sample {
    LGraphBuilder b;
    LNodeId a, c, ext;
    LPortId west, north, explicit_port;
    LEdgeId edge;

    Sample() {
        b.store.graph(b.graph).size = {200.0, 100.0};
        b.store.graph(b.graph).offset = {3.0, 4.0};
        // Four different values, so that a swap of the wrong two sides would show.
        b.store.graph(b.graph).padding = {1.0, 2.0, 3.0, 4.0};
        // The creation order matters: a, c and ext become nodes 0, 1 and 2 of the store, and
        // snapshot() reads nodes 0 and 2 by index.
        a = b.node({40.0, 30.0});
        c = b.node({20.0, 10.0});
        ext = b.node({5.0, 5.0}, NodeType::EXTERNAL_PORT);
        b.store.node(a).position = {10.0, 20.0};
        b.store.node(c).position = {100.0, 50.0};
        b.store.node(a).padding = {1.0, 2.0, 3.0, 4.0};
        b.store.node(a).properties.set(copt::ALIGNMENT, copt::Alignment::LEFT);
        b.store.node(a).properties.set(copt::POSITION, KVector{7.0, 8.0});
        b.store.node(a).properties.set(copt::NODE_LABELS_PLACEMENT,
                                       Placement{NodeLabelPlacement::H_LEFT, NodeLabelPlacement::V_TOP});
        west = b.port(a, PortSide::WEST, {4.0, 6.0}, {-4.0, 5.0});
        north = b.port(a, PortSide::NORTH, {2.0, 2.0}, {12.0, -2.0});
        explicit_port = b.port(c, PortSide::WEST, {4.0, 4.0}, {-4.0, 3.0});
        // An explicit anchor is transformed as a point, while the other ports get theirs from
        // their side and size. The sample has both kinds.
        b.store.port(explicit_port).explicit_anchor = true;
        b.store.port(explicit_port).anchor = {1.0, 3.0};
        // A nonzero index, since negating 0 would change nothing.
        b.store.port(west).properties.set(copt::PORT_INDEX, 3);
        edge = b.edge(west, explicit_port);
        b.store.edge(edge).bend_points = {{30.0, 40.0}, {60.0, 45.0}};
        b.edge_label(edge, "e", {10.0, 5.0});
        b.port_label(west, "p", {3.0, 2.0});
        b.node_label(a, "n", {6.0, 4.0});
        b.store.node(ext).properties.set(ip::EXT_PORT_SIDE, PortSide::EAST);
        // A separate constraint, because a transposition moves it from the layer to the position
        // within the layer; FIRST or LAST would not show that.
        b.store.node(ext).properties.set(lo::LAYERING_LAYER_CONSTRAINT, lo::LayerConstraint::LAST_SEPARATE);
    }

    // Everything the round trip must restore.
    auto snapshot() const {
        // Enums are stored as doubles so that all values fit one nested vector, which a single ==
        // can compare. The arithmetic must therefore come back exactly, without a tolerance.
        std::vector<std::vector<double>> values;
        for (const auto& n : b.store.nodes) {
            values.push_back({n.position.x, n.position.y, n.size.x, n.size.y, n.padding.top, n.padding.left});
        }
        for (const auto& p : b.store.ports) {
            values.push_back({p.position.x, p.position.y, p.size.x, p.anchor.x, p.anchor.y,
                              static_cast<double>(p.side), static_cast<double>(p.properties.get(copt::PORT_INDEX))});
        }
        for (const auto& l : b.store.labels) values.push_back({l.position.x, l.position.y, l.size.x, l.size.y});
        for (const KVector& v : b.store.edges[0].bend_points) values.push_back({v.x, v.y});
        // The layer constraint and the in-layer constraint are recorded together, since a
        // transposition turns one into the other and the way back must restore both.
        const auto& ext_options = b.store.nodes[2].properties;
        values.push_back({static_cast<double>(ext_options.get(ip::EXT_PORT_SIDE)),
                          static_cast<double>(ext_options.get(lo::LAYERING_LAYER_CONSTRAINT)),
                          static_cast<double>(ext_options.get(ip::IN_LAYER_CONSTRAINT)),
                          static_cast<double>(b.store.nodes[0].properties.get(copt::ALIGNMENT))});
        return values;
    }
};

TEST(GraphTransformer, PostUndoesPreForEveryDirection) {
    for (auto congruency : {lo::DirectionCongruency::READING_DIRECTION, lo::DirectionCongruency::ROTATION}) {
        for (auto direction : {copt::Direction::LEFT, copt::Direction::DOWN, copt::Direction::UP}) {
            // A new sample for each of the six combinations, so none starts from what another left
            // behind.
            Sample s;
            auto& options = s.b.store.graph(s.b.graph).properties;
            options.set(copt::DIRECTION, direction);
            options.set(lo::DIRECTION_CONGRUENCY, congruency);
            const auto before = s.snapshot();
            ASSERT_TRUE(gt::preprocess(s.b.store, s.b.graph));
            // Without this check, a preprocess that did nothing would pass the round trip.
            EXPECT_NE(s.snapshot(), before);
            ASSERT_TRUE(gt::postprocess(s.b.store, s.b.graph));
            EXPECT_EQ(s.snapshot(), before) << morvik::graph::enum_name(direction) << " "
                                            << morvik::graph::enum_name(congruency);
        }
    }
}

TEST(GraphTransformer, RightChangesNothing) {
    Sample s;
    s.b.store.graph(s.b.graph).properties.set(copt::DIRECTION, copt::Direction::RIGHT);
    const auto before = s.snapshot();
    ASSERT_TRUE(gt::preprocess(s.b.store, s.b.graph));
    EXPECT_EQ(s.snapshot(), before);
}

TEST(GraphTransformer, MirrorWidthFromTheNodesWhenTheGraphHasNoSize) {
    LGraphBuilder b;
    const LNodeId x = b.node({20.0, 5.0}), y = b.node({30.0, 5.0});
    b.store.node(y).position.x = 50.0;
    // The graph has no size, so the width is the rightmost node edge: max(0 + 20, 50 + 30) = 80.
    // Mirrored, x goes to 80 - 0 - 20 = 60 and y to 80 - 50 - 30 = 0.
    gt::mirror_all_x(b.store, b.graph, Nodes{x, y});
    EXPECT_EQ(b.store.node(x).position.x, 60.0);
    EXPECT_EQ(b.store.node(y).position.x, 0.0);
}

TEST(GraphTransformer, PortsChangeSidesWithTheirAnchors) {
    Sample s;
    gt::mirror_all_x(s.b.store, s.b.graph, Nodes{s.a, s.c});
    EXPECT_EQ(s.b.store.port(s.west).side, PortSide::EAST);
    // The anchor is set anew for the EAST side: the right border of the 4 x 6 port, at half its
    // height.
    EXPECT_EQ(s.b.store.port(s.west).anchor, (KVector{4.0, 3.0}));
    EXPECT_EQ(s.b.store.port(s.explicit_port).side, PortSide::EAST);
    // The explicit anchor is mirrored within the 4 wide port instead: 4 - 1 = 3, with y unchanged.
    EXPECT_EQ(s.b.store.port(s.explicit_port).anchor, (KVector{3.0, 3.0}));
    // Negating the index reverses the order of the ports that have one.
    EXPECT_EQ(s.b.store.port(s.west).properties.get(copt::PORT_INDEX), -3);
    EXPECT_EQ(s.b.store.node(s.a).properties.get(copt::ALIGNMENT), copt::Alignment::RIGHT);
    // A mirror along x swaps left and right and leaves the vertical part alone.
    EXPECT_EQ(s.b.store.node(s.a).properties.get(copt::NODE_LABELS_PLACEMENT),
              (Placement{NodeLabelPlacement::H_RIGHT, NodeLabelPlacement::V_TOP}));
}

TEST(GraphTransformer, PortIndexNegatesWithWrapAround) {
    LGraphBuilder b;
    const LNodeId n = b.node();
    const LPortId p = b.port(n, PortSide::EAST);
    // The smallest 32-bit integer has no positive counterpart. Plain signed negation would be
    // undefined here; with wrap-around the value maps to itself.
    b.store.port(p).properties.set(copt::PORT_INDEX, std::numeric_limits<std::int32_t>::min());
    gt::transpose_all(b.store, b.graph, Nodes{n});
    EXPECT_EQ(b.store.port(p).properties.get(copt::PORT_INDEX), std::numeric_limits<std::int32_t>::min());
}

TEST(GraphTransformer, LabelPlacementsUnderMirrorAndTransposition) {
    LGraphBuilder b;
    const LNodeId both = b.node(), centred = b.node(), empty = b.node();
    // With both sides in the set, LEFT becomes RIGHT and the old RIGHT is not turned back, so
    // RIGHT alone remains.
    b.store.node(both).properties.set(copt::NODE_LABELS_PLACEMENT,
                                      Placement{NodeLabelPlacement::H_LEFT, NodeLabelPlacement::H_RIGHT});
    b.store.node(centred).properties.set(copt::NODE_LABELS_PLACEMENT,
                                         Placement{NodeLabelPlacement::H_CENTER, NodeLabelPlacement::V_TOP});
    b.store.node(empty).properties.set(copt::NODE_LABELS_PLACEMENT, Placement{});
    gt::mirror_all_x(b.store, b.graph, Nodes{both});
    EXPECT_EQ(b.store.node(both).properties.get(copt::NODE_LABELS_PLACEMENT), (Placement{NodeLabelPlacement::H_RIGHT}));
    gt::transpose_all(b.store, b.graph, Nodes{centred, empty});
    // V_TOP turns into H_LEFT and H_CENTER into V_CENTER. The set named neither OUTSIDE nor
    // H_PRIORITY, yet the result has both.
    EXPECT_EQ(b.store.node(centred).properties.get(copt::NODE_LABELS_PLACEMENT),
              (Placement{NodeLabelPlacement::H_LEFT, NodeLabelPlacement::V_CENTER, NodeLabelPlacement::OUTSIDE,
                         NodeLabelPlacement::H_PRIORITY}));
    // An empty set stays empty: OUTSIDE and H_PRIORITY are not added to it.
    EXPECT_EQ(b.store.node(empty).properties.get(copt::NODE_LABELS_PLACEMENT), Placement{});
}

TEST(GraphTransformer, TranspositionTurnsSideSelectionAndSeparateExternalPorts) {
    LGraphBuilder b;
    const LNodeId first = b.node({}, NodeType::EXTERNAL_PORT), separate = b.node({}, NodeType::EXTERNAL_PORT);
    b.store.node(first).properties.set(lo::LAYERING_LAYER_CONSTRAINT, lo::LayerConstraint::FIRST);
    b.store.node(separate).properties.set(lo::LAYERING_LAYER_CONSTRAINT, lo::LayerConstraint::FIRST_SEPARATE);
    auto& options = b.store.graph(b.graph).properties;
    gt::transpose_all(b.store, b.graph, Nodes{first, separate});
    // The option was not set before, so the transposition flips its default and stores the result.
    EXPECT_EQ(options.get(lo::EDGE_LABELS_SIDE_SELECTION), lo::EdgeLabelSideSelection::SMART_UP);
    // A plain FIRST is kept; only the separate constraint is turned.
    EXPECT_EQ(b.store.node(first).properties.get(lo::LAYERING_LAYER_CONSTRAINT), lo::LayerConstraint::FIRST);
    EXPECT_EQ(b.store.node(separate).properties.get(lo::LAYERING_LAYER_CONSTRAINT), lo::LayerConstraint::NONE);
    // The separate first layer on the left becomes the top of a layer, so the layer constraint is
    // cleared in exchange.
    EXPECT_EQ(b.store.node(separate).properties.get(ip::IN_LAYER_CONSTRAINT), lo::InLayerConstraint::TOP);
    gt::transpose_all(b.store, b.graph, Nodes{first, separate});
    EXPECT_EQ(options.get(lo::EDGE_LABELS_SIDE_SELECTION), lo::EdgeLabelSideSelection::SMART_DOWN);
    // After the second flip the value stays stored on the graph, even though it is the default
    // again.
    EXPECT_TRUE(options.has(lo::EDGE_LABELS_SIDE_SELECTION));
    // The second transposition reads TOP back into the separate layer constraint, so applying it
    // twice restores the node.
    EXPECT_EQ(b.store.node(separate).properties.get(lo::LAYERING_LAYER_CONSTRAINT), lo::LayerConstraint::FIRST_SEPARATE);
}

}  // namespace
