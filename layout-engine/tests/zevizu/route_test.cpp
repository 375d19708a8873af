// Edge routing: straight routes, start and end points, gaps of skipped levels and back edges.
#include <gtest/gtest.h>

#include "alg_zevizu/p4route/edge_router.hpp"
#include "zevizu/tree_fixture.hpp"

namespace {

using namespace tree_fixture;
namespace p4 = morvik::alg_zevizu::p4route;
using zg::KVector;

// A hand-placed node with its level and level band.
void put(TreeBuilder& b, const std::string& name, double x, double y, double w, double h, int level, double ls,
         double le) {
    b.node(name, w, h);
    b[name].position = {x, y};
    b[name].properties.set(zo::TREE_LEVEL, level);
    b[name].level_start = ls;
    b[name].level_end = le;
}

std::vector<KVector> route(TreeBuilder& b, TEdgeId e) { return b.arena.edge(e).bend_points; }

// A root s (x 50, 20 wide) over a level 1 of A (x 0 to 30) and B (x 100 to 130), y 60 to 70.
TreeBuilder gap_fixture() {
    TreeBuilder b;
    put(b, "s", 50, 0, 20, 10, 0, 0, 10);
    put(b, "A", 0, 60, 30, 10, 1, 60, 70);
    put(b, "B", 100, 60, 30, 10, 1, 60, 70);
    b["s"].root = true;
    b.graph.bounds = {0, 0, 130, 110};
    return b;
}

// Root R at (0, 0) over A (0, 40) and B (40, 40), C (0, 80) under A; all 20 x 10.
TreeBuilder back_edge_fixture() {
    TreeBuilder b;
    put(b, "R", 0, 0, 20, 10, 0, 0, 10);
    put(b, "A", 0, 40, 20, 10, 1, 40, 50);
    put(b, "B", 40, 40, 20, 10, 1, 40, 50);
    put(b, "C", 0, 80, 20, 10, 2, 80, 90);
    b["R"].root = true;
    b.graph.bounds = {0, 0, 60, 90};
    return b;
}

TEST(Routing, StraightRouteOncePerEdge) {
    TreeBuilder b;
    put(b, "s", 0, 0, 20, 10, 0, 0, 10);
    put(b, "t", 0, 40, 20, 10, 1, 40, 50);
    const TEdgeId e = b.edge("s", "t");
    b.graph.edges.push_back(e);
    b.set(zo::EDGE_ROUTING_MODE, zo::EdgeRoutingMode::MIDDLE_TO_MIDDLE);
    p4::process(b.arena, b.graph);
    EXPECT_EQ(route(b, e), (std::vector<KVector>{{10, 10}, {10, 40}}));
}

TEST(Routing, NoneLeavesRoutesEmpty) {
    TreeBuilder b;
    put(b, "s", 0, 0, 20, 10, 0, 0, 10);
    put(b, "t", 0, 40, 20, 10, 1, 40, 50);
    const TEdgeId e = b.edge("s", "t");
    b.set(zo::EDGE_ROUTING_MODE, zo::EdgeRoutingMode::NONE);
    p4::process(b.arena, b.graph);
    EXPECT_TRUE(route(b, e).empty());
}

TEST(Routing, StartPointsSpreadOverTheSideInTheOrderOfTheChildren) {
    TreeBuilder b;
    put(b, "n", 0, 0, 30, 10, 0, 0, 10);
    put(b, "c", 80, 40, 10, 10, 1, 40, 50);
    put(b, "a", 0, 40, 10, 10, 1, 40, 50);
    put(b, "b", 40, 40, 10, 10, 1, 40, 50);
    b["n"].root = true;
    const TEdgeId ec = b.edge("n", "c");
    const TEdgeId ea = b.edge("n", "a");
    const TEdgeId eb = b.edge("n", "b");
    p4::process(b.arena, b.graph);
    EXPECT_EQ(route(b, ea)[0], (KVector{7.5, 10}));
    EXPECT_EQ(route(b, ea)[1], (KVector{7.5, 13}));
    EXPECT_EQ(route(b, eb)[0], (KVector{15, 10}));
    EXPECT_EQ(route(b, ec)[1], (KVector{22.5, 13}));
}

TEST(Routing, GapBetweenTwoNodesOfASkippedLevel) {
    TreeBuilder b = gap_fixture();
    put(b, "t", 50, 100, 20, 10, 2, 100, 110);
    const TEdgeId e = b.edge("s", "t");
    p4::avoid_overlap_special_edges(b.arena, b.graph);
    EXPECT_EQ(route(b, e), (std::vector<KVector>{{65, 57}, {65, 73}}));
}

TEST(Routing, BackEdgeRunsAroundTheDrawing) {
    TreeBuilder b = back_edge_fixture();
    b.edge("R", "A");
    b.edge("R", "B");
    b.edge("A", "C");
    const TEdgeId back = b.edge("C", "R");
    p4::process(b.arena, b.graph);
    EXPECT_EQ(route(b, back), (std::vector<KVector>{{10, 90}, {10, 93}, {-3, 93}, {-3, -10}, {10, -10}, {10, 0}}));
}

TEST(Routing, TexturePointLeansTowardsTheEdge) {
    TreeBuilder b;
    put(b, "s", 90, 40, 1, 1, 0, 0, 0);
    put(b, "n", 100, 0, 20, 20, 1, 100, 120);
    b["s"].root = true;
    const TEdgeId e = b.edge("s", "n");
    b.set(core_opt::DIRECTION, core_opt::Direction::RIGHT);
    b.arena.edge(e).bend_points = {{90, 40}};
    // Only the end points: collect by hand through the router's last step.
    p4::EdgeCollector collector(b.arena, b.graph);
    EXPECT_EQ(collector.incoming(b.by_name.at("n")).size(), 1u);
    p4::process(b.arena, b.graph);
    const std::vector<KVector> r = route(b, e);
    ASSERT_GE(r.size(), 2u);
    EXPECT_EQ(r[r.size() - 2], (KVector{100 - 7 / 5.3, 13.5}));
    EXPECT_EQ(r.back(), (KVector{100, 10}));
}

// Edges are told apart by their end nodes, not by texts: two children with one label both get
// their own start points, a parallel edge gets the straight route.
TEST(Routing, EqualLabelsKeepTheirStartPointsParallelEdgesGoStraight) {
    TreeBuilder b;
    put(b, "n", 0, 0, 30, 10, 0, 0, 10);
    put(b, "x", 0, 40, 10, 10, 1, 40, 50);
    put(b, "y", 40, 40, 10, 10, 1, 40, 50);
    b["y"].label = "x";
    b["n"].root = true;
    const TEdgeId first = b.edge("n", "x");
    const TEdgeId second = b.arena.create_edge(b.by_name.at("n"), b.by_name.at("y"));
    b.graph.edges.push_back(second);
    b["n"].outgoing.push_back(second);
    b["y"].incoming.push_back(second);
    const TEdgeId parallel = b.edge("n", "x");
    p4::process(b.arena, b.graph);
    EXPECT_EQ(route(b, first)[0], (KVector{10, 10}));
    EXPECT_EQ(route(b, second)[0], (KVector{20, 10}));
    EXPECT_EQ(route(b, parallel).size(), 2u);
}

// End points by distance from the level start: a child at the level's start gets the texture test,
// a later one the level point 3 above the level.
TEST(Routing, LevelPointTextureAndTexZero) {
    for (double tex : {7.0, 0.0}) {
        TreeBuilder b;
        put(b, "p", 0, 0, 400, 10, 0, 0, 10);
        put(b, "near", 0, 60, 10, 10, 1, 60, 90);
        put(b, "far", 90, 80, 10, 10, 1, 60, 90);
        b["p"].root = true;
        const TEdgeId near = b.edge("p", "near");
        const TEdgeId far = b.edge("p", "far");
        b.set(zo::EDGE_END_TEXTURE_LENGTH, tex);
        p4::process(b.arena, b.graph);
        // near: start (400/3, 10), level point (400/3, 13): steep enough towards (5, 60) for a texture
        // point leaning back towards the edge.
        const std::vector<KVector> n = route(b, near);
        EXPECT_EQ(n.back(), (KVector{5, 60}));
        EXPECT_EQ(n.size(), tex > 0 ? 4u : 3u);
        if (tex > 0) {
            EXPECT_EQ(n[2], (KVector{5 + 3.5, 60 - 7 / 5.3}));
        }
        const std::vector<KVector> f = route(b, far);
        EXPECT_EQ(f[f.size() - 2], (KVector{95, 57}));
        EXPECT_EQ(f.back(), (KVector{95, 80}));
    }
}

TEST(Routing, MovedLevelKeepsSlotsOnlyForCycleInducingEdges) {
    TreeBuilder b;
    put(b, "r", 0, 0, 30, 10, 0, 0, 10);
    put(b, "n", 0, 40, 30, 10, 1, 40, 50);
    put(b, "a", 0, 80, 10, 10, 2, 80, 90);
    put(b, "up", 20, 0, 10, 10, 0, 0, 10);
    b["r"].root = true;
    b["n"].level_changed = true;
    b.edge("r", "n");
    const TEdgeId down = b.edge("n", "a");
    const TEdgeId back = b.edge("n", "up");
    b.graph.bounds = {0, 0, 30, 90};
    p4::process(b.arena, b.graph);
    // Sorted by target x: a (slot 1) is passed over, up (slot 2) starts at 2/3 of the side.
    EXPECT_EQ(route(b, back)[0], (KVector{20, 50}));
    EXPECT_NE(route(b, down)[0], (KVector{10, 50}));
}

TEST(Routing, SecondEdgeInAGapSpreadsBoth) {
    TreeBuilder b = gap_fixture();
    put(b, "t2", 60, 100, 20, 10, 2, 100, 110);
    put(b, "t1", 40, 100, 20, 10, 2, 100, 110);
    const TEdgeId e2 = b.edge("s", "t2");
    const TEdgeId e1 = b.edge("s", "t1");
    p4::avoid_overlap_special_edges(b.arena, b.graph);
    // Free space 30..100, ordered by target x: t1 at 1/3, t2 at 2/3.
    EXPECT_EQ(route(b, e1)[0].x, (2.0 / 3.0) * 30 + (1.0 / 3.0) * 100);
    EXPECT_EQ(route(b, e2)[0].x, (1.0 / 3.0) * 30 + (2.0 / 3.0) * 100);
}

TEST(Routing, NoGapBesideTheLevelAndNothingForAnEmptyLevel) {
    struct Case {
        double source_x, target_x;
        std::size_t points;
    };
    // Level 1 holds one node from x 50 to 80: both ends beyond it, both before its far side, or a gap
    // after it.
    const Case cases[] = {{100, 100, 0}, {0, 0, 0}, {100, 0, 2}};
    for (const Case& c : cases) {
        TreeBuilder b;
        put(b, "s", c.source_x, 0, 20, 10, 0, 0, 10);
        put(b, "A", 50, 60, 30, 10, 1, 60, 70);
        put(b, "t", c.target_x, 100, 20, 10, 3, 100, 110);
        b["s"].root = true;
        const TEdgeId e = b.edge("s", "t");
        b.graph.bounds = {0, 0, 120, 110};
        p4::avoid_overlap_special_edges(b.arena, b.graph);
        // Level 2 has no node: it adds nothing.
        EXPECT_EQ(route(b, e).size(), c.points) << c.source_x << " " << c.target_x;
    }
}

TEST(Routing, BackEdgesFromOneLevelAreStaggered) {
    TreeBuilder b = back_edge_fixture();
    const TEdgeId first = b.edge("C", "R");
    const TEdgeId second = b.edge("C", "R");
    p4::avoid_overlap_special_edges(b.arena, b.graph);
    EXPECT_EQ(route(b, first), (std::vector<KVector>{{-3, 93}, {-3, -10}}));
    EXPECT_EQ(route(b, second), (std::vector<KVector>{{-6, 96}, {-6, -13}}));
}

// Same-level edges deep in a tree get the straight route of their level, like shallow ones.
TEST(Routing, SameLevelEdgesDeepInATreeGoStraight) {
    TreeBuilder b;
    put(b, "r", 0, 0, 10, 10, 0, 0, 10);
    put(b, "x", 0, 40, 10, 10, 200, 40, 50);
    put(b, "y", 40, 40, 10, 10, 200, 40, 50);
    b["r"].root = true;
    const TEdgeId e = b.edge("x", "y");
    b.graph.bounds = {0, 0, 50, 50};
    p4::process(b.arena, b.graph);
    EXPECT_EQ(route(b, e), (std::vector<KVector>{{10, 45}, {40, 45}}));
}

// An edge from the made super root into a node above it has no points when its end points are
// set; it gets the ordinary end points.
TEST(Routing, CycleInducingEdgeWithoutPointsGetsOrdinaryEndPoints) {
    TreeBuilder b;
    put(b, "t", 0, 0, 20, 10, 1, 0, 10);
    put(b, "s", 0, 100, 0, 0, 0, 100, 100);
    b["s"].root = true;
    b["s"].super_root = true;
    const TEdgeId e = b.edge("s", "t");
    b.graph.bounds = {0, 0, 20, 100};
    p4::process(b.arena, b.graph);
    EXPECT_EQ(route(b, e).back(), (KVector{10, 0}));
}

}  // namespace
