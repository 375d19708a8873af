// Tree compaction: nodes move towards the root, snapping into level bands under overlap-avoiding
// routing.
#include <gtest/gtest.h>

#include "alg_zevizu/intermediate/intermediate.hpp"
#include "alg_zevizu/provider.hpp"
#include "zevizu/tree_fixture.hpp"

namespace {

using namespace tree_fixture;
namespace im = morvik::alg_zevizu::intermediate;
using core_opt::Direction;

// Root R with children A and B (10 x 50), A with the child a1 of the given height.
TreeBuilder example(double a1_height, bool compaction, zo::EdgeRoutingMode mode) {
    TreeBuilder b;
    b.node("R");
    b.node("A");
    b.node("B", 10, 50);
    b.node("a1", 10, a1_height);
    b.edge("R", "A");
    b.edge("R", "B");
    b.edge("A", "a1");
    b.set(zo::COMPACTION, compaction);
    b.set(zo::EDGE_ROUTING_MODE, mode);
    morvik::alg_zevizu::layout_component(b.arena, b.graph);
    return b;
}


TEST(Compaction, WorkedExample) {
    TreeBuilder b = example(10, true, zo::EdgeRoutingMode::AVOID_OVERLAP);
    EXPECT_EQ(b["R"].position, (zg::KVector{10, -5}));
    EXPECT_EQ(b["B"].position, (zg::KVector{25, 25}));
    EXPECT_EQ(b["A"].position, (zg::KVector{-5, 25}));
    EXPECT_EQ(b["a1"].position, (zg::KVector{-5, 55}));
    EXPECT_EQ(b.level("a1"), 1);
    EXPECT_TRUE(b["a1"].level_changed);
    EXPECT_FALSE(b["A"].level_changed);
    EXPECT_EQ(b.names(b.graph.nodes), "R,B,A,a1");
    EXPECT_EQ(b.names(b["a1"].compaction_constraints), "A");
    EXPECT_EQ(b.names(b["B"].compaction_constraints), "R");
}

TEST(Compaction, SnappingOnlyUnderOverlapAvoidingRouting) {
    struct Case {
        zo::EdgeRoutingMode mode;
        double a1_y;
        int a1_level;
    };
    // a1 (30 high) fits no band at 55: it snaps to the start of its own band, or moves freely.
    const Case cases[] = {{zo::EdgeRoutingMode::AVOID_OVERLAP, 95, 2},
                          {zo::EdgeRoutingMode::NONE, 55, 2},
                          {zo::EdgeRoutingMode::MIDDLE_TO_MIDDLE, 55, 2}};
    for (const Case& c : cases) {
        TreeBuilder b = example(30, true, c.mode);
        EXPECT_EQ(b["a1"].position.y, c.a1_y);
        EXPECT_EQ(b.level("a1"), c.a1_level);
        EXPECT_FALSE(b["a1"].level_changed);
    }
}

TEST(Compaction, OffChangesNothing) {
    TreeBuilder b = example(10, false, zo::EdgeRoutingMode::AVOID_OVERLAP);
    EXPECT_EQ(b["a1"].position, (zg::KVector{-5, 95}));
    EXPECT_EQ(b.names(b.graph.nodes), "R,A,B,a1");
    EXPECT_TRUE(b["a1"].compaction_constraints.empty());
}

// Hand-placed nodes: a root, other fixed roots, and movers, with their tree levels.
struct Placed {
    TreeBuilder b;
    void put(const std::string& name, double x, double yy, double w, double h, int level, bool root = false) {
        b.node(name, w, h);
        b[name].position = {x, yy};
        b[name].properties.set(zo::TREE_LEVEL, level);
        b[name].root = root;
    }
};

TEST(Compaction, UpTakesTheSmallerStart) {
    Placed p;
    p.put("P", 0, 100, 10, 10, 0, true);
    p.put("C", 100, 80, 10, 10, 0, true);
    p.put("n", 100, 0, 10, 10, 1);
    p.b.edge("P", "n");
    p.b.set(zo::COMPACTION, true);
    p.b.set(zo::EDGE_ROUTING_MODE, zo::EdgeRoutingMode::NONE);
    p.b.set(core_opt::DIRECTION, Direction::UP);
    im::compaction_processor(p.b.arena, p.b.graph);
    EXPECT_EQ(p.b.names(p.b["n"].compaction_constraints), "C");
    EXPECT_EQ(p.b["n"].position.y, 50.0);
}

TEST(Compaction, NodeBeyondEveryBandStays) {
    Placed p;
    p.put("R", 0, 0, 10, 10, 0, true);
    p.put("P", 100, 300, 10, 10, 1, true);
    p.put("Q", 100, 30, 10, 10, 1);
    p.b.edge("R", "P");
    p.b.edge("P", "Q");
    p.b.set(zo::COMPACTION, true);
    p.b.set(core_opt::DIRECTION, Direction::DOWN);
    im::compaction_processor(p.b.arena, p.b.graph);
    EXPECT_EQ(p.b["Q"].position.y, 30.0);
    EXPECT_FALSE(p.b["Q"].level_changed);
}

TEST(Compaction, EqualDepthsShareOneStatusEntry) {
    Placed p;
    p.put("R", 0, 0, 100, 10, 0, true);
    p.put("A", 0, 40, 10, 10, 1);
    p.put("B", 50, 40, 10, 10, 1);
    p.b.edge("R", "A");
    p.b.edge("R", "B");
    p.b.set(zo::COMPACTION, true);
    p.b.set(core_opt::DIRECTION, Direction::DOWN);
    im::compaction_processor(p.b.arena, p.b.graph);
    EXPECT_EQ(p.b.names(p.b["A"].compaction_constraints), "R");
    EXPECT_EQ(p.b.names(p.b["B"].compaction_constraints), "R");
    // Both want [30, 40], which no band holds: they snap back to the start of level 1.
    EXPECT_EQ(p.b["A"].position.y, 40.0);
    EXPECT_EQ(p.b["B"].position.y, 40.0);
}

// A node labelled like the super root still takes part in the sweep; only the made one is left out.
TEST(Compaction, OnlyTheMadeSuperRootSkipsTheSweep) {
    TreeBuilder b;
    b.node("SUPER_ROOT");
    b.node("x");
    b.node("y");
    b.edge("SUPER_ROOT", "x");
    b.set(zo::COMPACTION, true);
    morvik::alg_zevizu::layout_component(b.arena, b.graph);
    const TNode& made = b.arena.node(*zg::first_root(b.arena, b.graph));
    EXPECT_TRUE(made.super_root);
    EXPECT_TRUE(made.compaction_constraints.empty());
    EXPECT_EQ(b.names(b["x"].compaction_constraints), "SUPER_ROOT");
}

}  // namespace
