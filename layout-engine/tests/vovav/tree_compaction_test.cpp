// Pulling subtrees towards their parents: both modes, push-out, blocking and deep trees.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "alg_common/vovav/tree_compaction.hpp"
#include "alg_common/vovav/fuzzy_compare.hpp"
#include "alg_common/vovav/geometry.hpp"
#include "split_mix.hpp"
#include "vovav_fixture.hpp"

namespace {

using namespace morvik::alg_common::vovav;
using morvik::alg_common::tree::EntryId;
using morvik::graph::RuvRectangle;
using vovav_fixture::nodes;

// A tree over node indices: parent_of[i] is the entry index of node i's parent (entries are
// created in node order, node 0 is the root).
IndexForest tree_of(const std::vector<int>& parent_of) {
    // Entry i holds node i, which lets the tests below use the same number for both. A parent must
    // have a smaller index than its child because it has to exist when the child is added. The
    // root's own value in parent_of is not read.
    IndexForest f(VertexId{0});
    for (std::size_t i = 1; i < parent_of.size(); ++i) {
        f.add_child(EntryId{static_cast<std::uint32_t>(parent_of[i])}, VertexId{static_cast<std::uint32_t>(i)});
    }
    return f;
}

void compact(std::vector<Node>& ns, const std::vector<int>& parent_of, bool orthogonal) {
    const IndexForest f = tree_of(parent_of);
    // The nodes are changed in place, while the tree holds only indices and stays as it was.
    compact_tree(f, f.root(), f.root(), ns, orthogonal);
}

// The root stays put and each leaf stops when it touches it: the gaps of 20, 30 and 40 close
// completely.
TEST(CompactTreeTest, StarLeavesMoveTheirFullWay) {
    auto ns = nodes({{0, 0, 10, 10}, {30, 0, 10, 10}, {-40, 0, 10, 10}, {0, 50, 10, 10}});
    compact(ns, {-1, 0, 0, 0}, true);
    EXPECT_EQ(ns[1].rect, (RuvRectangle{10, 0, 10, 10}));
    EXPECT_EQ(ns[2].rect, (RuvRectangle{-10, 0, 10, 10}));
    EXPECT_EQ(ns[3].rect, (RuvRectangle{0, 10, 10, 10}));
    EXPECT_EQ(ns[3].vertex, (morvik::graph::KVector{5, 15}));
    // Moving a node updates its rect and vertex but leaves initial_vertex at the centre it started
    // from.
    EXPECT_EQ(ns[3].initial_vertex, (morvik::graph::KVector{5, 55}));
}

TEST(CompactTreeTest, OrthogonalMoveAndPushOut) {
    auto apart = nodes({{0, 0, 10, 10}, {40, 0, 10, 10}});
    compact(apart, {-1, 0}, true);
    EXPECT_EQ(apart[1].rect.x, 10.0);  // moved left by 30, touching the parent

    auto overlapping = nodes({{0, 0, 10, 10}, {5, 0, 10, 10}});
    compact(overlapping, {-1, 0}, true);
    EXPECT_EQ(overlapping[1].rect.x, 10.0);  // pushed 5 away from the parent
}

TEST(CompactTreeTest, DiagonalChildMovesAlongTheMajorAxis) {
    auto ns = nodes({{0, 0, 10, 10}, {40, 20, 10, 10}});
    // The centres differ by (40, 20), so the move runs along x. The y ranges 0..10 and 20..30 do
    // not meet, so nothing stops the child before the full 40.
    compact(ns, {-1, 0}, true);
    EXPECT_EQ(ns[1].rect, (RuvRectangle{0, 20, 10, 10}));  // the full x difference of the vertices
}

TEST(CompactTreeTest, NonOrthogonalMoveAlongTheCentreLine) {
    auto ns = nodes({{0, 0, 10, 10}, {30, 40, 10, 10}});
    compact(ns, {-1, 0}, false);
    // The centre line is (30, 40), 50 long. The x gap of 20 closes after 2/3 of it and the y gap
    // of 30 after 3/4, so contact comes at 3/4: 30 - 22.5 = 7.5 and 40 - 30 = 10.
    EXPECT_EQ(ns[1].rect, (RuvRectangle{7.5, 10, 10, 10}));

    auto overlapping = nodes({{0, 0, 10, 10}, {4, 3, 10, 10}});
    compact(overlapping, {-1, 0}, false);
    // Without the orthogonal mode an overlapping child is left in place instead of being pushed
    // out.
    EXPECT_EQ(overlapping[1].rect, (RuvRectangle{4, 3, 10, 10}));
}

TEST(CompactTreeTest, SubtreeTouchingAFixedNodeIsBlocked) {
    // Root 0 at the left, child 1 far right with grandchild 2 lying against node 3, which hangs
    // off the root: moving 1 left would push 2 into 3.
    auto ns = nodes({{0, 0, 10, 10}, {100, 0, 10, 10}, {60, 0, 10, 10}, {40, -5, 20, 20}});
    const IndexForest f = tree_of({-1, 0, 1, 0});
    // Node 2 starts at x = 60, exactly where node 3 ends, and the move goes left, so the whole
    // subtree gets no travel at all.
    const double t = get_min_underlap(f, f.root(), EntryId{1}, ns, 90, {-90, 0});
    EXPECT_EQ(t, 0.0);
}

TEST(CompactTreeTest, DescendantsStopAtNodesOutsideTheSubtree) {
    // Child 1 at x 100 with grandchild 2 at x 70; node 3 (another child of the root) at x 40..50.
    auto ns = nodes({{0, 0, 10, 10}, {100, 0, 10, 10}, {70, 0, 10, 10}, {40, 0, 10, 10}});
    const IndexForest f = tree_of({-1, 0, 1, 0});
    // Node 2 can go from 70 to node 3's right side at 50, which is 20, and that holds back its
    // parent too.
    EXPECT_EQ(get_min_underlap(f, f.root(), EntryId{1}, ns, 90, {-90, 0}), 20.0);
    EXPECT_EQ(min_underlap_with_subtree(f, VertexId{3}, EntryId{1}, ns, 90, {-90, 0}), 20.0);
    // Only entries below the given one are measured, not the entry itself, so a leaf returns the
    // limit unchanged.
    EXPECT_EQ(min_underlap_with_subtree(f, VertexId{3}, EntryId{2}, ns, 90, {-90, 0}), 90.0);  // nothing below
}

// The boxes start 30 apart and end side by side, so the last one sits at 10 * 2999. A walk with
// one stack frame per level would go 3000 deep here.
TEST(CompactTreeTest, DeepPathNeedsNoRecursion) {
    std::vector<Node> ns;
    std::vector<int> parent_of;
    for (int i = 0; i < 3000; ++i) {
        ns.push_back(vovav_fixture::node(30.0 * i, 0, 10, 10));
        parent_of.push_back(i - 1);
    }
    compact(ns, parent_of, true);
    EXPECT_EQ(ns[2999].rect.x, 10.0 * 2999);
    IndexForest f = tree_of(parent_of);
    // The shift reaches from the given entry down to the deepest one; starting at the root it
    // moves the whole path.
    translate_subtree(f, f.root(), ns, 1, 2);
    EXPECT_EQ(ns[2999].rect.y, 2.0);
}

}  // namespace

namespace {

// min_underlap_with_subtree as the recursion over the children reads.
double literal_subtree(const IndexForest& f, VertexId n, EntryId s, const std::vector<Node>& ns, double limit,
                       const morvik::graph::KVector& m) {
    using morvik::alg_common::vovav::fuzzy_compare;
    // The running minimum is also passed down as the limit, so a deeper level can only lower it.
    double acc = limit;
    const Node& q = ns[n.value];
    for (EntryId c : f.children(s)) {
        const Node& r = ns[f.value(c).value];
        if (touches(q, r)) {
            const auto& a = q.rect;
            const auto& b = r.rect;
            // Here a is the fixed box and b the moving one. Each line pairs a shared side with a
            // move that presses b into a: b on the right moving left, on the left moving right,
            // below moving up, above moving down. Touching boxes that slide past or move away set
            // no limit, and neither do overlapping ones.
            if ((fuzzy_compare(b.x, a.x + a.width, TOLERANCE) == 0 && m.x < 0) ||
                (fuzzy_compare(b.x + b.width, a.x, TOLERANCE) == 0 && m.x > 0) ||
                (fuzzy_compare(b.y, a.y + a.height, TOLERANCE) == 0 && m.y < 0) ||
                (fuzzy_compare(b.y + b.height, a.y, TOLERANCE) == 0 && m.y > 0)) {
                return 0;
            }
        } else {
            // The distance is infinite when the boxes do not meet within the move, and then fmin
            // keeps the old value.
            acc = std::fmin(acc, distance(q, r, m));
        }
        acc = std::fmin(acc, literal_subtree(f, n, c, ns, acc, m));
    }
    return acc;
}

double literal_underlap(const IndexForest& f, EntryId u, EntryId moving, const std::vector<Node>& ns, double limit,
                        const morvik::graph::KVector& m) {
    // Each entry outside the moving subtree is tested against everything below the moving entry.
    double best = std::fmin(limit, literal_subtree(f, f.value(u), moving, ns, limit, m));
    for (EntryId c : f.children(u)) {
        // Skipping the moving entry also skips its descendants, so the subtree is not measured
        // against itself.
        if (c != moving) best = std::fmin(best, literal_underlap(f, c, moving, ns, best, m));
    }
    return best;
}

TEST(CompactTreeTest, UnderlapAgreesWithTheLiteralWalkOnRandomScenes) {
    // The fixed seed makes every run use the same scenes, so a reported round can be reproduced.
    SplitMix rng{7};
    for (int round = 0; round < 300; ++round) {
        const std::uint32_t count = 2 + rng.below(14);
        std::vector<Node> ns;
        std::vector<int> parent_of{-1};
        for (std::uint32_t i = 0; i < count; ++i) {
            // Coarse coordinates so that touching and collinear sides are common.
            ns.push_back(vovav_fixture::node(5.0 * rng.below(12), 5.0 * rng.below(12), 5.0 + 5.0 * rng.below(3),
                                             5.0 + 5.0 * rng.below(3)));
            // Drawing the parent below i keeps to the order tree_of needs.
            if (i > 0) parent_of.push_back(static_cast<int>(rng.below(i)));
        }
        const IndexForest f = tree_of(parent_of);
        // The offset of 1 keeps the root from being picked as the moving entry.
        const EntryId moving{1 + rng.below(count - 1)};
        const morvik::graph::KVector m{5.0 * (static_cast<double>(rng.below(13)) - 6),
                                       5.0 * (static_cast<double>(rng.below(13)) - 6)};
        const double limit = m.length();
        const double got = get_min_underlap(f, f.root(), moving, ns, limit, m);
        // Both results are compared exactly, with no tolerance, so the two walks have to take the
        // same minimum and not just a close one.
        EXPECT_EQ(got, literal_underlap(f, f.root(), moving, ns, limit, m))
            << "round " << round;
    }
}

}  // namespace
