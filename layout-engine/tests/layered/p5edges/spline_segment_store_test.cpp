// Spline segments: their vertical runs, straightness, per-edge records, anchor heights, and the
// store as a property value (copy, equality, text).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "abort_text.hpp"
#include "alg_layered/p5edges/spline_segment_store.hpp"
#include "graph/prop_value.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace lgraph_builder;
using morvik::alg_layered::p5edges::SplineSegmentStore;
using morvik::alg_layered::p5edges::splines::anchor_y;
using morvik::alg_layered::p5edges::splines::CENTER_WEIGHT;
using morvik::alg_layered::p5edges::splines::SideToProcess;
using morvik::alg_layered::p5edges::splines::SplineSegment;
namespace ip = morvik::alg_layered::internal_properties;

// A node at height y with one port of the side, anchored at the node's top.
LPortId port_at(LGraphBuilder& b, double y, PortSide side, NodeType type = NodeType::NORMAL) {
    const LNodeId n = b.node({30, 30}, type);
    b.store.node(n).position = {0, y};
    return b.port(n, side);
}

// In double arithmetic 1 - 0.9 ends just below 0.1. The tests that follow compare heights exactly,
// so a literal 0.1 in their expected values could differ in the last bits.
TEST(SplineSegment, CenterWeightIsOneMinusNineTenthsInDouble) {
    EXPECT_EQ(CENTER_WEIGHT, 0.09999999999999998);
    EXPECT_NE(CENTER_WEIGHT, 0.1);
}

TEST(SplineSegment, HyperedgeBelowItsOppositeEndsCentresOnTheLowestOfThem) {
    LGraphBuilder b;
    const LPortId hub = port_at(b, 40, PortSide::EAST);
    const LPortId top = port_at(b, 0, PortSide::WEST);
    const LPortId mid = port_at(b, 20, PortSide::WEST);
    const LEdgeId e1 = b.edge(hub, top);
    const LEdgeId e2 = b.edge(hub, mid);
    // Each edge comes with the side of its opposite end, and the last argument is the side of the
    // hub. Both WEST ports thus go to the right set and the hub alone to the left one.
    const SplineSegment s = SplineSegment::new_hyper(
        b.store, hub, {{SideToProcess::RIGHT, e1}, {SideToProcess::RIGHT, e2}}, SideToProcess::LEFT);
    EXPECT_EQ(s.left_ports, std::vector<LPortId>{hub});
    EXPECT_EQ(s.right_ports, (std::vector<LPortId>{top, mid}));
    // The hub at 40 lies below both ends, so the nearest of them, 20, counts: (40 + 20) / 2 = 30.
    // The end at 0 has no influence on the centre.
    EXPECT_EQ(s.center_control_point_y, 30.0);
    // The hyperedge's top and bottom are pulled a tenth of the way to the centre: about 18 + 3 =
    // 21 at the top and 36 + 3 = 39 at the bottom.
    EXPECT_EQ(s.hyper_edge_top_y_pos, 0.9 * 20 + CENTER_WEIGHT * 30);
    EXPECT_EQ(s.hyper_edge_bottom_y_pos, 0.9 * 40 + CENTER_WEIGHT * 30);
    // The bounding box is not pulled in: it spans all ends, from the port at 0 to the hub at 40.
    EXPECT_EQ(s.bounding_box.y, 0.0);
    EXPECT_EQ(s.bounding_box.height, 40.0);
    EXPECT_EQ(s.edges, (std::vector<LEdgeId>{e1, e2}));
    EXPECT_FALSE(s.is_straight);
}

TEST(SplineSegment, HyperedgeAboveItsOppositeEndsCentresOnTheHighestOfThem) {
    LGraphBuilder b;
    const LPortId hub = port_at(b, 0, PortSide::WEST);
    const LPortId a = port_at(b, 20, PortSide::EAST);
    const LPortId c = port_at(b, 60, PortSide::EAST);
    const LEdgeId e1 = b.edge(a, hub);
    const LEdgeId e2 = b.edge(c, hub);
    // The edge e1 is passed twice on purpose. Edges and ports are recorded once each, but the
    // information list gets an entry for each pair passed, hence 2 edges and 3 entries below.
    const SplineSegment s = SplineSegment::new_hyper(
        b.store, hub, {{SideToProcess::LEFT, e1}, {SideToProcess::LEFT, e2}, {SideToProcess::LEFT, e1}},
        SideToProcess::RIGHT);
    EXPECT_EQ(s.right_ports, std::vector<LPortId>{hub});
    EXPECT_EQ(s.left_ports, (std::vector<LPortId>{a, c}));
    // The hub at 0 lies above both ends, so the nearer end at 20 sets the centre: (0 + 20) / 2 =
    // 10. The box still reaches down to the far end at 60.
    EXPECT_EQ(s.center_control_point_y, 10.0);
    EXPECT_EQ(s.hyper_edge_top_y_pos, 0.9 * 0 + CENTER_WEIGHT * 10);
    EXPECT_EQ(s.hyper_edge_bottom_y_pos, 0.9 * 20 + CENTER_WEIGHT * 10);
    EXPECT_EQ(s.bounding_box.height, 60.0);
    EXPECT_EQ(s.edges.size(), 2U);
    EXPECT_EQ(s.edge_information.size(), 3U);
}

TEST(SplineSegment, SingleEdgeIsStraightBelowTwoTenths) {
    struct Case {
        double source_y, target_y;
        bool straight;
    };
    // The limit is exclusive: a height difference of 0.1 is straight and one of exactly 0.2 is
    // not. The last case has its source below its target, so the size of the difference must count
    // and not its sign.
    const Case cases[] = {{0.0, 0.1, true}, {0.0, 0.2, false}, {5.0, 5.0, true}, {20.0, 0.0, false}};
    for (const Case& c : cases) {
        LGraphBuilder b;
        const LPortId s = port_at(b, c.source_y, PortSide::EAST);
        const LPortId t = port_at(b, c.target_y, PortSide::WEST);
        const LEdgeId e = b.edge(s, t);
        // The two flags say whether the source and the target go to the left set. Here the source
        // goes left and the target right.
        const SplineSegment seg = SplineSegment::new_single(b.store, e, true, false);
        EXPECT_EQ(seg.is_straight, c.straight) << c.source_y << " " << c.target_y;
        // Top and bottom go by height, not by edge direction. For a source at 20 and a target at 0
        // the box runs from 0 to 20, the centre is 10, and the pulled-in ends are about 1 and 19.
        const double low = std::min(c.source_y, c.target_y);
        const double high = std::max(c.source_y, c.target_y);
        const double center = (c.source_y + c.target_y) * 0.5;
        EXPECT_EQ(seg.bounding_box.y, low);
        EXPECT_EQ(seg.bounding_box.height, high - low);
        EXPECT_EQ(seg.center_control_point_y, center);
        EXPECT_EQ(seg.hyper_edge_top_y_pos, 0.9 * low + CENTER_WEIGHT * center);
        EXPECT_EQ(seg.hyper_edge_bottom_y_pos, 0.9 * high + CENTER_WEIGHT * center);
        EXPECT_EQ(seg.left_ports, std::vector<LPortId>{s});
        EXPECT_EQ(seg.right_ports, std::vector<LPortId>{t});
    }
}

TEST(SplineSegment, InLayerEdgeKeepsBothPortsInOneSet) {
    LGraphBuilder b;
    const LPortId s = port_at(b, 0, PortSide::EAST);
    const LPortId t = port_at(b, 40, PortSide::EAST);
    const LEdgeId e = b.edge(s, t);
    // With both flags true both ports land in the left set and the right set stays empty, as
    // needed for an edge whose ends lie in the same layer.
    const SplineSegment seg = SplineSegment::new_single(b.store, e, true, true);
    EXPECT_EQ(seg.left_ports, (std::vector<LPortId>{s, t}));
    EXPECT_TRUE(seg.right_ports.empty());
    const auto* info = seg.information_of(e);
    ASSERT_NE(info, nullptr);
    // A source port facing EAST is the normal case and is not inverted. A target port facing EAST
    // is, since a target is normally reached from the WEST.
    EXPECT_FALSE(info->inverted_left);
    EXPECT_TRUE(info->inverted_right);
}

TEST(SplineSegment, AddingAnEdgeTwiceRecordsItOnceAndItsInformationTwice) {
    LGraphBuilder b;
    const LPortId s = port_at(b, 0, PortSide::WEST, NodeType::BREAKING_POINT);
    const LPortId t = port_at(b, 10, PortSide::WEST, NodeType::LONG_EDGE);
    const LEdgeId e = b.edge(s, t);
    SplineSegment seg;
    seg.add_edge(b.store, e);
    seg.add_edge(b.store, e);
    EXPECT_EQ(seg.edges, std::vector<LEdgeId>{e});
    // The edge list drops the repeat but the information list does not, so its size can exceed the
    // number of edges and must not be used to count them.
    ASSERT_EQ(seg.edge_information.size(), 2U);
    const auto& info = seg.edge_information[0].second;
    EXPECT_EQ(info.start_y, 0.0);
    EXPECT_EQ(info.end_y, 10.0);
    // A BREAKING_POINT node counts as normal here while a LONG_EDGE node does not, so the flag is
    // not a plain test for NodeType::NORMAL.
    EXPECT_TRUE(info.normal_source_node);
    EXPECT_FALSE(info.normal_target_node);
    EXPECT_TRUE(info.inverted_left);
    EXPECT_FALSE(info.inverted_right);
    // Asking for an edge the segment does not hold gives a null pointer, which callers have to
    // check.
    EXPECT_EQ(seg.information_of(LEdgeId{7}), nullptr);
}

TEST(SplineSegment, AnchorHeightOfNorthAndSouthPortsComesFromTheirPropertyElseTheAnchor) {
    LGraphBuilder b;
    const LNodeId n = b.node({30, 30});
    b.store.node(n).position = {0, 100};
    const LPortId east = b.port(n, PortSide::EAST, {}, {30, 12});
    b.store.port(east).anchor = {0, 3};
    // For an EAST port the height is the sum of node, port and anchor: 100 + 12 + 3 = 115.
    EXPECT_EQ(anchor_y(b.store, east), 115.0);
    for (const PortSide side : {PortSide::NORTH, PortSide::SOUTH}) {
        const LPortId p = b.port(n, side, {}, {10, 0});
        // Without a routing height (a compound node's port turned north or south by its nested
        // graph after the north/south ports were handled) the plain anchor.
        EXPECT_EQ(anchor_y(b.store, p), 100.0 + b.store.port(p).anchor.y);
        b.store.port(p).properties.set(ip::SPLINE_NS_PORT_Y_COORD, 77.5);
        // The property holds a finished height: 77.5 replaces the whole sum, and the node's 100 is
        // not added to it.
        EXPECT_EQ(anchor_y(b.store, p), 77.5);
    }
}

TEST(SplineSegment, ExternalPortDummyOnTheNorthSideUsesItsPlainAnchor) {
    LGraphBuilder b;
    const LPortId p = port_at(b, 25, PortSide::NORTH, NodeType::EXTERNAL_PORT);
    b.store.port(p).anchor = {0, 2};
    // The height is node plus anchor, 25 + 2 = 27. No routing height is set on this port.
    EXPECT_EQ(anchor_y(b.store, p), 27.0);
}

TEST(SplineSegment, BrokenReferencesAbort) {
    LGraphBuilder b;
    const LPortId loose = b.store.create_port();
    EXPECT_EQ(abort_text([&] { anchor_y(b.store, loose); }), "LPortId(0) has no node");
    // This edge has neither end. The message names the source port, so that end is looked up
    // first.
    const LEdgeId e = b.store.create_edge();
    SplineSegment seg;
    EXPECT_EQ(abort_text([&] { seg.add_edge(b.store, e); }), "LEdgeId(0) has no source port");
    EXPECT_EQ(abort_text([&] { anchor_y(b.store, LPortId{9}); }), "LPortId(9) is not in the graph");
}

TEST(SplineSegmentStore, IsAPropertyValueComparedFieldByField) {
    using morvik::graph::make_value;
    LGraphBuilder b;
    const LPortId s = port_at(b, 0, PortSide::EAST);
    const LPortId t = port_at(b, 10, PortSide::WEST);
    SplineSegmentStore store;
    store.segments.push_back(SplineSegment::new_single(b.store, b.edge(s, t), true, false));
    // The entry reads source 0, target 0, weight 1. A dependency of the segment on itself is
    // enough here, since the store is compared and printed but not routed.
    store.deps.push_back({0, 0, 1});

    const auto boxed = make_value(store);
    EXPECT_TRUE(boxed->clone_box()->eq_value(*boxed));
    EXPECT_FALSE(boxed->eq_value(*make_value(SplineSegmentStore{})));
    // A value of another type compares unequal instead of failing, so boxed values of mixed types
    // can be compared.
    EXPECT_FALSE(boxed->eq_value(*make_value(std::int32_t{0})));

    SplineSegmentStore inverse = store;
    // A single changed flag in one segment must make the stores unequal; a field left out of the
    // comparison would go unnoticed without checks of this kind.
    inverse.segments[0].inverse_order = true;
    EXPECT_FALSE(boxed->eq_value(*make_value(inverse)));

    SplineSegmentStore zero = store;
    SplineSegmentStore negative_zero = store;
    zero.segments[0].x_delta = 0.0;
    negative_zero.segments[0].x_delta = -0.0;
    // Doubles are compared as numbers and not by their bits, so 0.0 equals -0.0.
    EXPECT_TRUE(make_value(zero)->eq_value(*make_value(negative_zero)));

    SplineSegmentStore nan = store;
    nan.segments[0].center_control_point_y = std::numeric_limits<double>::quiet_NaN();
    const auto boxed_nan = make_value(nan);
    // By the same rule NaN differs from itself, so a store holding one is unequal even to its own
    // clone. Code that detects changes by comparing would see a change here.
    EXPECT_FALSE(boxed_nan->clone_box()->eq_value(*boxed_nan));

    const std::string text = boxed->to_java_string();
    // Searching backwards from position 0 can match nowhere but at the start, so this tests the
    // prefix without scanning the rest of the text.
    EXPECT_EQ(text.rfind("SplineSegmentStore { segments: [SplineSegment { handled: false, left_ports: [LPortId(0)]", 0),
              0U);
    EXPECT_NE(text.find("deps: [Dependency { source: 0, target: 0, weight: 1 }]"), std::string::npos);
}

}  // namespace
