// The spanning-tree phase and one overlap-removal iteration on imported levels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "alg_vovav/importer/ruv_graph_importer.hpp"
#include "alg_vovav/overlap_removal_provider.hpp"
#include "alg_vovav/phases/delaunay_triangulation_phase.hpp"
#include "alg_vovav/phases/spanning_tree_phase.hpp"
#include "ruv_fixture.hpp"
#include "vovav_fixture.hpp"

namespace {

using vovav_fixture::import;
namespace vo = morvik::alg_vovav::options;
using morvik::alg_common::triangulation::TEdge;
using morvik::alg_common::tree::EntryId;
using morvik::alg_vovav::graph::Graph;
using morvik::alg_vovav::importer::RuvGraphImporter;
using ruv_fixture::KVector;
using ruv_fixture::RuvBuilder;

// The node indices of the root entry's children, in order.
std::vector<std::uint32_t> root_children(const Graph& g) {
    // The order is kept because it shows in which sequence the phase attached the children.
    std::vector<std::uint32_t> out;
    for (EntryId c : g.tree->children(g.tree->root())) out.push_back(g.tree->value(c).value);
    return out;
}

// Each outer node is 30 from the centre and at least 42.4 from the other outer nodes, so the tree
// is a star whose four edges tie. Only the tie-breaking order is under test.
TEST(SpanningTreePhaseTest, EqualCostsAreTakenInEdgeSetOrder) {
    RuvBuilder b;
    b.set(b.root(), vo::PROCESSING_ORDER_ROOT_SELECTION, vo::RootSelection::FIXED);
    b.set(b.root(), vo::PROCESSING_ORDER_SPANNING_TREE_COST_FUNCTION, vo::SpanningTreeCostFunction::CENTER_DISTANCE);
    b.node("centre", 0, 0, 10, 10);
    b.node("east", 30, 0, 10, 10);
    b.node("south", 0, 30, 10, 10);
    b.node("west", -30, 0, 10, 10);
    b.node("north", 0, -30, 10, 10);
    auto [importer, graph] = import(b);
    morvik::alg_vovav::phases::delaunay_triangulation_phase(graph);
    // The expected order is read from the edge set itself rather than written down, because a hash
    // set's iteration order is not something the test should fix.
    std::vector<std::uint32_t> expected;
    for (const TEdge& e : *graph.t_edges) {
        // An edge that misses the centre node yields (-1, -1), which is no node's centre, so it
        // adds nothing to the list.
        const KVector other = e.u == KVector{5, 5} ? e.v : e.v == KVector{5, 5} ? e.u : KVector{-1, -1};
        for (std::uint32_t i = 1; i < 5; ++i) {
            if (graph.vertices[i].initial_vertex == other) expected.push_back(i);
        }
    }
    // Guards the comparison below: the triangulation must contain all four spokes.
    ASSERT_EQ(expected.size(), 4u);
    morvik::alg_vovav::phases::spanning_tree_phase(importer, graph);
    EXPECT_EQ(root_children(graph), expected);
}

// With no preferred root the tree still needs a starting point, and node 0 serves. It is the
// middle one of three collinear centres, so this also covers a level without a proper triangle.
TEST(SpanningTreePhaseTest, UnmatchedPreferredRootRootsAtTheFirstChild) {
    RuvBuilder b;
    b.set(b.root(), vo::PROCESSING_ORDER_ROOT_SELECTION, vo::RootSelection::FIXED);
    b.set(b.root(), vo::PROCESSING_ORDER_PREFERRED_ROOT, std::string("nobody"));
    b.set(b.root(), vo::PROCESSING_ORDER_SPANNING_TREE_COST_FUNCTION, vo::SpanningTreeCostFunction::MINIMUM_ROOT_DISTANCE);
    b.node("a", 50, 0, 10, 10);
    b.node("b", 0, 0, 10, 10);
    b.node("c", 100, 0, 10, 10);
    auto [importer, graph] = import(b);
    morvik::alg_vovav::phases::delaunay_triangulation_phase(graph);
    morvik::alg_vovav::phases::spanning_tree_phase(importer, graph);
    EXPECT_EQ(graph.tree->value(graph.tree->root()).value, 0u);
    EXPECT_EQ(graph.tree->size(), 3u);
}

// The 6 by 5 grid has steps of 7 and 6 for boxes of size 10, so neighbours overlap in both
// directions and one iteration collects many edges.
TEST(OverlapRemovalIterationTest, TheIterationsEdgeSetIsKeptForTheNextSweep) {
    RuvBuilder b;
    for (int i = 0; i < 30; ++i) b.node("n" + std::to_string(i), 7.0 * (i % 6), 6.0 * (i / 6), 10, 10);
    b.set(b.root(), vo::PROCESSING_ORDER_SPANNING_TREE_COST_FUNCTION, vo::SpanningTreeCostFunction::INVERTED_OVERLAP);
    auto [importer, graph] = import(b);
    morvik::alg_vovav::graph::EdgeSet overlap_edges;
    auto first = morvik::alg_vovav::overlap_removal_iteration(importer, graph, overlap_edges, true);
    // The outer value says the iteration succeeded, the inner one that it found overlaps.
    ASSERT_TRUE(first.has_value() && *first);
    EXPECT_TRUE(graph.overlaps_existed);
    EXPECT_GT(overlap_edges.size(), 48u);
    // The caller owns the set and hands it to the next iteration, grown table included. Its bucket
    // count influences the iteration order, and with it the order in which equal costs are taken,
    // so replacing it with a fresh set could change later layouts.
    EXPECT_GE(overlap_edges.bucket_count(), 64u);
    // The edges and the tree describe the old centres, so they must be gone once the nodes have
    // moved.
    EXPECT_FALSE(graph.t_edges.has_value());
    EXPECT_FALSE(graph.tree.has_value());
    for (const auto& n : graph.vertices) {
        EXPECT_EQ(n.initial_vertex, (KVector{n.rect.x + n.rect.width / 2, n.rect.y + n.rect.height / 2}));
    }
}

// Even with the spacing margin the rects end at 14 and start at 36, so there is nothing to
// separate and the inner value is false.
TEST(OverlapRemovalIterationTest, NoOverlapChangesNothing) {
    RuvBuilder b;
    b.node("a", 0, 0, 10, 10);
    b.node("b", 40, 0, 10, 10);
    auto [importer, graph] = import(b);
    const auto before = graph.vertices;
    morvik::alg_vovav::graph::EdgeSet overlap_edges;
    auto r = morvik::alg_vovav::overlap_removal_iteration(importer, graph, overlap_edges, true);
    ASSERT_TRUE(r.has_value());
    EXPECT_FALSE(*r);
    EXPECT_EQ(graph.vertices[1].rect, before[1].rect);
    EXPECT_FALSE(graph.t_edges.has_value());
}

}  // namespace

namespace {

// The centres give costs of 30 for a-b, 50 for a-c and about 58.3 for b-c. The tree grows from the
// root, so even the maximum tree cannot begin with b-c, the costliest edge, because it does not
// leave a.
TEST(SpanningTreePhaseTest, MaximumTreeTakesTheCostliestLeavingEdgeFirst) {
    for (const bool maximum : {false, true}) {
        RuvBuilder b;
        b.set(b.root(), vo::PROCESSING_ORDER_ROOT_SELECTION, vo::RootSelection::FIXED);
        b.set(b.root(), vo::PROCESSING_ORDER_SPANNING_TREE_COST_FUNCTION, vo::SpanningTreeCostFunction::CENTER_DISTANCE);
        b.set(b.root(), vo::PROCESSING_ORDER_TREE_CONSTRUCTION,
              maximum ? vo::TreeConstructionStrategy::MAXIMUM_SPANNING_TREE : vo::TreeConstructionStrategy::MINIMUM_SPANNING_TREE);
        b.node("a", 0, 0, 10, 10);
        b.node("b", 30, 0, 10, 10);
        b.node("c", 0, 50, 10, 10);
        auto [importer, graph] = vovav_fixture::import(b);
        morvik::alg_vovav::phases::delaunay_triangulation_phase(graph);
        morvik::alg_vovav::phases::spanning_tree_phase(importer, graph);
        // Minimum: a-b (30), then a-c (50). Maximum: a-c (50), then c-b (58.3).
        const auto& t = *graph.tree;
        ASSERT_EQ(t.size(), 3u);
        const EntryId first = t.children(t.root()).at(0);
        // The first child is c, index 2, for the maximum tree and b, index 1, for the minimum
        // tree.
        EXPECT_EQ(t.value(first).value, maximum ? 2u : 1u);
        if (maximum) {
            ASSERT_EQ(t.children(first).size(), 1u);
            // In the maximum tree b hangs below c, because 58.3 beats the 30 from a.
            EXPECT_EQ(t.value(t.children(first)[0]).value, 1u);
        } else {
            // In the minimum tree c becomes the root's second child, as 50 from a is cheaper than
            // 58.3 from b.
            EXPECT_EQ(t.value(t.children(t.root()).at(1)).value, 2u);
        }
    }
}

}  // namespace
