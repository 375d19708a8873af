// The closing phases: rotation, graph size, edge routing and edge angles.
#include <gtest/gtest.h>

#include <cmath>

#include "alg_radial/intermediate/graph_size.hpp"
#include "alg_radial/p2routing/edge_routing.hpp"
#include "alg_radial/radial_options.hpp"
#include "alg_radial/rotation/rotation.hpp"
#include "radial_fixture.hpp"
#include "ruv_fixture.hpp"

namespace {

namespace ropt = morvik::alg_radial::options;
namespace opt = ruv_fixture::opt;
using ruv_fixture::KVector;
using ruv_fixture::NodeId;
using ruv_fixture::RuvBuilder;
using radial_fixture::centre;
using radial_fixture::node_at;
using ruv_fixture::ShapeId;
using ruv_fixture::Spacing;

constexpr double PI = 3.141592653589793;

void expect_near(KVector actual, KVector expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

TEST(RadialRotation, TurnsEveryChildByTheTargetAngle) {
    RuvBuilder b;
    const NodeId r = node_at(b, "r", {0, 0});
    const NodeId a = node_at(b, "a", {10, 0});
    const NodeId loose = node_at(b, "loose", {0, -20}, 4);  // not reached by the tree, turned all the same
    b.edge("e", r, a);
    b.set(b.root(), ropt::ROTATION_TARGET_ANGLE, PI / 2);
    ASSERT_TRUE(morvik::alg_radial::rotation::process(b.g, b.root(), r).has_value());
    expect_near(centre(b, a), {0, 10});
    expect_near(centre(b, loose), {20, 0});
    expect_near(centre(b, r), {0, 0});

    // The target angle 0 leaves every place as it was, bit for bit.
    RuvBuilder g;
    const NodeId root = node_at(g, "r", {0, 0});
    const NodeId c = g.node("c", 3.25, -7.5, 4, 6);
    g.edge("e", root, c);
    ASSERT_TRUE(morvik::alg_radial::rotation::process(g.g, g.root(), root).has_value());
    EXPECT_EQ(g.g.node(c).x, 3.25);
    EXPECT_EQ(g.g.node(c).y, -7.5);
}

// The root's first edge ends at a (angle 0), its last at c (angle pi/2): the turn 9pi/4 puts the
// wide gap between them around the target angle 0.
TEST(RadialRotation, AdditionalWedgeSpaceAndRootsWithoutTwoNodeTargets) {
    RuvBuilder b;
    const NodeId r = node_at(b, "r", {0, 0});
    const NodeId a = node_at(b, "a", {10, 0});
    const NodeId c = node_at(b, "c", {0, 10});
    radial_fixture::edges(b, {{r, a}, {r, c}});
    b.set(b.root(), ropt::ROTATION_COMPUTE_ADDITIONAL_WEDGE_SPACE, true);
    ASSERT_TRUE(morvik::alg_radial::rotation::process(b.g, b.root(), r).has_value());
    expect_near(centre(b, a), {10 * std::cos(PI / 4), 10 * std::sin(PI / 4)});
    expect_near(centre(b, c), {10 * std::cos(3 * PI / 4), 10 * std::sin(3 * PI / 4)});

    // Without two node targets there is no gap to centre: the drawing turns by the target angle.
    for (const int shape : {0, 1, 2, 3}) {
        RuvBuilder g;
        const NodeId root = node_at(g, "r", {0, 0});
        const NodeId t = node_at(g, "t", {10, 0});
        const NodeId o = node_at(g, "o", {0, 0});
        const auto tp = g.port(t, "tp", 0, 0, 0, 0);
        switch (shape) {
            case 0:  // only an edge from a port of the root
                g.edge("e", ShapeId::port(g.port(root, "rp", 0, 0, 0, 0)), ShapeId::node(t));
                break;
            case 1:  // the last edge ends at a port
                g.edge("e1", root, t);
                g.edge("e2", ShapeId::node(root), ShapeId::port(tp));
                break;
            case 2:  // the first edge ends at a port
                g.edge("e1", ShapeId::node(root), ShapeId::port(tp));
                g.edge("e2", root, t);
                break;
            default:  // a target centred on the origin: the angle between the targets is undefined
                g.edge("e1", root, t);
                g.edge("e2", root, o);
                break;
        }
        g.set(g.root(), ropt::ROTATION_COMPUTE_ADDITIONAL_WEDGE_SPACE, true);
        g.set(g.root(), ropt::ROTATION_TARGET_ANGLE, PI);
        ASSERT_TRUE(morvik::alg_radial::rotation::process(g.g, g.root(), root).has_value()) << shape;
        expect_near(centre(g, t), {-10, 0});  // turned by the target angle itself
    }
}

// Children at (-5, -5) and (20, 0), 10 x 10; the second has margins 1, 2, 3, 4 (top, bottom,
// left, right); the padding is the default 12.
TEST(RadialGraphSize, DrawingStartsAtThePaddingAndSetsTheSize) {
    struct Case {
        bool centre_on_root;
        bool fixed;
        double r_x, width;  // root's x after, layout node width after
    };
    const Case cases[] = {
        {false, false, 12.0, 63.0},
        {false, true, 12.0, 7.0},
        // The root's point lies at 17 of 63: the drawing grows on the left to 2 * 46 and moves right.
        {true, false, 41.0, 92.0},
    };
    for (const Case& k : cases) {
        RuvBuilder b;
        const NodeId r = b.node("r", -5, -5, 10, 10);
        const NodeId a = b.node("a", 20, 0, 10, 10);
        b.set(a, opt::MARGINS, Spacing{1, 2, 3, 4});
        b.g.node(b.root()).width = 7;
        b.set(b.root(), ropt::CENTER_ON_ROOT, k.centre_on_root);
        b.set(b.root(), opt::NODE_SIZE_FIXED_GRAPH_SIZE, k.fixed);
        morvik::alg_radial::intermediate::calculate_graph_size(b.g, b.root(), r);
        EXPECT_EQ(b.g.node(r).x, k.r_x);
        EXPECT_EQ(b.g.node(b.root()).width, k.width);
        const auto& props = b.g.node(b.root()).properties;
        EXPECT_EQ(props.try_get(opt::CHILD_AREA_WIDTH), k.centre_on_root ? 68.0 : 39.0);
        EXPECT_EQ(props.try_get(opt::PADDING), Spacing::uniform(12));  // the default is stored
        EXPECT_EQ(b.g.node(r).properties.try_get(opt::MARGINS), Spacing::uniform(0));
    }
    // A root right of the middle grows the drawing on the right.
    RuvBuilder b;
    const NodeId l = b.node("l", -30, 0, 10, 10);
    const NodeId r = b.node("r", -5, 0, 10, 10);
    b.set(b.root(), ropt::CENTER_ON_ROOT, true);
    morvik::alg_radial::intermediate::calculate_graph_size(b.g, b.root(), r);
    EXPECT_EQ(b.g.node(l).x, 12.0);
    EXPECT_EQ(b.g.node(b.root()).width, 2 * 30.0 + 24.0);
}

// r -> a (own edge), r's port -> b (not routed, not followed), a -> port of c (drawn to c's box),
// r -> x inside another level (not routed); a's edge had two sections, it keeps the first.
TEST(RadialRouting, StraightSegmentsBetweenTheBoxes) {
    RuvBuilder b;
    const NodeId r = node_at(b, "r", {0, 0});
    const NodeId a = node_at(b, "a", {30, 0});
    const NodeId bb = node_at(b, "b", {0, 30});
    const NodeId c = node_at(b, "c", {30, 40});
    const NodeId x = b.node("x", 0, 0, 1, 1, c);
    const auto cp = b.port(c, "cp", 0, 0, 2, 2);
    const auto e1 = b.edge("e1", r, a);
    const auto e2 = b.edge("e2", ShapeId::port(b.port(r, "rp", 0, 0, 0, 0)), ShapeId::node(bb));
    const auto e3 = b.edge("e3", ShapeId::node(a), ShapeId::port(cp));
    const auto e4 = b.edge("e4", r, x);
    b.section(e3, {{1, 1}, {2, 2}, {3, 3}});
    b.section(e3, {{4, 4}, {5, 5}});
    morvik::alg_radial::p2routing::route_edges(b.g, r);
    ASSERT_EQ(b.g.edge(e1).sections.size(), 1u);
    const auto& s1 = b.g.section(b.g.edge(e1).sections.front());
    EXPECT_EQ(s1.start, (KVector{5, 0}));
    EXPECT_EQ(s1.end, (KVector{25, 0}));
    EXPECT_TRUE(b.g.edge(e2).sections.empty());
    EXPECT_TRUE(b.g.edge(e4).sections.empty());
    ASSERT_EQ(b.g.edge(e3).sections.size(), 1u);
    const auto& s3 = b.g.section(b.g.edge(e3).sections.front());
    EXPECT_EQ(s3.start, (KVector{30, 5}));
    EXPECT_EQ(s3.end, (KVector{30, 35}));
    EXPECT_TRUE(s3.bend_points.empty());
}

// d is reached from r along two paths: its edge is routed twice, with the same section.
TEST(RadialRouting, ANodeReachedTwiceIsRoutedTwiceAlike) {
    RuvBuilder b;
    const NodeId r = node_at(b, "r", {0, 0});
    const NodeId a = node_at(b, "a", {30, 0});
    const NodeId c = node_at(b, "c", {0, 30});
    const NodeId d = node_at(b, "d", {30, 30});
    const NodeId e = node_at(b, "e", {60, 30});
    radial_fixture::edges(b, {{r, a}, {r, c}, {a, d}, {c, d}, {d, e}});
    morvik::alg_radial::p2routing::route_edges(b.g, r);
    const auto last = b.g.edges.back().sections;
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(b.g.section(last.front()).start, (KVector{35, 30}));
    EXPECT_EQ(b.g.section(last.front()).end, (KVector{55, 30}));
    EXPECT_EQ(b.g.sections.size(), 5u);  // the second routing reset the section the first one made
}

TEST(RadialEdgeAngles, StoredOnTheTargetOrItsPort) {
    RuvBuilder b;
    const NodeId r = node_at(b, "r", {0, 0});
    const NodeId a = node_at(b, "a", {0, 30});
    const NodeId c = node_at(b, "c", {-30, 0});
    const auto cp = b.port(c, "cp", 0, 0, 2, 2);
    b.edge("e1", r, a);
    b.edge("e2", ShapeId::node(r), ShapeId::port(cp));
    b.edge("e3", r, b.node("x", 0, 0, 1, 1, a));  // hierarchical: no section, skipped
    morvik::alg_radial::p2routing::route_edges(b.g, r);
    morvik::alg_radial::intermediate::edge_angle_calculator(b.g, b.root(), r);
    EXPECT_EQ(b.g.node(a).properties.try_get(ropt::ROTATION_TARGET_ANGLE), PI / 2);
    EXPECT_EQ(b.g.port(cp).properties.try_get(ropt::ROTATION_TARGET_ANGLE), PI);
    EXPECT_EQ(b.g.node(c).properties.try_get(ropt::ROTATION_TARGET_ANGLE), std::nullopt);
}

}  // namespace
