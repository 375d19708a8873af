/*
 * Checks a network simplex solver for layer assignment, first on small graphs with results worked
 * out by hand, then against a slower solver written out plainly in the same file. Helpers build a
 * graph from an edge list, solve it in place and read back its layers and its node order. For the
 * comparison a random acyclic graph is copied, each solver works on its own copy, and the layers,
 * node order, edge lists and tree flags must be equal. Agreement is therefore needed on
 * tie-breaking and on the order of floating-point sums, not just on an equally good layering.
 */
#include "alg_common/networksimplex/network_simplex.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "abort_text.hpp"
#include "alg_common/networksimplex/n_graph.hpp"
#include "split_mix.hpp"

namespace morvik::alg_common::networksimplex {
namespace {

// Ids count up from 0 in order of creation, separately for nodes and edges, so tests can name an
// element by its place in the build list.
NNodeId nid(std::uint32_t i) { return NNodeId{i}; }
NEdgeId eid(std::uint32_t i) { return NEdgeId{i}; }

// Builds a graph of `n` nodes and the given edges (source, target, delta, weight).
struct EdgeSpec {
    std::uint32_t source;
    std::uint32_t target;
    // The least layer distance from source to target; the weight is the cost per layer of length.
    std::int32_t delta = 1;
    double weight = 1.0;
};

// Nodes come first because the edges refer to them by id. Edge ids follow the list, and the order
// of the list can decide ties in the solver.
NGraph build(std::uint32_t n, const std::vector<EdgeSpec>& edges) {
    NGraph g;
    for (std::uint32_t i = 0; i < n; ++i) g.add_node();
    for (const EdgeSpec& e : edges) g.add_edge(nid(e.source), nid(e.target), e.delta, e.weight);
    return g;
}

NGraph chain(std::uint32_t n) {
    std::vector<EdgeSpec> edges;
    // Written as i + 1 < n because n - 1 would wrap around for n = 0.
    for (std::uint32_t i = 0; i + 1 < n; ++i) edges.push_back({i, i + 1});
    return build(n, edges);
}

// Reads the arena, so entry i belongs to node i however the solver has reordered the node list.
std::vector<std::int32_t> layers(const NGraph& g) {
    std::vector<std::int32_t> out;
    for (const NNode& n : g.node_arena) out.push_back(n.layer);
    return out;
}

// Reads the node list, which the solver shortens and refills when it peels leaves.
std::vector<std::uint32_t> node_order(const NGraph& g) {
    std::vector<std::uint32_t> out;
    for (NNodeId id : g.nodes) out.push_back(static_cast<std::uint32_t>(index_of(id)));
    return out;
}

// The limit bounds the number of tree exchanges; 0 keeps the first feasible layering. The previous
// list holds node counts per layer from earlier graphs and matters only when balancing.
void solve(NGraph& g, std::int32_t limit, bool balance = false,
           std::optional<std::vector<std::uint32_t>> previous = std::nullopt) {
    NetworkSimplex{g, limit, balance, std::move(previous)}.execute();
}

// ---- graph basics ------------------------------------------------------------------------------

TEST(NGraphTest, AddNodeAndEdgeAppendToTheLists) {
    NGraph g = build(3, {{0, 1, 2, 1.5}, {2, 1}});
    EXPECT_EQ(node_order(g), (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(g.node(nid(1)).incoming, (std::vector<NEdgeId>{eid(0), eid(1)}));
    EXPECT_EQ(g.node(nid(0)).outgoing, (std::vector<NEdgeId>{eid(0)}));
    EXPECT_EQ(g.node(nid(1)).connected_edges(), (std::vector<NEdgeId>{eid(0), eid(1)}));
    EXPECT_EQ(g.edge(eid(0)).delta, 2);
    EXPECT_EQ(g.edge(eid(0)).weight, 1.5);
    EXPECT_EQ(g.edge(eid(0)).origin, 0xFFFFFFFFu);
    EXPECT_EQ(g.node(nid(2)).origin, 0xFFFFFFFFu);
    EXPECT_EQ(debug_text(nid(7)), "NNodeId(7)");
}

TEST(NGraphTest, SelfLoopAborts) {
    NGraph g = build(2, {});
    EXPECT_EQ(abort_text([&] { g.add_edge(nid(1), nid(1), 1, 1.0); }),
              "Network simplex does not support self-loops: NNodeId(1)");
}

TEST(NGraphTest, MakeConnectedJoinsComponentRootsInListOrder) {
    // Components {0, 2}, {1}, {3, 4}.
    NGraph g = build(5, {{2, 0}, {4, 3}});
    // The first node of each component in list order becomes its root: 0 for {0, 2}, 1 alone, and
    // 3 for {3, 4}. Edge directions play no part, since 0 is reached from 2 and not the reverse.
    std::optional<NNodeId> hub = g.make_connected();
    ASSERT_TRUE(hub.has_value());
    EXPECT_EQ(*hub, nid(5));
    EXPECT_EQ(node_order(g), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));
    const NNode& h = g.node(*hub);
    ASSERT_EQ(h.outgoing.size(), 3u);
    std::vector<std::uint32_t> targets;
    for (NEdgeId e : h.outgoing) {
        targets.push_back(static_cast<std::uint32_t>(index_of(g.edge(e).target)));
        // Delta 0 and weight 0 join the components without forcing a distance or adding cost.
        EXPECT_EQ(g.edge(e).delta, 0);
        EXPECT_EQ(g.edge(e).weight, 0.0);
    }
    EXPECT_EQ(targets, (std::vector<std::uint32_t>{0, 1, 3}));
}

TEST(NGraphTest, MakeConnectedLeavesConnectedGraphsAlone) {
    // Connected only if directions are ignored, as neither 0 nor 2 can reach the other along the
    // arrows.
    NGraph one = build(3, {{0, 1}, {2, 1}});
    EXPECT_FALSE(one.make_connected().has_value());
    EXPECT_EQ(one.node_arena.size(), 3u);
    NGraph empty;
    EXPECT_FALSE(empty.make_connected().has_value());
}

TEST(NGraphTest, MakeConnectedOnALongChainNeedsNoDeepRecursion) {
    // The chain is one component and the node added next is the second, hence two hub edges. The
    // length would strain a search that recurses per node.
    NGraph g = chain(100000);
    g.add_node();
    std::optional<NNodeId> hub = g.make_connected();
    ASSERT_TRUE(hub.has_value());
    EXPECT_EQ(g.node(*hub).outgoing.size(), 2u);
}

// ---- the worked examples -----------------------------------------------------------------------

TEST(NetworkSimplexTest, EmptyGraphIsLeftAlone) {
    NGraph g;
    solve(g, 10, true);
    EXPECT_TRUE(g.nodes.empty());
}

TEST(NetworkSimplexTest, IsolatedNodesStayOnLayerZero) {
    // Several components without edges are allowed, unlike several components with edges, which
    // abort. 45 nodes also reach the size at which leaves are peeled, but a node without edges is
    // no leaf and stays in place.
    for (bool balance : {false, true}) {
        NGraph g = build(45, {});
        // Stale layers from an earlier run must not influence the result.
        for (NNode& n : g.node_arena) n.layer = 9;
        solve(g, 10, balance);
        EXPECT_EQ(layers(g), std::vector<std::int32_t>(45, 0));
        EXPECT_EQ(node_order(g).front(), 0u);
    }
}

TEST(NetworkSimplexTest, OneEdgeWithDeltaTwo) {
    NGraph g = build(2, {{0, 1, 2, 1.0}});
    solve(g, 10);
    EXPECT_EQ(layers(g), (std::vector<std::int32_t>{0, 2}));
    EXPECT_TRUE(g.edge(eid(0)).tree_edge);
}

TEST(NetworkSimplexTest, FortyNodeChainIsPeeledFromBothEnds) {
    NGraph g = chain(40);
    solve(g, 100);
    // Leaves go in the order 0, 39, 1, 38, ..., 18, 21, 19; node 20 stays and the others come back
    // last removed first.
    std::vector<std::uint32_t> removal;
    // The queue starts with both ends, 0 and 39, and each removal makes the next node inwards a
    // leaf, so the two sides alternate. This gives 38 nodes; 19 goes last, and by then 20 has no
    // edge left and is skipped.
    for (std::uint32_t i = 0; i < 19; ++i) {
        removal.push_back(i);
        removal.push_back(39 - i);
    }
    removal.push_back(19);
    std::vector<std::uint32_t> expected{20};
    expected.insert(expected.end(), removal.rbegin(), removal.rend());
    EXPECT_EQ(node_order(g), expected);
    for (std::uint32_t i = 0; i < 40; ++i) EXPECT_EQ(g.node(nid(i)).layer, static_cast<std::int32_t>(i));
    // Peeling takes the edge out of the surviving neighbour's list and reattaching puts it back,
    // so inner nodes must end with exactly one edge on each side again.
    for (std::uint32_t i = 1; i + 1 < 40; ++i) {
        EXPECT_EQ(g.node(nid(i)).incoming, (std::vector<NEdgeId>{eid(i - 1)}));
        EXPECT_EQ(g.node(nid(i)).outgoing, (std::vector<NEdgeId>{eid(i)}));
    }
}

TEST(NetworkSimplexTest, ThirtyNineNodesAreNotPeeled) {
    // One node below the size at which leaves are peeled, so the list keeps its order. In a chain
    // each edge is needed to join the tree.
    NGraph g = chain(39);
    solve(g, 100);
    std::vector<std::uint32_t> expected(39);
    for (std::uint32_t i = 0; i < 39; ++i) expected[i] = i;
    EXPECT_EQ(node_order(g), expected);
    for (std::uint32_t i = 0; i + 1 < 39; ++i) EXPECT_TRUE(g.edge(eid(i)).tree_edge);
}

// r -> p1 -> p2 -> p3 -> {q, q2}, r -> u, u -> q, u -> q2: the first feasible tree puts u on layer 1,
// one exchange lifts it to layer 3. Edges 6 and 7 leave u.
NGraph lifted_node(bool q2_first) {
    // Edge 5 is 0 -> 6. The flag swaps just the targets of edges 6 and 7, which separates a tie
    // decided by edge order from one decided by target.
    std::vector<EdgeSpec> edges{{0, 1}, {1, 2}, {2, 3}, {3, 4}, {3, 5}, {0, 6}};
    if (q2_first) {
        edges.push_back({6, 5});
        edges.push_back({6, 4});
    } else {
        edges.push_back({6, 4});
        edges.push_back({6, 5});
    }
    return build(7, edges);
}

TEST(NetworkSimplexTest, IterationLimitZeroKeepsTheFeasibleTree) {
    NGraph g = lifted_node(false);
    solve(g, 0);
    // Node 6 sits directly below node 0, and its two outgoing edges span 3 layers each, so both
    // have slack 2.
    EXPECT_EQ(layers(g), (std::vector<std::int32_t>{0, 1, 2, 3, 4, 4, 1}));
    EXPECT_TRUE(g.edge(eid(5)).tree_edge);
}

TEST(NetworkSimplexTest, OneExchangeLiftsTheNode) {
    NGraph g = lifted_node(false);
    solve(g, 5);
    // Moving node 6 down one layer lengthens one edge and shortens two, so it goes as far as the
    // slack of 2 allows: 1 + 2 = 3.
    EXPECT_EQ(layers(g), (std::vector<std::int32_t>{0, 1, 2, 3, 4, 4, 3}));
    EXPECT_FALSE(g.edge(eid(5)).tree_edge);
}

TEST(NetworkSimplexTest, EnteringEdgeTiesGoToTheEarliestEdge) {
    for (bool q2_first : {false, true}) {
        NGraph g = lifted_node(q2_first);
        solve(g, 5);
        // Edge 6 is the first of u's two equally slack edges in the edge order.
        EXPECT_TRUE(g.edge(eid(6)).tree_edge) << q2_first;
        EXPECT_FALSE(g.edge(eid(7)).tree_edge) << q2_first;
    }
}

// 0 -> {1, 2, 3} -> 4 -> 5 and 0 -> 6 -> 5: node 6 may sit on layer 1 or 2.
NGraph balancing_graph() {
    return build(7, {{0, 1}, {0, 2}, {0, 3}, {1, 4}, {2, 4}, {3, 4}, {4, 5}, {0, 6}, {6, 5}});
}

TEST(NetworkSimplexTest, BalancingMovesOnlyToStrictlyEmptierLayers) {
    struct Case {
        bool balance;
        std::optional<std::vector<std::uint32_t>> previous;
        std::int32_t expected;
    };
    const Case cases[] = {
        {false, std::nullopt, 1},
        // Layer 1 holds four nodes with node 6, layer 2 one.
        {true, std::nullopt, 2},
        // Counted with earlier graphs, layer 2 holds 1 + 2 < 4 nodes, then 1 + 3 = 4: no move.
        {true, std::vector<std::uint32_t>{0, 0, 2}, 2},
        {true, std::vector<std::uint32_t>{0, 0, 3}, 1},
        // Only the first entries of a longer list count.
        {true, std::vector<std::uint32_t>{0, 0, 3, 0, 9, 9, 9}, 1},
    };
    for (const Case& c : cases) {
        NGraph g = balancing_graph();
        // Limit 0 rules out exchanges, so a changed layer can come only from balancing. Node 6 has
        // one edge in and one out, which is why moving it between its neighbours costs nothing.
        solve(g, 0, c.balance, c.previous);
        EXPECT_EQ(g.node(nid(6)).layer, c.expected);
        // Two edges enter node 5 and none leaves it, so balancing must not move it.
        EXPECT_EQ(g.node(nid(5)).layer, 3);
    }
}

TEST(NetworkSimplexTest, BalancingPrefersTheLowestOfEquallyFilledLayers) {
    // 0 -> 1 -> 2 -> 3 -> 4 and 0 -> 5 -> 4: node 5 starts on layer 1 beside node 1; layers 2 and 3
    // hold one node each and the lower one wins.
    NGraph g = build(6, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {0, 5}, {5, 4}});
    solve(g, 0, true);
    EXPECT_EQ(g.node(nid(5)).layer, 2);
}

TEST(NetworkSimplexTest, LongChainsNeedNoDeepRecursion) {
    // A plain chain is peeled down to one node; closing it with one long edge keeps every node in the
    // simplex, whose tree is then a path of 100,000 nodes.
    for (bool closed : {false, true}) {
        NGraph g = chain(100000);
        if (closed) g.add_edge(nid(0), nid(99999), 1, 1.0);
        solve(g, 1000);
        // Samples every 997th node to keep the number of checks low; the last node is not among
        // them and is checked separately.
        for (std::uint32_t i = 0; i < 100000; i += 997) EXPECT_EQ(g.node(nid(i)).layer, static_cast<std::int32_t>(i));
        EXPECT_EQ(g.node(nid(99999)).layer, 99999);
    }
}

TEST(NetworkSimplexTest, DisconnectedGraphWithEdgesAborts) {
    // The tree grows from node 0 to node 1 and then finds no edge leading out of it, so nodes 2
    // and 3 can never be joined.
    NGraph g = build(4, {{0, 1}, {2, 3}});
    EXPECT_EQ(abort_text([&] { solve(g, 10); }), "no minimal slack edge found");
}

// ---- the same results as the plain algorithm --------------------------------------------------
//
// A direct transcription of the solver, recomputing post-order numbers and cut values after every
// exchange and walking the whole tree after every shift. Small graphs only.
class PlainSolver {
public:
    // Keeps a reference and changes the caller's graph in place. The collected lists are not
    // cleared between runs, so an object serves for one execute call.
    PlainSolver(NGraph& g, std::int32_t limit, bool balance, std::optional<std::vector<std::uint32_t>> previous)
        : g_(g), limit_(limit), balance_(balance), previous_(std::move(previous)) {}

    // The order matters: peeling precedes initialise, which numbers only the nodes that remain;
    // reattached leaves may land on negative layers, so normalize follows them; balance relies on
    // the layer counts that normalize leaves behind.
    void execute() {
        if (g_.nodes.empty()) return;
        for (NNodeId n : g_.nodes) node(n).layer = 0;
        bool peeled = g_.nodes.size() >= 40;
        if (peeled) remove_leaves();
        initialise();
        layering();
        // Without edges there is nothing to tighten, and several isolated nodes would make the
        // tree search fail. A fully peeled tree also arrives here with one node and no edges.
        if (!edges_.empty()) {
            feasible_tree();
            pivot();
        }
        if (peeled) reattach();
        normalize();
        if (balance_) balance();
    }

private:
    NNode& node(NNodeId id) { return g_.node(id); }
    NEdge& edge(NEdgeId id) { return g_.edge(id); }
    NNodeId other(NEdgeId e, NNodeId n) { return g_.other_end(e, n); }
    // The length of an edge beyond its minimum. Layers 1 and 4 with delta 1 give 2; zero means
    // tight, and a feasible layering has no negative slack.
    std::int32_t slack(NEdgeId e) { return node(edge(e).target).layer - node(edge(e).source).layer - edge(e).delta; }
    // The edge must be in the list, since erasing the end iterator is undefined.
    static void erase_first(std::vector<NEdgeId>& v, NEdgeId e) { v.erase(std::find(v.begin(), v.end(), e)); }

    // A tree hanging off the graph can be placed tightly at the end without affecting the optimum,
    // so its nodes are taken out first. Only the neighbour's list is changed; the leaf keeps its
    // own edge, and the stored pair is enough to undo the step.
    void remove_leaves() {
        std::deque<NNodeId> queue;
        for (NNodeId n : g_.nodes) {
            if (node(n).connected_edges().size() == 1) queue.push_back(n);
        }
        while (!queue.empty()) {
            NNodeId n = queue.front();
            queue.pop_front();
            // When two leaves share their last edge, removing the first leaves the second without
            // edges, and that one has to stay as the remainder.
            if (node(n).connected_edges().empty()) continue;
            NEdgeId e = node(n).connected_edges().front();
            NNodeId o = other(e, n);
            // The leaf has exactly one edge, so a non-empty outgoing list means that the edge is
            // an incoming one at the neighbour.
            if (!node(n).outgoing.empty()) {
                erase_first(node(o).incoming, e);
            } else {
                erase_first(node(o).outgoing, e);
            }
            if (node(o).connected_edges().size() == 1) queue.push_back(o);
            removed_.emplace_back(n, e);
            g_.nodes.erase(std::find(g_.nodes.begin(), g_.nodes.end(), n));
        }
    }

    // Gives nodes and edges dense indices for the working vectors. Sources are found after
    // peeling, because a node may have lost its incoming edges by then.
    void initialise() {
        std::size_t count = g_.nodes.size();
        post_order_.assign(count, 0);
        low_.assign(count, 0);
        for (std::size_t k = 0; k < count; ++k) {
            NNode& n = node(g_.nodes[k]);
            n.tree_node = false;
            n.internal_id = k;
            if (n.incoming.empty()) sources_.push_back(g_.nodes[k]);
            // Collecting just the outgoing lists enters each edge once. This order, by node and
            // then by outgoing position, is what breaks ties between equally slack edges.
            edges_.insert(edges_.end(), n.outgoing.begin(), n.outgoing.end());
        }
        for (std::size_t k = 0; k < edges_.size(); ++k) {
            edge(edges_[k]).internal_id = k;
            edge(edges_[k]).tree_edge = false;
        }
        cut_.assign(edges_.size(), 0.0);
        visited_.assign(edges_.size(), false);
    }

    // Longest-path layering: a node enters the queue once its last incoming edge has been handled,
    // so its layer is final before it is passed on. Starting from 0, each target takes the largest
    // source layer plus delta.
    void layering() {
        // Sized by the arena because ids index it, even when peeled nodes are absent from the
        // list.
        std::vector<std::size_t> in(g_.node_arena.size(), 0);
        for (NNodeId n : g_.nodes) in[index_of(n)] = node(n).incoming.size();
        std::deque<NNodeId> queue(sources_.begin(), sources_.end());
        while (!queue.empty()) {
            NNodeId n = queue.front();
            queue.pop_front();
            for (NEdgeId e : node(n).outgoing) {
                NNodeId t = edge(e).target;
                node(t).layer = std::max(node(t).layer, node(n).layer + edge(e).delta);
                if (--in[index_of(t)] == 0) queue.push_back(t);
            }
        }
    }

    // Returns the number of nodes in the tree reached from n. Edges accepted in earlier rounds are
    // followed again, and a new edge joins only if it is tight and its far end is still outside,
    // which rules out cycles.
    std::size_t tight_tree_dfs(NNodeId n) {
        node(n).tree_node = true;
        std::size_t count = 1;
        for (NEdgeId e : node(n).connected_edges()) {
            if (visited_[edge(e).internal_id]) continue;
            visited_[edge(e).internal_id] = true;
            NNodeId o = other(e, n);
            if (edge(e).tree_edge) {
                count += tight_tree_dfs(o);
            } else if (slack(e) == 0 && !node(o).tree_node) {
                edge(e).tree_edge = true;
                tree_edges_.push_back(e);
                count += tight_tree_dfs(o);
            }
        }
        return count;
    }

    // Each round grows the tree as far as tight edges lead. If nodes are left over, the whole tree
    // is shifted until the least slack edge on its rim becomes tight, so the next round gains at
    // least one node.
    void feasible_tree() {
        while (true) {
            std::fill(visited_.begin(), visited_.end(), false);
            if (tight_tree_dfs(g_.nodes.front()) == g_.nodes.size()) break;
            std::optional<NEdgeId> best;
            for (NEdgeId e : edges_) {
                // Skips edges with both ends inside or both outside; shifting the tree changes the
                // length of neither kind.
                if (node(edge(e).source).tree_node == node(edge(e).target).tree_node) continue;
                // The strict comparison keeps the earliest of equally slack edges.
                if (!best || slack(e) < slack(*best)) best = e;
            }
            if (!best) fail("no minimal slack edge found");
            // The sign depends on which end is in the tree. With the target inside on layer 5, the
            // source on 2 and delta 1, the slack is 2 and the tree moves by -2, bringing the
            // target to layer 3.
            std::int32_t shift = node(edge(*best).target).tree_node ? -slack(*best) : slack(*best);
            for (NNodeId n : g_.nodes) {
                if (node(n).tree_node) node(n).layer += shift;
            }
        }
        renumber();
    }

    // Numbers the tree in post-order and records the lowest number in each subtree, so a subtree
    // is exactly the range from low to its own number. On a path from the root through a to b, b
    // gets 1, a gets 2 and the root 3, each with low 1.
    std::int32_t postorder(NNodeId n) {
        // A leaf of the search keeps this maximum, so its low becomes its own number.
        std::int32_t lowest = std::numeric_limits<std::int32_t>::max();
        for (NEdgeId e : node(n).connected_edges()) {
            if (!edge(e).tree_edge || visited_[edge(e).internal_id]) continue;
            visited_[edge(e).internal_id] = true;
            lowest = std::min(lowest, postorder(other(e, n)));
        }
        post_order_[node(n).internal_id] = next_;
        low_[node(n).internal_id] = std::min(next_, lowest);
        ++next_;
        return low_[node(n).internal_id];
    }

    void renumber() {
        next_ = 1;
        std::fill(visited_.begin(), visited_.end(), false);
        postorder(g_.nodes.front());
        cutvalues();
    }

    // Tells whether u is on the target's side once tree edge e is cut. If u lies in both ranges it
    // is below the edge, where the end with the smaller number is, so the answer is true when that
    // end is the target. Otherwise u is on the upper end's side, and the answer is true when the
    // target has the larger number.
    bool in_head(NNodeId u, NEdgeId e) {
        auto po = [&](NNodeId n) { return post_order_[node(n).internal_id]; };
        auto lo = [&](NNodeId n) { return low_[node(n).internal_id]; };
        NNodeId s = edge(e).source;
        NNodeId t = edge(e).target;
        if (lo(s) <= po(u) && po(u) <= po(s) && lo(t) <= po(u) && po(u) <= po(t)) return po(s) >= po(t);
        return po(s) < po(t);
    }

    // Works inwards from the leaves: once all but one of a node's tree edges have cut values, the
    // last one follows from them and from the other edges at that node. A walk stops where more
    // than one is unknown, and the walk that settles the second-to-last edge continues from there.
    void cutvalues() {
        std::vector<NNodeId> leaves;
        for (NNodeId n : g_.nodes) {
            node(n).unknown_cut_values.clear();
            for (NEdgeId e : node(n).connected_edges()) {
                if (edge(e).tree_edge) node(n).unknown_cut_values.push_back(e);
            }
            if (node(n).unknown_cut_values.size() == 1) leaves.push_back(n);
        }
        for (NNodeId leaf : leaves) {
            NNodeId n = leaf;
            while (node(n).unknown_cut_values.size() == 1) {
                NEdgeId e = node(n).unknown_cut_values.front();
                NNodeId s = edge(e).source;
                NNodeId t = edge(e).target;
                // For edge 0 -> 6 of the lifted node, starting at 6, the weight 1 less the two
                // outgoing weights gives 1 - 1 - 1 = -1, so stretching that edge pays off.
                double c = edge(e).weight;
                for (NEdgeId f : node(n).connected_edges()) {
                    if (f == e) continue;
                    if (edge(f).tree_edge) {
                        if (edge(f).source == s || edge(f).target == t) {
                            c -= cut_[edge(f).internal_id] - edge(f).weight;
                        } else {
                            c += cut_[edge(f).internal_id] - edge(f).weight;
                        }
                    } else if ((n == s && n == edge(f).source) || (n != s && n != edge(f).source)) {
                        c += edge(f).weight;
                    } else {
                        c -= edge(f).weight;
                    }
                }
                cut_[edge(e).internal_id] = c;
                // Both ends forget the edge, which may leave the far end with one unknown and let
                // the loop go on there.
                erase_first(node(s).unknown_cut_values, e);
                erase_first(node(t).unknown_cut_values, e);
                n = n == s ? t : s;
            }
        }
    }

    // Takes the first tree edge with a negative cut value, in the order in which edges joined the
    // tree. The small tolerance keeps rounding errors of fractional weights from causing exchanges
    // without gain.
    std::optional<NEdgeId> leave_edge() {
        for (NEdgeId e : tree_edges_) {
            if (edge(e).tree_edge && cut_[edge(e).internal_id] < -1e-10) return e;
        }
        return std::nullopt;
    }

    void pivot() {
        std::optional<NEdgeId> leave = leave_edge();
        if (!leave || limit_ <= 0) return;
        std::int32_t count = 0;
        while (true) {
            std::optional<NEdgeId> enter;
            for (NEdgeId e : edges_) {
                // Candidates run from the target side back to the source side of the leaving edge,
                // so they reconnect the two halves and shrink as that edge is stretched.
                if (in_head(edge(e).source, *leave) && !in_head(edge(e).target, *leave)) {
                    if (!enter || slack(e) < slack(*enter)) enter = e;
                }
            }
            if (!enter) fail("no entering edge found");
            // Only the flags and the list change here. The post-order numbers still describe the
            // old tree, so in_head keeps splitting the nodes by the leaving edge until renumber
            // runs after the shift.
            edge(*leave).tree_edge = false;
            tree_edges_.erase(std::find(tree_edges_.begin(), tree_edges_.end(), *leave));
            edge(*enter).tree_edge = true;
            tree_edges_.push_back(*enter);
            std::int32_t d = slack(*enter);
            std::int32_t shift = in_head(edge(*enter).target, *leave) ? d : -d;
            // One half moves as a block, so edges within a half keep their length and the entering
            // edge becomes tight. In the lifted example the six other nodes move by -2 while node
            // 6 stays on layer 1; normalizing then puts it on layer 3.
            for (NNodeId n : g_.nodes) {
                if (!in_head(n, *leave)) node(n).layer += shift;
            }
            renumber();
            leave = leave_edge();
            if (!leave) return;
            // Counted after the exchange, so a limit of 1 still performs one.
            if (++count == limit_) return;
        }
    }

    // Goes backwards through the removals, because a leaf's neighbour may itself have been removed
    // later and must have its layer first. Each leaf is placed at exactly delta from its
    // neighbour, so these edges carry no slack.
    void reattach() {
        for (auto it = removed_.rbegin(); it != removed_.rend(); ++it) {
            auto [n, e] = *it;
            NNodeId o = other(e, n);
            if (edge(e).target == n) {
                // Appended at the end, so the neighbour's edge order can differ from the input;
                // the comparison covers that order as well.
                node(o).outgoing.push_back(e);
                node(n).layer = node(o).layer + edge(e).delta;
            } else {
                node(o).incoming.push_back(e);
                node(n).layer = node(o).layer - edge(e).delta;
            }
            g_.nodes.push_back(n);
        }
    }

    // Needs at least one node, which the early return in execute ensures; otherwise both extremes
    // would keep their starting values.
    void normalize() {
        std::int32_t lo = std::numeric_limits<std::int32_t>::max();
        std::int32_t hi = std::numeric_limits<std::int32_t>::min();
        for (NNodeId n : g_.nodes) {
            lo = std::min(lo, node(n).layer);
            hi = std::max(hi, node(n).layer);
        }
        for (NNodeId n : g_.nodes) node(n).layer -= lo;
        occupancy_.assign(static_cast<std::size_t>(hi - lo + 1), 0);
        for (NNodeId n : g_.nodes) ++occupancy_[static_cast<std::size_t>(node(n).layer)];
        if (previous_) {
            // Layers beyond the shorter of the two lists are ignored, since nodes move only within
            // this graph's own layers.
            for (std::size_t i = 0; i < std::min(previous_->size(), occupancy_.size()); ++i) occupancy_[i] += (*previous_)[i];
        }
    }

    void balance() {
        std::vector<NNodeId> order = g_.nodes;
        for (NNodeId n : order) {
            // With equally many edges in and out, moving the node lengthens one side by as much as
            // it shortens the other, so the total length stays the same.
            if (node(n).incoming.size() != node(n).outgoing.size()) continue;
            std::int32_t min_in = std::numeric_limits<std::int32_t>::max();
            std::int32_t min_out = std::numeric_limits<std::int32_t>::max();
            for (NEdgeId e : node(n).connected_edges()) {
                std::int32_t span = node(edge(e).target).layer - node(edge(e).source).layer;
                if (edge(e).target == n && span < min_in) {
                    min_in = span;
                } else if (span < min_out) {
                    min_out = span;
                }
            }
            // A node without edges gets -1 on both sides, which makes the range below empty and
            // leaves it where it is.
            if (min_in == std::numeric_limits<std::int32_t>::max()) min_in = -1;
            if (min_out == std::numeric_limits<std::int32_t>::max()) min_out = -1;
            std::int32_t own = node(n).layer;
            std::int32_t best = own;
            // Tries the layers strictly between the nearest neighbours. Node 6 of the balancing
            // graph sits on layer 1 with spans 1 and 2, so layers 1 and 2 are tried.
            for (std::int32_t c = own - min_in + 1; c < own + min_out; ++c) {
                // Going upwards with a strict comparison, the lowest of equally empty layers wins,
                // and the node's own layer wins a tie with any of them.
                if (occupancy_.at(static_cast<std::size_t>(c)) < occupancy_.at(static_cast<std::size_t>(best))) best = c;
            }
            if (occupancy_[static_cast<std::size_t>(best)] < occupancy_[static_cast<std::size_t>(own)]) {
                // Updated at once, so the nodes that follow see the moves already made.
                --occupancy_[static_cast<std::size_t>(own)];
                ++occupancy_[static_cast<std::size_t>(best)];
                node(n).layer = best;
            }
        }
    }

    NGraph& g_;
    std::int32_t limit_;
    bool balance_;
    std::optional<std::vector<std::uint32_t>> previous_;
    std::vector<std::pair<NNodeId, NEdgeId>> removed_;
    std::vector<NNodeId> sources_;
    std::vector<NEdgeId> edges_;
    // In order of joining the tree, which decides the edge that leaves next.
    std::vector<NEdgeId> tree_edges_;
    // Shared by the tight tree search and the numbering; both need it cleared before they start.
    std::vector<bool> visited_;
    // This and the vectors for low numbers and cut values are indexed by internal_id, not by arena
    // id.
    std::vector<std::int32_t> post_order_;
    std::vector<std::int32_t> low_;
    std::vector<double> cut_;
    std::vector<std::uint32_t> occupancy_;
    std::int32_t next_ = 1;
};

// A connected acyclic graph: every node after the first is joined to a random earlier node, plus extra
// random edges; each edge points from the lower to the higher of two random ranks, so that there are
// many sources and sinks.
NGraph random_dag(SplitMix& rng, std::uint32_t n, std::uint32_t extra) {
    std::vector<std::uint32_t> rank(n);
    for (std::uint32_t i = 0; i < n; ++i) rank[i] = i;
    // Shuffles the ranks so that the direction of an edge is unrelated to the node ids.
    for (std::uint32_t i = n; i > 1; --i) std::swap(rank[i - 1], rank[rng.below(i)]);
    // Integral weights, or fractional ones whose sums depend on their order.
    static const double WEIGHTS[2][6] = {{0.0, 1.0, 1.0, 2.0, 3.0, 5.0}, {0.0, 0.1, 0.5, 1.0, 2.5, 0.3}};
    const double* weights = WEIGHTS[rng.below(2)];
    std::vector<EdgeSpec> edges;
    auto add = [&](std::uint32_t a, std::uint32_t b) {
        // Edges run from lower to higher rank, so no directed cycle can arise.
        if (rank[a] > rank[b]) std::swap(a, b);
        // Braces evaluate their elements from left to right, so delta is drawn before the weight
        // and a seed reproduces the same graph.
        edges.push_back({a, b, static_cast<std::int32_t>(rng.below(3)), weights[rng.below(6)]});
    };
    // Joining each node to an earlier one makes the graph connected, without which the solvers
    // would abort.
    for (std::uint32_t i = 1; i < n; ++i) add(rng.below(i), i);
    for (std::uint32_t i = 0; i < extra && n > 1; ++i) {
        std::uint32_t a = rng.below(n);
        std::uint32_t b = rng.below(n);
        // Equal ends would be a self-loop, which add_edge rejects; the draw is dropped, so fewer
        // than extra edges may be added.
        if (a != b) add(a, b);
    }
    // Shuffled once more so that edge ids, and the ties they decide, do not follow the order of
    // construction.
    for (std::size_t i = edges.size(); i > 1; --i) std::swap(edges[i - 1], edges[rng.below(static_cast<std::uint32_t>(i))]);
    return build(n, edges);
}

// What both solvers must agree on. The edge lists are compared with their order, which shows
// differences in how leaves were put back.
struct Outcome {
    std::vector<std::int32_t> layer;
    std::vector<std::uint32_t> order;
    std::vector<std::vector<NEdgeId>> incoming, outgoing;
    std::vector<bool> tree;
    bool operator==(const Outcome&) const = default;
};

Outcome outcome(const NGraph& g) {
    Outcome o{layers(g), node_order(g), {}, {}, {}};
    for (const NNode& n : g.node_arena) {
        o.incoming.push_back(n.incoming);
        o.outgoing.push_back(n.outgoing);
    }
    for (const NEdge& e : g.edge_arena) o.tree.push_back(e.tree_edge);
    return o;
}

TEST(NetworkSimplexTest, SameResultsAsThePlainAlgorithm) {
    SplitMix rng{12345};
    static const std::int32_t LIMITS[] = {0, 1, 2, 5, 1000};
    for (int round = 0; round < 600; ++round) {
        // Every third round allows up to 70 nodes, so that some graphs reach the 40 needed for
        // peeling while most stay small.
        std::uint32_t n = 1 + rng.below(round % 3 == 0 ? 70 : 25);
        // Each fourth round multiplies by 0 and yields a plain tree.
        std::uint32_t extra = rng.below(n + 1) * (round % 4);
        NGraph fast = random_dag(rng, n, extra);
        // Copied before either solver runs, since both change their graph in place.
        NGraph plain = fast;
        std::int32_t limit = LIMITS[rng.below(5)];
        bool balance = rng.below(2) == 1;
        std::optional<std::vector<std::uint32_t>> previous;
        if (rng.below(3) == 0) {
            previous.emplace();
            // Between 0 and 7 entries, so the list may be empty, shorter or longer than the
            // layering.
            for (std::uint32_t i = rng.below(8); i > 0; --i) previous->push_back(rng.below(4));
        }
        NetworkSimplex{fast, limit, balance, previous}.execute();
        PlainSolver(plain, limit, balance, previous).execute();
        ASSERT_EQ(outcome(fast), outcome(plain)) << "round " << round << " n " << n << " limit " << limit;
    }
}

// Bigger graphs, where exchanges split the tree into large parts and close long cycles.
TEST(NetworkSimplexTest, SameResultsAsThePlainAlgorithmOnBiggerGraphs) {
    SplitMix rng{777};
    for (int round = 0; round < 40; ++round) {
        std::uint32_t n = 80 + rng.below(220);
        std::uint32_t extra = rng.below(n + 1) * (1 + round % 3);
        NGraph fast = random_dag(rng, n, extra);
        NGraph plain = fast;
        // Every fifth round stops after at most 7 exchanges, which compares the solvers part of
        // the way as well as at the end.
        std::int32_t limit = round % 5 == 0 ? 7 : 100000;
        bool balance = rng.below(2) == 1;
        NetworkSimplex{fast, limit, balance, std::nullopt}.execute();
        PlainSolver(plain, limit, balance, std::nullopt).execute();
        ASSERT_EQ(outcome(fast), outcome(plain)) << "round " << round << " n " << n << " limit " << limit;
    }
}

}  // namespace
}  // namespace morvik::alg_common::networksimplex
