// Splitting into connected components and packing them into rows.
#include <gtest/gtest.h>

#include <climits>

#include "alg_zevizu/components/components.hpp"
#include "zevizu/tree_fixture.hpp"

namespace {

using namespace tree_fixture;
namespace comp = morvik::alg_zevizu::components;

// The walk starts at a, the first node listed, reaches b against the direction of b->a, and then e
// through b. Each edge appears twice in its part, once for each end, so two edges make four
// entries.
TEST(Components, SplitFollowsEdgesBothWaysInDepthFirstOrder) {
    TreeBuilder b;
    for (const char* n : {"a", "c", "b", "d", "e"}) b.node(n);
    b.edge("b", "a");
    b.edge("d", "c");
    b.edge("b", "e");
    const std::vector<TGraph> parts = comp::split(b.arena, std::move(b.graph));
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(b.names(parts[0].nodes), "a,b,e");
    EXPECT_EQ(b.edges(parts[0].edges), "b->a b->e b->e b->a");
    EXPECT_EQ(b.names(parts[1].nodes), "c,d");
    // Nodes are numbered anew inside each part: e is the third node of a,b,e and gets 2, d the
    // second of c,d and gets 1.
    EXPECT_EQ(b["e"].id, 2);
    EXPECT_EQ(b["d"].id, 1);
}

TEST(Components, OneComponentKeepsItsNumbersAndSeparationOffKeepsTheGraph) {
    TreeBuilder b;
    for (const char* n : {"x", "y", "z"}) b.node(n);
    b.edge("z", "x");
    b.edge("x", "y");
    const std::vector<TGraph> parts = comp::split(b.arena, b.graph);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(b.names(parts[0].nodes), "x,z,y");
    EXPECT_EQ(parts[0].edges.size(), 4u);
    // With a single component the numbers stay as they were: z keeps 2, though it comes second in
    // x,z,y.
    EXPECT_EQ(b["z"].id, 2);

    // p and q share no edge, yet with separation switched off they stay in one graph.
    TreeBuilder apart;
    apart.node("p");
    apart.node("q");
    apart.graph.properties.set_by_id("org.vedidiz.ruv.separateConnectedComponents",
                                     morvik::graph::make_value<bool>(false));
    const std::vector<TGraph> whole = comp::split(apart.arena, apart.graph);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(apart.names(whole[0].nodes), "p,q");
}

// Components of single nodes at (0, 0), already laid out (bounds set), packed into rows.
std::vector<zg::KVector> packed(std::vector<std::pair<double, double>> sizes, std::vector<std::int32_t> priorities = {}) {
    TreeBuilder b;
    std::vector<TGraph> parts;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const TNodeId n = b.node("n" + std::to_string(i), sizes[i].first, sizes[i].second);
        if (i < priorities.size()) b.arena.node(n).properties.set_by_id("org.vedidiz.ruv.priority",
                                                                        morvik::graph::make_value<std::int32_t>(priorities[i]));
        TGraph g;
        g.nodes = {n};
        g.origin = morvik::graph::NodeId{0};
        g.bounds = {0, 0, sizes[i].first, sizes[i].second};
        parts.push_back(std::move(g));
    }
    const TGraph result = comp::pack(b.arena, std::move(parts));
    std::vector<zg::KVector> out;
    // Packing moves the nodes in the arena, so positions are read there and come back in the order
    // of the given sizes, not in packing order.
    for (std::size_t i = 0; i < sizes.size(); ++i) out.push_back(b["n" + std::to_string(i)].position);
    EXPECT_EQ(result.nodes.size(), sizes.size());
    return out;
}

// The margin and the gap between blocks are both 20: 140 = 20 + 100 + 20 across, 90 = 20 + 50 + 20
// down. Two blocks with their gap take 220, which is over the 160 of the first case but within the
// 226.27 of the second.
TEST(Components, PackingRowsPriorityAndWrappingSums) {
    // Row width sqrt(10000) * 1.600000023841858: the second does not fit beside the first.
    EXPECT_EQ(packed({{100, 50}, {100, 50}}), (std::vector<zg::KVector>{{20, 20}, {20, 90}}));
    // Row width about 226.27: two per row.
    EXPECT_EQ(packed({{100, 50}, {100, 50}, {100, 50}, {100, 50}}),
              (std::vector<zg::KVector>{{20, 20}, {140, 20}, {20, 90}, {140, 90}}));
    // Priority 5 first; the smaller area first among equal priorities.
    EXPECT_EQ(packed({{100, 50}, {10, 10}}, {1, 5})[1], (zg::KVector{20, 20}));
    EXPECT_EQ(packed({{100, 50}, {10, 10}})[1], (zg::KVector{20, 20}));
    // A priority sum past INT_MAX wraps below every other.
    TreeBuilder b;
    const TNodeId a = b.node("a");
    // a2 sets no priority; its default is what lifts the sum of the first component past INT_MAX,
    // so c takes the corner although it is handed in second.
    const TNodeId a2 = b.node("a2");
    const TNodeId c = b.node("c", 50, 50);
    b.arena.node(a).properties.set_by_id("org.vedidiz.ruv.priority", morvik::graph::make_value<std::int32_t>(INT_MAX));
    TGraph first;
    first.nodes = {a, a2};
    first.origin = morvik::graph::NodeId{0};
    b.arena.node(a2).position = {20, 0};
    TGraph second;
    second.nodes = {c};
    second.origin = morvik::graph::NodeId{0};
    std::vector<TGraph> parts;
    parts.push_back(std::move(first));
    parts.push_back(std::move(second));
    comp::pack(b.arena, std::move(parts));
    EXPECT_EQ(b["c"].position, (zg::KVector{20, 20}));
}

TEST(Components, MoveGraphMovesEveryEdgeOnce) {
    TreeBuilder b;
    b.node("a");
    b.node("b");
    const TEdgeId e = b.edge("a", "b");
    // The edge is already listed by b.edge; listing it again gives the kind of double entry that
    // split produces.
    b.graph.edges.push_back(e);
    b.arena.edge(e).bend_points = {{1, 1}, {2, 2}};
    TGraph target;
    comp::move_graph(b.arena, &target, b.graph, 10, 20);
    // One shift turns (1, 1) into (11, 21); a second one for the double entry would give (21, 41).
    EXPECT_EQ(b.arena.edge(e).bend_points.front(), (zg::KVector{11, 21}));
    EXPECT_EQ(target.edges.size(), 1u);
    EXPECT_EQ(target.nodes.size(), 2u);
}

}  // namespace
