// The force graph: clipped edge ends, bend point and label placement, adjacency weights, the
// import of a level and the write-back of its layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "abort_text.hpp"
#include "alg_force/force_options.hpp"
#include "alg_force/importer/importer.hpp"
#include "core/options_gen/core_options.hpp"
#include "force_fixture.hpp"
#include "ruv_fixture.hpp"

namespace {

using namespace force_fixture;
using morvik::alg_force::importer::apply_layout;
using morvik::alg_force::importer::import_graph;
using ruv_fixture::RuvBuilder;
namespace fopt = morvik::alg_force::options;
namespace opt = morvik::core::options_gen;
using morvik::graph::LabelParent;
using morvik::graph::ShapeId;
using morvik::alg_force::FLabel;
using morvik::alg_force::FNode;
using ruv_fixture::NodeId;
using ruv_fixture::PortId;
using ruv_fixture::Spacing;

// Checks the geometry and connection weights of the force graph, then the way a level of a Ruv
// graph is imported and its layout written back. The first tests build force graphs directly and
// ask the arena for clipped ends, bend points and label positions. The later ones call
// import_graph, which yields an arena and a graph whose items remember their origin, and may
// overwrite positions there in place of a layout run. apply_layout then needs that same arena,
// graph and Ruv graph. Force nodes are positioned by their centre, Ruv nodes by their top left
// corner.
struct ClipCase {
    KVector target_centre;
    KVector source_point;
};

TEST(ForceGraph, EdgeEndsLeaveTheNodeBoxesOnTheCentreLine) {
    // The source box has half extents 10 and 5 around (0, 0). Towards (100, 50) the factors are
    // 10/100 and 5/50, both 0.1, which gives (10, 5). Where the centres share a coordinate, that
    // axis has a difference of zero and yields no factor, so the other one decides alone; with
    // both differences zero there is nothing to scale.
    const ClipCase cases[] = {
        {{100, 50}, {10, 5}},  // both factors 0.1
        {{0, 100}, {0, 5}},    // vertical: only the y factor applies
        {{-100, 0}, {-10, 0}},
        {{0, 0}, {0, 0}},  // coinciding centres: the centre itself
    };
    for (const ClipCase& c : cases) {
        ForceBuilder b;
        const FNodeId s = b.node(0, 0, 20, 10);
        const FNodeId t = b.node(c.target_centre.x, c.target_centre.y, 20, 10);
        const FEdgeId e = b.edge(s, t);
        EXPECT_EQ(b.arena.edge_source_point(e), c.source_point);
        // The reversed edge ends at the same node, so its target point must equal the source point
        // of the first edge: both ends are clipped alike.
        const FEdgeId back = b.edge(t, s);
        EXPECT_EQ(b.arena.edge_target_point(back), c.source_point);
    }
}

TEST(ForceGraph, BendPointsAtQuartersOfTheCentreLine) {
    ForceBuilder b;
    // The two node calls are arguments of one call and may run in either order, so the ids can
    // differ between compilers; the checks rely on positions alone.
    const FEdgeId e = b.edge(b.node(0, 0), b.node(100, 40));
    for (int i = 0; i < 3; ++i) b.bendpoint(e);
    // With three bend points the line is cut into four equal parts, so point i lies at (i + 1)/4
    // of the way from (0, 0) to (100, 40), whatever position it had before.
    b.arena.distribute_bendpoints(e);
    std::vector<KVector> points;
    for (FBendpointId p : b.arena.edge(e).bendpoints) points.push_back(b.arena.bendpoint(p).position);
    EXPECT_EQ(points, (std::vector<KVector>{{25, 10}, {50, 20}, {75, 30}}));
}

// Ids count from zero per kind; an id outside its list aborts naming the force graph.
TEST(ForceGraph, IdsCountFromZeroPerKindAndOutsideIdsAbort) {
    ForceBuilder b;
    EXPECT_EQ(b.node(0, 0), FNodeId{0});
    EXPECT_EQ(b.node(10, 0), FNodeId{1});
    const FEdgeId e = b.edge(FNodeId{0}, FNodeId{1});
    EXPECT_EQ(e, FEdgeId{0});
    EXPECT_EQ(b.bendpoint(e), FBendpointId{0});
    // Two nodes exist, with ids 0 and 1, so 2 is the first id outside the list. No label exists at
    // all, so even label id 0 aborts below.
    EXPECT_EQ(abort_text([&] { b.arena.node(FNodeId{2}); }), "FNodeId(2) is not in the force graph");
    EXPECT_EQ(abort_text([&] { b.arena.edge(FEdgeId{1}); }), "FEdgeId(1) is not in the force graph");
    EXPECT_EQ(abort_text([&] { b.arena.label(FLabelId{0}); }), "FLabelId(0) is not in the force graph");
    // Creating a bend point checks the id of its edge too, so no bend point can be attached to an
    // edge that does not exist.
    EXPECT_EQ(abort_text([&] { b.arena.create_bendpoint(FEdgeId{5}); }), "FEdgeId(5) is not in the force graph");
}

struct LabelCase {
    KVector source;
    KVector target;
    // Expected top edge of the label; its left edge is the same in all cases.
    double y;
};

TEST(ForceGraph, LabelsBesideTheMidpointByEdgeDirection) {
    // Label 20 x 10, edge label spacing 5, midpoint (50, 20).
    const LabelCase cases[] = {
        {{0, 0}, {100, 40}, 5},    // right and down: above
        {{0, 40}, {100, 0}, 25},   // right and up: below
        {{100, 0}, {0, 40}, 25},   // left and down: below
        {{100, 40}, {0, 0}, 5},    // left and up: above
    };
    for (const LabelCase& c : cases) {
        ForceBuilder b;
        const FEdgeId e = b.edge(b.node(c.source.x, c.source.y), b.node(c.target.x, c.target.y));
        const FLabelId l = b.label(e, 20, 10);
        // The position is the label's top left corner. Its x is the midpoint plus the spacing, 50
        // + 5 = 55. Below the line y is 20 + 5 = 25; above it the label's height is subtracted
        // too, 20 - 5 - 10 = 5.
        b.arena.refresh_label_position(l);
        EXPECT_EQ(b.arena.label(l).position, (KVector{55, c.y}));
    }
}

TEST(ForceGraph, InlineLabelsAreCentredOnTheMidpoint) {
    ForceBuilder b;
    const FEdgeId e = b.edge(b.node(0, 0), b.node(100, 40));
    const FLabelId l = b.label(e, 20, 10);
    // The option is read from the label itself. Inline labels ignore the spacing and step back by
    // half their size: 50 - 10 = 40 and 20 - 5 = 15.
    b.arena.label(l).properties.set(fopt::EDGE_LABELS_INLINE, true);
    b.arena.refresh_label_position(l);
    EXPECT_EQ(b.arena.label(l).position, (KVector{40, 15}));
}

TEST(ForceGraph, ConnectionSumsPrioritiesOfBothDirections) {
    ForceBuilder b;
    const FNodeId x = b.node(0, 0);
    const FNodeId y = b.node(50, 0);
    const FNodeId z = b.node(100, 0);
    b.arena.edge(b.edge(x, y)).properties.set(fopt::PRIORITY, 2);
    b.arena.edge(b.edge(x, y)).properties.set(fopt::PRIORITY, 3);
    const FEdgeId back = b.edge(y, x);
    b.arena.edge(back).properties.set(fopt::PRIORITY, 4);
    const FEdgeId yz = b.edge(y, z);  // priority 1 by default
    const FEdgeId other = b.edge(x, z);
    // Called once the edges between nodes and their priorities are in place. The pair x and y has
    // two edges one way and one back, so it weighs 2 + 3 + 4 = 9, whichever of the two is asked
    // first.
    b.graph.calc_adjacency(b.arena);
    EXPECT_EQ(b.graph.connection(b.arena, FParticle::node(x), FParticle::node(y)), 9);
    EXPECT_EQ(b.graph.connection(b.arena, FParticle::node(y), FParticle::node(x)), 9);
    EXPECT_EQ(b.graph.connection(b.arena, FParticle::node(z), FParticle::node(y)), 1);

    // These bend points are made after the adjacency was calculated, and their connections are
    // still answered: two on the same edge take that edge's priority, here 4, and two on different
    // edges give 0.
    const FBendpointId p = b.bendpoint(back);
    const FBendpointId q = b.bendpoint(back);
    const FBendpointId r = b.bendpoint(yz);
    b.arena.edge(other).properties.set(fopt::PRIORITY, 7);
    const FLabelId l = b.label(back, 5, 5);
    EXPECT_EQ(b.graph.connection(b.arena, FParticle::bendpoint(p), FParticle::bendpoint(q)), 4);
    EXPECT_EQ(b.graph.connection(b.arena, FParticle::bendpoint(p), FParticle::bendpoint(r)), 0);
    // Mixed pairs give 0 even when they belong together: r lies on the edge that starts at y, and
    // the label sits on an edge that ends at x.
    EXPECT_EQ(b.graph.connection(b.arena, FParticle::node(y), FParticle::bendpoint(r)), 0);
    EXPECT_EQ(b.graph.connection(b.arena, FParticle::label(l), FParticle::node(x)), 0);

    // Particles come grouped by kind: nodes, then labels, then bend points. The label precedes the
    // bend points although it was created after them.
    const std::vector<FParticle> particles = b.graph.particles();
    EXPECT_EQ(particles, (std::vector<FParticle>{FParticle::node(x), FParticle::node(y), FParticle::node(z),
                                                 FParticle::label(l), FParticle::bendpoint(p),
                                                 FParticle::bendpoint(q), FParticle::bendpoint(r)}));
}

TEST(ForceImport, NodesEdgesAndLabelsOfTheLevel) {
    RuvBuilder b;
    const NodeId a = b.node("a", 0, 0, 10, 10);
    b.label(LabelParent::node(a), "A", 0, 0, 5, 5);
    const NodeId bb = b.node("b", 50, 0, 0, 0);
    const NodeId c = b.node("c", 100, 0, 20, 20);
    const PortId p = b.port(c, "p", 0, 5, 2, 2);
    const NodeId nested = b.node("n", 0, 0, 5, 5, c);
    b.g.node(a).properties.set(fopt::PRIORITY, 6);

    b.edge("loop", a, a);
    // The target is a child of c and so not a node of the imported level, unlike the port of c
    // used by the next edge.
    b.edge("up", a, nested);
    const auto to_port = b.edge("toPort", ShapeId::node(a), ShapeId::port(p));
    const auto ab = b.edge("ab", a, bb);
    b.g.edge(ab).properties.set(fopt::PRIORITY, 2);
    b.label(LabelParent::edge(ab), "l1", 0, 0, 0, 30);
    b.label(LabelParent::edge(ab), "l2", 0, 0, 8, 4);
    const auto ab2 = b.edge("ab2", a, bb);
    b.g.edge(ab2).properties.set(fopt::PRIORITY, 3);

    auto imported = import_graph(b.g, b.root());
    ASSERT_TRUE(imported.has_value());
    FArena& arena = imported->arena;
    FGraph& graph = imported->graph;

    // Only the direct children of the root are imported; the node nested in c is not among them.
    ASSERT_EQ(graph.nodes.size(), 3u);
    const FNode& fa = arena.node(graph.nodes[0]);
    EXPECT_EQ(fa.text, "A");
    EXPECT_EQ(fa.origin, a);
    EXPECT_EQ(fa.properties.try_get(fopt::PRIORITY), 6);
    EXPECT_EQ(fa.position, (KVector{5, 5}));
    EXPECT_EQ(fa.size, (KVector{10, 10}));
    const FNode& fb = arena.node(graph.nodes[1]);
    EXPECT_EQ(fb.text, "");
    EXPECT_EQ(fb.id, 1);
    // The centre comes from the real size of 0 x 0, so it stays at (50, 0); the enlarged size does
    // not shift it by half a unit.
    EXPECT_EQ(fb.position, (KVector{50, 0}));
    EXPECT_EQ(fb.size, (KVector{1, 1}));  // a 0 x 0 node takes part as 1 x 1
    EXPECT_EQ(graph.origin, b.root());

    // The self loop and the edge into c's child are skipped; the edge into c's port reaches c.
    std::vector<std::optional<morvik::graph::EdgeId>> origins;
    for (FEdgeId e : graph.edges) origins.push_back(arena.edge(e).origin);
    EXPECT_EQ(origins, (std::vector<std::optional<morvik::graph::EdgeId>>{to_port, ab, ab2}));
    EXPECT_EQ(arena.edge(graph.edges[0]).target, graph.nodes[2]);
    graph.calc_adjacency(arena);
    // Parallel edges are imported one by one and their weights add up: ab gives 2 and ab2 gives 3.
    EXPECT_EQ(graph.connection(arena, FParticle::node(graph.nodes[0]), FParticle::node(graph.nodes[1])), 5);

    // Labels: sizes at least 1 x 1, placed beside the edge's midpoint (5, 5) -> (50, 0).
    ASSERT_EQ(graph.labels.size(), 2u);
    const FLabel& l1 = arena.label(graph.labels[0]);
    EXPECT_EQ(l1.text, "l1");
    // The minimum of 1 applies to each side on its own: the width of 0 grows while the height of
    // 30 stays.
    EXPECT_EQ(l1.size, (KVector{1, 30}));
    EXPECT_EQ(l1.position, (KVector{27.5 + 5, 2.5 + 5}));  // going right and up: below
    // The edge at index 1 is ab, after toPort. Both labels belong to it, so its own list equals
    // that of the whole graph.
    EXPECT_EQ(arena.edge(graph.edges[1]).labels, graph.labels);
}

// The number of ends has to be checked before self loops are dropped, otherwise this edge could
// vanish without the error. The failure comes back as a value with a text, not as an abort.
TEST(ForceImport, HyperedgesFailBeforeAnyEdgeIsSkipped) {
    RuvBuilder b;
    const NodeId a = b.node("a", 0, 0, 10, 10);
    const NodeId c = b.node("c", 50, 0, 10, 10);
    const auto e = b.edge("e", a, a);  // a self loop, which alone would be skipped ...
    b.g.add_edge_target(e, ShapeId::node(c));  // ... but it has two targets
    auto imported = import_graph(b.g, b.root());
    ASSERT_FALSE(imported.has_value());
    EXPECT_EQ(imported.error(), "Graph must not contain hyperedges.");
}

TEST(ForceImport, EdgeWithoutTargetIsLeftAlone) {
    RuvBuilder b;
    const NodeId a = b.node("a", 0, 0, 10, 10);
    b.node("c", 50, 0, 10, 10);
    // Created directly on the graph so that it has a source and no target. Such an edge is no
    // hyperedge, so the import succeeds and merely leaves it out.
    const auto e = b.g.create_edge(b.root());
    b.g.add_edge_source(e, ShapeId::node(a));
    auto imported = import_graph(b.g, b.root());
    ASSERT_TRUE(imported.has_value());
    EXPECT_TRUE(imported->graph.edges.empty());
}

TEST(ForceWriteBack, SingleChildEndsAtThePaddingAndSizesTheLevel) {
    for (bool fixed : {false, true}) {
        RuvBuilder b;
        b.g.node(b.root()).width = 7;
        b.g.node(b.root()).height = 8;
        const NodeId a = b.node("a", 300, 400, 30, 20);
        if (fixed) b.set(b.root(), opt::NODE_SIZE_FIXED_GRAPH_SIZE, true);
        auto imported = import_graph(b.g, b.root());
        ASSERT_TRUE(imported.has_value());
        apply_layout(imported->arena, imported->graph, b.g);
        // The child's old place at (300, 400) does not matter: the corner of the bounding box
        // moves to the default padding of 50.
        EXPECT_EQ(b.g.node(a).x, 50);
        EXPECT_EQ(b.g.node(a).y, 50);
        // The level becomes 30 + 2 * 50 = 130 wide and 20 + 2 * 50 = 120 high. With a fixed graph
        // size its own 7 x 8 stays.
        EXPECT_EQ(b.g.node(b.root()).width, fixed ? 7 : 130);
        EXPECT_EQ(b.g.node(b.root()).height, fixed ? 8 : 120);
        auto& props = b.g.node(b.root()).properties;
        // The child area is the bounding box without padding, and it is recorded whether or not
        // the level's size is fixed.
        EXPECT_EQ(props.try_get(opt::CHILD_AREA_WIDTH), 30);
        EXPECT_EQ(props.try_get(opt::CHILD_AREA_HEIGHT), 20);
    }
}

TEST(ForceWriteBack, ZeroSizedNodeIsCentredAndEdgesGetOneClippedSection) {
    RuvBuilder b;
    b.set(b.root(), fopt::PADDING, Spacing::uniform(10));
    const NodeId a = b.node("a", 0, 0, 0, 0);
    const NodeId c = b.node("c", 0, 0, 20, 10);
    const auto e = b.edge("e", a, c);
    // Two old sections, so that the write-back has to replace them with a single new one rather
    // than add to them.
    b.section(e, {{1, 1}, {2, 2}});
    b.section(e, {{3, 3}, {4, 4}});
    const auto l = b.label(LabelParent::edge(e), "l", 0, 0, 4, 2);
    auto imported = import_graph(b.g, b.root());
    ASSERT_TRUE(imported.has_value());
    FArena& arena = imported->arena;
    FGraph& graph = imported->graph;
    // These positions take the place of a layout run. They are centres, while the label position
    // further down is a top left corner.
    arena.node(graph.nodes[0]).position = {0, 0};
    arena.node(graph.nodes[1]).position = {100, 50};
    const FBendpointId bend = arena.create_bendpoint(graph.edges[0]);
    graph.bendpoints.push_back(bend);
    arena.bendpoint(bend).position = {50, -20};
    arena.label(graph.labels[0]).position = {40, 30};
    apply_layout(arena, graph, b.g);

    // Bounding box (-0.5, -20) to (110, 55), offset (10.5, 30).
    EXPECT_EQ(b.g.node(a).x, 10.5);
    EXPECT_EQ(b.g.node(a).y, 30);
    EXPECT_EQ(b.g.node(a).width, 0);
    // Half of the size is taken off the centre before the shift: 100 - 10 + 10.5 = 100.5 and 50 -
    // 5 + 30 = 75.
    EXPECT_EQ(b.g.node(c).x, 100.5);
    EXPECT_EQ(b.g.node(c).y, 75);
    ASSERT_EQ(b.g.edge(e).sections.size(), 1u);
    const auto& section = b.g.section(b.g.edge(e).sections.front());
    // The smaller factor wins: 0.5/100 = 0.005 against 0.5/50 = 0.01, which gives (0.5, 0.25)
    // before the shift. The line runs towards the centre of c, not towards the bend point.
    EXPECT_EQ(section.start, (KVector{11.0, 30.25}));  // the 1 x 1 box of a, left by the line
    EXPECT_EQ(section.bend_points, (std::vector<KVector>{{60.5, 10}}));
    // At c both factors are 0.1, so the end is (90, 45) plus the offset, which is also the node's
    // top left corner.
    EXPECT_EQ(section.end, (KVector{100.5, 75}));
    EXPECT_EQ(b.g.label(l).x, 50.5);
    EXPECT_EQ(b.g.label(l).y, 60);
    // The box is 110 + 0.5 = 110.5 wide and 55 + 20 = 75 high, with the bend point at y -20
    // setting its top; the padding of 10 is added on both sides.
    EXPECT_EQ(b.g.node(b.root()).width, 110.5 + 20);
    EXPECT_EQ(b.g.node(b.root()).height, 75 + 20);
}

}  // namespace
