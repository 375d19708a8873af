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
    TreeBuilder b;
    put(b, "s", 50, 0, 20, 10, 0, 0, 10);
    put(b, "A", 0, 60, 30, 10, 1, 60, 70);
    put(b, "B", 100, 60, 30, 10, 1, 60, 70);
    put(b, "t", 50, 100, 20, 10, 2, 100, 110);
    b["s"].root = true;
    const TEdgeId e = b.edge("s", "t");
    b.graph.bounds = {0, 0, 130, 110};
    p4::avoid_overlap_special_edges(b.arena, b.graph);
    EXPECT_EQ(route(b, e), (std::vector<KVector>{{65, 57}, {65, 73}}));
}

TEST(Routing, BackEdgeRunsAroundTheDrawing) {
    TreeBuilder b;
    put(b, "R", 0, 0, 20, 10, 0, 0, 10);
    put(b, "A", 0, 40, 20, 10, 1, 40, 50);
    put(b, "B", 40, 40, 20, 10, 1, 40, 50);
    put(b, "C", 0, 80, 20, 10, 2, 80, 90);
    b["R"].root = true;
    b.edge("R", "A");
    b.edge("R", "B");
    b.edge("A", "C");
    const TEdgeId back = b.edge("C", "R");
    b.graph.bounds = {0, 0, 60, 90};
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

}  // namespace
