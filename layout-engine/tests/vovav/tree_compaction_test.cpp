// Pulling subtrees towards their parents: both modes, push-out, blocking and deep trees.
#include <gtest/gtest.h>

#include <vector>

#include "alg_common/vovav/tree_compaction.hpp"
#include "vovav_fixture.hpp"

namespace {

using namespace morvik::alg_common::vovav;
using morvik::alg_common::tree::EntryId;
using morvik::graph::RuvRectangle;
using vovav_fixture::nodes;

// A tree over node indices: parent_of[i] is the entry index of node i's parent (entries are
// created in node order, node 0 is the root).
IndexForest tree_of(const std::vector<int>& parent_of) {
    IndexForest f(VertexId{0});
    for (std::size_t i = 1; i < parent_of.size(); ++i) {
        f.add_child(EntryId{static_cast<std::uint32_t>(parent_of[i])}, VertexId{static_cast<std::uint32_t>(i)});
    }
    return f;
}

void compact(std::vector<Node>& ns, const std::vector<int>& parent_of, bool orthogonal) {
    const IndexForest f = tree_of(parent_of);
    compact_tree(f, f.root(), f.root(), ns, orthogonal);
}

TEST(CompactTreeTest, StarLeavesMoveTheirFullWay) {
    auto ns = nodes({{0, 0, 10, 10}, {30, 0, 10, 10}, {-40, 0, 10, 10}, {0, 50, 10, 10}});
    compact(ns, {-1, 0, 0, 0}, true);
    EXPECT_EQ(ns[1].rect, (RuvRectangle{10, 0, 10, 10}));
    EXPECT_EQ(ns[2].rect, (RuvRectangle{-10, 0, 10, 10}));
    EXPECT_EQ(ns[3].rect, (RuvRectangle{0, 10, 10, 10}));
    EXPECT_EQ(ns[3].vertex, (morvik::graph::KVector{5, 15}));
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
    compact(ns, {-1, 0}, true);
    EXPECT_EQ(ns[1].rect, (RuvRectangle{0, 20, 10, 10}));  // the full x difference of the vertices
}

TEST(CompactTreeTest, NonOrthogonalMoveAlongTheCentreLine) {
    auto ns = nodes({{0, 0, 10, 10}, {30, 40, 10, 10}});
    compact(ns, {-1, 0}, false);
    EXPECT_EQ(ns[1].rect, (RuvRectangle{7.5, 10, 10, 10}));

    auto overlapping = nodes({{0, 0, 10, 10}, {4, 3, 10, 10}});
    compact(overlapping, {-1, 0}, false);
    EXPECT_EQ(overlapping[1].rect, (RuvRectangle{4, 3, 10, 10}));
}

TEST(CompactTreeTest, SubtreeTouchingAFixedNodeIsBlocked) {
    // Root 0 at the left, child 1 far right with grandchild 2 lying against node 3, which hangs
    // off the root: moving 1 left would push 2 into 3.
    auto ns = nodes({{0, 0, 10, 10}, {100, 0, 10, 10}, {60, 0, 10, 10}, {40, -5, 20, 20}});
    const IndexForest f = tree_of({-1, 0, 1, 0});
    const double t = get_min_underlap(f, f.root(), EntryId{1}, ns, 90, {-90, 0});
    EXPECT_EQ(t, 0.0);
}

TEST(CompactTreeTest, DescendantsStopAtNodesOutsideTheSubtree) {
    // Child 1 at x 100 with grandchild 2 at x 70; node 3 (another child of the root) at x 40..50.
    auto ns = nodes({{0, 0, 10, 10}, {100, 0, 10, 10}, {70, 0, 10, 10}, {40, 0, 10, 10}});
    const IndexForest f = tree_of({-1, 0, 1, 0});
    EXPECT_EQ(get_min_underlap(f, f.root(), EntryId{1}, ns, 90, {-90, 0}), 20.0);
    EXPECT_EQ(min_underlap_with_subtree(f, VertexId{3}, EntryId{1}, ns, 90, {-90, 0}), 20.0);
    EXPECT_EQ(min_underlap_with_subtree(f, VertexId{3}, EntryId{2}, ns, 90, {-90, 0}), 90.0);  // nothing below
}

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
    translate_subtree(f, f.root(), ns, 1, 2);
    EXPECT_EQ(ns[2999].rect.y, 2.0);
}

}  // namespace
