/*
 * Searches the component from each node not yet reached and collects the edges that would give a
 * node a second parent or close a cycle. The search state is kept per node number, so process
 * numbers the nodes before the first search. The searches only note edges; unlink takes them out
 * of the node lists once all searches are done, and the list then moves into the graph. The order
 * of the node list and of the outgoing lists decides which edges stay.
 */
#include "alg_zevizu/p1treeify/treeify.hpp"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

#include "alg_zevizu/zevizu_options.hpp"
#include "core/javacompat/stable_sort.hpp"
#include "fail.hpp"

namespace morvik::alg_zevizu::p1treeify {

using graph::TArena;
using graph::TEdgeId;
using graph::TGraph;
using graph::TNodeId;

namespace {

// FINISHED_START marks a node where an earlier search began: it is reached but has no parent yet,
// so one later edge may still lead to it. A REACHED node accepts no further edge.
enum State : std::uint8_t { UNREACHED = 0, REACHED = 1, FINISHED_START = 2 };

// State shared by the searches of one component. An edge noted in removed stays in the node lists
// while searching, so the outgoing lists can be walked by reference.
struct Search {
    TArena& arena;
    std::vector<std::uint8_t> state;
    std::vector<TEdgeId> removed;

    std::uint8_t& state_of(TNodeId n) {
        const std::int32_t number = arena.number(n);
        // A number outside the array means an edge leads to a node that process did not number as
        // part of this component, which aborts instead of reading past the end.
        if (number < 0 || static_cast<std::size_t>(number) >= state.size()) {
            fail("treeification: node number " + std::to_string(number) + " outside the component");
        }
        return state[static_cast<std::size_t>(number)];
    }

    // An edge into t met during a search: note it, adopt a finished search's start, or report that
    // t is new (the caller goes on from t).
    bool visit_edge(TEdgeId e, TNodeId t) {
        std::uint8_t& s = state_of(t);
        if (s == REACHED) {
            removed.push_back(e);
        } else if (s == FINISHED_START) {
            // Uses up the start's one free parent place. With nodes B, A, C and edges A->B and
            // C->B, B is searched first and finishes; A->B is kept and turns B into REACHED, so
            // C->B is then removed.
            s = REACHED;
        } else {
            return true;
        }
        return false;
    }

    void dfs(TNodeId start) {
        // Frames of the recursive form: a node and the index of its next outgoing edge.
        std::vector<std::pair<TNodeId, std::size_t>> stack;
        state_of(start) = REACHED;
        stack.emplace_back(start, 0);
        while (!stack.empty()) {
            // These references point into the stack, so next is advanced before emplace_back may
            // move the frames, and neither is used after it.
            auto& [v, next] = stack.back();
            const std::vector<TEdgeId>& out = arena.node(v).outgoing;
            if (next == out.size()) {
                stack.pop_back();
                continue;
            }
            const TEdgeId e = out[next++];
            const TNodeId t = arena.edge(e).target;
            if (visit_edge(e, t)) {
                state_of(t) = REACHED;
                stack.emplace_back(t, 0);
            }
        }
    }

    void bfs(TNodeId start) {
        std::deque<TNodeId> queue;
        state_of(start) = REACHED;
        queue.push_back(start);
        while (!queue.empty()) {
            const TNodeId v = queue.front();
            queue.pop_front();
            for (TEdgeId e : arena.node(v).outgoing) {
                const TNodeId t = arena.edge(e).target;
                if (visit_edge(e, t)) {
                    // Marked when queued, not when taken out: a second edge to a node still
                    // waiting in the queue is then removed instead of queueing the node twice.
                    state_of(t) = REACHED;
                    queue.push_back(t);
                }
            }
        }
    }
};

// Removes, from each affected list, the first occurrence of every edge noted for it. The noted
// edges are counted in a list sorted by id, searched per list entry.
void unlink(TArena& arena, const std::vector<TEdgeId>& removed) {
    std::vector<std::pair<TEdgeId, std::uint32_t>> counts;
    {
        std::vector<TEdgeId> sorted = removed;
        core::javacompat::stable_sort(sorted, [](TEdgeId a, TEdgeId b) { return a < b; });
        for (TEdgeId e : sorted) {
            if (!counts.empty() && counts.back().first == e) {
                ++counts.back().second;
            } else {
                counts.emplace_back(e, 1);
            }
        }
    }
    // Each end has its own counts, because an edge must be dropped once from its source's list and
    // once from its target's; a shared count would be used up by the outgoing lists.
    std::vector<std::pair<TEdgeId, std::uint32_t>> pending_out = counts;
    std::vector<std::pair<TEdgeId, std::uint32_t>> pending_in = counts;
    std::vector<TNodeId> sources;
    std::vector<TNodeId> targets;
    for (TEdgeId e : removed) {
        sources.push_back(arena.edge(e).source);
        targets.push_back(arena.edge(e).target);
    }
    auto filter = [&](std::vector<TEdgeId>& list, std::vector<std::pair<TEdgeId, std::uint32_t>>& pending) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const TEdgeId e = list[i];
            const auto at = std::lower_bound(pending.begin(), pending.end(), e,
                                             [](const auto& entry, TEdgeId key) { return entry.first < key; });
            if (at != pending.end() && at->first == e && at->second > 0) {
                --at->second;
                continue;
            }
            // Compacts the list in place, so the edges that stay keep their relative order.
            list[kept++] = e;
        }
        list.resize(kept);
    };
    // Each affected list is filtered once.
    auto distinct = [](std::vector<TNodeId>& nodes) {
        core::javacompat::stable_sort(nodes, [](TNodeId a, TNodeId b) { return a < b; });
        nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
    };
    distinct(sources);
    distinct(targets);
    for (TNodeId n : sources) filter(arena.node(n).outgoing, pending_out);
    for (TNodeId n : targets) filter(arena.node(n).incoming, pending_in);
}

}  // namespace

void process(TArena& arena, TGraph& graph) {
    // state_of indexes by these numbers, so they must run from 0 to size - 1 before the first
    // search.
    for (std::size_t i = 0; i < graph.nodes.size(); ++i) arena.set_number(graph.nodes[i], static_cast<std::int32_t>(i));
    Search search{arena, std::vector<std::uint8_t>(graph.nodes.size(), UNREACHED), {}};
    const options::TreeifyingOrder order = graph.properties.get(options::SEARCH_ORDER);
    for (TNodeId s : graph.nodes) {
        if (search.state_of(s) != UNREACHED) continue;
        if (order == options::TreeifyingOrder::BFS) {
            search.bfs(s);
        } else {
            search.dfs(s);
        }
        // Set only after the search: while it runs the start counts as REACHED, so in A->B->A the
        // edge back to A is removed. Marked earlier, A would be adopted as B's child and the cycle
        // would stay.
        search.state_of(s) = FINISHED_START;
    }
    // Must come before the move below, which empties the search's list.
    unlink(arena, search.removed);
    graph.removed_edges = std::move(search.removed);
}

}  // namespace morvik::alg_zevizu::p1treeify
