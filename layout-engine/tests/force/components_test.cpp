// Splitting a force graph into connected components and packing the components into rows.
#include <gtest/gtest.h>

#include <vector>

#include "alg_force/components/components.hpp"
#include "alg_force/force_options.hpp"
#include "force_fixture.hpp"

namespace {

using namespace force_fixture;
using morvik::alg_force::components::recombine;
using morvik::alg_force::components::split;
namespace fopt = morvik::alg_force::options;

// Takes force graphs apart into connected components and packs such components into rows, checking
// node order, ids, edges and final positions. The graphs hold only ids, while the nodes, edges,
// labels and bend points live in one arena, so split and recombine must be given the arena that
// created them. Positions and renumbered ids are therefore read back from the arena, not from the
// returned graphs. Some tests run split and then recombine, others build the components by hand to
// control their sizes.
std::vector<std::int32_t> ids(const FArena& arena, const FGraph& g) {
    std::vector<std::int32_t> r;
    for (FNodeId n : g.nodes) r.push_back(arena.node(n).id);
    return r;
}

// The visit goes a, bb, c. At c the edge ca leads back to the visited a and is appended first;
// then the visits of c and bb return and append bc and ab. Each edge appears once although both
// its ends see it, and labels follow the order of their edges.
TEST(ForceSplit, TriangleEdgesAppendedAfterTheFarEndsVisit) {
    ForceBuilder b;
    const FNodeId a = b.node(0, 0);
    const FNodeId bb = b.node(1, 0);
    const FNodeId c = b.node(2, 0);
    const FEdgeId ab = b.edge(a, bb);
    const FEdgeId bc = b.edge(bb, c);
    const FEdgeId ca = b.edge(c, a);
    const FLabelId lab = b.label(ab, 1, 1);
    const FLabelId lca = b.label(ca, 1, 1);
    std::vector<FGraph> parts = split(b.arena, b.graph);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].nodes, (std::vector<FNodeId>{a, bb, c}));
    EXPECT_EQ(parts[0].edges, (std::vector<FEdgeId>{ca, bc, ab}));
    EXPECT_EQ(parts[0].labels, (std::vector<FLabelId>{lca, lab}));
}

TEST(ForceSplit, IdsRenumberedOnlyForSeveralComponents) {
    for (bool isolated : {false, true}) {
        ForceBuilder b;
        const FNodeId a = b.node(0, 0);
        const FNodeId bb = b.node(1, 0);
        const FNodeId c = b.node(2, 0);
        b.edge(a, c);
        b.edge(c, bb);
        if (isolated) b.node(3, 0);
        std::vector<FGraph> parts = split(b.arena, b.graph);
        ASSERT_EQ(parts.size(), isolated ? 2u : 1u);
        EXPECT_EQ(parts[0].nodes, (std::vector<FNodeId>{a, c, bb}));
        // The visit order is a, c, bb, but creation numbered them 0, 2, 1. A single component
        // keeps those numbers; with a second one, each component is numbered from zero in visit
        // order.
        EXPECT_EQ(ids(b.arena, parts[0]), isolated ? (std::vector<std::int32_t>{0, 1, 2}) : (std::vector<std::int32_t>{0, 2, 1}));
        if (isolated) {
            EXPECT_EQ(ids(b.arena, parts[1]), (std::vector<std::int32_t>{0}));
        }
        for (const FGraph& part : parts) EXPECT_EQ(part.origin, b.graph.origin);
    }
}

// Two unconnected nodes would make two components, so getting one graph back shows that the option
// is honoured, with node order and ids untouched.
TEST(ForceSplit, SwitchedOffKeepsTheGraph) {
    ForceBuilder b;
    b.node(0, 0);
    b.node(1, 0);
    b.set(fopt::SEPARATE_CONNECTED_COMPONENTS, false);
    std::vector<FGraph> parts = split(b.arena, b.graph);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].nodes, b.graph.nodes);
    EXPECT_EQ(ids(b.arena, parts[0]), (std::vector<std::int32_t>{0, 1}));
}

TEST(ForceSplit, LongPathNeedsNoDeepRecursion) {
    ForceBuilder b;
    // A visit that called itself once per node would nest 100,000 calls on this path and could
    // exhaust the stack.
    constexpr int N = 100000;
    FNodeId previous = b.node(0, 0);
    for (int i = 1; i < N; ++i) {
        const FNodeId next = b.node(i, 0);
        b.edge(previous, next);
        previous = next;
    }
    std::vector<FGraph> parts = split(b.arena, b.graph);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].nodes, b.graph.nodes);
    // Each edge is appended once its far end's visit returns: the last edge first.
    EXPECT_EQ(parts[0].edges.front(), b.graph.edges.back());
    EXPECT_EQ(parts[0].edges.back(), b.graph.edges.front());
}

// Components of one 100 x 50 node each, centred at (50, 25) unless said otherwise.
std::vector<FGraph> single_nodes(ForceBuilder& b, int count) {
    std::vector<FGraph> parts;
    for (int i = 0; i < count; ++i) {
        const FNodeId n = b.node(50, 25, 100, 50);
        // The builder numbers nodes across its whole graph. Here each node is alone in its
        // component, so it gets id 0, as split would number it.
        b.arena.node(n).id = 0;
        FGraph g;
        g.nodes.push_back(n);
        parts.push_back(std::move(g));
    }
    return parts;
}

std::vector<KVector> positions(const FArena& arena, const FGraph& g) {
    std::vector<KVector> r;
    for (FNodeId n : g.nodes) r.push_back(arena.node(n).position);
    return r;
}

TEST(ForceRecombine, RowsAsWideAsTheAspectRatioAsks) {
    // Two components: max row width 100 x 1.6f = 160.0000023841858, so the second starts a row.
    // Three: sqrt(15000) x 1.6f = 195.96, still one per row.
    const std::vector<std::vector<KVector>> expected = {
        {{50, 25}, {50, 155}},
        {{50, 25}, {50, 155}, {50, 285}},
    };
    for (int count : {2, 3}) {
        ForceBuilder b;
        FGraph result = recombine(b.arena, single_nodes(b, count));
        // The rows are 130 apart, the height of 50 plus a gap of 80, which gives centres at y 25,
        // 155 and 285.
        EXPECT_EQ(positions(b.arena, result), expected[static_cast<std::size_t>(count - 2)]);
        EXPECT_TRUE(result.bendpoints.empty());
    }
}

// Each step to the right is the width of 100 plus the gap of 80. The third component ends at 360 +
// 100 = 460, still within 489.9, so all three share the first row.
TEST(ForceRecombine, WiderRowsTakeSeveralComponents) {
    ForceBuilder b;
    std::vector<FGraph> parts = single_nodes(b, 3);
    parts[0].properties.set(fopt::ASPECT_RATIO, 4.0);  // the first component's options decide
    FGraph result = recombine(b.arena, std::move(parts));
    // Row width sqrt(15000) x 4 = 489.9: x offsets 0, 180, 360.
    EXPECT_EQ(positions(b.arena, result), (std::vector<KVector>{{50, 25}, {230, 25}, {410, 25}}));
}

TEST(ForceRecombine, HigherPrioritySumsFirstThenSmallerAreas) {
    ForceBuilder b;
    const FNodeId big = b.node(0, 0, 200, 200);
    const FNodeId heavy = b.node(0, 0, 300, 300);
    const FNodeId small = b.node(0, 0, 10, 10);
    const FNodeId small_partner = b.node(20, 0, 10, 10);
    b.arena.node(heavy).properties.set(fopt::PRIORITY, 5);
    b.arena.node(big).properties.set(fopt::PRIORITY, 2);
    // This edge joins the two small nodes into one component. Each counts with the default
    // priority 1, so their sum of 2 ties with big.
    b.edge(small, small_partner);
    std::vector<FGraph> parts = split(b.arena, b.graph);
    ASSERT_EQ(parts.size(), 3u);
    // Priority sums: heavy 5, big 2 and the small pair 2, whose box is smaller.
    FGraph result = recombine(b.arena, std::move(parts));
    // The tie at 2 is broken by area: the pair's box is 30 x 10 = 300 against 200 x 200 = 40,000,
    // so the pair comes before big although big was created first.
    EXPECT_EQ(result.nodes, (std::vector<FNodeId>{heavy, small, small_partner, big}));
    EXPECT_EQ(result.edges.size(), 1u);
}

// Both components have priority sum 2 and a box of 110 x 10, so nothing but their incoming order
// can decide.
TEST(ForceRecombine, EqualKeysKeepTheirOrderAndBendPointsMove) {
    ForceBuilder b;
    const FNodeId a = b.node(0, 0, 10, 10);
    const FNodeId c = b.node(100, 0, 10, 10);
    const FNodeId d = b.node(0, 0, 10, 10);
    const FNodeId e = b.node(100, 0, 10, 10);
    const FEdgeId ac = b.edge(a, c);
    b.edge(d, e);
    std::vector<FGraph> parts = split(b.arena, b.graph);
    // Created after the split and listed in the first component by hand, since the builder's own
    // helper would list it in the undivided graph.
    const FBendpointId bend = b.arena.create_bendpoint(ac);
    parts[0].bendpoints.push_back(bend);
    b.arena.bendpoint(bend).position = {50, 0};
    FGraph result = recombine(b.arena, std::move(parts));
    EXPECT_EQ(result.nodes, (std::vector<FNodeId>{a, c, d, e}));
    // The component's box starts at (-5, -5) and moves to the origin, so the bend point shifts by
    // (5, 5) like the nodes. It is moved in the arena but not listed in the combined graph.
    EXPECT_EQ(b.arena.bendpoint(bend).position, (KVector{55, 5}));
    EXPECT_TRUE(result.bendpoints.empty());
}

}  // namespace
