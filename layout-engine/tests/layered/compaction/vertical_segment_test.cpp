// Vertical route pieces: construction, joining and the merge of pieces on one vertical line.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "alg_layered/compaction/vertical_segment.hpp"

namespace {

using namespace morvik::alg_layered::compaction;
using morvik::graph::KVector;
using morvik::graph::RuvRectangle;

// Gives a piece with no bends, group parent or junction point candidates, so the merge tests
// depend on the hitbox and on whatever a test sets on the piece afterwards.
VerticalSegment piece(double x1, double y1, double x2, double y2) {
    return VerticalSegment::make(std::nullopt, std::nullopt, std::nullopt, {}, x1, y1, x2, y2);
}

// Offers every index from 0 to size - 1 to the merge and returns the indices passed to the
// callback, in callback order. The segments change in place, so a caller checks both the returned
// indices and the surviving pieces.
std::vector<std::uint32_t> merge(std::vector<VerticalSegment>& segments) {
    std::vector<std::uint32_t> made;
    for (std::uint32_t i = 0; i < segments.size(); ++i) made.push_back(i);
    std::vector<std::uint32_t> emitted;
    merge_vertical_segments(segments, made, [&](std::uint32_t i) { emitted.push_back(i); });
    return emitted;
}

TEST(VerticalSegment, MakeTakesHitboxBendsJunctionPointsAndParent) {
    const LEdgeId e = morvik::graph::from_index<LEdgeId>(3);
    // Only x decides whether a candidate is taken. The piece stands at x = 10: an offset of
    // 0.00009 is accepted and 0.0002 is not. The accepted points at y = 50 and y = -7 both lie
    // outside the piece's span of 5 to 40.
    const std::vector<std::pair<JpRef, KVector>> candidates = {
        {JpRef{e, 0}, KVector{10.00009, 50.0}},
        {JpRef{e, 1}, KVector{10.0002, 50.0}},
        {JpRef{e, 2}, KVector{10.0, -7.0}},
    };
    const VerticalSegment down =
        VerticalSegment::make(BendRef{e, 4}, BendRef{e, 5}, 7u, candidates, 10.0, 5.0, 10.0, 40.0);
    // The same line drawn from bottom to top. The hitbox starts at the smaller y, 5, and its
    // height is 40 - 5 = 35, so the drawing direction leaves no trace in it.
    const VerticalSegment up =
        VerticalSegment::make(std::nullopt, BendRef{e, 5}, std::nullopt, {}, 10.0, 40.0, 10.0, 5.0);
    EXPECT_EQ(down.hitbox, (RuvRectangle{10.0, 5.0, 0.0, 35.0}));
    EXPECT_EQ(up.hitbox, down.hitbox);
    EXPECT_EQ(down.bends, (std::vector<BendRef>{{e, 4}, {e, 5}}));
    // A missing first bend is left out of the list, so the second bend moves up to index 0.
    EXPECT_EQ(up.bends, (std::vector<BendRef>{{e, 5}}));
    EXPECT_EQ(down.junction_points, (std::vector<JpRef>{{e, 0}, {e, 2}}));
    EXPECT_EQ(down.group_parents, (std::vector<std::uint32_t>{7}));
    EXPECT_TRUE(up.group_parents.empty());
    EXPECT_FALSE(down.port.has_value());
    EXPECT_EQ(down.node_sides, DirectionFlags{});
}

TEST(VerticalSegment, DirectionFlagsIgnoreUndefined) {
    DirectionFlags f;
    // Setting UNDEFINED has no effect: the flags still equal a fresh value, and reading UNDEFINED
    // gives false.
    f.set(Direction::UNDEFINED, true);
    EXPECT_EQ(f, DirectionFlags{});
    EXPECT_FALSE(f.get(Direction::UNDEFINED));
    f.set(Direction::UP, true);
    DirectionFlags g;
    g.set(Direction::LEFT, true);
    // f is merged into g, so g gains UP and keeps the LEFT it already had.
    g.or_with(f);
    EXPECT_TRUE(g.get(Direction::UP));
    EXPECT_TRUE(g.get(Direction::LEFT));
    EXPECT_FALSE(g.get(Direction::DOWN));
    EXPECT_FALSE(g.get(Direction::RIGHT));
}

TEST(VerticalSegment, MergeJoinsPiecesOnOneLineWithinTheTolerance) {
    // The pieces miss each other by 0.00005 in x and 0.00008 in y, and still join. Index 1
    // survives because its x is smaller, although it comes second in the list.
    std::vector<VerticalSegment> s = {piece(100.00005, 10.00008, 100.00005, 20.0), piece(100.0, 0.0, 100.0, 10.0)};
    EXPECT_EQ(merge(s), (std::vector<std::uint32_t>{1}));
    EXPECT_DOUBLE_EQ(s[1].hitbox.x, 100.0);
    EXPECT_DOUBLE_EQ(s[1].hitbox.y, 0.0);
    // The hitbox becomes the union of both: x runs from 100 to 100.00005 and y from 0 to 20.
    EXPECT_NEAR(s[1].hitbox.width, 0.00005, 1e-12);
    EXPECT_DOUBLE_EQ(s[1].hitbox.height, 20.0);
    EXPECT_EQ(s[1].joined, (std::vector<std::uint32_t>{0}));
    EXPECT_TRUE(s[0].joined.empty());  // the joined piece stays as it was
}

TEST(VerticalSegment, MergeKeepsApartPiecesWithAGap) {
    // Here the gap of 0.001 between y = 10 and y = 10.001 is too wide to join. The result also
    // shows the order of emission: by x first (index 2 at 50), then by y (index 1 at 0 before
    // index 0 at 10.001).
    std::vector<VerticalSegment> s = {piece(100.0, 10.001, 100.0, 20.0), piece(100.0, 0.0, 100.0, 10.0),
                                      piece(50.0, 0.0, 50.0, 30.0)};
    EXPECT_EQ(merge(s), (std::vector<std::uint32_t>{2, 1, 0}));
}

TEST(VerticalSegment, MergeJoinsAChainIntoTheFirstAndKeepsTheFirstPort) {
    // Piece 2 starts at y = 19, beyond the end of piece 0 at y = 10. It joins only because piece 0
    // has by then taken in piece 1 and reaches down to 20, so the comparison must use the grown
    // hitbox.
    std::vector<VerticalSegment> s = {piece(5.0, 0.0, 5.0, 10.0), piece(5.0, 8.0, 5.0, 20.0),
                                      piece(5.0, 19.0, 5.0, 30.0)};
    // Piece 0 has no port of its own. It takes port 9 from piece 1, the first one joined, and the
    // later port 4 does not replace it.
    s[1].port = morvik::graph::from_index<LPortId>(9);
    s[2].port = morvik::graph::from_index<LPortId>(4);
    s[1].node_sides.set(Direction::UP, true);
    s[2].node_sides.set(Direction::DOWN, true);
    s[1].represented_edges = {morvik::graph::from_index<LEdgeId>(1)};
    s[2].represented_edges = {morvik::graph::from_index<LEdgeId>(1)};
    EXPECT_EQ(merge(s), (std::vector<std::uint32_t>{0}));
    // Both indices are recorded on piece 0 itself, not as a chain from 0 to 1 to 2.
    EXPECT_EQ(s[0].joined, (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(s[0].port, morvik::graph::from_index<LPortId>(9));
    EXPECT_EQ(s[0].hitbox, (RuvRectangle{5.0, 0.0, 0.0, 30.0}));
    EXPECT_TRUE(s[0].node_sides.get(Direction::UP));
    EXPECT_TRUE(s[0].node_sides.get(Direction::DOWN));
    EXPECT_EQ(s[0].represented_edges.size(), 2u);  // repetitions stay
}

TEST(VerticalSegment, MergeOfNoneOrOne) {
    std::vector<VerticalSegment> none;
    EXPECT_TRUE(merge(none).empty());
    // A lone piece has nothing to join but must still be emitted.
    std::vector<VerticalSegment> one = {piece(1.0, 2.0, 1.0, 3.0)};
    EXPECT_EQ(merge(one), (std::vector<std::uint32_t>{0}));
}

}  // namespace
