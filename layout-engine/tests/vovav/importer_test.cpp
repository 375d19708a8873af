// Import of a level into the VOVaV graph, edge costs, re-centring and the write-back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "alg_vovav/graph/rect_measures.hpp"
#include "alg_vovav/importer/ruv_graph_importer.hpp"
#include "core/javacompat/java_random.hpp"
#include "ruv_fixture.hpp"
#include "vovav_fixture.hpp"

namespace {

using vovav_fixture::import;
namespace vo = morvik::alg_vovav::options;
using morvik::alg_common::triangulation::TEdge;
using morvik::alg_vovav::graph::Graph;
using morvik::alg_vovav::graph::VertexId;
using morvik::alg_vovav::importer::RuvGraphImporter;
using morvik::graph::RuvRectangle;
using ruv_fixture::KVector;
using ruv_fixture::NodeId;
using ruv_fixture::RuvBuilder;

// The stored rect is the node's box grown by 4 on each side, so 100 becomes 96 and the width 30
// becomes 38, while the centre stays at (115, 60).
TEST(VovavImportTest, RectIncludesHalfTheSpacingAndTheParentIsSizedAroundTheChild) {
    RuvBuilder b;
    const NodeId a = b.node("a", 100, 50, 30, 20);
    auto [importer, graph] = import(b);
    ASSERT_EQ(graph.vertices.size(), 1u);
    EXPECT_EQ(graph.vertices[0].rect, (RuvRectangle{96, 46, 38, 28}));
    EXPECT_EQ(graph.vertices[0].initial_vertex, (KVector{115, 60}));
    importer.apply_positions(b.g, graph);
    // The margin is taken off again on the way back: the child lands at the padding of 8, not at 8
    // + 4, and the parent is 30 + 2 * 8 = 46 wide and 20 + 2 * 8 = 36 high.
    EXPECT_EQ(b.g.node(a).x, 8.0);
    EXPECT_EQ(b.g.node(a).y, 8.0);
    EXPECT_EQ(b.g.node(b.root()).width, 46.0);
    EXPECT_EQ(b.g.node(b.root()).height, 36.0);
    EXPECT_EQ(b.g.node(b.root()).properties.try_get(vo::PADDING), morvik::graph::Spacing::uniform(8.0));
}

// The first node on a shared centre keeps it and each later one takes two draws, x before y, so
// the order of nodes and draws is part of the expected result. An offset is at most 0.0005 per
// axis. The comparison is exact, so a reordered draw or a different formula fails here.
TEST(VovavImportTest, CoincidingCentresAreSeparatedByTheSeededDraws) {
    RuvBuilder b;
    for (int i = 0; i < 3; ++i) b.node("n" + std::to_string(i), 0, 0, 10, 10);
    b.node("far", 50, 50, 10, 10);
    auto [importer, graph] = import(b);
    morvik::core::javacompat::JavaRandom rng(1);
    const double d1 = rng.next_double(), d2 = rng.next_double(), d3 = rng.next_double(), d4 = rng.next_double();
    EXPECT_EQ(graph.vertices[0].initial_vertex, (KVector{5, 5}));
    EXPECT_EQ(graph.vertices[1].initial_vertex, (KVector{5 + (d1 - 0.5) * 0.001, 5 + (d2 - 0.5) * 0.001}));
    EXPECT_EQ(graph.vertices[2].initial_vertex, (KVector{5 + (d3 - 0.5) * 0.001, 5 + (d4 - 0.5) * 0.001}));
    EXPECT_EQ(graph.vertices[3].initial_vertex, (KVector{55, 55}));  // distinct centres draw nothing
}

// At 2^44 neighbouring doubles are 2^-8, about 0.0039, apart. A step of at most 0.0005 is less
// than half of that and rounds away, so the second centre cannot leave the first.
TEST(VovavImportTest, CentresTooFarOutToSeparateEndTheRunWithAMessage) {
    RuvBuilder b;
    b.node("a", 0x1p44, 0x1p44, 10, 10);
    b.node("b", 0x1p44, 0x1p44, 10, 10);
    // This calls import_graph directly because the fixture's import turns an error into an
    // exception, and the message has to be compared.
    auto r = RuvGraphImporter::import_graph(b.g, b.root());
    ASSERT_FALSE(r.has_value());
    // The centre is 2^44 + 5 = 17592186044421 on both axes, and the node named is the later of the
    // two.
    EXPECT_EQ(r.error(),
              "the centre (17592186044421, 17592186044421) of node 'b' coincides with another node's centre and is too far out to "
              "be moved apart");
}

// The expected root is an index into graph.vertices in creation order: "a" is 0 and the two nodes
// called "x" are 1 and 2.
TEST(VovavImportTest, RootSelection) {
    struct Case {
        vo::RootSelection selection;
        const char* preferred;
        int root;  // -1: none
    };
    // The duplicate name resolves differently by mode: FIXED with "x" picks the later node, 2,
    // while CENTER_NODE settles its tie for the earlier node, 1. FIXED without a name falls back
    // to node 0, but a name that matches nothing gives no root at all.
    for (const Case& c : {Case{vo::RootSelection::FIXED, nullptr, 0}, Case{vo::RootSelection::FIXED, "x", 2},
                          Case{vo::RootSelection::FIXED, "nobody", -1}, Case{vo::RootSelection::CENTER_NODE, nullptr, 1}}) {
        RuvBuilder b;
        // CENTER_NODE measures from the parent's centre, so the size has to be set before the
        // import; 100 by 100 puts that centre at (50, 50).
        b.g.node(b.root()).width = 100;
        b.g.node(b.root()).height = 100;
        b.node("a", 0, 0, 10, 10);
        b.node("x", 40, 45, 10, 10);    // centre (45, 50), 5 from the parent's centre
        b.node("x", 50, 45, 10, 10);    // centre (55, 50), also 5 away: the earlier one wins
        b.set(b.root(), vo::PROCESSING_ORDER_ROOT_SELECTION, c.selection);
        // The option stays unset for a null name, which also keeps a null pointer out of the
        // std::string constructor.
        if (c.preferred) b.set(b.root(), vo::PROCESSING_ORDER_PREFERRED_ROOT, std::string(c.preferred));
        auto [importer, graph] = import(b);
        if (c.root < 0) {
            EXPECT_FALSE(graph.preferred_root.has_value());
        } else {
            ASSERT_TRUE(graph.preferred_root.has_value());
            EXPECT_EQ(graph.preferred_root->value, static_cast<std::uint32_t>(c.root));
        }
    }
}

// With the node spacing at 0 the rects equal the node boxes, so the costs can be read off the
// coordinates below.
TEST(VovavImportTest, InvertedOverlapCosts) {
    RuvBuilder b;
    b.set(b.root(), vo::SPACING_NODE_NODE, 0.0);
    b.set(b.root(), vo::PROCESSING_ORDER_SPANNING_TREE_COST_FUNCTION, vo::SpanningTreeCostFunction::INVERTED_OVERLAP);
    b.node("a", 0, 0, 10, 10);
    b.node("b", 20, 5, 10, 10);   // 10 apart along x, overlapping along y
    b.node("c", 5, 2, 10, 10);    // overlapping a
    auto [importer, graph] = import(b);
    const auto at = [&](int i) { return graph.vertices[static_cast<std::size_t>(i)].initial_vertex; };
    // An edge carries only its two end points, and the importer finds the nodes through their
    // initial vertices. That is why the edge to node 2 still resolves further down, after its rect
    // has been replaced but its initial vertex has not.
    EXPECT_EQ(importer.cost(graph, TEdge{at(0), at(1)}), 10.0);
    EXPECT_LT(importer.cost(graph, TEdge{at(0), at(2)}), 0.0);
    // Two rects with the same centre cost 0.
    graph.vertices[2].rect = graph.vertices[0].rect;
    EXPECT_EQ(importer.cost(graph, TEdge{at(0), at(2)}), 0.0);
}

// The distance is positive for boxes that are apart and negative for overlapping ones. The scale
// factor says how far to stretch the line between the centres until the boxes just touch.
TEST(VovavImportTest, RectMeasures) {
    using morvik::alg_vovav::graph::overlap_scale_factor;
    using morvik::alg_vovav::graph::signed_rect_distance;
    EXPECT_EQ(signed_rect_distance({0, 0, 10, 10}, {20, 5, 10, 10}), 10.0);
    // The gaps are 13 - 10 = 3 along x and 14 - 10 = 4 along y, and the result is the diagonal
    // between the corners, 5.
    EXPECT_EQ(signed_rect_distance({0, 0, 10, 10}, {13, 14, 10, 10}), 5.0);
    EXPECT_EQ(signed_rect_distance({0, 0, 10, 10}, {0, 14, 10, 10}), 4.0);  // one axis overlaps
    // The overlap is 10 - 2 = 8 by 10 - 3 = 7, and the result is minus its diagonal.
    EXPECT_EQ(signed_rect_distance({0, 0, 10, 10}, {2, 3, 10, 10}), -std::sqrt(64.0 + 49.0));
    EXPECT_EQ(signed_rect_distance({0, 0, 10, 10}, {10, 20, 10, 10}), -10.0);  // touching along x
    // Boxes already apart are not pulled together: 10 / 20 would be 0.5, but the factor stays at
    // 1.
    EXPECT_EQ(overlap_scale_factor({0, 0, 10, 10}, {20, 0, 10, 10}), 1.0);
    EXPECT_EQ(overlap_scale_factor({0, 0, 10, 10}, {0, 0, 10, 10}), 0.0);
    // The centres are 5 apart along x and need 10, hence 10 / 5 = 2.
    EXPECT_EQ(overlap_scale_factor({0, 0, 10, 10}, {5, 0, 10, 10}), 2.0);
    // The smaller of 10 / 5 = 2 and 10 / 8 = 1.25 wins, since clearing one axis is enough.
    EXPECT_EQ(overlap_scale_factor({0, 0, 10, 10}, {5, 8, 10, 10}), 1.25);
}

TEST(VovavImportTest, MinimumRootDistanceWithoutARootMeasuresFromTheFirstNode) {
    RuvBuilder b;
    b.set(b.root(), vo::PROCESSING_ORDER_ROOT_SELECTION, vo::RootSelection::FIXED);
    b.set(b.root(), vo::PROCESSING_ORDER_PREFERRED_ROOT, std::string("nobody"));
    b.set(b.root(), vo::PROCESSING_ORDER_SPANNING_TREE_COST_FUNCTION, vo::SpanningTreeCostFunction::MINIMUM_ROOT_DISTANCE);
    b.node("a", 0, 0, 10, 10);
    b.node("b", 30, 0, 10, 10);
    b.node("c", 0, 40, 10, 10);
    auto [importer, graph] = import(b);
    ASSERT_FALSE(graph.preferred_root.has_value());
    // Measured from node a's centre (5, 5), the two ends are 30 and 40 away, and the edge costs
    // the smaller distance.
    EXPECT_EQ(importer.cost(graph, TEdge{{35, 5}, {5, 45}}), 30.0);
}

// Zero spacing and padding keep the nodes at their input coordinates, so the clipped end points
// can be computed from the boxes as given.
TEST(VovavImportTest, EdgesRunStraightBetweenTheBordersAndKeepJunctionPoints) {
    RuvBuilder b;
    b.set(b.root(), vo::SPACING_NODE_NODE, 0.0);
    b.set(b.root(), vo::PADDING, morvik::graph::Spacing::uniform(0.0));
    const NodeId a = b.node("a", 0, 0, 20, 10);
    const NodeId c = b.node("c", 40, 30, 10, 10);
    const NodeId inner = b.node("i", 5, 2, 4, 4);
    const auto apart = b.edge("apart", a, c);
    // Two sections with a bend go in, to show that the write-back leaves a single straight one.
    b.section(apart, {{0, 0}, {1, 1}, {2, 2}});
    b.section(apart, {{3, 3}, {4, 4}});
    b.g.edge(apart).properties.set(ruv_fixture::opt::JUNCTION_POINTS, morvik::graph::KVectorChain{{{7, 7}}});
    const auto into = b.edge("into", a, inner);
    auto [importer, graph] = import(b);
    importer.apply_positions(b.g, graph);

    ASSERT_EQ(b.g.edge(apart).sections.size(), 1u);
    const auto& s = b.g.section(b.g.edge(apart).sections[0]);
    // Centres (10, 5) and (45, 35): d = (35, 30), clipped by the half sizes (10, 5) and (5, 5).
    EXPECT_EQ(s.start, (KVector{10 + 35 * (5.0 / 30), 5 + 30 * (5.0 / 30)}));
    // The end is clipped along the line from the target's centre to the already clipped start, not
    // to the source's centre. Here back is about (-29.17, -25), so x is the limiting axis and the
    // end lies on the target's left border, near (40, 30.71).
    const KVector back = s.start - KVector{45, 35};
    const double g = std::fmin(5 / std::fabs(back.x), 5 / std::fabs(back.y));
    EXPECT_EQ(s.end, (KVector{45 + back.x * g, 35 + back.y * g}));
    EXPECT_TRUE(s.bend_points.empty());
    EXPECT_EQ(*b.g.edge(apart).properties.try_get(ruv_fixture::opt::JUNCTION_POINTS), (morvik::graph::KVectorChain{{{7, 7}}}));

    // The target's centre lies inside the source's box: both ends at the target's centre.
    const auto& t = b.g.section(b.g.edge(into).sections.at(0));
    EXPECT_EQ(t.start, (KVector{7, 4}));
    EXPECT_EQ(t.end, (KVector{7, 4}));
    // An edge without junction points of its own ends up with an empty chain rather than an unset
    // property.
    EXPECT_EQ(b.g.edge(into).properties.try_get(ruv_fixture::opt::JUNCTION_POINTS), morvik::graph::KVectorChain{});
}

TEST(VovavImportTest, UpdateGraphRecentresAndMovesSharedCentresApart) {
    RuvBuilder b;
    b.node("a", 0, 0, 10, 10);
    b.node("b", 30, 0, 10, 10);
    auto [importer, graph] = import(b);
    // Only the rect is moved; update_graph has to derive the centre from it: 26 + 10 + 18 / 2 =
    // 45.
    graph.vertices[1].rect.x += 10;
    const auto kept = importer.update_graph(graph);
    ASSERT_TRUE(kept.has_value());
    // The inner flag tells whether some centre had to be moved apart, which is separate from the
    // call having succeeded.
    EXPECT_FALSE(*kept);
    EXPECT_EQ(graph.vertices[1].initial_vertex, (KVector{45, 5}));
    EXPECT_FALSE(graph.t_edges.has_value());

    // The later of two nodes on one centre steps away as at import (first two draws of seed 1),
    // its box along with it, and both stay told apart.
    graph.vertices[1].rect = graph.vertices[0].rect;
    const auto moved = importer.update_graph(graph);
    ASSERT_TRUE(moved.has_value());
    EXPECT_TRUE(*moved);
    morvik::core::javacompat::JavaRandom random(1);
    const double dx = (random.next_double() - 0.5) * 0.001;
    const double dy = (random.next_double() - 0.5) * 0.001;
    EXPECT_EQ(graph.vertices[0].initial_vertex, (KVector{5, 5}));
    EXPECT_EQ(graph.vertices[1].initial_vertex, (KVector{5 + dx, 5 + dy}));
    // The box moves by the difference of the rounded centres, and (5 + dx) - 5 can differ from dx
    // in its last bits, so plain dx could fail this exact comparison.
    EXPECT_EQ(graph.vertices[1].rect.x, graph.vertices[0].rect.x + ((5 + dx) - 5));

    // So far out that a step leaves the centre where it is: the nodes cannot be told apart.
    graph.vertices[0].rect.x = 1e15;
    // Doubles near 1e15 are 0.125 apart, so the tiny step is lost in rounding on both axes.
    graph.vertices[0].rect.y = 1e15;
    graph.vertices[1].rect = graph.vertices[0].rect;
    const auto r = importer.update_graph(graph);
    ASSERT_FALSE(r.has_value());
    EXPECT_NE(r.error().find("too far out to be moved apart"), std::string::npos) << r.error();
}

}  // namespace
