/*
 * Groups the children of one parent by giving each child a neighbour list and walking those lists
 * depth first. split fills a list in two passes over the child's edges, where same_parent and
 * parent_is decide which pass, if any, an edge counts in; the second pass asks
 * inner_neighbors_of_port for the nodes behind a port of the parent. One visited set is shared by
 * every dfs start, so a child lands in exactly one component. Lists keep insertion order, and that
 * order fixes the order inside the components.
 */
#include "alg_ridiv/transform/split.hpp"

#include <unordered_set>

#include "fail.hpp"

namespace morvik::alg_ridiv::transform {

using graph::EdgeId;
using graph::NodeId;
using graph::PortId;
using graph::RuvGraph;
using graph::ShapeId;

// Only the first source and first target count: sources {a, b} with targets {c} give (a, c), and b
// links nothing.
std::optional<std::pair<NodeId, NodeId>> edge_end_nodes(const RuvGraph& graph, EdgeId edge) {
    const graph::RuvEdge& e = graph.edge(edge);
    if (e.sources.empty() || e.targets.empty()) return std::nullopt;
    return std::pair{graph.shape_node(e.sources.front()), graph.shape_node(e.targets.front())};
}

bool same_parent(const RuvGraph& graph, NodeId a, NodeId b) { return graph.node(a).parent == graph.node(b).parent; }

namespace {

// A node without a parent compares unequal to every id, so it needs no check of its own.
bool parent_is(const RuvGraph& graph, NodeId node, NodeId parent) { return graph.node(node).parent == parent; }

// A list that takes each node once.
class NodeList {
public:
    void add(NodeId n) {
        if (listed_.insert(n).second) nodes_.push_back(n);
    }
    std::vector<NodeId> take() {
        // Clearing the set and moving the vector out leaves the list empty, which split relies on
        // when it reuses one list for child after child.
        listed_.clear();
        return std::move(nodes_);
    }

private:
    std::unordered_set<NodeId> listed_;
    std::vector<NodeId> nodes_;
};

}  // namespace

std::vector<NodeId> inner_neighbors_of_port(const RuvGraph& graph, PortId port) {
    const graph::RuvPort& p = graph.port(port);
    if (!p.parent) fail("port without parent node");
    const NodeId n = *p.parent;
    NodeList neighbors;
    for (const std::vector<EdgeId>* edges : {&p.incoming_edges, &p.outgoing_edges}) {
        for (EdgeId edge : *edges) {
            const auto ends = edge_end_nodes(graph, edge);
            if (!ends) continue;
            const auto [s, t] = *ends;
            // An edge that leads outward from the port has no end among the node's children and is
            // dropped.
            if (!parent_is(graph, s, n) && !parent_is(graph, t, n)) continue;
            neighbors.add(s == n ? t : s);
        }
    }
    return neighbors.take();
}

// With a: {b, c} and b: {c}, starting at a appends a, b, c, because c is reached through b before
// a's own list gets to it.
void dfs(NodeId start, const Adjacency& adjacency, std::unordered_set<NodeId>& visited, std::vector<NodeId>& component) {
    static const std::vector<NodeId> NONE;
    struct Frame {
        const std::vector<NodeId>* neighbors;
        std::size_t next;
    };
    auto enter = [&](NodeId n) -> Frame {
        // Marking on entry rather than on leaving is what ends the walk on cycles.
        visited.insert(n);
        component.push_back(n);
        auto it = adjacency.find(n);
        return {it == adjacency.end() ? &NONE : &it->second, 0};
    };
    std::vector<Frame> stack{enter(start)};
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.neighbors->size()) {
            stack.pop_back();
            continue;
        }
        // The cursor moves on before the push, since growing the stack can invalidate top.
        const NodeId next = (*top.neighbors)[top.next++];
        if (!visited.contains(next)) stack.push_back(enter(next));
    }
}

std::vector<std::vector<NodeId>> split(const RuvGraph& graph, NodeId parent) {
    const std::vector<NodeId> children = graph.node(parent).children;
    std::unordered_map<PortId, std::vector<NodeId>> inner_cache;
    // The returned reference survives later insertions, as unordered_map keeps its elements in
    // place when it rehashes.
    auto inner_of = [&](ShapeId end) -> const std::vector<NodeId>& {
        auto it = inner_cache.find(end.as_port());
        if (it == inner_cache.end()) it = inner_cache.emplace(end.as_port(), inner_neighbors_of_port(graph, end.as_port())).first;
        return it->second;
    };
    Adjacency adjacency;
    NodeList neighbors;
    std::vector<EdgeId> edges;
    for (NodeId n : children) {
        const graph::RuvNode& node = graph.node(n);
        // Incoming edges, then outgoing ones, of the node and its ports: first the same-level nodes
        // at their far ends, then the inner neighbours of the parent ports they come from or go to.
        for (const bool incoming : {true, false}) {
            edges = incoming ? node.incoming_edges : node.outgoing_edges;
            for (PortId p : node.ports) {
                const graph::RuvPort& port = graph.port(p);
                const std::vector<EdgeId>& more = incoming ? port.incoming_edges : port.outgoing_edges;
                edges.insert(edges.end(), more.begin(), more.end());
            }
            for (EdgeId e : edges) {
                const auto ends = edge_end_nodes(graph, e);
                // A self-loop adds the child to its own list, which is harmless because dfs has
                // already visited it.
                if (ends && same_parent(graph, ends->first, ends->second)) neighbors.add(incoming ? ends->first : ends->second);
            }
            for (EdgeId e : edges) {
                const auto ends = edge_end_nodes(graph, e);
                if (!ends || same_parent(graph, ends->first, ends->second)) continue;
                // For an incoming edge from the parent to child a, ends is (parent, a), so near is
                // a and far is the parent.
                const auto [near, far] = incoming ? std::pair{ends->second, ends->first} : *ends;
                if (!parent_is(graph, near, far)) continue;
                const ShapeId far_end = incoming ? graph.edge(e).sources.front() : graph.edge(e).targets.front();
                if (far_end.is_port()) {
                    // If a and b both hang on the same parent port, it yields both, so they become
                    // neighbours without a direct edge.
                    for (NodeId m : inner_of(far_end)) neighbors.add(m);
                }
            }
        }
        adjacency[n] = neighbors.take();
    }
    std::unordered_set<NodeId> visited;
    std::vector<std::vector<NodeId>> components;
    for (NodeId n : children) {
        if (visited.contains(n)) continue;
        components.emplace_back();
        dfs(n, adjacency, visited, components.back());
    }
    return components;
}

}  // namespace morvik::alg_ridiv::transform
