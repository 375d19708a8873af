// Packing of one candidate: spacing within a class, thresholds that straighten an edge to a finished
// block, queued blocks moved within their free space, class edges and class shifts.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/options_gen/core_options.hpp"
#include "layered/p4nodes/bk_fixture.hpp"

namespace {

using namespace bk_fixture;
using morvik::alg_layered::p4nodes::Postprocessable;
namespace lopt = morvik::alg_layered::options_gen;
namespace copt = morvik::core::options_gen;

struct Packed : Candidate {
    BKCompactor compactor;

    Packed(BkGraph& g, VerticalDirection v, HorizontalDirection h,
           EdgeStraighteningStrategy s = EdgeStraighteningStrategy::IMPROVE_STRAIGHTNESS)
        : Candidate(g, v, h), compactor(s) {
        const auto packed = compactor.horizontal_compaction(g.store, g.graph, info, layout);
        EXPECT_TRUE(packed) << (packed ? "" : packed.error());
    }
};

TEST(BkCompactor, TwoSingleNodeBlocksDown) {
    BkGraph g;
    const LayerId l = g.layer();
    const LNodeId u = g.node_at(l, 30), w = g.node_at(l, 30);
    const Packed p(g, VerticalDirection::DOWN, HorizontalDirection::RIGHT);
    EXPECT_EQ(p.y(g, u), 0.0);
    EXPECT_EQ(p.y(g, w), 50.0);
    EXPECT_TRUE(p.compactor.classes.empty());
}

TEST(BkCompactor, TwoSingleNodeBlocksUp) {
    BkGraph g;
    g.option(copt::SPACING_NODE_NODE, 35.0);
    const LayerId l = g.layer();
    const LNodeId u = g.node_at(l, 30, NodeType::NORMAL, 0, 2), w = g.node_at(l, 30, NodeType::NORMAL, 3, 0);
    const Packed p(g, VerticalDirection::UP, HorizontalDirection::RIGHT);
    EXPECT_EQ(p.top(g, w), 3.0);
    EXPECT_EQ(p.top(g, u), 3.0 - 3.0 - 35.0 - 2.0 - 30.0);
}

// a in the first layer; c and d in the second, c aligned with a; the edge a -> d leaves a at
// offset `offset` and enters d at 5.
struct Threshold : ::testing::Test {
    BkGraph g;
    LNodeId a, c, d;

    void build(double offset) {
        a = g.node_at(g.layer(), 10);
        const LayerId l1 = g.layer();
        c = g.node_at(l1, 10);
        d = g.node_at(l1, 10);
        g.link(a, c);
        g.link(a, d, offset, 5);
    }
};

TEST_F(Threshold, StraightensTheEdgeToAFinishedBlockBelowThePackedPosition) {
    build(45);
    const Packed p(g, VerticalDirection::DOWN, HorizontalDirection::RIGHT);
    EXPECT_EQ(p.y(g, c), 0.0);
    EXPECT_EQ(p.y(g, d), 40.0);  // packed at 30, straight at 40
    EXPECT_TRUE(p.layout.straightened[p.root(g, a)]);
    EXPECT_TRUE(p.layout.straightened[p.root(g, d)]);
    // A straightened block is not picked again.
    Postprocessable pp{std::nullopt, p.at(g, d), true, false};
    p.compactor.threshold_strategy.pick_edge(g.store, p.info, p.layout, pp);
    EXPECT_FALSE(pp.edge);
    EXPECT_FALSE(pp.has_edges);
}

TEST_F(Threshold, DoesNotLiftAboveThePackedPosition) {
    build(15);
    const Packed p(g, VerticalDirection::DOWN, HorizontalDirection::RIGHT);
    EXPECT_EQ(p.y(g, d), 30.0);
}

TEST_F(Threshold, NoneWithoutStraightening) {
    build(45);
    const Packed p(g, VerticalDirection::DOWN, HorizontalDirection::RIGHT, EdgeStraighteningStrategy::NONE);
    EXPECT_EQ(p.y(g, d), 30.0);
    EXPECT_FALSE(p.layout.straightened[p.root(g, d)]);
    EXPECT_TRUE(p.compactor.threshold_strategy.queue().empty());
}

// First layer p, q, m (height 10); second layer a (height 100) aligned with p, t aligned with m (a
// priority edge); q -> t is q's only edge, so q waits in the queue until t's block is finished.
struct Queued : ::testing::Test {
    BkGraph g;
    LNodeId p, q, m, a, t;

    Queued() {
        const LayerId l0 = g.layer(), l1 = g.layer();
        p = g.node_at(l0, 10);
        q = g.node_at(l0, 10);
        m = g.node_at(l0, 10);
        a = g.node_at(l1, 100);
        t = g.node_at(l1, 10);
        g.link(p, a);
        g.link(m, t, 0, 0, 1);
        g.link(q, t);
    }
};

TEST_F(Queued, MovesTowardsStraightnessByTheFreeSpaceLessSpacing) {
    const Packed k(g, VerticalDirection::DOWN, HorizontalDirection::RIGHT);
    EXPECT_EQ(k.y(g, p), 0.0);
    EXPECT_EQ(k.y(g, m), 120.0);
    EXPECT_EQ(k.y(g, t), 120.0);
    // Packed at 30, straight at 120; the room below q ends at m's top less the spacing: 90.
    EXPECT_EQ(k.y(g, q), 90.0);
}

TEST_F(Queued, NoneLeavesThePackedPosition) {
    const Packed k(g, VerticalDirection::DOWN, HorizontalDirection::RIGHT, EdgeStraighteningStrategy::NONE);
    EXPECT_EQ(k.y(g, q), 30.0);
}

TEST(BkCompactor, BlocksOfDifferentClassesGetAClassEdge) {
    // First layer x, w; second layer a (height 100) and y, aligned with w through a priority edge.
    BkGraph g;
    const LayerId l0 = g.layer(), l1 = g.layer();
    const LNodeId x = g.node_at(l0, 10), w = g.node_at(l0, 10);
    const LNodeId a = g.node_at(l1, 100), y = g.node_at(l1, 10);
    g.link(w, y, 0, 0, 1);
    g.link(x, y);
    const Packed p(g, VerticalDirection::DOWN, HorizontalDirection::RIGHT);
    ASSERT_EQ(p.compactor.classes.size(), 2u);
    EXPECT_EQ(p.compactor.classes[0].node, p.at(g, x));
    EXPECT_EQ(p.compactor.classes[1].node, p.at(g, a));
    ASSERT_EQ(p.compactor.classes[0].outgoing.size(), 1u);
    EXPECT_EQ(p.compactor.classes[0].outgoing[0].separation, -90.0);
    EXPECT_EQ(p.compactor.classes[0].outgoing[0].target, 1u);
    EXPECT_EQ(p.layout.shift[p.at(g, x)], 0.0);
    EXPECT_EQ(p.layout.shift[p.at(g, a)], -90.0);
    // The class of a moves up by 90; the others keep their packed positions.
    EXPECT_EQ(p.y(g, a), -90.0);
    EXPECT_EQ(p.y(g, x), 0.0);
    EXPECT_EQ(p.y(g, w), 30.0);
    EXPECT_EQ(p.y(g, y), 30.0);
    // A sink without a class keeps its infinite shift, which means no move.
    EXPECT_EQ(p.layout.shift[p.at(g, w)], std::numeric_limits<double>::infinity());
}

TEST(BkCompactor, ResetsBetweenCandidates) {
    BkGraph g;
    const LayerId l0 = g.layer(), l1 = g.layer();
    const LNodeId x = g.node_at(l0, 10), w = g.node_at(l0, 10);
    g.node_at(l1, 100);
    const LNodeId y = g.node_at(l1, 10);
    g.link(w, y, 0, 0, 1);
    g.link(x, y);
    Packed p(g, VerticalDirection::DOWN, HorizontalDirection::RIGHT);
    const std::vector<double> first = p.layout.y.values;
    BKAlignedLayout again(p.info.node_count, VerticalDirection::DOWN, HorizontalDirection::RIGHT);
    bk_aligner::vertical_alignment(g.store, p.info, again, MarkedEdges(g.store.edges.size()));
    bk_aligner::inside_block_shift(g.store, p.info, again);
    ASSERT_TRUE(p.compactor.horizontal_compaction(g.store, g.graph, p.info, again));
    EXPECT_EQ(again.y.values, first);
    EXPECT_EQ(p.compactor.classes.size(), 2u);
}

struct SpacingCase {
    NodeType upper;
    NodeType lower;
    std::string message;
};

class MissingSpacing : public ::testing::TestWithParam<SpacingCase> {};

TEST_P(MissingSpacing, EndsThePackingWithAFailure) {
    BkGraph g;
    const LayerId l = g.layer();
    g.node_at(l, 10, GetParam().upper);
    g.node_at(l, 10, GetParam().lower);
    Candidate c(g, VerticalDirection::DOWN, HorizontalDirection::RIGHT);
    BKCompactor compactor(EdgeStraighteningStrategy::IMPROVE_STRAIGHTNESS);
    const auto packed = compactor.horizontal_compaction(g.store, g.graph, c.info, c.layout);
    ASSERT_FALSE(packed);
    EXPECT_EQ(packed.error(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissingSpacing,
    ::testing::Values(SpacingCase{NodeType::BREAKING_POINT, NodeType::PLACEHOLDER,
                                  "unspecified spacing between PLACEHOLDER and BREAKING_POINT"},
                      SpacingCase{NodeType::NONSHIFTING_PLACEHOLDER, NodeType::NORTH_SOUTH_PORT,
                                  "unspecified spacing between NORTH_SOUTH_PORT and NONSHIFTING_PLACEHOLDER"},
                      SpacingCase{NodeType::NORMAL, NodeType::PLACEHOLDER,
                                  "unspecified spacing between PLACEHOLDER and NORMAL"},
                      SpacingCase{NodeType::NONSHIFTING_PLACEHOLDER, NodeType::LONG_EDGE,
                                  "unspecified spacing between LONG_EDGE and NONSHIFTING_PLACEHOLDER"}));

}  // namespace
