// Node placement and the steps around it: level heights, rotation, positions, level bands, bounds.
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <map>
#include <cmath>
#include <limits>

#include "alg_zevizu/intermediate/intermediate.hpp"
#include "alg_zevizu/p1treeify/treeify.hpp"
#include "alg_zevizu/p2order/node_orderer.hpp"
#include "alg_zevizu/p3place/node_placer.hpp"
#include "alg_zevizu/tree_util/tree_util.hpp"
#include "split_mix.hpp"
#include "zevizu/tree_fixture.hpp"

namespace {

using namespace tree_fixture;
namespace im = morvik::alg_zevizu::intermediate;
namespace tu = morvik::alg_zevizu::tree_util;
using core_opt::Direction;

// Every step up to placement.
void place(TreeBuilder& b) {
    morvik::alg_zevizu::p1treeify::process(b.arena, b.graph);
    im::root_processor(b.arena, b.graph);
    im::fan_processor(b.arena, b.graph);
    im::level_processor(b.arena, b.graph);
    morvik::alg_zevizu::p2order::process(b.arena, b.graph);
    // The links need the final child order, and placement reads them to keep subtrees apart. It
    // also stacks the levels by the heights set in the next step, so both must come before it.
    im::set_neighbors(b.arena, b.arena.children(*zg::first_root(b.arena, b.graph)));
    im::level_height_processor(b.arena, b.graph);
    morvik::alg_zevizu::p3place::process(b.arena, b.graph);
}

std::pair<int, int> coords(TreeBuilder& b, const std::string& n) { return {b[n].coordinates.x, b[n].coordinates.y}; }

// B first sits 30 to the right of A: the spacing of 20 and two halves of 5. Below, b1 must be 120
// from a1 (50 + 20 + 50), so B is pushed by another 90, and its modifier carries the shift on to
// b1. R stands midway at 60. Coordinates name node centres, so a level is 5 + 20 + 5 = 30 down.
TEST(Placement, WorkedExample) {
    TreeBuilder b;
    b.node("R");
    b.node("A");
    b.node("B");
    b.node("a1", 100, 10);
    b.node("b1", 100, 10);
    b.edge("R", "A");
    b.edge("R", "B");
    b.edge("A", "a1");
    b.edge("B", "b1");
    place(b);
    EXPECT_EQ(b["B"].prelim, 120.0);
    EXPECT_EQ(b["B"].modifier, 120.0);
    EXPECT_EQ(coords(b, "R"), std::pair(60, 0));
    EXPECT_EQ(coords(b, "A"), std::pair(0, 30));
    EXPECT_EQ(coords(b, "B"), std::pair(120, 30));
    EXPECT_EQ(coords(b, "a1"), std::pair(0, 60));
    EXPECT_EQ(coords(b, "b1"), std::pair(120, 60));
    EXPECT_EQ(b.graph.properties.get(core_opt::DIRECTION), Direction::DOWN);
}

TEST(Placement, LeafSiblingsByBreadthOfTheDirection) {
    struct Case {
        Direction direction;
        double w1, h1, w2, h2;
    };
    // In vertical layouts the widths count, in horizontal ones the heights; each row gives 15 + 20
    // + 25 = 60 between the centres.
    const Case cases[] = {
        {Direction::DOWN, 30, 10, 50, 10},
        {Direction::UNDEFINED, 30, 10, 50, 10},
        {Direction::RIGHT, 10, 30, 10, 50},
        {Direction::LEFT, 10, 30, 10, 50},
    };
    for (const Case& c : cases) {
        TreeBuilder b;
        b.node("R");
        b.node("a", c.w1, c.h1);
        b.node("b", c.w2, c.h2);
        b.edge("R", "a");
        b.edge("R", "b");
        b.set(core_opt::DIRECTION, c.direction);
        place(b);
        EXPECT_EQ(b["a"].coordinates.x, 0);
        EXPECT_EQ(b["b"].coordinates.x, 60);
        EXPECT_EQ(b["R"].coordinates.x, 30);
    }
}

TEST(Placement, ChainAndSingleNode) {
    TreeBuilder b;
    b.node("a", 10, 10);
    b.node("b", 10, 30);
    b.node("c", 10, 10);
    b.edge("a", "b");
    b.edge("b", "c");
    // Half heights and spacing add up: 5 + 20 + 15 = 40 to b, and 15 + 20 + 5 = 40 more to c.
    place(b);
    EXPECT_EQ(coords(b, "a"), std::pair(0, 0));
    EXPECT_EQ(coords(b, "b"), std::pair(0, 40));
    EXPECT_EQ(coords(b, "c"), std::pair(0, 80));

    TreeBuilder one;
    one.node("x");
    place(one);
    EXPECT_EQ(one["x"].prelim, 0.0);
    EXPECT_EQ(coords(one, "x"), std::pair(0, 0));
}

// A subtree whose left neighbour belongs to a cousin ends its comparison at that depth.
TEST(Placement, CousinNeighbourEndsTheApportionStep) {
    TreeBuilder b;
    for (const char* n : {"R", "A", "B", "a1", "C1", "C2", "a11", "c21"}) b.node(n);
    b["a11"].size = {200, 10};
    b.edge("R", "A");
    b.edge("R", "B");
    b.edge("A", "a1");
    b.edge("a1", "a11");
    b.edge("B", "C1");
    b.edge("B", "C2");
    b.edge("C2", "c21");
    place(b);
    // c21's neighbour a11 lies under a1, a cousin of C2: C2 is not pushed.
    EXPECT_EQ(b["C2"].prelim, 30.0);
    EXPECT_EQ(b["C2"].modifier, 30.0);
    // B is pushed at both depths: 15 shared with A, then 65 more.
    EXPECT_EQ(b["B"].modifier, 95.0);
    // B starts at 30 beside A, and the pushes of 15 and 65 bring it to 110. Its modifier is 15
    // less, which is the middle of its children C1 at 0 and C2 at 30.
    EXPECT_EQ(b["B"].prelim, 110.0);
}

// The placement's first walk as plainly written (recursive, walking up one node at a time, the
// leftmost node of a depth found level by level), for comparison on small random trees.
struct PlainWalk {
    TArena& a;
    double s;
    double ext(TNodeId n) { return a.node(n).size.x; }
    // The order of the additions matters, since the test compares the results bit for bit.
    double mean(TNodeId x, TNodeId y) { return (0.0 + ext(x) / 2.0) + ext(y) / 2.0; }
    // Goes down one level at a time, where depth 1 is the given list itself; the result is empty
    // if the subtree ends before that depth.
    std::optional<TNodeId> left_most(std::vector<TNodeId> nodes, int depth) {
        while (true) {
            if (nodes.empty()) return std::nullopt;
            if (depth <= 1) return nodes.front();
            std::vector<TNodeId> next;
            for (TNodeId n : nodes) {
                for (TNodeId c : a.children(n)) next.push_back(c);
            }
            nodes = std::move(next);
            --depth;
        }
    }
    void walk(TNodeId v, std::map<TNodeId, std::pair<double, double>>& out) {
        TNode& node = a.node(v);
        double modifier = 0.0;
        double prelim;
        const std::optional<TNodeId> ls = node.left_sibling;
        if (node.outgoing.empty()) {
            // The left sibling's entry exists by now, as children are walked from left to right.
            prelim = ls ? out[*ls].first + s + mean(*ls, v) : 0.0;
            out[v] = {prelim, modifier};
            return;
        }
        for (TNodeId c : a.children(v)) walk(c, out);
        const double mid = (out[a.children(v).back()].first + out[a.children(v).front()].first) * 0.5;
        if (!ls) {
            out[v] = {mid, 0.0};
            return;
        }
        out[v] = {out[*ls].first + s + mean(*ls, v), 0.0};
        // The modifier is the shift that keeps everything below v centred under it: v at 30 with
        // the middle of its children at 15 gets 15.
        out[v].second = out[v].first - mid;
        std::optional<TNodeId> l = a.children(v).front();
        std::optional<TNodeId> n = a.node(*l).left_neighbor;
        int depth = 1;
        while (l && n) {
            double r = 0.0, left = 0.0;
            TNodeId al = *l, an = *n;
            // Climbing depth steps from both nodes ends at v and at the neighbour's ancestor on
            // v's level. The modifiers summed on the way make the two prelims comparable.
            for (int i = 0; i < depth; ++i) {
                al = *a.parent(al);
                an = *a.parent(an);
                r += out[al].second;
                left += out[an].second;
            }
            double move = left + out[*n].first + s + mean(*l, *n) - out[*l].first - r;
            if (move > 0 && an != v) {
                int k = 0;
                std::optional<TNodeId> t = v;
                while (t && *t != an) {
                    ++k;
                    t = a.node(*t).left_sibling;
                }
                // Here an is no left sibling of v, so the neighbour hangs under a cousin, and the
                // deeper levels are not compared either.
                if (!t) return;
                // v moves by the full amount, each sibling between it and an by one portion less,
                // and an stays. A move of 90 with k = 3 shifts them by 90, 60 and 30.
                const double portion = move / k;
                for (TNodeId x = v; x != an; x = *a.node(x).left_sibling) {
                    out[x].first += move;
                    out[x].second += move;
                    move -= portion;
                }
            }
            ++depth;
            // If l is a leaf, another branch under v may still reach this depth, so the whole
            // level is searched from v's children.
            l = a.node(*l).outgoing.empty() ? left_most(a.children(v), depth) : std::optional(a.children(*l).front());
            if (l) n = a.node(*l).left_neighbor;
        }
    }
};

TEST(Placement, SameValuesAsThePlainWalkOnRandomTrees) {
    SplitMix rng{106};
    for (int round = 0; round < 200; ++round) {
        TreeBuilder b;
        const int count = 2 + static_cast<int>(rng.below(40));
        b.node("n0", 1 + rng.below(60) * 0.7, 10);
        // Parents are drawn from earlier nodes, so the tree stays connected under n0. For i = 5
        // the deep choice falls on n4, n3 or n2.
        for (int i = 1; i < count; ++i) {
            b.node("n" + std::to_string(i), 1 + rng.below(60) * 0.7, 10);
            // Mostly deep, sometimes wide.
            const int parent = rng.below(3) == 0 ? static_cast<int>(rng.below(static_cast<std::uint32_t>(i))) : i - 1 - static_cast<int>(rng.below(static_cast<std::uint32_t>(std::min(i, 3))));
            b.edge("n" + std::to_string(parent), "n" + std::to_string(i));
        }
        place(b);
        std::map<TNodeId, std::pair<double, double>> plain;
        // The plain walk reads the child order and neighbour links that place has set, so it must
        // run after it; 20 is the spacing in effect when none is set.
        PlainWalk{b.arena, 20.0}.walk(b.by_name.at("n0"), plain);
        for (const auto& [n, values] : plain) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(b.arena.node(n).prelim), std::bit_cast<std::uint64_t>(values.first));
            EXPECT_EQ(std::bit_cast<std::uint64_t>(b.arena.node(n).modifier), std::bit_cast<std::uint64_t>(values.second));
        }
    }
}

TEST(Rounding, HalvesUpNaNZeroSaturatedLow32Bits) {
    EXPECT_EQ(tu::round_to_i32(2.5), 3);
    EXPECT_EQ(tu::round_to_i32(-2.5), -2);
    // Adding 0.5 to this value in double arithmetic gives 1.0, so rounding by floor(x + 0.5) would
    // return 1.
    EXPECT_EQ(tu::round_to_i32(0.49999999999999994), 0);
    EXPECT_EQ(tu::round_to_i32(std::nan("")), 0);
    // Values out of range first stop at the 64-bit limits. The low 32 bits of the largest are all
    // ones, which is -1, and those of the smallest are all zeros.
    EXPECT_EQ(tu::round_to_i32(1e300), -1);
    EXPECT_EQ(tu::round_to_i32(-1e300), 0);
    EXPECT_EQ(tu::round_to_i32(4294967296.0 + 5.0), 5);
    EXPECT_EQ(tu::round_to_i32(std::numeric_limits<double>::infinity()), -1);
}

TEST(PostProcessing, LevelHeightsByDirection) {
    for (Direction d : {Direction::DOWN, Direction::UNDEFINED, Direction::RIGHT}) {
        TreeBuilder b;
        b.node("R");
        b.node("a", 5, 10);
        b.node("b", 25, 30);
        // The NaN height is passed over when the largest is taken, and c still gets the height of
        // its level.
        b.node("c", 15, std::nan(""));
        for (const char* n : {"a", "b", "c"}) b.edge("R", n);
        b["R"].root = true;
        b.set(core_opt::DIRECTION, d);
        im::level_height_processor(b.arena, b.graph);
        EXPECT_EQ(b["a"].level_height, d == Direction::RIGHT ? 25.0 : 30.0);
        EXPECT_EQ(b["c"].level_height, d == Direction::RIGHT ? 25.0 : 30.0);
    }
}

TEST(PostProcessing, RotationWrapsOn32Bits) {
    struct Case {
        Direction d;
        int x, y;
    };
    // RIGHT and LEFT swap x and y; LEFT and UP negate the axis along which the levels grow.
    const Case cases[] = {{Direction::DOWN, 5, 7}, {Direction::RIGHT, 7, 5}, {Direction::LEFT, -7, 5}, {Direction::UP, 5, -7}};
    for (const Case& c : cases) {
        TreeBuilder b;
        b.node("n");
        b["n"].coordinates = {5, 7};
        b.set(core_opt::DIRECTION, c.d);
        im::direction_processor(b.arena, b.graph);
        EXPECT_EQ(b["n"].coordinates.x, c.x);
        EXPECT_EQ(b["n"].coordinates.y, c.y);
    }
    TreeBuilder b;
    b.node("n");
    // LEFT negates y, and the negative of INT_MIN does not fit in 32 bits, so it wraps back to
    // INT_MIN.
    b["n"].coordinates = {1, INT_MIN};
    b.set(core_opt::DIRECTION, Direction::LEFT);
    im::direction_processor(b.arena, b.graph);
    EXPECT_EQ(b["n"].coordinates.x, INT_MIN);
}

TEST(PostProcessing, PositionsBandsAndBounds) {
    TreeBuilder b;
    b.node("r", 40, 20);
    b["r"].root = true;
    b["r"].coordinates = {100, 50};
    im::node_position_processor(b.arena, b.graph);
    // Coordinates name the centre, positions the corner with the smallest x and y: 100 - 20 and 50
    // - 10.
    EXPECT_EQ(b["r"].position, (zg::KVector{80, 40}));

    TreeBuilder level;
    level.node("p", 10, 20);
    level.node("q", 10, 40);
    level["p"].position = {0, 10};
    level["q"].position = {20, 5};
    // p spans 10 to 30 and q spans 5 to 45, so both get the band 5 to 45 that holds their whole
    // level.
    im::level_coordinates_processor(level.arena, level.graph);
    EXPECT_EQ(level["p"].level_start, 5.0);
    EXPECT_EQ(level["q"].level_end, 45.0);
    level["p"].size = {10, 10};
    level["p"].position = {0, 0};
    level["q"].size = {10, 20};
    im::graph_bounds_processor(level.arena, level.graph);
    const zg::Bounds bounds = level.graph.bounds;
    EXPECT_EQ((std::array{bounds.min_x, bounds.min_y, bounds.max_x, bounds.max_y}), (std::array{0.0, 0.0, 30.0, 25.0}));

    // With no node to take in, the bounds stay inverted, the minimum at plus and the maximum at
    // minus infinity.
    TreeBuilder empty;
    im::graph_bounds_processor(empty.arena, empty.graph);
    EXPECT_EQ(empty.graph.bounds.min_x, std::numeric_limits<double>::infinity());
    EXPECT_EQ(empty.graph.bounds.max_y, -std::numeric_limits<double>::infinity());
}

}  // namespace
