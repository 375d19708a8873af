// The block placer as a whole: conflicts, the choice among the candidates, the balanced combination,
// the validity check, failures, bad input and graphs too deep for recursion.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "alg_layered/p4nodes/bk_node_placer.hpp"
#include "alg_layered/p4nodes/p4nodes.hpp"
#include "core/options_gen/core_options.hpp"
#include "layered/p4nodes/bk_fixture.hpp"

namespace {

using namespace bk_fixture;
namespace bk = morvik::alg_layered::p4nodes::bk;
namespace lopt = morvik::alg_layered::options_gen;
namespace copt = morvik::core::options_gen;
using lopt::FixedAlignment;

double top(const BkGraph& g, LNodeId n) { return g.store.node(n).position.y; }

// ---- conflicts

// Three layers: p above d0 in the first; x, d1, z in the second; d2 above y in the third. The long
// edge d0 -> d1 -> d2 is crossed by p -> z (first gap) and by x -> y (second gap).
struct Conflicts : ::testing::Test {
    BkGraph g;
    LNodeId p, d0, x, d1, z, d2, y;
    LEdgeId pz, d0d1, xy, d1d2;

    void build(int inner_priority) {
        const LayerId l0 = g.layer(), l1 = g.layer(), l2 = g.layer();
        p = g.node_at(l0, 10);
        d0 = g.node_at(l0, 0, NodeType::LONG_EDGE);
        x = g.node_at(l1, 10);
        d1 = g.node_at(l1, 0, NodeType::LONG_EDGE);
        z = g.node_at(l1, 10);
        d2 = g.node_at(l2, 0, NodeType::LONG_EDGE);
        y = g.node_at(l2, 10);
        pz = g.link(p, z);
        d0d1 = g.link(d0, d1, 0, 0, inner_priority);
        xy = g.link(x, y);
        d1d2 = g.link(d1, d2, 0, 0, inner_priority);
    }

    MarkedEdges marked() {
        const NeighborhoodInformation info = NeighborhoodInformation::build_for(g.store, g.graph);
        MarkedEdges m(g.store.edges.size());
        bk::mark_conflicts(g.store, g.graph, info, m);
        return m;
    }
};

TEST_F(Conflicts, ThreeLayersMarkOnlyEdgesEnteringTheLast) {
    build(0);
    const MarkedEdges m = marked();
    EXPECT_TRUE(m.contains(xy));
    EXPECT_FALSE(m.contains(pz));
    EXPECT_FALSE(m.contains(d0d1));
    EXPECT_FALSE(m.contains(d1d2));
}

TEST_F(Conflicts, AnInnerSegmentWithoutLeftNeighboursBoundsNothing) {
    build(-1);
    const MarkedEdges m = marked();
    EXPECT_FALSE(m.contains(xy));
    EXPECT_FALSE(m.contains(d1d2));
}

TEST(BkConflicts, TwoLayersMarkNothing) {
    BkGraph g;
    const LayerId l0 = g.layer(), l1 = g.layer();
    const LNodeId p = g.node_at(l0, 10), d0 = g.node_at(l0, 0, NodeType::LONG_EDGE);
    const LNodeId d1 = g.node_at(l1, 0, NodeType::LONG_EDGE), z = g.node_at(l1, 10);
    const LEdgeId crossing = g.link(p, z);
    g.link(d0, d1);
    const NeighborhoodInformation info = NeighborhoodInformation::build_for(g.store, g.graph);
    MarkedEdges m(g.store.edges.size());
    bk::mark_conflicts(g.store, g.graph, info, m);
    EXPECT_FALSE(m.contains(crossing));
    EXPECT_TRUE(bk::incident_to_inner_segment(g.store, info, d1, 1, 0));
    EXPECT_FALSE(bk::incident_to_inner_segment(g.store, info, d1, 1, 1));
    EXPECT_FALSE(bk::incident_to_inner_segment(g.store, info, z, 1, 0));
}

// ---- the fan a -> b, a -> c: a of height 10 with its ports at 5, b above c, both of height 30
// with their ports at 15. Straight to b puts a's top at 10; straight to c at 60.

struct FanCase {
    std::optional<FixedAlignment> alignment;
    std::optional<bool> favor_straight_edges;
    double a, b, c;
};

class Fan : public ::testing::TestWithParam<FanCase> {};

TEST_P(Fan, AlignmentDecidesWhichEdgeIsStraight) {
    BkGraph g;
    const LNodeId a = g.node_at(g.layer(), 10);
    const LayerId l1 = g.layer();
    const LNodeId b = g.node_at(l1, 30), c = g.node_at(l1, 30);
    g.link(a, b, 5, 15);
    g.link(a, c, 5, 15);
    if (GetParam().alignment) g.option(lopt::NODE_PLACEMENT_BK_FIXED_ALIGNMENT, *GetParam().alignment);
    if (GetParam().favor_straight_edges) {
        g.option(lopt::NODE_PLACEMENT_FAVOR_STRAIGHT_EDGES, *GetParam().favor_straight_edges);
    }
    ASSERT_TRUE(bk::process(g.store, g.graph));
    EXPECT_EQ(top(g, a), GetParam().a);
    EXPECT_EQ(top(g, b), GetParam().b);
    EXPECT_EQ(top(g, c), GetParam().c);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Fan,
    ::testing::Values(FanCase{FixedAlignment::RIGHTDOWN, std::nullopt, 10, 0, 50},
                      FanCase{FixedAlignment::LEFTDOWN, std::nullopt, 10, 0, 50},
                      FanCase{FixedAlignment::RIGHTUP, std::nullopt, 10, -50, 0},
                      FanCase{FixedAlignment::LEFTUP, std::nullopt, 10, -50, 0},
                      // All four candidates have the same size: the tie goes to RIGHTDOWN.
                      FanCase{FixedAlignment::NONE, true, 10, 0, 50},
                      FanCase{std::nullopt, true, 10, 0, 50},
                      // The balanced layout: a halfway between its two straight positions.
                      FanCase{FixedAlignment::NONE, false, 35, 0, 50},
                      FanCase{std::nullopt, std::nullopt, 35, 0, 50},
                      FanCase{FixedAlignment::BALANCED, true, 35, 0, 50}));

TEST(BkNodePlacer, AFixedCandidateIsUsedEvenWhenInvalid) {
    // A negative node spacing lets c overlap b in every candidate.
    BkGraph g;
    const LNodeId a = g.node_at(g.layer(), 10);
    const LayerId l1 = g.layer();
    const LNodeId b = g.node_at(l1, 30), c = g.node_at(l1, 30);
    g.link(a, b, 5, 15);
    g.link(a, c, 5, 15);
    g.option(copt::SPACING_NODE_NODE, -40.0);
    g.option(lopt::NODE_PLACEMENT_BK_FIXED_ALIGNMENT, FixedAlignment::LEFTUP);
    ASSERT_TRUE(bk::process(g.store, g.graph));
    // c straight with a; b packed 30 - 40 above c, but no higher than straight with a.
    EXPECT_EQ(top(g, a), 10.0);
    EXPECT_EQ(top(g, c), 0.0);
    EXPECT_EQ(top(g, b), 0.0);
}

TEST(BkNodePlacer, AnInvalidBalancedLayoutFallsBackToTheSmallestValidCandidate) {
    // n0 | n1 n2 | n3, all of height 10, with a node spacing of -5: RIGHTDOWN (size 25) and RIGHTUP
    // (size 35) keep n1 and n2 apart, the LEFT candidates do not, and the balanced layout puts n1 at
    // -2.5 and n2 at 2.5.
    for (const bool favor_straight_edges : {true, false}) {
        BkGraph g;
        const LNodeId n0 = g.node_at(g.layer(), 10);
        const LayerId l1 = g.layer();
        const LNodeId n1 = g.node_at(l1, 10), n2 = g.node_at(l1, 10);
        const LNodeId n3 = g.node_at(g.layer(), 10);
        g.link(n0, n1, 0, 10);
        g.link(n0, n2, 10, 5);
        g.link(n1, n3, 10, 5);
        g.link(n2, n3, 10, 0);
        g.option(copt::SPACING_NODE_NODE, -5.0);
        g.option(lopt::NODE_PLACEMENT_FAVOR_STRAIGHT_EDGES, favor_straight_edges);
        g.option(lopt::NODE_PLACEMENT_BK_FIXED_ALIGNMENT,
                 favor_straight_edges ? FixedAlignment::BALANCED : FixedAlignment::NONE);
        ASSERT_TRUE(bk::process(g.store, g.graph));
        EXPECT_EQ(top(g, n0), 10.0);
        EXPECT_EQ(top(g, n1), 0.0);
        EXPECT_EQ(top(g, n2), 15.0);
        EXPECT_EQ(top(g, n3), 5.0);
    }
}

TEST(BkNodePlacer, ANodeRealignedPastItsSuccessorLeavesItOut) {
    // a -> w and a -> v over two layers: w joins a's block first, then v takes its place after a.
    BkGraph g;
    const LNodeId a = g.node_at(g.layer(), 20);
    const LNodeId w = g.node_at(g.layer(), 20);
    const LNodeId v = g.node_at(g.layer(), 20);
    g.link(a, w);
    g.link(a, v, 10, 0);
    g.option(lopt::NODE_PLACEMENT_BK_FIXED_ALIGNMENT, FixedAlignment::RIGHTDOWN);
    ASSERT_TRUE(bk::process(g.store, g.graph));
    EXPECT_EQ(top(g, a), 0.0);
    EXPECT_EQ(top(g, v), 10.0);
    EXPECT_EQ(top(g, w), 0.0);
}

// ---- the balanced combination and the validity check

TEST(BkBalanced, MeanOfTheTwoMiddlePositions) {
    // Node 0 at -50 in every candidate fixes each candidate's top; node 1 lies at 100, 0, 20, 10.
    BkGraph g;
    const LayerId l = g.layer();
    g.node_at(l, 10);
    g.node_at(l, 10);
    const NeighborhoodInformation info = NeighborhoodInformation::build_for(g.store, g.graph);
    std::vector<BKAlignedLayout> candidates;
    for (double y : {100.0, 0.0, 20.0, 10.0}) {
        BKAlignedLayout& c = candidates.emplace_back(2, VerticalDirection::DOWN, HorizontalDirection::RIGHT);
        c.set_y(BkNodeId{0}, -50.0);
        c.set_y(BkNodeId{1}, y);
    }
    const BKAlignedLayout balanced = bk::balanced_layout(g.store, info, candidates);
    EXPECT_EQ(balanced.y_of(BkNodeId{0}), -50.0);
    EXPECT_EQ(balanced.y_of(BkNodeId{1}), 15.0);
    EXPECT_EQ(balanced.inner_shift[BkNodeId{1}], 0.0);
    EXPECT_FALSE(balanced.vertical_direction);
    EXPECT_FALSE(balanced.horizontal_direction);
}

TEST(BkBalanced, UpwardCandidatesAlignOnTheirBottomEdge) {
    // Two nodes of height 10; the narrowest candidate (the second) spans 0..30, the UP one 100..140
    // and moves up by 110 to end where the narrowest ends.
    BkGraph g;
    const LayerId l = g.layer();
    g.node_at(l, 10);
    g.node_at(l, 10);
    const NeighborhoodInformation info = NeighborhoodInformation::build_for(g.store, g.graph);
    const double ys[4][2] = {{0, 40}, {0, 20}, {100, 130}, {0, 50}};
    const VerticalDirection dirs[4] = {VerticalDirection::DOWN, VerticalDirection::DOWN, VerticalDirection::UP,
                                       VerticalDirection::DOWN};
    std::vector<BKAlignedLayout> candidates;
    for (int i = 0; i < 4; ++i) {
        BKAlignedLayout& c = candidates.emplace_back(2, dirs[i], HorizontalDirection::RIGHT);
        c.set_y(BkNodeId{0}, ys[i][0]);
        c.set_y(BkNodeId{1}, ys[i][1]);
        c.block_size[BkNodeId{0}] = 10.0;
        c.block_size[BkNodeId{1}] = 10.0;
    }
    const BKAlignedLayout balanced = bk::balanced_layout(g.store, info, candidates);
    // Node 0: 0, 0, 100 - 110, 0; node 1: 40, 20, 130 - 110, 50.
    EXPECT_EQ(balanced.y_of(BkNodeId{0}), 0.0);
    EXPECT_EQ(balanced.y_of(BkNodeId{1}), 30.0);
}

struct OrderCase {
    double upper_y, lower_y, upper_margin_bottom, lower_margin_top, height;
    bool valid;
};

class OrderConstraint : public ::testing::TestWithParam<OrderCase> {};

TEST_P(OrderConstraint, MarginBoxesFollowEachOtherWithoutTouching) {
    const OrderCase& c = GetParam();
    BkGraph g;
    const LayerId l = g.layer();
    g.node_at(l, c.height, NodeType::NORMAL, 0, c.upper_margin_bottom);
    g.node_at(l, c.height, NodeType::NORMAL, c.lower_margin_top, 0);
    const NeighborhoodInformation info = NeighborhoodInformation::build_for(g.store, g.graph);
    BKAlignedLayout layout(2, VerticalDirection::DOWN, HorizontalDirection::RIGHT);
    layout.set_y(BkNodeId{0}, c.upper_y);
    layout.set_y(BkNodeId{1}, c.lower_y);
    EXPECT_EQ(bk::check_order_constraint(g.store, info, layout), c.valid);
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(Cases, OrderConstraint,
                         ::testing::Values(OrderCase{0, 40, 5, 5, 30, false},  // 35 touches 35
                                           OrderCase{0, 40.5, 5, 5, 30, true},
                                           OrderCase{0, 30, 0, 0, 30, false},
                                           OrderCase{40, 0, 0, 0, 30, false},  // out of order
                                           OrderCase{0, -10, 0, 0, -50, false},  // bottom above the last
                                           OrderCase{0, NaN, 0, 0, 30, false},
                                           OrderCase{0, 40, 0, 0, NaN, false}));

// ---- failures and bad input

TEST(BkNodePlacer, UnspecifiedSpacingEndsThePlacement) {
    BkGraph g;
    const LayerId l = g.layer();
    const LNodeId upper = g.node_at(l, 10, NodeType::BREAKING_POINT);
    const LNodeId lower = g.node_at(l, 10, NodeType::PLACEHOLDER);
    g.store.node(upper).position.y = 7;
    g.store.node(lower).position.y = 7;
    const auto result = bk::process(g.store, g.graph);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "unspecified spacing between PLACEHOLDER and BREAKING_POINT");
    EXPECT_EQ(top(g, upper), 7.0);
    EXPECT_EQ(top(g, lower), 7.0);
}

TEST(BkNodePlacer, NoLayersOrEmptyLayers) {
    BkGraph none;
    EXPECT_TRUE(bk::process(none.store, none.graph));
    BkGraph empty;
    const LayerId l0 = empty.layer(), l1 = empty.layer();
    empty.store.layer(l0).id = 5;
    empty.store.layer(l1).id = 5;
    EXPECT_TRUE(bk::process(empty.store, empty.graph));
    EXPECT_EQ(empty.store.layer(l0).id, 0);
    EXPECT_EQ(empty.store.layer(l1).id, 1);
}

TEST(BkNodePlacer, NaNSizesGiveAResult) {
    for (const bool balanced : {false, true}) {
        BkGraph g;
        const LNodeId a = g.node_at(g.layer(), NaN);
        const LayerId l1 = g.layer();
        const LNodeId b = g.node_at(l1, 30);
        const LNodeId c = g.node_at(l1, 30, NodeType::NORMAL, NaN, 0);
        g.link(a, b, NaN, 15);
        g.link(a, c, 5, 15);
        g.option(lopt::NODE_PLACEMENT_FAVOR_STRAIGHT_EDGES, !balanced);
        EXPECT_TRUE(bk::process(g.store, g.graph));
    }
}

// ---- depth

TEST(BkNodePlacer, LongChainWithoutRecursion) {
    constexpr std::size_t N = 100000;
    BkGraph g;
    LNodeId previous = g.node_at(g.layer(), 10);
    for (std::size_t i = 1; i < N; ++i) {
        const LNodeId next = g.node_at(g.layer(), static_cast<double>(i % 7) * 2.0);
        g.link(previous, next, 3, 1);
        previous = next;
    }
    ASSERT_TRUE(bk::process(g.store, g.graph));
    // One block: every edge is straight.
    for (const auto& edge : g.store.edges) {
        const auto& source = g.store.port(*edge.source);
        const auto& target = g.store.port(*edge.target);
        ASSERT_EQ(top(g, *source.node) + source.position.y, top(g, *target.node) + target.position.y);
    }
}

TEST(BkNodePlacer, StaircaseOfBlocksWithoutRecursion) {
    // Block j runs from the top of layer j to the bottom of layer j + 1, under block j + 1's top
    // node, so placing block 0 first places every block after it.
    constexpr std::size_t N = 100000;
    BkGraph g;
    LNodeId root = g.node_at(g.layer(), 10);
    for (std::size_t j = 0; j < N; ++j) {
        const LayerId l = g.layer();
        const LNodeId next_root = j + 1 < N ? g.node_at(l, 10) : LNodeId{};
        const LNodeId second = g.node_at(l, 10);
        g.link(root, second);
        root = next_root;
    }
    g.option(lopt::NODE_PLACEMENT_BK_FIXED_ALIGNMENT, FixedAlignment::RIGHTDOWN);
    ASSERT_TRUE(bk::process(g.store, g.graph));
    const LayerId last = g.store.graph(g.graph).layers.back();
    // Each block lies 30 below the one after it: the last block at 0, block 0 lowest.
    EXPECT_EQ(top(g, g.store.layer(last).nodes.back()), 0.0);
    const LayerId first = g.store.graph(g.graph).layers.front();
    EXPECT_EQ(top(g, g.store.layer(first).nodes.front()), 30.0 * static_cast<double>(N - 1));
}

}  // namespace
