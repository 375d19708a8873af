// Large shapes pass every phase without deep recursion or quadratic work.
#include <gtest/gtest.h>

#include "alg_zevizu/provider.hpp"
#include "zevizu/tree_fixture.hpp"

namespace {

using namespace tree_fixture;

// On the path the tree is N levels deep, so a phase that recursed once per level would need 100000
// nested calls.
constexpr std::int32_t N = 100000;

// Nodes numbered by position; edges from parent(i) to i for i >= 1.
TreeBuilder shape(std::int32_t count, std::int32_t (*parent)(std::int32_t)) {
    // The arena starts empty, so the node created at step i is taken to have id i, and the casts
    // in the edge loop rely on that. Edges are added in ascending i, so children are linked in
    // index order.
    TreeBuilder b;
    b.graph.nodes.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        const TNodeId n = b.arena.create_node(i, "");
        b.arena.node(n).size = {10, 10};
        b.graph.nodes.push_back(n);
    }
    for (std::int32_t i = 1; i < count; ++i) {
        const TNodeId p{static_cast<std::uint32_t>(parent(i))};
        const TNodeId c{static_cast<std::uint32_t>(i)};
        zg::add_child(b.arena, b.graph, p, c);
    }
    return b;
}

TEST(TreeScale, LongPathWithAndWithoutCompaction) {
    for (bool compaction : {false, true}) {
        TreeBuilder b = shape(N, [](std::int32_t i) { return i - 1; });
        b.set(zo::COMPACTION, compaction);
        morvik::alg_zevizu::layout_component(b.arena, b.graph);
        const TNode& last = b.arena.node(TNodeId{N - 1});
        EXPECT_EQ(last.properties.get(zo::TREE_LEVEL), N - 1);
        // Each level adds 30 to y: the last node, on level 99999, is expected at 2999965.
        EXPECT_EQ(last.position.y, 30.0 * (N - 1) - 5.0);
    }
}

TEST(TreeScale, WideStarUnderEveryWeighting) {
    for (zo::OrderWeighting w : {zo::OrderWeighting::MODEL_ORDER, zo::OrderWeighting::DESCENDANTS,
                                 zo::OrderWeighting::FAN, zo::OrderWeighting::CONSTRAINT}) {
        TreeBuilder b = shape(N, [](std::int32_t) { return 0; });
        b.set(zo::WEIGHTING, w);
        if (w == zo::OrderWeighting::CONSTRAINT) {
            // The same wish on every node makes all the leaves compete for position 0.
            for (TNodeId n : b.graph.nodes) b.arena.node(n).properties.set(zo::POSITION_CONSTRAINT, 0);
        }
        morvik::alg_zevizu::layout_component(b.arena, b.graph);
        const TNode& root = b.arena.node(TNodeId{0});
        EXPECT_EQ(root.fan, N - 1);
        // descendants includes the root itself, hence N, one more than fan. The N - 1 leaves have
        // N - 2 gaps between them.
        EXPECT_EQ(root.descendants, N);
        // Leaves stand 30 apart whatever their order.
        EXPECT_EQ(b.arena.node(b.arena.edge(root.outgoing.back()).target).prelim, 30.0 * (N - 2));
    }
}

TEST(TreeScale, CompleteBinaryTree) {
    TreeBuilder b = shape(1 << 17, [](std::int32_t i) { return (i - 1) / 2; });
    b.set(zo::COMPACTION, true);
    morvik::alg_zevizu::layout_component(b.arena, b.graph);
    // Levels 0 to 16 hold 2^17 - 1 nodes, indexes 0 to 131070, so the last index, 131071, stands
    // alone on level 17.
    EXPECT_EQ(b.arena.node(TNodeId{(1 << 17) - 1}).properties.get(zo::TREE_LEVEL), 17);
}

}  // namespace
