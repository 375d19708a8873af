// The fixed algorithm: prescribed positions and routes, the level's size from its content,
// junction points for orthogonal routes.
#include <gtest/gtest.h>

#include "core/providers/fixed_layout_provider.hpp"
#include "ruv_fixture.hpp"

namespace {

namespace fixed = morvik::core::providers::fixed;
using morvik::core::providers::FixedLayoutProvider;
using morvik::graph::EnumSet;
using morvik::graph::KVector;
using morvik::graph::KVectorChain;
using morvik::graph::LabelParent;
using morvik::graph::ShapeId;
using ruv_fixture::RuvBuilder;
using ruv_fixture::parting_edges;
namespace opt = morvik::core::options_gen;

// Runs a fresh provider on one level without going through the engine, so no provider state passes
// from one run to the next and a failure comes back as its message.
std::expected<void, std::string> run(RuvBuilder& b, morvik::graph::NodeId level) {
    FixedLayoutProvider provider;
    return provider.layout(b.g, level);
}

// The level reaches to the farthest borders of its children, max(10 + 30, 100 + 10) = 110 and
// max(20 + 40, 5 + 10) = 60, plus padding of 15 on both sides. The test sets no padding, so the
// default is used and also stored on the level.
TEST(Fixed, KeepsPositionsAndSizesTheLevel) {
    RuvBuilder b;
    b.node("a", 10, 20, 30, 40);
    b.node("b", 100, 5, 10, 10);
    ASSERT_TRUE(run(b, b.root()));
    EXPECT_EQ(b.g.node(b.root()).width, 110.0 + 30.0);
    EXPECT_EQ(b.g.node(b.root()).height, 60.0 + 30.0);
    EXPECT_EQ(b.g.node(b.root()).properties.try_get(fixed::PADDING), morvik::graph::Spacing::uniform(15.0));
}

TEST(Fixed, EmptyLevelIsPaddingOnlyUnlessFixedGraphSize) {
    RuvBuilder b;
    auto empty = b.node("e", 0, 0, 7, 7);
    ASSERT_TRUE(run(b, empty));
    EXPECT_EQ(b.g.node(empty).width, 30.0);
    EXPECT_EQ(b.g.node(empty).height, 30.0);
    auto kept = b.node("k", 0, 0, 7, 7);
    // With this option the level keeps its 7, where the empty level above grew to twice the
    // padding of 15.
    b.set(kept, opt::NODE_SIZE_FIXED_GRAPH_SIZE, true);
    ASSERT_TRUE(run(b, kept));
    EXPECT_EQ(b.g.node(kept).width, 7.0);
}

TEST(Fixed, PositionsAndMinimumSizes) {
    RuvBuilder b;
    auto a = b.node("a", 0, 0, 80, 80);
    b.set(a, fixed::POSITION, KVector{5, 6});
    b.set(a, opt::NODE_SIZE_CONSTRAINTS, {opt::SizeConstraint::MINIMUM_SIZE});
    b.set(a, opt::NODE_SIZE_MINIMUM, KVector{50, 40});
    auto c = b.node("c", 0, 0, 80, 80);
    b.set(c, fixed::POSITION, KVector{1, 1});
    b.set(c, opt::NODE_SIZE_CONSTRAINTS, {opt::SizeConstraint::MINIMUM_SIZE});
    // The minimum is taken as the new size, not as a lower bound, so a shrinks from 80 by 80 to 50
    // by 40. A minimum height of 0 switches this off for both axes: c keeps its width of 80.
    b.set(c, opt::NODE_SIZE_MINIMUM, KVector{50, 0});
    auto d = b.node("d", 3, 3, 80, 80);  // no position: not moved, not resized
    b.set(d, opt::NODE_SIZE_MINIMUM, KVector{50, 40});
    auto l = b.label(LabelParent::node(a), "l", 0, 0, 2, 2);
    b.g.label(l).properties.set(fixed::POSITION, KVector{7, 8});
    ASSERT_TRUE(run(b, b.root()));
    EXPECT_EQ(b.g.node(a).x, 5.0);
    EXPECT_EQ(b.g.node(a).width, 50.0);
    EXPECT_EQ(b.g.node(a).height, 40.0);
    EXPECT_EQ(b.g.node(c).width, 80.0);
    EXPECT_EQ(b.g.node(d).x, 3.0);
    EXPECT_EQ(b.g.node(d).width, 80.0);
    EXPECT_EQ(b.g.label(l).x, 7.0);
}

// An edge with bend points and no section gets one, whose start and end are the first and last
// points. Routes and edge labels count towards the level's size: the label ends at 400 + 5 = 405
// and the middle bend reaches down to 300, each plus 30 of padding.
TEST(Fixed, RoutesFromBendPoints) {
    RuvBuilder b;
    auto a = b.node("a", 0, 0, 10, 10);
    auto c = b.node("c", 50, 0, 10, 10);
    auto e = b.edge("e", a, c);
    b.g.edge(e).properties.set(opt::BEND_POINTS, KVectorChain{{{10, 5}, {50, 5}}});
    auto far = b.edge("far", a, c);
    b.g.edge(far).properties.set(opt::BEND_POINTS, KVectorChain{{{10, 5}, {200, 300}, {50, 5}}});
    auto lab = b.label(LabelParent::edge(far), "l", 0, 0, 5, 5);
    b.g.label(lab).properties.set(fixed::POSITION, KVector{400, 1});
    ASSERT_TRUE(run(b, b.root()));
    ASSERT_EQ(b.g.edge(e).sections.size(), 1u);
    EXPECT_EQ(b.g.section_chain(b.g.edge(e).sections[0]), (KVectorChain{{{10, 5}, {50, 5}}}));
    EXPECT_EQ(b.g.node(b.root()).width, 405.0 + 30.0);
    EXPECT_EQ(b.g.node(b.root()).height, 300.0 + 30.0);
}

// The edge starts inside a and ends outside it. Its route is still written, but the bend at 500
// does not widen the root, which ends at c's right border: 20 + 10 + 30 = 60.
TEST(Fixed, EdgesAcrossLevelsDoNotCount) {
    RuvBuilder b;
    auto a = b.node("a", 0, 0, 10, 10);
    auto x = b.node("x", 0, 0, 5, 5, a);
    auto c = b.node("c", 20, 0, 10, 10);
    auto e = b.edge("e", x, c);
    b.g.edge(e).properties.set(opt::BEND_POINTS, KVectorChain{{{0, 0}, {500, 500}, {20, 0}}});
    ASSERT_TRUE(run(b, b.root()));
    EXPECT_EQ(b.g.section(b.g.edge(e).sections[0]).bend_points[0], (KVector{500, 500}));
    EXPECT_EQ(b.g.node(b.root()).width, 60.0);
}

// The bend points describe a single route, so with two sections there is no one section to take
// them and the layout returns an error.
TEST(Fixed, MultipleSectionsFail) {
    RuvBuilder b;
    auto a = b.node("a", 0, 0, 10, 10);
    auto e = b.edge("e", a, a);
    b.section(e, {{0, 0}, {1, 1}});
    b.section(e, {{0, 0}, {1, 1}});
    b.g.edge(e).properties.set(opt::BEND_POINTS, KVectorChain{{{1, 1}, {2, 2}}});
    auto result = run(b, b.root());
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "FixedLayoutProvider: edge with multiple sections");
}

TEST(Fixed, OrthogonalRoutesGetJunctionPoints) {
    RuvBuilder b;
    b.set(b.root(), opt::EDGE_ROUTING, opt::EdgeRouting::ORTHOGONAL);
    const auto [a, c, d, p, e1, e2] = parting_edges(b);
    auto e3 = b.edge("e3", c, d);
    b.section(e3, {{105, 10}, {105, 100}});
    // A value left from before: the run finds no junction for e3 and must remove the property, not
    // keep (1,1) or store an empty chain.
    b.g.edge(e3).properties.set(opt::JUNCTION_POINTS, KVectorChain{{{1, 1}}});
    ASSERT_TRUE(run(b, b.root()));
    EXPECT_EQ(b.g.edge(e1).properties.try_get(opt::JUNCTION_POINTS), (KVectorChain{{{50, 5}}}));
    EXPECT_FALSE(b.g.edge(e3).properties.has(opt::JUNCTION_POINTS));

    auto lone = b.edge("lone", c, d);  // no section at all
    // Junction points are worked out from exactly one section, so on an orthogonal level an edge
    // without a route makes the whole run fail.
    auto result = run(b, b.root());
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "The edge needs to have exactly one edge section.");
    (void)lone;
}

TEST(Fixed, AllOutgoingEdgesNodeFirstThenPorts) {
    RuvBuilder b;
    auto a = b.node("a", 0, 0, 10, 10);
    auto p = b.port(a, "p", 0, 0, 1, 1);
    auto c = b.node("c", 0, 0, 10, 10);
    auto from_port = b.edge("e1", ShapeId::port(p), ShapeId::node(c));
    auto from_node = b.edge("e2", a, c);
    auto both = b.g.create_edge(b.root());
    b.g.add_edge_source(both, ShapeId::node(a));
    b.g.add_edge_source(both, ShapeId::port(p));
    b.g.add_edge_target(both, ShapeId::node(c));
    using morvik::graph::EdgeId;
    // The edge named both starts at a and at its port p, so it is listed twice, once in each
    // group. Node c has no ports, and its incoming edges come in the order of creation.
    EXPECT_EQ(fixed::all_outgoing_edges(b.g, a), (std::vector<EdgeId>{from_node, both, from_port, both}));
    EXPECT_EQ(fixed::all_incoming_edges(b.g, c), (std::vector<EdgeId>{from_port, from_node, both}));
}

}  // namespace
