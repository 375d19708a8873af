// The shared operations on the layered store: port sides and offsets, imported ports, created and
// collector ports, edge reversal, node resizing and external-port dummies.
#include <gtest/gtest.h>

#include <string>

#include "abort_text.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/lgraph_util/lgraph_util.hpp"
#include "core/options_gen/core_options.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace lgraph_builder;
using namespace morvik::alg_layered::lgraph_util;
namespace ip = morvik::alg_layered::internal_properties;
namespace lopt = morvik::alg_layered::options_gen;
namespace copt = morvik::core::options_gen;
using morvik::graph::PropertyMap;
using GP = morvik::alg_layered::options_gen::GraphProperties;

// The side follows from where the port lies relative to the node, and the layout direction settles
// positions that fit two sides.
TEST(LGraphUtil, PortSideFromPosition) {
    struct Case {
        KVector node_size;
        KVector position;
        KVector size;
        Direction direction;
        PortSide side;
    };
    // A node without size gives no side. The port at (-3, 9) sticks out on the left and also
    // below, since 9 + 2 exceeds 10: a horizontal direction picks WEST, a vertical one SOUTH.
    // Likewise 19 + 2 exceeds 20 and gives EAST, and y = -1 gives NORTH. The last port sticks out
    // nowhere; its centre (10, 1) is nearest the top border, so it is NORTH.
    const Case cases[] = {
        {{0, 0}, {5, 5}, {2, 2}, Direction::RIGHT, PortSide::UNDEFINED},
        {{20, 10}, {10, 5}, {0, 0}, Direction::UNDEFINED, PortSide::WEST},  // on both diagonals
        {{20, 10}, {-3, 9}, {2, 2}, Direction::RIGHT, PortSide::WEST},
        {{20, 10}, {-3, 9}, {2, 2}, Direction::DOWN, PortSide::SOUTH},
        {{20, 10}, {19, 4}, {2, 2}, Direction::LEFT, PortSide::EAST},
        {{20, 10}, {8, -1}, {2, 2}, Direction::UP, PortSide::NORTH},
        {{20, 10}, {9, 0}, {2, 2}, Direction::UNDEFINED, PortSide::NORTH},
    };
    // A fresh builder per case keeps ports of earlier cases off the node.
    for (const Case& c : cases) {
        LGraphBuilder b;
        const LNodeId n = b.node(c.node_size);
        const LPortId p = b.port(n, PortSide::UNDEFINED, c.size, c.position);
        EXPECT_EQ(calc_port_side(b.store, p, c.direction), c.side) << c.position.x << "," << c.position.y;
    }
    LGraphBuilder b;
    const LPortId loose = b.store.create_port();
    // Both functions read the size of the port's node, so a port without one aborts instead of
    // returning a default.
    EXPECT_EQ(abort_text([&] { calc_port_side(b.store, loose, Direction::RIGHT); }), "port without node");
    EXPECT_EQ(abort_text([&] { calc_port_offset(b.store, loose, PortSide::EAST); }), "port without node");
}

// The offset is the gap between the border and the port's facing edge, positive outside the node
// and negative when the port reaches inward.
TEST(LGraphUtil, PortOffsetOutsideTheBorder) {
    LGraphBuilder b;
    const LNodeId n = b.node({20, 10});
    const LPortId p = b.port(n, PortSide::UNDEFINED, {4, 2}, {22, -5});
    // The port spans x 22 to 26 and y -5 to -3. NORTH: its lower edge is 3 above the top. EAST: 22
    // - 20 = 2. SOUTH: -5 - 10 = -15. WEST: its right edge at 26 lies that far inside the left
    // border, hence -26. An undefined side has no border to measure from and gives 0.
    EXPECT_EQ(calc_port_offset(b.store, p, PortSide::NORTH), 3.0);
    EXPECT_EQ(calc_port_offset(b.store, p, PortSide::EAST), 2.0);
    EXPECT_EQ(calc_port_offset(b.store, p, PortSide::SOUTH), -15.0);
    EXPECT_EQ(calc_port_offset(b.store, p, PortSide::WEST), -26.0);
    EXPECT_EQ(calc_port_offset(b.store, p, PortSide::UNDEFINED), 0.0);
}

TEST(LGraphUtil, InitializePort) {
    LGraphBuilder b;
    const LNodeId n = b.node({20, 10});
    // FIXED_SIDE: the side comes from the position, with the border offset; the anchor follows the side.
    const LPortId east = b.port(n, PortSide::UNDEFINED, {4, 2}, {22, 4});
    // The port starts at x = 22 on a node 20 wide, which gives EAST and an offset of 22 - 20 = 2.
    // The anchor is the middle of the port's outer edge, (4, 2 / 2).
    initialize_port(b.store, east, PortConstraints::FIXED_SIDE, Direction::RIGHT, std::nullopt);
    EXPECT_EQ(b.store.port(east).side, PortSide::EAST);
    EXPECT_EQ(b.store.port(east).properties.try_get(lopt::PORT_BORDER_OFFSET), 2.0);
    EXPECT_EQ(b.store.port(east).anchor, (KVector{4, 1}));
    EXPECT_FALSE(b.store.port(east).explicit_anchor);
    // A port at the origin gets no border offset; FIXED_RATIO stores the ratio along its side.
    const LPortId corner = b.port(n, PortSide::UNDEFINED, {2, 2}, {0, 0});
    initialize_port(b.store, corner, PortConstraints::FIXED_RATIO, Direction::RIGHT, std::nullopt);
    EXPECT_EQ(b.store.port(corner).side, PortSide::WEST);
    EXPECT_FALSE(b.store.port(corner).properties.has(lopt::PORT_BORDER_OFFSET));
    // A ratio of 0 is still stored, so a reader can tell it from a port that has none.
    EXPECT_EQ(b.store.port(corner).properties.try_get(ip::PORT_RATIO_OR_POSITION), 0.0);
    const LPortId south = b.port(n, PortSide::SOUTH, {2, 2}, {5, 10});
    // On a south side the ratio runs along the width: 5 / 20 = 0.25. The anchor passed in replaces
    // the one derived from the side and is marked as explicit.
    initialize_port(b.store, south, PortConstraints::FIXED_RATIO, Direction::RIGHT, KVector{7, 8});
    EXPECT_EQ(b.store.port(south).properties.try_get(ip::PORT_RATIO_OR_POSITION), 0.25);
    EXPECT_EQ(b.store.port(south).anchor, (KVector{7, 8}));
    EXPECT_TRUE(b.store.port(south).explicit_anchor);
    // Free ports take their centre; a given side stays.
    const LPortId free = b.port(n, PortSide::NORTH, {6, 4}, {3, 30});
    // At y = 30 the port lies far below the node, which would not suggest NORTH, so the side shows
    // that a given one is not recomputed. The anchor is half of 6 by 4 in both axes.
    initialize_port(b.store, free, PortConstraints::FREE, Direction::RIGHT, std::nullopt);
    EXPECT_EQ(b.store.port(free).side, PortSide::NORTH);
    EXPECT_EQ(b.store.port(free).anchor, (KVector{3, 2}));
}

// Without an end point, the output port faces along the layout direction and the input port
// against it. With an end point, position and side come from that point.
TEST(LGraphUtil, CreatePortAtTheEndPointOrTheDirectionsSide) {
    LGraphBuilder b;
    b.store.graph(b.graph).properties.set(lopt::DIRECTION, Direction::RIGHT);
    const LNodeId n = b.node({20, 10});
    b.store.node(n).position = {100, 100};
    // The result holds either a port or an error text; dereferencing it is valid here because no
    // end point is given, so nothing can fail to clamp.
    const LPortId out = *create_port(b.store, n, std::nullopt, PortType::OUTPUT, b.graph);
    const LPortId in = *create_port(b.store, n, std::nullopt, PortType::INPUT, b.graph);
    EXPECT_EQ(b.store.port(out).side, PortSide::EAST);
    EXPECT_EQ(b.store.port(in).side, PortSide::WEST);
    EXPECT_EQ(b.store.node(n).ports, (std::vector<LPortId>{out, in}));
    // EAST and WEST lie along the RIGHT direction, so the graph is not marked as having
    // north/south ports.
    EXPECT_TRUE(b.store.graph(b.graph).properties.get(ip::GRAPH_PROPERTIES).empty());

    // The end point is clamped onto the node; a side across the direction is a north/south port.
    const LPortId top = *create_port(b.store, n, KVector{108, 90}, PortType::INPUT, b.graph);
    EXPECT_EQ(b.store.port(top).position, (KVector{8, 0}));
    EXPECT_EQ(b.store.port(top).side, PortSide::NORTH);
    EXPECT_TRUE(b.store.graph(b.graph).properties.get(ip::GRAPH_PROPERTIES).contains(GP::NORTH_SOUTH_PORTS));

    // A negative width makes the clamping range run from 0 to -1, which is reported as an error
    // and not as an abort. Without an end point nothing is clamped, so the second call succeeds on
    // the same node.
    b.store.node(n).size = {-1, 10};
    EXPECT_EQ(create_port(b.store, n, KVector{0, 0}, PortType::INPUT, b.graph).error(),
              "The highx must be bigger then lowx and the highy must be bigger then lowy");
    EXPECT_TRUE(create_port(b.store, n, std::nullopt, PortType::INPUT, b.graph).has_value());

    // Without a direction and without an aspect ratio the direction is DOWN.
    LGraphBuilder down;
    const LNodeId m = down.node({20, 10});
    EXPECT_EQ(down.store.port(*create_port(down.store, m, std::nullopt, PortType::OUTPUT, down.graph)).side,
              PortSide::SOUTH);
}

// Every input of a hypernode shares one port, and every output another, as long as its port
// constraints allow it.
TEST(LGraphUtil, HypernodesAndMergedEdgesUseCollectorPorts) {
    LGraphBuilder b;
    b.store.graph(b.graph).properties.set(lopt::DIRECTION, Direction::RIGHT);
    const LNodeId n = b.node({20, 10});
    b.store.node(n).properties.set(copt::HYPERNODE, true);
    const LPortId first = *create_port(b.store, n, std::nullopt, PortType::INPUT, b.graph);
    // The end point is ignored once a collector port is in use: the same port returns and stays at
    // the middle of the left border, (0, 10 / 2).
    EXPECT_EQ(*create_port(b.store, n, KVector{5, 5}, PortType::INPUT, b.graph), first);
    EXPECT_EQ(b.store.port(first).side, PortSide::WEST);
    EXPECT_EQ(b.store.port(first).position, (KVector{0, 5}));
    EXPECT_TRUE(b.store.port(first).properties.get(ip::INPUT_COLLECT));
    const LPortId out = *create_port(b.store, n, std::nullopt, PortType::OUTPUT, b.graph);
    EXPECT_NE(out, first);
    EXPECT_EQ(b.store.port(out).position, (KVector{20, 5}));
    // An existing collector of the requested type is returned whatever side is asked for; NORTH
    // does not create a second one.
    EXPECT_EQ(provide_collector_port(b.store, n, PortType::OUTPUT, PortSide::NORTH), out);

    // Constrained ports are never merged.
    b.store.node(n).properties.set(copt::PORT_CONSTRAINTS, PortConstraints::FIXED_SIDE);
    EXPECT_NE(*create_port(b.store, n, std::nullopt, PortType::INPUT, b.graph), first);
    EXPECT_EQ(abort_text([&] { provide_collector_port(b.store, n, PortType::UNDEFINED, PortSide::EAST); }),
              "collector port type must be INPUT or OUTPUT");
}

// Reversal swaps the ends, the bend point order and the head and tail labels, and toggles the
// reversed flag, so a second call undoes the first.
TEST(LGraphUtil, ReversingTwiceRestoresTheEdge) {
    LGraphBuilder b;
    const LNodeId s = b.node();
    const LNodeId t = b.node();
    const LEdgeId e = b.connect(s, t);
    // The ports are remembered before reversing, because the edge's ends are overwritten.
    const LPortId sp = *b.store.edge(e).source;
    const LPortId tp = *b.store.edge(e).target;
    b.store.edge(e).bend_points = {{1, 1}, {2, 2}, {3, 3}};
    const LLabelId head = b.edge_label(e, "h");
    const LLabelId center = b.edge_label(e, "c");
    b.store.label(head).properties.set(copt::EDGE_LABELS_PLACEMENT, copt::EdgeLabelPlacement::HEAD);

    // With the last argument false the edge keeps its two ports and just swaps their roles.
    edge_reverse(b.store, e, false);
    EXPECT_EQ(b.store.edge(e).source, tp);
    EXPECT_EQ(b.store.edge(e).target, sp);
    // The ports' edge lists must change together with the edge's ends, or walks from the port
    // would see the old direction.
    EXPECT_TRUE(b.store.port(sp).outgoing_edges.empty());
    EXPECT_EQ(b.store.port(sp).incoming_edges, std::vector<LEdgeId>{e});
    EXPECT_TRUE(b.store.edge(e).properties.get(ip::REVERSED));
    EXPECT_EQ(b.store.edge(e).bend_points, (std::vector<KVector>{{3, 3}, {2, 2}, {1, 1}}));
    EXPECT_EQ(b.store.label(head).properties.get(copt::EDGE_LABELS_PLACEMENT), copt::EdgeLabelPlacement::TAIL);
    // A label without a placement must not gain one, since there is no head or tail to swap.
    EXPECT_FALSE(b.store.label(center).properties.has(copt::EDGE_LABELS_PLACEMENT));

    edge_reverse(b.store, e, false);
    EXPECT_EQ(b.store.edge(e).source, sp);
    EXPECT_EQ(b.store.edge(e).target, tp);
    EXPECT_FALSE(b.store.edge(e).properties.get(ip::REVERSED));
    EXPECT_EQ(b.store.edge(e).bend_points, (std::vector<KVector>{{1, 1}, {2, 2}, {3, 3}}));
    EXPECT_EQ(b.store.label(head).properties.get(copt::EDGE_LABELS_PLACEMENT), copt::EdgeLabelPlacement::HEAD);

    // The target is checked before the source: with both missing the target is named, and once it
    // is set the source is.
    const LEdgeId dangling = b.store.create_edge();
    EXPECT_EQ(abort_text([&] { edge_reverse(b.store, dangling, false); }), "edge without target");
    b.store.edge_set_target(dangling, tp);
    EXPECT_EQ(abort_text([&] { edge_reverse(b.store, dangling, false); }), "edge without source");
}

// With collector ports allowed, an edge cannot simply swap its ends: an output collector must not
// receive edges. New collectors of the opposite type are provided instead.
TEST(LGraphUtil, ReversingOntoCollectorPorts) {
    LGraphBuilder b;
    const LNodeId s = b.node({10, 10});
    const LNodeId t = b.node({10, 10});
    const LPortId out = provide_collector_port(b.store, s, PortType::OUTPUT, PortSide::EAST);
    const LPortId in = provide_collector_port(b.store, t, PortType::INPUT, PortSide::WEST);
    const LEdgeId e = b.edge(out, in);
    edge_reverse(b.store, e, true);
    const LPortId new_source = *b.store.edge(e).source;
    const LPortId new_target = *b.store.edge(e).target;
    // The edge now leaves t through an output collector on the EAST side and enters s through an
    // input collector on the WEST side, so each side still matches its port type.
    EXPECT_EQ(b.store.port(new_source).node, t);
    EXPECT_TRUE(b.store.port(new_source).properties.get(ip::OUTPUT_COLLECT));
    EXPECT_EQ(b.store.port(new_source).side, PortSide::EAST);
    EXPECT_EQ(b.store.port(new_target).node, s);
    EXPECT_TRUE(b.store.port(new_target).properties.get(ip::INPUT_COLLECT));
    EXPECT_EQ(b.store.port(new_target).side, PortSide::WEST);
}

// Ports on the top and bottom scale in x, ports on the left and right in y. East and south ports
// also move with their border by the size difference.
TEST(LGraphUtil, ResizeNodeInSinglePrecisionSteps) {
    LGraphBuilder b;
    const LNodeId n = b.node({3, 6});
    b.store.node(n).properties.set(copt::NODE_SIZE_CONSTRAINTS, {copt::SizeConstraint::PORTS});
    const LPortId north = b.port(n, PortSide::NORTH, {}, {1.5, 0});
    const LPortId east = b.port(n, PortSide::EAST, {}, {3, 3});
    const LPortId south = b.port(n, PortSide::SOUTH, {}, {1.5, 6});
    const LPortId loose = b.port(n, PortSide::UNDEFINED, {}, {1, 1});
    const LLabelId right = b.node_label(n, "r", {1, 1});
    b.store.label(right).position = {2.5, 2.5};  // mid (3, 3): p = (1, 0.5)
    resize_node(b.store, n, {10, 9}, true, true);

    // The expected value must repeat the rounding to float; 10 / 3 is not exact, and the check
    // that the two differ keeps this test from passing with a plain double ratio.
    const double width_ratio = static_cast<double>(static_cast<float>(10.0 / 3.0));
    EXPECT_NE(width_ratio, 10.0 / 3.0);
    // The height ratio 9 / 6 = 1.5 is exact. The east port moves by 10 - 3 = 7 to x = 10 and
    // scales y from 3 to 4.5; the south port moves down by 3 to y = 9.
    EXPECT_EQ(b.store.port(north).position.x, 1.5 * width_ratio);
    EXPECT_EQ(b.store.port(east).position, (KVector{10, 4.5}));
    EXPECT_EQ(b.store.port(south).position, (KVector{1.5 * width_ratio, 9}));
    // A port without a side belongs to no border and stays put.
    EXPECT_EQ(b.store.port(loose).position, (KVector{1, 1}));
    // A label moves by the size difference times its relative centre: (7 * 1, 3 * 0.5) = (7, 1.5),
    // added to (2.5, 2.5).
    EXPECT_EQ(b.store.label(right).position, (KVector{9.5, 4}));
    EXPECT_EQ(b.store.node(n).size, (KVector{10, 9}));
    // The size constraints are cleared, so the new size is not subject to them afterwards.
    EXPECT_TRUE(b.store.node(n).properties.get(copt::NODE_SIZE_CONSTRAINTS).empty());

    // Fixed positions: only the east and south borders carry their ports along.
    b.store.node(n).properties.set(copt::PORT_CONSTRAINTS, PortConstraints::FIXED_POS);
    // The last flag is false, so the label keeps its place although the node grows.
    resize_node(b.store, n, {12, 10}, true, false);
    EXPECT_EQ(b.store.port(north).position.x, 1.5 * width_ratio);
    // The east port moves by 12 - 10 = 2, while its y stays 4.5 and is not scaled by 10 / 9.
    EXPECT_EQ(b.store.port(east).position, (KVector{12, 4.5}));
    EXPECT_EQ(b.store.label(right).position, (KVector{9.5, 4}));
}

// Scaling from a zero size would divide by zero, and 0 times infinity is NaN, so the coordinates
// along the border must stay as they are. Movement by the size difference still applies and takes
// the east port to x = 10.
TEST(LGraphUtil, ResizeNodeFromZeroSizeKeepsPortCoordinates) {
    LGraphBuilder b;
    const LNodeId n = b.node({0, 0});
    const LPortId north = b.port(n, PortSide::NORTH, {}, {0, 0});
    const LPortId west = b.port(n, PortSide::WEST, {}, {0, 0});
    const LPortId east = b.port(n, PortSide::EAST, {}, {0, 0});
    resize_node(b.store, n, {10, 20}, true, false);
    EXPECT_EQ(b.store.port(north).position, (KVector{0, 0}));
    EXPECT_EQ(b.store.port(west).position, (KVector{0, 0}));
    EXPECT_EQ(b.store.port(east).position, (KVector{10, 0}));
}

// A free port may change sides. More outgoing than incoming flow is told by the sign of the net
// flow argument, here -1, which turns the requested EAST into WEST, and the choice is written back
// to the holder.
TEST(LGraphUtil, ExternalPortDummyOnTheBackwardSideForNegativeFlow) {
    LGraphBuilder b;
    PropertyMap holder;
    const LNodeId d = create_external_port_dummy(b.store, &holder, PortConstraints::FREE, PortSide::EAST, -1,
                                                 std::nullopt, std::nullopt, {4, 6}, Direction::RIGHT, b.graph);
    EXPECT_EQ(holder.try_get(copt::PORT_SIDE), PortSide::WEST);
    const auto& dummy = b.store.node(d);
    EXPECT_EQ(dummy.node_type, NodeType::EXTERNAL_PORT);
    EXPECT_EQ(dummy.graph, b.graph);
    // The dummy knows its graph but is in no node list yet; the caller has to add it.
    EXPECT_TRUE(b.store.graph(b.graph).layerless_nodes.empty());
    EXPECT_EQ(dummy.properties.get(ip::EXT_PORT_SIDE), PortSide::WEST);
    // West is where a RIGHT layout starts, so the dummy goes into the first layer and may have
    // outgoing edges only.
    EXPECT_EQ(dummy.properties.get(lopt::LAYERING_LAYER_CONSTRAINT), lopt::LayerConstraint::FIRST_SEPARATE);
    EXPECT_EQ(dummy.properties.get(ip::EDGE_CONSTRAINT), lopt::EdgeConstraint::OUTGOING_ONLY);
    EXPECT_EQ(dummy.properties.get(copt::PORT_CONSTRAINTS), PortConstraints::FIXED_POS);
    EXPECT_EQ(dummy.properties.try_get(ip::EXT_PORT_SIZE), (KVector{4, 6}));
    // The port's height is kept and its width dropped, so the dummy takes no room along the layout
    // direction. The anchor is half that height, 6 / 2 = 3.
    EXPECT_EQ(dummy.size, (KVector{0, 6}));
    EXPECT_EQ(dummy.properties.try_get(copt::PORT_ANCHOR), (KVector{0, 3}));
    ASSERT_EQ(dummy.ports.size(), 1u);
    // The dummy's own port faces inward, opposite to the external side.
    EXPECT_EQ(b.store.port(dummy.ports[0]).side, PortSide::EAST);
    // Edges attach to the dummy where they attach to the external port: its middle.
    EXPECT_EQ(b.store.port(dummy.ports[0]).position, (KVector{0, 3}));
    EXPECT_FALSE(dummy.properties.has(ip::PORT_RATIO_OR_POSITION));
}

// A port with constrained sides keeps the given side, and its settings are carried over to the
// dummy. The holder is a port of the store here, not a separate property map.
TEST(LGraphUtil, ExternalPortDummyOfAFixedPortOfTheStore) {
    LGraphBuilder b;
    const LNodeId owner = b.node({40, 20});
    const LPortId holder = b.port(owner, PortSide::SOUTH, {4, 2});
    b.store.port(holder).properties.set(lopt::PORT_BORDER_OFFSET, -5.0);
    b.store.port(holder).properties.set(copt::PORT_ANCHOR, KVector{1, 1});
    b.store.port(holder).properties.set(copt::PORT_INDEX, 3);
    const LNodeId d = create_external_port_dummy(b.store, holder, PortConstraints::FIXED_ORDER, PortSide::NORTH, 5,
                                                 KVector{40, 20}, KVector{10, 0}, {4, 2}, Direction::RIGHT, b.graph);
    const auto& dummy = b.store.node(d);
    EXPECT_EQ(dummy.properties.get(ip::EXT_PORT_SIDE), PortSide::NORTH);
    // The side was not chosen by the function, so nothing is written back to the holder.
    EXPECT_FALSE(b.store.port(holder).properties.has(copt::PORT_SIDE));
    EXPECT_EQ(dummy.properties.get(ip::IN_LAYER_CONSTRAINT), lopt::InLayerConstraint::TOP);
    // The width is that of the port; the height comes from the border offset, -5 turned positive,
    // and not from the port's height of 2.
    EXPECT_EQ(dummy.size, (KVector{4, 5}));
    EXPECT_EQ(dummy.properties.get(lopt::PORT_BORDER_OFFSET), -5.0);
    EXPECT_EQ(dummy.properties.try_get(copt::PORT_ANCHOR), (KVector{1, -1}));
    // The inner port sits exactly at the stored anchor, so both must change together.
    EXPECT_EQ(b.store.port(dummy.ports[0]).position, (KVector{1, -1}));
    // For a fixed order the port index 3 is stored, as a floating-point value, under the key that
    // otherwise holds a ratio or position.
    EXPECT_EQ(dummy.properties.try_get(ip::PORT_RATIO_OR_POSITION), 3.0);

    const LNodeId ratio = create_external_port_dummy(b.store, holder, PortConstraints::FIXED_RATIO, PortSide::WEST,
                                                     0, KVector{40, 20}, KVector{0, 5}, {4, 2}, Direction::RIGHT,
                                                     b.graph);
    // On the west side the ratio runs along the height: 5 / 20.
    EXPECT_EQ(b.store.node(ratio).properties.try_get(ip::PORT_RATIO_OR_POSITION), 0.25);
    // A fixed position cannot be derived from anything else, so leaving it out aborts.
    EXPECT_EQ(abort_text([&] {
                  create_external_port_dummy(b.store, holder, PortConstraints::FIXED_POS, PortSide::WEST, 0,
                                             std::nullopt, std::nullopt, {4, 2}, Direction::RIGHT, b.graph);
              }),
              "external port dummy needs the port's position");
}

// The function returns the external port's position and also moves the dummy itself onto the
// border.
TEST(LGraphUtil, ExternalPortPositionOnTheGraphBorder) {
    struct Case {
        PortSide side;
        KVector result;
        KVector dummy_position;
    };
    // The full size is 100 + 24 by 50 + 24, and the dummy's centre is (8, 16). For EAST, x is 124
    // and y is 16 + 12 - 2 / 2 = 27. For WEST, x is minus the port width. For NORTH, x is 8 + 12 -
    // 4 / 2 = 18 and y is minus the port height. The dummy's coordinates exclude the padding, so
    // its borders lie at -12 and at 112 or 62. An undefined side returns the plain centre and
    // moves nothing.
    const Case cases[] = {
        {PortSide::EAST, {124, 27}, {112, 14}},
        {PortSide::WEST, {-4, 27}, {-12, 14}},
        {PortSide::NORTH, {18, -2}, {6, -12}},
        {PortSide::SOUTH, {18, 74}, {6, 62}},
        {PortSide::UNDEFINED, {8, 16}, {6, 14}},
    };
    for (const Case& c : cases) {
        LGraphBuilder b;
        b.store.graph(b.graph).padding = morvik::graph::Spacing::uniform(12);
        b.store.graph(b.graph).size = {100, 50};
        const LNodeId d = b.node({4, 4}, NodeType::EXTERNAL_PORT);
        b.store.node(d).position = {6, 14};
        b.store.node(d).properties.set(ip::EXT_PORT_SIDE, c.side);
        // The last two arguments are the external port's width and height; they shift the result
        // so that the port, not its corner, is centred on the dummy.
        EXPECT_EQ(get_external_port_position(b.store, b.graph, d, 4, 2), c.result) << morvik::graph::enum_name(c.side);
        EXPECT_EQ(b.store.node(d).position, c.dummy_position) << morvik::graph::enum_name(c.side);
    }
}

}  // namespace
