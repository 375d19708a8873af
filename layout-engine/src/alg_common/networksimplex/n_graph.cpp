/*
 * Builds the solver's graph and finds nodes and edges by id, which is their index in arenas that
 * only grow here. Each edge is held once and named by id in its source's outgoing and its target's
 * incoming list, so add_edge updates all three places together. make_connected then relies on
 * those lists to walk the components.
 */
#include "alg_common/networksimplex/n_graph.hpp"

#include <limits>

#include "fail.hpp"

namespace morvik::alg_common::networksimplex {

std::vector<NEdgeId> NNode::connected_edges() const {
    std::vector<NEdgeId> all;
    all.reserve(degree());
    all.insert(all.end(), incoming.begin(), incoming.end());
    all.insert(all.end(), outgoing.begin(), outgoing.end());
    return all;
}

NNode& NGraph::node(NNodeId id) {
    if (index_of(id) >= node_arena.size()) fail("Unknown network simplex node " + debug_text(id));
    return node_arena[index_of(id)];
}

const NNode& NGraph::node(NNodeId id) const {
    if (index_of(id) >= node_arena.size()) fail("Unknown network simplex node " + debug_text(id));
    return node_arena[index_of(id)];
}

NEdge& NGraph::edge(NEdgeId id) {
    if (index_of(id) >= edge_arena.size()) fail("Unknown network simplex edge " + std::to_string(index_of(id)));
    return edge_arena[index_of(id)];
}

const NEdge& NGraph::edge(NEdgeId id) const {
    if (index_of(id) >= edge_arena.size()) fail("Unknown network simplex edge " + std::to_string(index_of(id)));
    return edge_arena[index_of(id)];
}

NNodeId NGraph::other_end(NEdgeId edge_id, NNodeId node_id) const {
    const NEdge& e = edge(edge_id);
    if (e.source == node_id) return e.target;
    if (e.target == node_id) return e.source;
    fail("Node " + debug_text(node_id) + " not part of edge " + std::to_string(e.id));
}

NNodeId NGraph::add_node() {
    if (node_arena.size() >= std::numeric_limits<std::uint32_t>::max()) fail("Too many network simplex nodes");
    auto id = graph::from_index<NNodeId>(node_arena.size());
    // Growing the arena can move the nodes, so references from node() may not survive this call,
    // while ids do.
    node_arena.emplace_back();
    nodes.push_back(id);
    return id;
}

NEdgeId NGraph::add_edge(NNodeId source, NNodeId target, std::int32_t delta, double weight) {
    if (source == target) fail("Network simplex does not support self-loops: " + debug_text(source));
    // Both ends are checked before anything is stored, so an unknown node leaves no half-entered
    // edge.
    node(source);
    node(target);
    if (edge_arena.size() >= std::numeric_limits<std::uint32_t>::max()) fail("Too many network simplex edges");
    auto id = graph::from_index<NEdgeId>(edge_arena.size());
    NEdge e;
    e.source = source;
    e.target = target;
    e.delta = delta;
    e.weight = weight;
    edge_arena.push_back(e);
    node_arena[index_of(source)].outgoing.push_back(id);
    node_arena[index_of(target)].incoming.push_back(id);
    return id;
}

std::optional<NNodeId> NGraph::make_connected() {
    for (std::size_t k = 0; k < nodes.size(); ++k) node(nodes[k]).internal_id = k;

    // Depth-first search from every node not reached yet; only the roots matter.
    std::vector<bool> visited(node_arena.size(), false);
    std::vector<NNodeId> roots;
    struct Frame {
        NNodeId node;
        std::size_t next;
    };
    std::vector<Frame> stack;
    for (NNodeId start : nodes) {
        if (visited[index_of(start)]) continue;
        roots.push_back(start);
        visited[index_of(start)] = true;
        stack.push_back({start, 0});
        while (!stack.empty()) {
            Frame& top = stack.back();
            const NNode& n = node_arena[index_of(top.node)];
            if (top.next == n.degree()) {
                stack.pop_back();
                continue;
            }
            // The slot advances before the push below, so the frame resumes with its next edge;
            // top may dangle once the stack has grown. Edge direction is ignored.
            NNodeId other = other_end(n.connected_edge(top.next++), top.node);
            if (!visited[index_of(other)]) {
                visited[index_of(other)] = true;
                stack.push_back({other, 0});
            }
        }
    }

    // An empty or already connected node list gains no hub.
    if (roots.size() < 2) return std::nullopt;
    NNodeId hub = add_node();
    // For nodes 0 and 1 joined by an edge and a lone node 2, the roots are 0 and 2, so hub 3 gets
    // edges to both. Delta 0 only asks that the hub's layer not exceed a root's, and weight 0 adds
    // nothing to the cost.
    for (NNodeId root : roots) add_edge(hub, root, 0, 0.0);
    return hub;
}

}  // namespace morvik::alg_common::networksimplex
