// The layout utilities: resizing with minimum sizes, ports and labels, port sides and offsets,
// translation, vector chains and junction points.
#include <gtest/gtest.h>

#include "core/duvaved/duvaved.hpp"
#include "core/duvaved/float_ops.hpp"
#include "fail.hpp"
#include "ruv_fixture.hpp"

namespace {

namespace duvaved = morvik::core::duvaved;
namespace opt = morvik::core::options_gen;
using morvik::graph::EnumSet;
using morvik::graph::KVector;
using morvik::graph::KVectorChain;
using morvik::graph::LabelParent;
using morvik::graph::ShapeId;
using opt::PortSide;
using opt::SizeConstraint;
using opt::SizeOptions;
using ruv_fixture::RuvBuilder;
using ruv_fixture::parting_edges;

struct MinimumCase {
    bool minimum_size;
    bool default_minimum;
    double width, height;
    double expect_width, expect_height;
};

class ResizeMinimum : public testing::TestWithParam<MinimumCase> {};

TEST_P(ResizeMinimum, RaisesToTheMinimumSize) {
    const MinimumCase& c = GetParam();
    RuvBuilder b;
    auto n = b.node("n", 0, 0, 10, 10);
    b.set(n, opt::NODE_SIZE_CONSTRAINTS, c.minimum_size ? EnumSet<SizeConstraint>{SizeConstraint::MINIMUM_SIZE} : EnumSet<SizeConstraint>{});
    b.set(n, opt::NODE_SIZE_OPTIONS, c.default_minimum ? EnumSet<SizeOptions>{SizeOptions::DEFAULT_MINIMUM_SIZE} : EnumSet<SizeOptions>{});
    // The first flag lets ports follow the new size and the second lets labels follow; this node
    // has neither, so only the size rules are at work.
    duvaved::resize_node(b.g, n, c.width, c.height, false, false);
    EXPECT_EQ(b.g.node(n).width, c.expect_width);
    EXPECT_EQ(b.g.node(n).height, c.expect_height);
    // Resizing empties the node's size constraints, MINIMUM_SIZE included, so
    // resize_node_constraints then has nothing to size by and returns nullopt.
    EXPECT_TRUE(b.g.node(n).properties.get(opt::NODE_SIZE_CONSTRAINTS).empty());
    EXPECT_EQ(duvaved::resize_node_constraints(b.g, n), std::nullopt);
}

// With both options a request of 5 by 5 is raised to 20 by 20, though the node sets no minimum of
// its own. Without DEFAULT_MINIMUM_SIZE it stays 5 by 5, and without MINIMUM_SIZE a height of 7
// stays 7. A width of -3 or NaN becomes 0.
INSTANTIATE_TEST_SUITE_P(Sizes, ResizeMinimum,
                         testing::Values(MinimumCase{true, true, 5, 5, 20, 20}, MinimumCase{true, false, 5, 5, 5, 5},
                                         MinimumCase{false, true, -3, 7, 0, 7},
                                         MinimumCase{false, false, std::nan(""), 7, 0, 7}));

struct PortCase {
    PortSide side;
    bool fixed_pos;
    KVector before, after;
};

class ResizePorts : public testing::TestWithParam<PortCase> {};

TEST_P(ResizePorts, FollowTheirSide) {
    const PortCase& c = GetParam();
    RuvBuilder b;
    auto n = b.node("n", 0, 0, 100, 50);
    if (c.fixed_pos) b.set(n, opt::PORT_CONSTRAINTS, opt::PortConstraints::FIXED_POS);
    auto p = b.port(n, "p", c.before.x, c.before.y, 10, 10);
    b.g.port(p).properties.set(opt::PORT_SIDE, c.side);
    // The returned vector is the new size over the old size on each axis, here 200/100 and 100/50.
    const KVector ratio = duvaved::resize_node(b.g, n, 200, 100, true, false);
    EXPECT_EQ(ratio, (KVector{2, 2}));
    EXPECT_EQ(b.g.port(p).x, c.after.x);
    EXPECT_EQ(b.g.port(p).y, c.after.y);
}

// Along its side a free port is scaled by the ratio; across it, the port keeps its distance to
// that side. EAST gives x 100 + 100 = 200 and y 20 * 2 = 40, SOUTH gives 30 * 2 = 60 and 50 + 50 =
// 100, while the -5 of NORTH and the -10 of WEST stay. FIXED_POS drops the scaling but not the
// shift: the EAST port still goes to x 200 and keeps y 20.
INSTANTIATE_TEST_SUITE_P(Sides, ResizePorts,
                         testing::Values(PortCase{PortSide::EAST, false, {100, 20}, {200, 40}},
                                         PortCase{PortSide::EAST, true, {100, 20}, {200, 20}},
                                         PortCase{PortSide::NORTH, false, {30, -5}, {60, -5}},
                                         PortCase{PortSide::NORTH, true, {30, -5}, {30, -5}},
                                         PortCase{PortSide::SOUTH, false, {30, 50}, {60, 100}},
                                         PortCase{PortSide::WEST, false, {-10, 20}, {-10, 40}}));

// No side is set on the port and a node of size 0 yields none, so UNDEFINED is written to the
// port, where try_get finds it. The port then keeps its position although the node grows.
TEST(Resize, UndefinedSideOnAZeroSizeNodeIsStored) {
    RuvBuilder b;
    auto n = b.node("n", 0, 0, 0, 0);
    auto p = b.port(n, "p", 3, 4, 1, 1);
    duvaved::resize_node(b.g, n, 50, 50, true, false);
    EXPECT_EQ(b.g.port(p).properties.try_get(opt::PORT_SIDE), PortSide::UNDEFINED);
    EXPECT_EQ(b.g.port(p).x, 3.0);
    EXPECT_EQ(b.g.port(p).y, 4.0);
}

// From a width or height of 0 the ratio is infinite: free ports keep that coordinate instead of
// going to infinity or NaN, and still follow the difference on the far sides.
struct ZeroSizeCase {
    double width, height;
    PortSide side;
    KVector before, after;
};

class ResizeFromZero : public testing::TestWithParam<ZeroSizeCase> {};

TEST_P(ResizeFromZero, KeepsFreePortsFinite) {
    const ZeroSizeCase& c = GetParam();
    RuvBuilder b;
    auto n = b.node("n", 0, 0, c.width, c.height);
    auto p = b.port(n, "p", c.before.x, c.before.y, 10, 10);
    b.g.port(p).properties.set(opt::PORT_SIDE, c.side);
    duvaved::resize_node(b.g, n, 100, 100, true, false);
    EXPECT_EQ(b.g.port(p).x, c.after.x);
    EXPECT_EQ(b.g.port(p).y, c.after.y);
}

// On the axis that starts at 0, multiplying by the ratio would turn a coordinate of 0 into NaN.
// From 0 by 50, the EAST port at (0,20) takes the whole added width, x 100, and scales y by 100/50
// to 40. From 50 by 0, the SOUTH port at (30,0) ends at (60,100), and the WEST port keeps y 0.
INSTANTIATE_TEST_SUITE_P(Sides, ResizeFromZero,
                         testing::Values(ZeroSizeCase{0, 50, PortSide::NORTH, {0, -5}, {0, -5}},
                                         ZeroSizeCase{0, 50, PortSide::EAST, {0, 20}, {100, 40}},
                                         ZeroSizeCase{0, 50, PortSide::SOUTH, {0, 50}, {0, 100}},
                                         ZeroSizeCase{0, 50, PortSide::WEST, {-10, 20}, {-10, 40}},
                                         ZeroSizeCase{50, 0, PortSide::NORTH, {30, -5}, {60, -5}},
                                         ZeroSizeCase{50, 0, PortSide::EAST, {50, 0}, {100, 0}},
                                         ZeroSizeCase{50, 0, PortSide::SOUTH, {30, 0}, {60, 100}},
                                         ZeroSizeCase{50, 0, PortSide::WEST, {-10, 0}, {-10, 0}},
                                         ZeroSizeCase{0, 0, PortSide::EAST, {0, 0}, {100, 0}},
                                         ZeroSizeCase{0, 0, PortSide::SOUTH, {0, 0}, {0, 100}}));

// What counts is the label's centre in the old 100 by 50 node. The centre (15,15) is in the upper
// left half, so that label stays. For the centre (95,25), x gets the full added 100 and y gets
// 25/50 of the added 50, 20 + 25 = 45. For the centre (45,50), y gets the full 50 and x gets
// 45/100 of 100, 40 + 45 = 85.
TEST(Resize, LabelsInTheLowerRightHalfMove) {
    RuvBuilder b;
    auto n = b.node("n", 0, 0, 100, 50);
    auto top_left = b.label(LabelParent::node(n), "a", 10, 10, 10, 10);
    auto right = b.label(LabelParent::node(n), "b", 90, 20, 10, 10);
    auto bottom = b.label(LabelParent::node(n), "c", 40, 45, 10, 10);
    duvaved::resize_node(b.g, n, 200, 100, false, true);
    EXPECT_EQ(b.g.label(top_left).x, 10.0);
    EXPECT_EQ(b.g.label(top_left).y, 10.0);
    EXPECT_EQ(b.g.label(right).x, 190.0);
    EXPECT_EQ(b.g.label(right).y, 20.0 + 0.5 * 50);
    EXPECT_EQ(b.g.label(bottom).x, 40.0 + 0.45 * 100);
    EXPECT_EQ(b.g.label(bottom).y, 95.0);
}

// Constraints can also shrink a node: 100 by 100 becomes 38 by 2. The three north ports of width
// 10 take 30 of the 38, and the height falls to that of a port.
TEST(Resize, ConstraintsMakeRoomForPorts) {
    RuvBuilder b;
    auto n = b.node("n", 0, 0, 100, 100);
    b.set(n, opt::NODE_SIZE_CONSTRAINTS, {SizeConstraint::PORTS});
    for (int i = 0; i < 3; ++i) b.g.port(b.port(n, "p", 10.0 * i, -2, 10, 2)).properties.set(opt::PORT_SIDE, PortSide::NORTH);
    EXPECT_TRUE(duvaved::resize_node_constraints(b.g, n));
    EXPECT_EQ(b.g.node(n).width, 38.0);
    EXPECT_EQ(b.g.node(n).height, 2.0);
}

// The middle of the first port is exactly the node's middle, (50,25), and this tie goes to WEST.
// The tall port passes both the left border, x -5, and the bottom border, 40 + 100 = 140 over 50,
// so the layout direction decides between WEST and SOUTH.
TEST(PortSides, FromPositionAndDirection) {
    RuvBuilder b;
    auto n = b.node("n", 0, 0, 100, 50);
    auto centre = b.port(n, "c", 45, 20, 10, 10);
    auto left = b.port(n, "l", -5, 40, 10, 100);
    auto top = b.port(n, "t", 50, -3, 4, 4);
    EXPECT_EQ(duvaved::calc_port_side(b.g, centre, opt::Direction::UNDEFINED), PortSide::WEST);
    EXPECT_EQ(duvaved::calc_port_side(b.g, left, opt::Direction::RIGHT), PortSide::WEST);
    EXPECT_EQ(duvaved::calc_port_side(b.g, left, opt::Direction::DOWN), PortSide::SOUTH);
    EXPECT_EQ(duvaved::calc_port_side(b.g, top, opt::Direction::UNDEFINED), PortSide::NORTH);
    // The offset is the gap between port and side, negative when the port reaches inwards: NORTH
    // -(-3 + 4) = -1, WEST -(-5 + 10) = -5, EAST 45 - 100 = -55. Without a side it is 0.
    EXPECT_EQ(duvaved::calc_port_offset(b.g, top, PortSide::NORTH), -1.0);
    EXPECT_EQ(duvaved::calc_port_offset(b.g, left, PortSide::WEST), -5.0);
    EXPECT_EQ(duvaved::calc_port_offset(b.g, centre, PortSide::EAST), -55.0);
    EXPECT_EQ(duvaved::calc_port_offset(b.g, centre, PortSide::UNDEFINED), 0.0);
}

TEST(Translate, MovesContentAndStoresJunctionPoints) {
    RuvBuilder b;
    auto a = b.node("a", 1, 2, 10, 10);
    auto c = b.node("c", 5, 5, 10, 10);
    auto e = b.edge("e", a, c);
    b.section(e, {{0, 0}, {1, 1}, {2, 2}});
    b.label(LabelParent::edge(e), "l", 3, 3, 1, 1);
    duvaved::translate(b.g, b.root(), 10, 20);
    EXPECT_EQ(b.g.node(a).x, 11.0);
    EXPECT_EQ(b.g.node(c).y, 25.0);
    EXPECT_EQ(b.g.section_chain(b.g.edge(e).sections[0]),
              (KVectorChain{{{10, 20}, {11, 21}, {12, 22}}}));
    EXPECT_EQ(b.g.label(b.g.edge(e).labels[0]).x, 13.0);
    // The edge had no junction points before, yet an empty chain is stored and not left unset.
    EXPECT_EQ(b.g.edge(e).properties.try_get(opt::JUNCTION_POINTS), KVectorChain{});
    EXPECT_EQ(b.g.node(b.root()).x, 0.0);
}

TEST(VectorChain, WritesStartBendsAndEnd) {
    RuvBuilder b;
    auto a = b.node("a", 0, 0, 1, 1);
    auto e = b.edge("e", a, a);
    auto s = b.section(e, {{9, 9}, {8, 8}, {7, 7}, {6, 6}});
    // The chain replaces the whole route. Its first and last points become start and end, and with
    // two points the old bends must disappear.
    duvaved::apply_vector_chain(b.g, KVectorChain{{{1, 2}, {3, 4}}}, s);
    EXPECT_EQ(b.g.section_chain(s), (KVectorChain{{{1, 2}, {3, 4}}}));
    // One point cannot give both a start and an end, so the call throws.
    EXPECT_THROW(duvaved::apply_vector_chain(b.g, KVectorChain{{{1, 2}}}, s), morvik::Abort);
}

TEST(JunctionPoints, WhereEdgesOfOnePortPart) {
    RuvBuilder b;
    // Both leave p along (10,5)-(50,5) and part at the bend (50,5).
    const auto [a, c, d, p, e1, e2] = parting_edges(b);
    // Parts at the port itself.
    auto e3 = b.edge("e3", ShapeId::port(p), ShapeId::node(d));
    // This route shares just the point (10,5) with the other two, which is its own start, so it
    // gets no junction point.
    b.section(e3, {{10, 5}, {10, 50}, {100, 50}});
    EXPECT_EQ(duvaved::determine_junction_points(b.g, e1), (KVectorChain{{{50, 5}}}));
    EXPECT_EQ(duvaved::determine_junction_points(b.g, e2), (KVectorChain{{{50, 5}}}));
    EXPECT_EQ(duvaved::determine_junction_points(b.g, e3), KVectorChain{});
    // This adds a second section to e3 and does not replace the first, so the route is no longer
    // unique; the error comes back as a value, not as an exception.
    b.section(e3, {{0, 0}, {1, 1}});
    auto several = duvaved::determine_junction_points(b.g, e3);
    ASSERT_FALSE(several);
    EXPECT_EQ(several.error(), "The edge needs to have exactly one edge section.");
}

TEST(Scaling, MultipliesSizesNotPosition) {
    RuvBuilder b;
    auto n = b.node("n", 7, 8, 10, 20);
    b.set(n, opt::SCALE_FACTOR, 2.0);
    auto p = b.port(n, "p", 1, 2, 3, 4);
    b.g.port(p).properties.set(opt::PORT_ANCHOR, KVector{1, 1});
    // The factor 2 applies to the node's size and to what is measured from the node's corner: port
    // position, port size and anchor. The node's own position is measured in its parent and stays.
    duvaved::apply_configured_node_scaling(b.g, n);
    EXPECT_EQ(b.g.node(n).x, 7.0);
    EXPECT_EQ(b.g.node(n).width, 20.0);
    EXPECT_EQ(b.g.node(n).height, 40.0);
    EXPECT_EQ(b.g.port(p).x, 2.0);
    EXPECT_EQ(b.g.port(p).height, 8.0);
    EXPECT_EQ(b.g.port(p).properties.try_get(opt::PORT_ANCHOR), (KVector{2, 2}));
}

}  // namespace

namespace {

// The greatest finite float passes unchanged, larger magnitudes become infinity with their sign,
// and NaN needs isnan because it does not equal itself.
TEST(FloatRounding, NearestFloatWidened) {
    using morvik::core::duvaved::rounded_to_float;
    EXPECT_EQ(rounded_to_float(10.1), 10.100000381469727);
    EXPECT_EQ(rounded_to_float(1.3), 1.2999999523162842);
    EXPECT_EQ(rounded_to_float(3.4028234663852886e38), 3.4028234663852886e38);
    EXPECT_EQ(rounded_to_float(1e300), HUGE_VAL);
    EXPECT_EQ(rounded_to_float(-1e300), -HUGE_VAL);
    EXPECT_TRUE(std::isnan(rounded_to_float(std::nan(""))));
}

}  // namespace
