/*
 * Builds and queries a graph whose records sit in arrays and refer to each other by id. The create
 * methods append a record and then enter its id in the owner's list, so each link is stored on
 * both sides. The edge queries reduce ports to their nodes and work on the parent links;
 * update_containment uses their result to move an edge between the contained_edges lists. Edge
 * ends must be added before containment is computed.
 */
#include "graph/ruv_graph.hpp"

#include <algorithm>

#include "fail.hpp"
#include "graph/arena.hpp"

namespace morvik::graph {

// Puts one default node into the array, so index 0 is taken and the first create_node returns
// number 1.
RuvGraph::RuvGraph() { nodes.emplace_back(); }

PropertyMap& RuvGraph::shape_properties(ShapeId shape) {
    return shape.is_node() ? node(shape.as_node()).properties : port(shape.as_port()).properties;
}
const PropertyMap& RuvGraph::shape_properties(ShapeId shape) const {
    return shape.is_node() ? node(shape.as_node()).properties : port(shape.as_port()).properties;
}

NodeId RuvGraph::create_node(std::optional<NodeId> parent) {
    // The parent is looked up before the append, while the graph is still unchanged.
    if (parent) (void)node(*parent);
    NodeId id = arena_next_id<NodeId>(nodes.size());
    RuvNode n;
    n.parent = parent;
    nodes.push_back(std::move(n));
    // The parent is looked up again rather than kept by reference, since appending to nodes may
    // move the records.
    if (parent) node(*parent).children.push_back(id);
    return id;
}

PortId RuvGraph::create_port(NodeId owner) {
    (void)node(owner);
    PortId id = arena_next_id<PortId>(ports.size());
    RuvPort p;
    p.parent = owner;
    ports.push_back(std::move(p));
    node(owner).ports.push_back(id);
    return id;
}

// An edge starts without ends; the containing node is optional and can be settled later by
// update_containment.
EdgeId RuvGraph::create_edge(std::optional<NodeId> containing_node) {
    if (containing_node) (void)node(*containing_node);
    EdgeId id = arena_next_id<EdgeId>(edges.size());
    RuvEdge e;
    e.containing_node = containing_node;
    edges.push_back(std::move(e));
    if (containing_node) node(*containing_node).contained_edges.push_back(id);
    return id;
}

LabelId RuvGraph::create_label(std::string_view text, LabelParent parent) {
    std::vector<LabelId>* owner_labels = nullptr;
    // Check the parent first; the pointer is taken again after the append.
    switch (parent.kind) {
        case LabelParent::Kind::Node: (void)node(parent.as_node()); break;
        case LabelParent::Kind::Port: (void)port(parent.as_port()); break;
        case LabelParent::Kind::Edge: (void)edge(parent.as_edge()); break;
        case LabelParent::Kind::Label: (void)label(parent.as_label()); break;
    }
    // The id is the array size before the append, which is the position the new label then takes.
    LabelId id = arena_next_id<LabelId>(labels.size());
    RuvLabel l;
    l.text = std::string(text);
    l.parent = parent;
    // If the parent is itself a label, this append may move it, so its label list can only be
    // addressed afterwards.
    labels.push_back(std::move(l));
    switch (parent.kind) {
        case LabelParent::Kind::Node: owner_labels = &node(parent.as_node()).labels; break;
        case LabelParent::Kind::Port: owner_labels = &port(parent.as_port()).labels; break;
        case LabelParent::Kind::Edge: owner_labels = &edge(parent.as_edge()).labels; break;
        case LabelParent::Kind::Label: owner_labels = &label(parent.as_label()).labels; break;
    }
    owner_labels->push_back(id);
    return id;
}

SectionId RuvGraph::create_section(EdgeId owner) {
    (void)edge(owner);
    SectionId id = arena_next_id<SectionId>(sections.size());
    RuvEdgeSection s;
    s.parent = owner;
    sections.push_back(std::move(s));
    edge(owner).sections.push_back(id);
    return id;
}

// Records the link on both sides: the edge in the shape's outgoing list and the shape in the
// edge's sources. Nothing filters duplicates, so a second identical call lists both again.
void RuvGraph::add_edge_source(EdgeId e, ShapeId shape) {
    // This reference stays valid below because only id lists grow, not the edges array.
    RuvEdge& ed = edge(e);
    if (shape.is_node()) {
        node(shape.as_node()).outgoing_edges.push_back(e);
    } else {
        port(shape.as_port()).outgoing_edges.push_back(e);
    }
    ed.sources.push_back(shape);
}

void RuvGraph::add_edge_target(EdgeId e, ShapeId shape) {
    RuvEdge& ed = edge(e);
    if (shape.is_node()) {
        node(shape.as_node()).incoming_edges.push_back(e);
    } else {
        port(shape.as_port()).incoming_edges.push_back(e);
    }
    ed.targets.push_back(shape);
}

// Lists everything below start in preorder, without start itself. An explicit stack replaces
// recursion, so deep nesting does not use up the call stack.
std::vector<NodeId> RuvGraph::descendants(NodeId start) const {
    std::vector<NodeId> result;
    std::vector<NodeId> stack;
    const auto push_children = [&](NodeId n) {
        const auto& ch = node(n).children;
        // Children go on in reverse so that the first one is popped first: if 0 has children 1 and
        // 2, and 1 has child 3, the result is 1, 3, 2.
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
    };
    push_children(start);
    while (!stack.empty()) {
        NodeId n = stack.back();
        stack.pop_back();
        result.push_back(n);
        push_children(n);
    }
    return result;
}

KVectorChain RuvGraph::section_chain(SectionId id) const {
    const RuvEdgeSection& s = section(id);
    KVectorChain chain;
    // The start and end points surround the bends, so a section with three bends gives five
    // points.
    chain.points.reserve(s.bend_points.size() + 2);
    chain.points.push_back(s.start);
    chain.points.insert(chain.points.end(), s.bend_points.begin(), s.bend_points.end());
    chain.points.push_back(s.end);
    return chain;
}

NodeId RuvGraph::shape_node(ShapeId shape) const {
    if (shape.is_node()) {
        (void)node(shape.as_node());
        return shape.as_node();
    }
    const RuvPort& p = port(shape.as_port());
    // A port stands for its owner here, so one without a parent has no answer and fails.
    if (!p.parent) fail("port without parent node");
    return *p.parent;
}

std::vector<NodeId> RuvGraph::incident_nodes(EdgeId id) const {
    const RuvEdge& e = edge(id);
    std::vector<NodeId> out;
    out.reserve(e.sources.size() + e.targets.size());
    for (ShapeId s : e.sources) out.push_back(shape_node(s));
    for (ShapeId t : e.targets) out.push_back(shape_node(t));
    return out;
}

// Climbs the parent links from n and begins above it, so a node is not its own ancestor.
bool RuvGraph::is_ancestor(NodeId ancestor, NodeId n) const {
    std::optional<NodeId> p = node(n).parent;
    while (p) {
        if (*p == ancestor) return true;
        p = node(*p).parent;
    }
    return false;
}

// True when the end nodes do not all have the same parent. An edge from a node to its own child
// therefore counts as hierarchical; an edge without ends does not.
bool RuvGraph::is_hierarchical(EdgeId id) const {
    const RuvEdge& e = edge(id);
    if (e.sources.empty() && e.targets.empty()) return false;
    bool first = true;
    std::optional<NodeId> reference;
    const auto differs = [&](ShapeId s) {
        std::optional<NodeId> parent = node(shape_node(s)).parent;
        // The first end only sets the reference. A separate flag is needed because an empty
        // reference is a valid value: the end node has no parent.
        if (first) {
            reference = parent;
            first = false;
            return false;
        }
        return parent != reference;
    };
    for (ShapeId s : e.sources) {
        if (differs(s)) return true;
    }
    for (ShapeId t : e.targets) {
        if (differs(t)) return true;
    }
    return false;
}

std::optional<NodeId> RuvGraph::find_lowest_common_ancestor(NodeId a, NodeId b) const {
    const auto chain = [&](NodeId n) {
        std::vector<NodeId> c;
        std::optional<NodeId> cur = n;
        while (cur) {
            c.push_back(*cur);
            cur = node(*cur).parent;
        }
        // With the topmost node first, equal indexes mean equal depth and the two chains can be
        // compared step by step.
        std::reverse(c.begin(), c.end());
        return c;
    };
    std::vector<NodeId> ca = chain(a);
    std::vector<NodeId> cb = chain(b);
    // Different topmost nodes mean separate trees, which have no common ancestor.
    if (ca.front() != cb.front()) return std::nullopt;
    std::size_t n = std::min(ca.size(), cb.size());
    std::size_t i = 0;
    while (i < n && ca[i] == cb[i]) ++i;
    // The first elements are equal, so i is at least 1. Chains 0,1,3 and 0,1,4,5 part at index 2
    // and give 1. A node belongs to its own chain, so the result can be a or b itself.
    return ca[i - 1];
}

std::optional<NodeId> RuvGraph::find_best_edge_containment(EdgeId id) const {
    const RuvEdge& e = edge(id);
    // The end nodes as incident_nodes lists them (sources, then targets), without gathering them.
    const std::size_t count = e.sources.size() + e.targets.size();
    const auto incident_at = [&](std::size_t i) {
        return shape_node(i < e.sources.size() ? e.sources[i] : e.targets[i - e.sources.size()]);
    };
    if (count == 0) fail("The edge must have at least one source or target.");
    // With a single end there is nothing to reconcile, and the edge belongs beside that node, in
    // its parent.
    if (count == 1) return node(incident_at(0)).parent;
    if (e.sources.size() == 1 && e.targets.size() == 1) {
        NodeId s = incident_at(0);
        NodeId t = incident_at(1);
        std::optional<NodeId> sp = node(s).parent;
        std::optional<NodeId> tp = node(t).parent;
        // Siblings, and also a self loop, share a parent; the result is empty when they have none.
        if (sp == tp) return sp;
        // When one end is the direct parent of the other, the edge lies inside that parent.
        if (tp && *tp == s) return s;
        if (sp && *sp == t) return t;
    }
    // In the general case the candidate only moves upwards until it covers the ends seen so far.
    // Sources 3 and 4 under node 1 lift it from 3 to 1; a target 5 under node 2 then lifts it to
    // 0, the parent of 1 and 2.
    NodeId candidate = incident_at(0);
    for (std::size_t i = 1; i < count; ++i) {
        NodeId n = incident_at(i);
        if (n == candidate || is_ancestor(candidate, n)) continue;
        std::optional<NodeId> np = node(n).parent;
        std::optional<NodeId> cp = node(candidate).parent;
        // Siblings meet in their parent, which spares building both ancestor chains.
        if (np && cp && *np == *cp) {
            candidate = *np;
            continue;
        }
        // Two different nodes without parents are the tops of separate trees, so no node can
        // contain the edge.
        if (!np && !cp) return std::nullopt;
        std::optional<NodeId> lca = find_lowest_common_ancestor(candidate, n);
        if (!lca) return std::nullopt;
        candidate = *lca;
    }
    return candidate;
}

void RuvGraph::update_containment(EdgeId id) {
    std::optional<NodeId> best = find_best_edge_containment(id);
    std::optional<NodeId> current = edge(id).containing_node;
    if (current) {
        // Returning early keeps the edge at its position in contained_edges; removing and adding
        // it would move it to the end.
        if (best && *best == *current) return;
        auto& list = node(*current).contained_edges;
        list.erase(std::remove(list.begin(), list.end(), id), list.end());
    } else if (!best) {
        return;
    }
    // best may be empty here, which leaves the edge without a container after its removal from the
    // old list.
    edge(id).containing_node = best;
    if (best) node(*best).contained_edges.push_back(id);
}

SectionId RuvGraph::first_edge_section(EdgeId id, bool reset) {
    // A newly created section is already in its default state, so reset makes no difference on
    // this path.
    if (edge(id).sections.empty()) return create_section(id);
    SectionId first = edge(id).sections.front();
    if (reset) {
        RuvEdgeSection& s = section(first);
        // Start, end, bend points and other fields return to their defaults, while identifier and
        // parent are carried over. The section keeps its id, so the edge's list needs no change,
        // and later sections are left alone.
        RuvEdgeSection fresh;
        fresh.identifier = std::move(s.identifier);
        fresh.parent = s.parent;
        s = std::move(fresh);
    }
    return first;
}

}  // namespace morvik::graph
