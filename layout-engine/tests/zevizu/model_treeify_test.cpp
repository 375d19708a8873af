// The tree model, treeification, roots, fan counting and levels.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "abort_text.hpp"
#include "alg_zevizu/intermediate/intermediate.hpp"
#include "alg_zevizu/p1treeify/treeify.hpp"
#include "split_mix.hpp"
#include "zevizu/tree_fixture.hpp"

namespace {

using namespace tree_fixture;
namespace im = morvik::alg_zevizu::intermediate;
namespace p1 = morvik::alg_zevizu::p1treeify;

// The order matters: the search first leaves each node at most one parent, and the root step must
// come before the levels, since a super root takes level 0 and moves the former roots to level 1.
void treeify_to_levels(TreeBuilder& b) {
    p1::process(b.arena, b.graph);
    im::root_processor(b.arena, b.graph);
    im::fan_processor(b.arena, b.graph);
    im::level_processor(b.arena, b.graph);
}

TEST(TreeModel, EdgeStringAndLinking) {
    TArena arena;
    TGraph graph;
    const TNodeId three = arena.create_node(3, "");
    const TNodeId b = arena.create_node(1, "b");
    const TNodeId zero_a = arena.create_node(0, "");
    const TNodeId zero_b = arena.create_node(0, "");
    EXPECT_EQ(arena.node(three).size.x, 0.0);
    EXPECT_FALSE(arena.node(three).origin.has_value());
    // create_edge makes an edge in the arena but links it nowhere; add_child below also enters it
    // in the graph, in the source's outgoing list and in the target's incoming list.
    const TEdgeId e = arena.create_edge(three, b);
    EXPECT_EQ(arena.edge_string(e), "3->b");
    EXPECT_TRUE(arena.node(three).outgoing.empty());
    EXPECT_TRUE(graph.edges.empty());
    // A node without a label prints as its number. Both nodes here are unlabelled with number 0,
    // so the two opposite edges read alike and the text cannot serve as an edge's identity.
    EXPECT_EQ(arena.edge_string(arena.create_edge(zero_a, zero_b)), arena.edge_string(arena.create_edge(zero_b, zero_a)));
    const TEdgeId added = zg::add_child(arena, graph, three, b);
    EXPECT_EQ(graph.edges, std::vector<TEdgeId>{added});
    EXPECT_EQ(arena.node(three).outgoing, std::vector<TEdgeId>{added});
    EXPECT_EQ(arena.node(b).incoming, std::vector<TEdgeId>{added});
    EXPECT_EQ(abort_text([&] { arena.node(TNodeId{99}); }), "TArena: TNodeId(99) out of range");
    EXPECT_EQ(abort_text([&] { arena.edge(TEdgeId{99}); }), "TArena: TEdgeId(99) out of range");
}

TEST(Treeify, TwoNodeCycleLosesTheBackEdgeAndGetsItBack) {
    TreeBuilder b;
    b.node("A");
    b.node("B");
    b.edge("A", "B");
    const TEdgeId back = b.edge("B", "A");
    treeify_to_levels(b);
    EXPECT_EQ(b.edges(b.graph.removed_edges), "B->A");
    // Removal unlinks the edge from its nodes, while the graph's own edge list still holds both.
    EXPECT_EQ(b.graph.edges.size(), 2u);
    EXPECT_TRUE(b["A"].root);
    EXPECT_EQ(b.level("A"), 0);
    EXPECT_EQ(b.level("B"), 1);
    // Relinking appends the edge, so it is found at the back of B's outgoing and A's incoming
    // list.
    im::untreeifyer(b.arena, b.graph);
    EXPECT_EQ(b["B"].outgoing.back(), back);
    EXPECT_EQ(b["A"].incoming.back(), back);
}

// The search starts at C, the first node listed, and finishes it before it looks at A. C still has
// no parent then, so A->C is kept and A becomes the root in place of C.
TEST(Treeify, LaterSearchAdoptsAFinishedStart) {
    TreeBuilder b;
    b.node("C");
    b.node("A");
    b.edge("A", "C");
    treeify_to_levels(b);
    EXPECT_TRUE(b.graph.removed_edges.empty());
    EXPECT_EQ(b.names(zg::roots(b.arena, b.graph)), "A");
    EXPECT_EQ(b.level("C"), 1);
}

// A comes before B among R's children, so either order reaches C through A first, and the second
// edge into C is the one removed.
TEST(Treeify, DiamondKeepsTheFirstParentInBothOrders) {
    for (zo::TreeifyingOrder order : {zo::TreeifyingOrder::DFS, zo::TreeifyingOrder::BFS}) {
        TreeBuilder b;
        for (const char* n : {"R", "A", "B", "C"}) b.node(n);
        b.edge("R", "A");
        b.edge("R", "B");
        b.edge("A", "C");
        b.edge("B", "C");
        b.set(zo::SEARCH_ORDER, order);
        treeify_to_levels(b);
        EXPECT_EQ(b.edges(b.graph.removed_edges), "B->C");
        EXPECT_EQ(b.children("A"), "C");
        EXPECT_EQ(b.children("B"), "");
    }
}

// Each diamond offers two ways from top to bottom. Queuing a node once for each way to it would
// double the work at every diamond, up to 2^50 entries for the last one.
TEST(Treeify, BreadthFirstQueuesEveryNodeOfADiamondChainOnce) {
    TreeBuilder b;
    b.node("n0");
    for (int d = 0; d < 50; ++d) {
        const std::string top = "n" + std::to_string(2 * d);
        const std::string bottom = "n" + std::to_string(2 * d + 2);
        b.node("l" + std::to_string(d));
        b.node("r" + std::to_string(d));
        b.node(bottom);
        b.edge(top, "l" + std::to_string(d));
        b.edge(top, "r" + std::to_string(d));
        b.edge("l" + std::to_string(d), bottom);
        b.edge("r" + std::to_string(d), bottom);
    }
    b.set(zo::SEARCH_ORDER, zo::TreeifyingOrder::BFS);
    treeify_to_levels(b);
    // Exactly one of the two edges into each diamond's bottom goes.
    EXPECT_EQ(b.graph.removed_edges.size(), 50u);
    // Each diamond adds two levels, so 50 of them put n100 on level 100.
    EXPECT_EQ(b.level("n100"), 100);
}

// Several roots get a super root, which sits on level 0 above them.
TEST(RootStep, SuperRootAboveSeveralRootsOnLevelZero) {
    TreeBuilder b;
    for (const char* n : {"C", "A", "B"}) b.node(n);
    b.edge("A", "C");
    b.edge("B", "C");
    treeify_to_levels(b);
    EXPECT_EQ(b.edges(b.graph.removed_edges), "B->C");
    const TNodeId super_root = b.graph.nodes.back();
    const TNode& s = b.arena.node(super_root);
    EXPECT_EQ(s.label, "SUPER_ROOT");
    EXPECT_EQ(s.id, 3);  // numbered after the component's three nodes
    EXPECT_TRUE(s.root && s.super_root);
    EXPECT_EQ(b.names(b.arena.children(super_root)), "A,B");
    // The former roots give up their mark, which leaves the super root as the single root.
    EXPECT_FALSE(b["A"].root || b["B"].root);
    EXPECT_EQ(b.level("A"), 1);
    EXPECT_EQ(b.level("B"), 1);
    EXPECT_EQ(b.level("C"), 2);
    EXPECT_EQ(s.properties.get(zo::TREE_LEVEL), 0);
}

TEST(RootStep, OneNodeIsItsOwnRootAndALabelMeansNothing) {
    TreeBuilder b;
    b.node("SUPER_ROOT");
    // A level set beforehand is overwritten: 77 becomes 0.
    b["SUPER_ROOT"].properties.set(zo::TREE_LEVEL, 77);
    treeify_to_levels(b);
    EXPECT_EQ(b.graph.nodes.size(), 1u);
    EXPECT_TRUE(b["SUPER_ROOT"].root);
    EXPECT_FALSE(b["SUPER_ROOT"].super_root);
    EXPECT_EQ(b.level("SUPER_ROOT"), 0);
}

TEST(FanCounting, FanAndDescendantsOfASmallTree) {
    TreeBuilder b;
    for (const char* n : {"R", "x", "y", "x1", "x2", "y1", "y2", "y3"}) b.node(n);
    for (const char* n : {"x", "y"}) b.edge("R", n);
    for (const char* n : {"x1", "x2"}) b.edge("x", n);
    for (const char* n : {"y1", "y2", "y3"}) b.edge("y", n);
    treeify_to_levels(b);
    // The fan is the size of the widest level below a node, and descendants counts the whole
    // subtree with the node itself. R has levels of 2 and 5 nodes below it, so 5 and 8; a leaf has
    // 0 and 1.
    const std::map<std::string, std::pair<int, int>> expected{
        {"R", {5, 8}}, {"x", {2, 3}}, {"y", {3, 4}}, {"x1", {0, 1}}, {"y3", {0, 1}}};
    for (const auto& [name, values] : expected) {
        EXPECT_EQ(b[name].fan, values.first) << name;
        EXPECT_EQ(b[name].descendants, values.second) << name;
    }
}

// The text keys the counts are defined by: each node's key is its parent's key and its index among
// its siblings, padded to the digits of its level's size; counts go to every prefix.
std::map<TNodeId, std::pair<int, int>> key_reference(const TArena& arena, TNodeId root) {
    std::map<std::string, int> fan_map;
    std::map<std::string, int> descendants_map;
    std::map<TNodeId, std::string> key;
    std::vector<TNodeId> level{root};
    key[root] = "";
    while (!level.empty()) {
        // 9 nodes need one digit, 10 need two. Equal padding makes all keys of a level equally
        // long, so cutting a key at the length of the parent's key gives exactly that key.
        const int digits = static_cast<int>(std::floor(std::log10(static_cast<double>(level.size())))) + 1;
        std::vector<TNodeId> next;
        // No key holds this character, so the first node of a level starts at index 0.
        std::string previous = "\x01";
        std::string last;
        int index = 0;
        for (TNodeId v : level) {
            std::string k = key[v];
            // Here k is still the parent's key. Siblings stand next to each other in the level, so
            // a changed key means a new parent and the index starts over.
            if (k == previous) {
                ++index;
            } else {
                index = 0;
                previous = k;
            }
            std::string number = std::to_string(index);
            k += std::string(static_cast<std::size_t>(digits) - std::min<std::size_t>(number.size(), digits), '0') + number;
            key[v] = k;
            for (TNodeId c : arena.children(v)) {
                next.push_back(c);
                key[c] = k;
            }
            last = k;
        }
        std::map<std::string, int> counting;
        // This is the length of the parents' keys, 0 for the root. Every shorter prefix is counted
        // too; one that ends inside a two-digit number matches no node's key and is ignored when
        // the result is read.
        const int delta = static_cast<int>(last.size()) - digits;
        for (int l = 1; l <= delta; ++l) {
            for (TNodeId v : level) ++counting[key[v].substr(0, static_cast<std::size_t>(l))];
        }
        for (const auto& [prefix, count] : counting) {
            // Descendants add up over the levels, while the fan keeps the largest single level.
            descendants_map[prefix] += count;
            auto [at, inserted] = fan_map.try_emplace(prefix, count);
            if (!inserted && at->second < count) at->second = count;
        }
        level = std::move(next);
    }
    std::map<TNodeId, std::pair<int, int>> result;
    for (const auto& [n, k] : key) {
        const auto f = fan_map.find(k);
        const auto d = descendants_map.find(k);
        // A leaf's key is no prefix of another, so it has no entry and gets 0 and 1; the added 1
        // is the node itself.
        result[n] = {f == fan_map.end() ? 0 : f->second, d == descendants_map.end() ? 1 : d->second + 1};
    }
    return result;
}

TEST(FanCounting, StructuralCountsMatchTheTextKeys) {
    SplitMix rng{23};
    // 9 is the largest level size with one-digit indices; 10 and 12 need two digits.
    for (int wide : {9, 10, 12}) {
        for (int round = 0; round < 20; ++round) {
            TreeBuilder b;
            b.node("n0");
            int count = 1;
            // Level 1: 1..4 nodes; level 2: exactly `wide` nodes spread over them; then random leaves.
            const int first = 1 + static_cast<int>(rng.below(4));
            std::vector<std::string> level1;
            for (int i = 0; i < first; ++i) {
                level1.push_back("n" + std::to_string(count++));
                b.node(level1.back());
                b.edge("n0", level1.back());
            }
            std::vector<std::string> level2;
            for (int i = 0; i < wide; ++i) {
                level2.push_back("n" + std::to_string(count++));
                b.node(level2.back());
                b.edge(level1[i == 0 ? 0 : rng.below(static_cast<std::uint32_t>(first))], level2.back());
            }
            for (int i = 0; i < 25; ++i) {
                // Parents are drawn from level 2 downwards, so level 2 keeps its exact size. With
                // first = 2 and wide = 9 the lowest choice is n3 and the first bound is 9; leaves
                // added earlier can be drawn as well.
                const std::string parent = "n" + std::to_string(first + 1 + static_cast<int>(rng.below(
                                                                   static_cast<std::uint32_t>(count - first - 1))));
                const std::string name = "n" + std::to_string(count++);
                b.node(name);
                b.edge(parent, name);
            }
            treeify_to_levels(b);
            const auto reference = key_reference(b.arena, b.by_name.at("n0"));
            for (const auto& [n, values] : reference) {
                EXPECT_EQ(b.arena.node(n).fan, values.first) << b.arena.node(n).label;
                EXPECT_EQ(b.arena.node(n).descendants, values.second) << b.arena.node(n).label;
            }
        }
    }
}

}  // namespace
