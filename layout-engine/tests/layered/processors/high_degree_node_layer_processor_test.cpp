// Trees hanging off high-degree nodes move into new layers around the node's layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "alg_layered/layered_options.hpp"
#include "alg_layered/processors/high_degree_node_layer_processor.hpp"
#include "layered/lgraph_builder.hpp"
#include "split_mix.hpp"

namespace {

using namespace lgraph_builder;
namespace pr = morvik::alg_layered::processors;
namespace hd = pr::high_degree_node_layer_processor;
namespace lo = morvik::alg_layered::options_gen;
using hd::Side;
using Layers = std::vector<std::vector<LNodeId>>;

// Both options live on the graph, so this must run before process(). A test that skips it, such as
// the one built on Star, runs on the processor's defaults.
void options(LGraphBuilder& b, std::int32_t threshold, std::int32_t tree_height = 5) {
    b.store.graph(b.graph).properties.set(lo::HIGH_DEGREE_NODES_THRESHOLD, threshold);
    b.store.graph(b.graph).properties.set(lo::HIGH_DEGREE_NODES_TREE_HEIGHT, tree_height);
}

// Copies the node lists in the order of the graph's layer list. A layer dropped from that list no
// longer shows up, and the copy stays as it is when the graph changes later.
Layers layers_of(const LGraphBuilder& b) {
    Layers out;
    for (LayerId l : b.store.graph(b.graph).layers) out.push_back(b.store.layer(l).nodes);
    return out;
}

// EXPECT_TRUE records a failure and carries on; a fatal ASSERT_TRUE cannot be used here because
// the function returns a value.
Layers process(LGraphBuilder& b) {
    EXPECT_TRUE(hd::process(b.store, b.graph));
    return layers_of(b);
}

// d in the middle layer with `leaves` leaves on incoming edges from the first layer.
struct Star {
    LGraphBuilder b;
    std::vector<LNodeId> leaves;
    LNodeId d;
    LayerId first;
    // Leaves enter the first layer and get their edges in vector order, so `leaves` can be
    // compared directly with a layer's node list. d ends with degree leaf_count, plus 2 with a
    // self-loop. No threshold is set here.
    explicit Star(int leaf_count, bool self_loop = false) {
        first = b.layer();
        const LayerId middle = b.layer();
        for (int i = 0; i < leaf_count; ++i) leaves.push_back(b.node_in(first));
        d = b.node_in(middle);
        for (LNodeId leaf : leaves) b.connect(leaf, d);
        if (self_loop) b.connect(d, d);
    }
};

TEST(HighDegreeNodes, DefaultThresholdSixteenCountsSelfLoopsAtBothEnds) {
    struct Case {
        int leaves;
        bool self_loop;
        bool moved;
    };
    // The degree of d against 16: 15 falls short, 16 reaches it, 14 + 2 for the self-loop reaches
    // it, and 13 + 2 = 15 falls short.
    for (const Case c : {Case{15, false, false}, Case{16, false, true}, Case{14, true, true}, Case{13, true, false}}) {
        Star s(c.leaves, c.self_loop);
        // The lists look the same whether the leaves moved or not, since a new layer right before
        // d replaces the emptied first one. The layer id checked below tells the two outcomes
        // apart.
        EXPECT_EQ(process(s.b), (Layers{s.leaves, {s.d}}));
        // Moved leaves stand in a new layer, and their old layer, emptied, is gone.
        EXPECT_EQ(*s.b.store.node(s.leaves[0]).layer != s.first, c.moved) << c.leaves << " leaves";
    }
}

TEST(HighDegreeNodes, ThresholdZeroOrBelowMovesNothingButDropsEmptyLayers) {
    // No degree is below 0, so a plain comparison with 0 or -3 would take every node for a
    // high-degree one. Such thresholds have to be handled as "none".
    for (std::int32_t threshold : {0, -3}) {
        LGraphBuilder b;
        options(b, threshold);
        const LayerId first = b.layer();
        // Stays empty between leaf and d, and must be missing from the result even though no tree
        // moves.
        b.layer();
        const LayerId third = b.layer();
        const LNodeId leaf = b.node_in(first), d = b.node_in(third);
        b.connect(leaf, d);
        EXPECT_EQ(process(b), (Layers{{leaf}, {d}}));
    }
}

// The worked example with threshold 4: three leaves before d, a root with two children after it.
TEST(HighDegreeNodes, ThresholdFourExample) {
    LGraphBuilder b;
    // d has degree 4 (a, c, e and root), which just reaches the threshold. root has degree 3 (d,
    // k1 and k2), so it stays below and can be the root of a movable tree.
    options(b, 4);
    const LayerId l0 = b.layer(), l1 = b.layer(), l2 = b.layer(), l3 = b.layer(), l4 = b.layer();
    const LNodeId a = b.node_in(l0), c = b.node_in(l0), e = b.node_in(l0);
    const LNodeId x = b.node_in(l1);
    const LNodeId d = b.node_in(l2);
    const LNodeId root = b.node_in(l3);
    const LNodeId k1 = b.node_in(l4), k2 = b.node_in(l4);
    for (LNodeId leaf : {a, c, e}) b.connect(leaf, d);
    b.connect(d, root);
    b.connect(root, k1);
    b.connect(root, k2);
    // The tree before d has height 1 and the one after it height 2, so one new layer goes in front
    // of d and two behind it. The leaves jump over x, and l0, l3 and l4 are left empty and
    // dropped, which makes x the first layer.
    EXPECT_EQ(process(b), (Layers{{x}, {a, c, e}, {d}, {root}, {k1, k2}}));
    // The moved nodes live in fresh layers.
    EXPECT_NE(*b.store.node(a).layer, l0);
    EXPECT_NE(*b.store.node(root).layer, l3);
}

TEST(HighDegreeNodes, TreeHeightLimitsWhichTreesMove) {
    // d with three leaves on incoming edges and a chain of `depth` nodes on its outgoing edge.
    struct Case {
        std::int32_t tree_height;
        int depth;
        bool chain_moves;
    };
    // A chain moves when its depth is within the limit: 5 of 5 moves, 6 of 5 does not. A limit of
    // 0 means no limit, so depth 9 moves. The smallest integer checks that the limit arithmetic
    // does not overflow: a single node still moves, a chain of two does not.
    for (const Case c : {Case{5, 5, true}, Case{5, 6, false}, Case{2, 3, false}, Case{0, 9, true},
                         Case{std::numeric_limits<std::int32_t>::min(), 2, false},
                         Case{std::numeric_limits<std::int32_t>::min(), 1, true}}) {
        LGraphBuilder b;
        options(b, 4, c.tree_height);
        const LayerId first = b.layer(), middle = b.layer();
        std::vector<LNodeId> leaves;
        for (int i = 0; i < 3; ++i) leaves.push_back(b.node_in(first));
        const LNodeId d = b.node_in(middle);
        // Three leaves plus the chain's first edge give d degree 4, exactly the threshold, while a
        // chain node has degree 2 at most.
        for (LNodeId leaf : leaves) b.connect(leaf, d);
        std::vector<LNodeId> chain;
        LNodeId previous = d;
        std::vector<LayerId> chain_layers;
        for (int i = 0; i < c.depth; ++i) {
            chain_layers.push_back(b.layer());
            b.layer();  // a gap that stays empty unless the chain moves away
            chain.push_back(b.node_in(chain_layers.back()));
            b.connect(previous, chain.back());
            previous = chain.back();
        }
        const Layers after = process(b);
        // Leaves always have height 1, whatever the limit.
        ASSERT_EQ(after.front(), leaves);
        EXPECT_EQ(*b.store.node(chain[0]).layer != chain_layers[0], c.chain_moves) << c.tree_height << " " << c.depth;
        // One layer for the leaves, one for d and one per chain node. The count is the same when
        // the chain stays, because the empty gaps are dropped either way, so the layer id above
        // has to show the move.
        EXPECT_EQ(after.size(), 2u + static_cast<std::size_t>(c.depth));
    }
}

TEST(HighDegreeNodes, RootsWithASecondParentOrBothDirectionsStay) {
    for (int variant = 0; variant < 3; ++variant) {
        LGraphBuilder b;
        // p, q and root give d degree 3 or more in each variant, while root and child have degree
        // 2 at most. The refusal therefore comes from the shape of the tree and not from the
        // degree of its nodes.
        options(b, 3);
        const LayerId l0 = b.layer(), l1 = b.layer(), l2 = b.layer();
        const LNodeId p = b.node_in(l0), q = b.node_in(l0), other = b.node_in(l0);
        const LNodeId d = b.node_in(l1);
        const LNodeId root = b.node_in(l2);
        b.connect(p, d);
        b.connect(q, d);
        b.connect(d, root);
        if (variant == 0) b.connect(other, root);  // the root has a second parent
        // In Literal below, this case fails when the walk goes on from root to its child: that
        // child is d itself, whose degree reaches the threshold.
        if (variant == 1) b.connect(root, d);       // edges both ways: no single connection
        // root itself has one parent here, but a tree is refused as a whole when a node further
        // down fails the test.
        if (variant == 2) {                          // a child of the root with a second parent
            const LayerId l3 = b.layer();
            const LNodeId child = b.node_in(l3);
            b.connect(root, child);
            b.connect(other, child);
        }
        process(b);
        EXPECT_EQ(*b.store.node(root).layer, l2) << variant;
    }
}

TEST(HighDegreeNodes, SeveralHighDegreeNodesShareTheNewLayers) {
    LGraphBuilder b;
    // d1 reaches 3 through its three sources. d2 has 4: two parallel edges from b1 and both ends
    // of its self-loop. b1 has degree 2, so parallel edges to one parent still leave it a valid
    // root.
    options(b, 3);
    const LayerId l0 = b.layer(), l1 = b.layer(), l2 = b.layer();
    const LNodeId deep = b.node_in(l0);
    const LNodeId a1 = b.node_in(l1), a2 = b.node_in(l1), a3 = b.node_in(l1), b1 = b.node_in(l1);
    const LNodeId d1 = b.node_in(l2), d2 = b.node_in(l2);
    b.connect(deep, a1);
    b.connect(a1, d1);
    b.connect(a2, d1);
    b.connect(a3, d1);
    b.connect(b1, d2);
    b.connect(d2, d2);
    b.connect(b1, d2);
    // d1: a two-level tree and two leaves; d2: one leaf on two parallel edges, and a self-loop.
    EXPECT_EQ(process(b), (Layers{{deep}, {a1, a2, a3, b1}, {d1, d2}}));
    EXPECT_NE(*b.store.node(deep).layer, l0);
}

// A root on two parallel edges, whose child hangs on two parallel edges too, 60 levels deep: the
// walk asks once per node and moves each node once.
TEST(HighDegreeNodes, ADoubledChainSixtyDeepFinishesAtOnce) {
    LGraphBuilder b;
    // d has degree 3 + 2 = 5 and reaches the threshold. A chain node has at most two edges up and
    // two down, so degree 4 keeps it below. Height 0 lifts the limit, which 60 levels would
    // otherwise break.
    options(b, 5, 0);
    std::vector<LayerId> layers;
    for (int i = 0; i < 62; ++i) layers.push_back(b.layer());
    const LNodeId d = b.node_in(layers[61]);
    for (int i = 0; i < 3; ++i) b.connect(b.node_in(layers[60]), d);
    std::vector<LNodeId> chain;
    LNodeId below = d;
    for (int i = 59; i >= 0; --i) {
        const LNodeId n = b.node_in(layers[static_cast<std::size_t>(i)]);
        // Each pair of edges doubles the calls of a walk that follows every edge. Over the 59
        // steps from the first chain node to the last, that would be 2^59 visits to the last one.
        b.connect(n, below);
        b.connect(n, below);
        chain.push_back(n);
        below = n;
    }
    // Asked before process() changes any layer. The chain hangs on incoming edges, and the return
    // value is its height in nodes, not in edges.
    EXPECT_EQ(hd::is_tree_root(b.store, chain.front(), Side::INCOMING, 5, std::numeric_limits<std::int32_t>::max()), 60);
    const Layers after = process(b);
    // 60 new layers for the chain plus the layer of d. The old layers 0 to 60 are all emptied, and
    // the chain's far end now leads the list.
    ASSERT_EQ(after.size(), 61u);
    EXPECT_EQ(after[0], std::vector<LNodeId>{chain.back()});
    EXPECT_EQ(after[59].size(), 4u);  // the three leaves and the chain's first node share the nearest layer
    EXPECT_EQ(after[59].back(), chain.front());
}

// The processor as first written: a recursive tree test asked again for every edge and every
// parallel edge moving its subtree again; layers inserted into the graph's list as it is walked.
struct Literal {
    // Refers to the builder's arena and changes it in place, so the builder must outlive this
    // object. `limit` is the height actually compared: the caller replaces 0 by the largest
    // integer first.
    LGraphArena& store;
    std::int32_t threshold, limit;

    static std::vector<LEdgeId> edges(const LGraphArena& s, LNodeId n, bool incoming) {
        return incoming ? s.node_incoming_edges(n) : s.node_outgoing_edges(n);
    }
    // For a self-loop this gives n itself.
    LNodeId other(LEdgeId e, LNodeId n) const {
        const LNodeId s = store.edge_source_node(e);
        return s == n ? store.edge_target_node(e) : s;
    }
    // Parallel edges to one neighbour still count as single. With no edges the result is true, and
    // list[0] is not read because the predicate does not run.
    bool single(LNodeId n, bool incoming) const {
        const auto list = edges(store, n, incoming);
        return std::all_of(list.begin(), list.end(), [&](LEdgeId e) { return other(e, n) == other(list[0], n); });
    }
    std::int32_t degree(LNodeId n) const { return static_cast<std::int32_t>(store.node_connected_edges(n).size()); }
    // Returns the height of the tree below n, or -1 if n or a node below it fails. The first flag
    // picks the edges towards the parent, the second those towards the children. A self-loop next
    // to a parent edge fails the single() test, which keeps the recursion from calling itself on n
    // without end.
    std::int32_t is_tree_root(LNodeId n, bool reverse_incoming, bool child_incoming) const {
        if (degree(n) >= threshold) return -1;
        if (!single(n, reverse_incoming)) return -1;
        const auto children = edges(store, n, child_incoming);
        if (children.empty()) return 1;
        // 64 bits keep `limit - 1` from overflowing at the smallest integer. With limit 2 and a
        // chain of three, the last node gives 1, the middle one 2, and the root sees 2 > 1 and
        // returns -1.
        std::int64_t running = 0;
        for (LEdgeId e : children) {
            const std::int32_t h = is_tree_root(other(e, n), reverse_incoming, child_incoming);
            if (h == -1) return -1;
            running = std::max<std::int64_t>(running, h);
            if (running > std::int64_t{limit} - 1) return -1;
        }
        return static_cast<std::int32_t>(running + 1);
    }
    // `layers` is ordered by distance from the high-degree node, nearest first. It must hold as
    // many layers as the tree has levels, or at() throws.
    void move_tree(LNodeId n, bool child_incoming, const std::vector<LayerId>& layers, std::size_t from) {
        store.node_set_layer(n, layers.at(from));
        for (LEdgeId e : edges(store, n, child_incoming)) move_tree(other(e, n), child_incoming, layers, from + 1);
    }
    void process(LGraphId g) {
        std::vector<LayerId>& list = store.graph(g).layers;
        for (std::size_t i = 0; i < list.size();) {
            std::vector<LNodeId> in_roots, out_roots;
            std::int32_t in_depth = -1, out_depth = -1;
            // Roots are only collected in this loop and moved after it, so every tree test in this
            // layer sees the graph before its own moves.
            const auto snapshot = store.layer(list[i]).nodes;
            for (LNodeId d : snapshot) {
                if (degree(d) < threshold) continue;
                // For incoming edges the parent lies on the outgoing side and the children on the
                // incoming one; the loop over outgoing edges mirrors this. A source on two
                // parallel edges is collected twice.
                for (LEdgeId e : store.node_incoming_edges(d)) {
                    const LNodeId s = store.edge_source_node(e);
                    if (s == store.edge_target_node(e)) continue;
                    if (!single(s, false)) continue;
                    const std::int32_t h = is_tree_root(s, false, true);
                    if (h != -1) in_roots.push_back(s), in_depth = std::max(in_depth, h);
                }
                for (LEdgeId e : store.node_outgoing_edges(d)) {
                    const LNodeId t = store.edge_target_node(e);
                    if (t == store.edge_source_node(e)) continue;
                    if (!single(t, true)) continue;
                    const std::int32_t h = is_tree_root(t, true, false);
                    if (h != -1) out_roots.push_back(t), out_depth = std::max(out_depth, h);
                }
            }
            std::vector<LayerId> pre;
            // Depth -1 means no tree was found, and the loop does not run. With i = 3 and depth 2,
            // the new layers land at 3 and 4 and the processed one shifts to 5. Adding each at the
            // front of `pre` makes index 4, the nearest layer, its first entry.
            for (std::int32_t k = 0; k < in_depth; ++k) {
                const LayerId l = store.create_layer(g);
                store.graph(g).layers.insert(store.graph(g).layers.begin() + static_cast<std::ptrdiff_t>(i) + k, l);
                pre.insert(pre.begin(), l);
            }
            for (LNodeId r : in_roots) move_tree(r, true, pre, 0);
            // The layer being processed has been pushed back by the layers inserted before it, and
            // its new index is needed to place the ones after it.
            const std::size_t processed = i + static_cast<std::size_t>(std::max(in_depth, 0));
            std::vector<LayerId> after;
            for (std::int32_t k = 0; k < out_depth; ++k) {
                const LayerId l = store.create_layer(g);
                store.graph(g).layers.insert(store.graph(g).layers.begin() + static_cast<std::ptrdiff_t>(processed) + 1 + k, l);
                after.push_back(l);
            }
            for (LNodeId r : out_roots) move_tree(r, false, after, 0);
            // Steps over the layers just added, so the moved trees are not walked again. With i =
            // 3, depth 2 before and 1 after, `processed` is 5 and the walk goes on at 7.
            i = processed + 1 + static_cast<std::size_t>(std::max(out_depth, 0));
        }
        // Emptied layers go at the end, since erasing them during the walk would shift the indices
        // it relies on.
        std::erase_if(store.graph(g).layers, [&](LayerId l) { return store.layer(l).nodes.empty(); });
    }
};

// The same seed gives the same sequence of draws and builder calls, which is what makes node ids
// comparable between two builders.
void random_multigraph(LGraphBuilder& b, std::uint64_t seed) {
    SplitMix random{seed};
    const std::uint32_t layer_count = 2 + random.below(5);
    std::vector<std::vector<LNodeId>> nodes;
    for (std::uint32_t l = 0; l < layer_count; ++l) {
        const LayerId layer = b.layer();
        nodes.emplace_back();
        const std::uint32_t count = random.below(5);  // empty layers too
        for (std::uint32_t k = 0; k < count; ++k) nodes.back().push_back(b.node_in(layer));
    }
    const std::uint32_t edges = random.below(4 * layer_count + 4);
    for (std::uint32_t k = 0; k < edges; ++k) {
        const std::uint32_t from = random.below(layer_count), to = random.below(layer_count);
        // Edges run from an earlier layer to a later one, and the check below leaves just
        // self-loops within a layer. No longer cycle can arise, so the recursion in Literal ends.
        if (nodes[from].empty() || nodes[to].empty() || from > to) continue;
        const LNodeId s = nodes[from][random.below(static_cast<std::uint32_t>(nodes[from].size()))];
        const LNodeId t = nodes[to][random.below(static_cast<std::uint32_t>(nodes[to].size()))];
        if (from == to && s != t) continue;
        // About one edge in three is doubled, to cover parallel edges and repeated roots.
        const int copies = random.below(3) == 0 ? 2 : 1;
        for (int c = 0; c < copies; ++c) b.connect(s, t);
    }
}

TEST(HighDegreeNodes, RandomMultigraphsEndAsTheLiteralProcessorEnds) {
    constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();
    for (std::uint64_t seed = 1; seed <= 600; ++seed) {
        const std::int32_t threshold = 2 + static_cast<std::int32_t>(seed % 4);
        const std::int32_t heights[] = {0, 1, 2, 3};
        // The threshold follows seed % 4 and the height seed / 4, so any 16 seeds in a row cover
        // all 16 pairs of thresholds 2 to 5 and heights 0 to 3.
        const std::int32_t tree_height = heights[(seed / 4) % 4];
        LGraphBuilder mended, literal;
        random_multigraph(mended, seed);
        random_multigraph(literal, seed);
        options(mended, threshold, tree_height);
        process(mended);
        // The processor reads 0 as "no limit", but Literal compares the number as it is, so 0 has
        // to become MAX here.
        Literal{literal.store, threshold, tree_height == 0 ? MAX : tree_height}.process(literal.graph);
        ASSERT_EQ(layers_of(mended), layers_of(literal)) << "seed " << seed;
    }
}

}  // namespace
