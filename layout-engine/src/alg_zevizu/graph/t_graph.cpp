/*
 * Implements the arena that stores tree nodes and edges, and the helpers that link and query them.
 * Ids are plain indices into the arena's vectors, and the accessors abort on an index past the
 * end. The tree structure lives in the nodes' edge lists, which add_child fills and children and
 * parent read; create_edge alone leaves an edge invisible to both.
 */
#include "alg_zevizu/graph/t_graph.hpp"

#include <utility>

#include "fail.hpp"

namespace morvik::alg_zevizu::graph {

TNodeId TArena::create_node(std::int32_t id, std::string label) {
    // Taken before the append, when the size still equals the new record's index. The append may
    // reallocate, so references to nodes do not survive it.
    const TNodeId result = morvik::graph::from_index<TNodeId>(nodes.size());
    TNode& n = nodes.emplace_back();
    n.id = id;
    n.label = std::move(label);
    numbers.push_back(id);
    return result;
}

void TArena::set_number(TNodeId id, std::int32_t number) {
    // The checked access comes first and covers the unchecked write below, as both arrays have the
    // same length.
    node(id).id = number;
    numbers[id.value] = number;
}

void TArena::out_of_range(TNodeId id) { fail("TArena: " + debug_text(id) + " out of range"); }

TEdgeId TArena::create_edge(TNodeId source, TNodeId target) {
    const TEdgeId result = morvik::graph::from_index<TEdgeId>(edges.size());
    TEdge& e = edges.emplace_back();
    e.source = source;
    e.target = target;
    return result;
}

TNode& TArena::node(TNodeId id) {
    if (id.value >= nodes.size()) fail("TArena: " + debug_text(id) + " out of range");
    return nodes[id.value];
}

const TNode& TArena::node(TNodeId id) const {
    if (id.value >= nodes.size()) fail("TArena: " + debug_text(id) + " out of range");
    return nodes[id.value];
}

TEdge& TArena::edge(TEdgeId id) {
    if (id.value >= edges.size()) fail("TArena: " + debug_text(id) + " out of range");
    return edges[id.value];
}

const TEdge& TArena::edge(TEdgeId id) const {
    if (id.value >= edges.size()) fail("TArena: " + debug_text(id) + " out of range");
    return edges[id.value];
}

std::string TArena::edge_string(TEdgeId id) const {
    auto text = [](const TNode& n) { return n.label.empty() ? std::to_string(n.id) : n.label; };
    const TEdge& e = edge(id);
    return text(node(e.source)) + "->" + text(node(e.target));
}

std::vector<TNodeId> TArena::children(TNodeId id) const {
    const TNode& n = node(id);
    std::vector<TNodeId> result;
    result.reserve(n.outgoing.size());
    // Parallel edges yield the same child more than once.
    for (TEdgeId e : n.outgoing) result.push_back(edge(e).target);
    return result;
}

std::optional<TNodeId> TArena::parent(TNodeId id) const {
    const TNode& n = node(id);
    // Empty for a node without incoming edges; with several, only the first counts.
    if (n.incoming.empty()) return std::nullopt;
    return edge(n.incoming.front()).source;
}

TEdgeId add_child(TArena& arena, TGraph& graph, TNodeId parent, TNodeId child) {
    // One id goes into all three lists, so the graph's view and the nodes' view of the tree agree.
    const TEdgeId e = arena.create_edge(parent, child);
    graph.edges.push_back(e);
    arena.node(parent).outgoing.push_back(e);
    arena.node(child).incoming.push_back(e);
    return e;
}

std::vector<TNodeId> roots(const TArena& arena, const TGraph& graph) {
    std::vector<TNodeId> result;
    for (TNodeId n : graph.nodes) {
        // Goes by the flag alone, not by whether the node has incoming edges.
        if (arena.node(n).root) result.push_back(n);
    }
    return result;
}

std::optional<TNodeId> first_root(const TArena& arena, const TGraph& graph) {
    for (TNodeId n : graph.nodes) {
        if (arena.node(n).root) return n;
    }
    return std::nullopt;
}

}  // namespace morvik::alg_zevizu::graph
