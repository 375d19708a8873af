/*
 * Creates the elements of the layered graph store and keeps their links two-sided: an element
 * names its owner and the owner's list names the element. Ports, layers and edge ends are all
 * linked through one helper, so both sides change together. The queries follow these links from
 * node to port to edge and return fresh lists, which callers may walk while relinking. Creating a
 * node or layer does not enter it in its graph's lists; that is left to the caller. Port side
 * ranges can be cached per node, and the cache must be rebuilt after the ports change.
 */
#include "alg_layered/graph/lgraph_arena.hpp"

#include <algorithm>
#include <string>

#include "fail.hpp"
#include "graph/arena.hpp"

namespace morvik::alg_layered::graph {

using core::options_gen::PortSide;

namespace {

// The pattern of every linking operation: the element leaves every place in its old owner's list
// (the rest keeping their order), the owner field is set, and the element joins the new owner's
// list at its end or at `index` (at most the list's length). `list_of` gives an owner's list.
template <class Id, class OwnerId, class ListOf>
void relink(Id id, std::optional<OwnerId>& field, std::optional<OwnerId> owner, ListOf list_of,
            std::optional<std::size_t> index = std::nullopt) {
    if (owner) list_of(*owner);  // an unknown new owner aborts before anything changes
    // Removal comes before insertion, even when the owner stays the same, so `index` counts
    // positions in the shortened list. Moving a to index 2 in [a, b, c] first leaves [b, c] and
    // then gives [b, c, a]; index 3 would fail.
    if (field) std::erase(list_of(*field), id);
    field = owner;
    // Without a new owner the element ends up detached, and an index passed along is ignored.
    if (!owner) return;
    std::vector<Id>& list = list_of(*owner);
    if (!index) {
        list.push_back(id);
        return;
    }
    if (*index > list.size()) {
        fail("index " + std::to_string(*index) + " is beyond the " + std::to_string(list.size()) +
             " elements of " + debug_text(*owner));
    }
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(*index), id);
}

// A port without a node and a node without a layer both give an empty result, so callers cannot
// tell them apart.
std::optional<LayerId> layer_of_port_owner(const LGraphArena& store, LPortId port) {
    const std::optional<LNodeId> owner = store.port(port).node;
    if (!owner) return std::nullopt;
    return store.node(*owner).layer;
}

}  // namespace

LGraphId LGraphArena::create_graph() {
    return arena_emplace<LGraphId>(graphs);
}

LNodeId LGraphArena::create_node(LGraphId graph_id) {
    // Called only for its check: an unknown graph stops here, before a node is created that would
    // name it.
    graph(graph_id);
    const LNodeId id = arena_emplace<LNodeId>(nodes);
    // Only the node's own field is set. Until the caller puts the node into layerless_nodes or a
    // layer, graph_all_nodes does not list it.
    nodes.back().graph = graph_id;
    return id;
}

LPortId LGraphArena::create_port() {
    return arena_emplace<LPortId>(ports);
}

LEdgeId LGraphArena::create_edge() {
    return arena_emplace<LEdgeId>(edges);
}

LLabelId LGraphArena::create_label(std::string_view text) {
    const LLabelId id = arena_emplace<LLabelId>(labels);
    labels.back().text = std::string(text);
    return id;
}

LayerId LGraphArena::create_layer(LGraphId graph_id) {
    graph(graph_id);
    const LayerId id = arena_emplace<LayerId>(layers);
    // The layer knows its graph, but the graph's `layers` does not hold it yet; its place among
    // the layers is for the caller to choose.
    layers.back().graph = graph_id;
    return id;
}

void LGraphArena::port_set_node(LPortId port_id, std::optional<LNodeId> node_id) {
    // The lambda returns a reference, so relink edits the list in the store itself. The new port
    // goes to the end, which may break the grouping by side that port_side_ranges relies on.
    relink(port_id, port(port_id).node, node_id, [this](LNodeId n) -> auto& { return node(n).ports; });
}

// Touches layer lists only. A node still in its graph's layerless_nodes stays there, and
// graph_all_nodes would then list it twice, so the caller has to take it out.
void LGraphArena::node_set_layer(LNodeId node_id, std::optional<LayerId> layer_id) {
    relink(node_id, node(node_id).layer, layer_id, [this](LayerId l) -> auto& { return layer(l).nodes; });
}

void LGraphArena::node_set_layer_at(LNodeId node_id, std::optional<LayerId> layer_id, std::size_t index) {
    relink(node_id, node(node_id).layer, layer_id, [this](LayerId l) -> auto& { return layer(l).nodes; }, index);
}

void LGraphArena::edge_set_source(LEdgeId edge_id, std::optional<LPortId> port_id) {
    relink(edge_id, edge(edge_id).source, port_id, [this](LPortId p) -> auto& { return port(p).outgoing_edges; });
}

void LGraphArena::edge_set_target(LEdgeId edge_id, std::optional<LPortId> port_id) {
    relink(edge_id, edge(edge_id).target, port_id, [this](LPortId p) -> auto& { return port(p).incoming_edges; });
}

void LGraphArena::edge_set_target_at_index(LEdgeId edge_id, std::optional<LPortId> port_id, std::size_t index) {
    relink(edge_id, edge(edge_id).target, port_id, [this](LPortId p) -> auto& { return port(p).incoming_edges; },
           index);
}

void LGraphArena::port_set_side(LPortId port_id, PortSide side) {
    LPort& p = port(port_id);
    p.side = side;
    // An explicit anchor stays put; any other moves to the middle of the new side. For a port of
    // 10 by 6 that is (5, 0) for NORTH, (10, 3) for EAST, (5, 6) for SOUTH and (0, 3) for WEST.
    // The size must be set first, since a later change does not move the anchor. UNDEFINED keeps
    // the previous anchor.
    if (p.explicit_anchor) return;
    switch (side) {
        case PortSide::NORTH: p.anchor = {p.size.x / 2.0, 0.0}; break;
        case PortSide::EAST: p.anchor = {p.size.x, p.size.y / 2.0}; break;
        case PortSide::SOUTH: p.anchor = {p.size.x / 2.0, p.size.y}; break;
        case PortSide::WEST: p.anchor = {0.0, p.size.y / 2.0}; break;
        case PortSide::UNDEFINED: break;
    }
}

void LGraphArena::fail_edge_end(LEdgeId edge_id, bool source) {
    fail(debug_text(edge_id) + (source ? " has no source port" : " has no target port"));
}

// Both links on the way, edge to port and port to node, are optional; a gap in either stops with a
// message naming the element that lacks its link.
LNodeId LGraphArena::edge_source_node(LEdgeId edge_id) const {
    const std::optional<LPortId> source = edge(edge_id).source;
    if (!source) fail(debug_text(edge_id) + " has no source port");
    const std::optional<LNodeId> owner = port(*source).node;
    if (!owner) fail(debug_text(*source) + " has no node");
    return *owner;
}

LNodeId LGraphArena::edge_target_node(LEdgeId edge_id) const {
    const std::optional<LPortId> target = edge(edge_id).target;
    if (!target) fail(debug_text(edge_id) + " has no target port");
    const std::optional<LNodeId> owner = port(*target).node;
    if (!owner) fail(debug_text(*target) + " has no node");
    return *owner;
}

bool LGraphArena::edge_is_in_layer(LEdgeId edge_id) const {
    const LEdge& e = edge(edge_id);
    if (!e.source) fail(debug_text(edge_id) + " has no source port");
    if (!e.target) fail(debug_text(edge_id) + " has no target port");
    const std::optional<LNodeId> source_owner = port(*e.source).node;
    const std::optional<LNodeId> target_owner = port(*e.target).node;
    // A self-loop is not an in-layer edge, although both its ends share a layer. It has to be
    // ruled out first, because the comparison below would accept it.
    if (source_owner && target_owner && *source_owner == *target_owner) return false;
    // Empty layers compare equal, so an edge between two different nodes that are both outside any
    // layer gives true.
    return layer_of_port_owner(*this, *e.source) == layer_of_port_owner(*this, *e.target);
}

std::vector<LEdgeId> LGraphArena::node_incoming_edges(LNodeId node_id) const {
    std::vector<LEdgeId> out;
    for (LPortId p : node(node_id).ports) {
        const auto& in = port(p).incoming_edges;
        out.insert(out.end(), in.begin(), in.end());
    }
    return out;
}

std::vector<LEdgeId> LGraphArena::node_outgoing_edges(LNodeId node_id) const {
    std::vector<LEdgeId> out;
    for (LPortId p : node(node_id).ports) {
        const auto& outgoing = port(p).outgoing_edges;
        out.insert(out.end(), outgoing.begin(), outgoing.end());
    }
    return out;
}

// Goes port by port, incoming before outgoing, without removing duplicates: a self-loop appears
// twice, once for each end.
std::vector<LEdgeId> LGraphArena::node_connected_edges(LNodeId node_id) const {
    std::vector<LEdgeId> out;
    for (LPortId p : node(node_id).ports) {
        const LPort& r = port(p);
        out.insert(out.end(), r.incoming_edges.begin(), r.incoming_edges.end());
        out.insert(out.end(), r.outgoing_edges.begin(), r.outgoing_edges.end());
    }
    return out;
}

std::vector<LEdgeId> LGraphArena::port_connected_edges(LPortId port_id) const {
    const LPort& r = port(port_id);
    std::vector<LEdgeId> out;
    out.reserve(r.incoming_edges.size() + r.outgoing_edges.size());
    out.insert(out.end(), r.incoming_edges.begin(), r.incoming_edges.end());
    out.insert(out.end(), r.outgoing_edges.begin(), r.outgoing_edges.end());
    return out;
}

std::vector<LPortId> LGraphArena::node_input_ports(LNodeId node_id) const {
    std::vector<LPortId> out;
    for (LPortId p : node(node_id).ports) {
        if (!port(p).incoming_edges.empty()) out.push_back(p);
    }
    return out;
}

std::vector<LPortId> LGraphArena::node_output_ports(LNodeId node_id) const {
    std::vector<LPortId> out;
    for (LPortId p : node(node_id).ports) {
        if (!port(p).outgoing_edges.empty()) out.push_back(p);
    }
    return out;
}

std::vector<LPortId> LGraphArena::node_ports_on_side(LNodeId node_id, PortSide side) const {
    std::vector<LPortId> out;
    for (LPortId p : node(node_id).ports) {
        if (port(p).side == side) out.push_back(p);
    }
    return out;
}

// Layerless nodes come first, then the layers from first to last, each in its own order. The
// result is a copy, so nodes can change layers during a loop over it.
std::vector<LNodeId> LGraphArena::graph_all_nodes(LGraphId graph_id) const {
    const LGraph& g = graph(graph_id);
    std::vector<LNodeId> out = g.layerless_nodes;
    for (LayerId l : g.layers) {
        const auto& members = layer(l).nodes;
        out.insert(out.end(), members.begin(), members.end());
    }
    return out;
}

// Finds each side's run of ports in one pass, which requires ports of one side to be adjacent; if
// a side came in two runs, the later would replace the earlier. For sides NORTH, NORTH, EAST, WEST
// the ranges are 0 to 2, 2 to 3 and 3 to 4, end excluded, and SOUTH stays empty at 0 to 0.
PortSideRanges port_side_ranges(const LGraphArena& store, const std::vector<LPortId>& ports) {
    PortSideRanges ranges{};
    if (ports.empty()) return ranges;
    std::uint32_t start = 0;
    PortSide previous = PortSide::NORTH;
    for (std::size_t i = 0; i < ports.size(); ++i) {
        const PortSide side = store.port(ports[i]).side;
        const auto index = static_cast<std::uint32_t>(i);
        if (side != previous) {
            // False only at the first port, when it is not on NORTH: the assumed NORTH run is then
            // empty and nothing is stored for it.
            if (index != start) ranges[ordinal(previous)] = {start, index};
            start = index;
        }
        previous = side;
    }
    // The last run has no change of side after it to close it, so it is stored here.
    ranges[ordinal(previous)] = {start, static_cast<std::uint32_t>(ports.size())};
    return ranges;
}

// Stores a snapshot. Neither port_set_node nor port_set_side refreshes it, so call this again
// after ports are added, removed, reordered or moved to another side.
void LGraphArena::node_cache_port_sides(LNodeId node_id) {
    const PortSideRanges ranges = port_side_ranges(*this, node(node_id).ports);
    LNode& n = node(node_id);
    n.port_side_cache = ranges;
    n.port_sides_cached = true;
}

PortSideRange LGraphArena::node_port_side_range(LNodeId node_id, PortSide side) const {
    const LNode& n = node(node_id);
    const PortSideRange range = n.port_sides_cached && n.port_side_cache
                                    ? (*n.port_side_cache)[ordinal(side)]
                                    : port_side_ranges(*this, n.ports)[ordinal(side)];
    // Freshly computed ranges pass; this catches a cache older than the port list, such as a range
    // of 2 to 4 when only 3 ports remain. A stale range that still fits goes unnoticed.
    if (range.start > range.end || range.end > n.ports.size()) {
        fail("cached " + std::string(enum_name(side)) + " port range of " + debug_text(node_id) +
             " lies beyond its " + std::to_string(n.ports.size()) + " ports");
    }
    return range;
}

std::vector<LPortId> LGraphArena::node_port_side_view(LNodeId node_id, PortSide side) const {
    const PortSideRange range = node_port_side_range(node_id, side);
    const LNode& n = node(node_id);
    return {n.ports.begin() + range.start, n.ports.begin() + range.end};
}

LGraphId LGraphArena::node_owning_graph(LNodeId node_id) const {
    const LNode& n = node(node_id);
    // The node's own graph field wins; the layer is asked only when that field is empty.
    std::optional<LGraphId> owner = n.graph;
    if (!owner && n.layer) owner = layer(*n.layer).graph;
    if (!owner) fail("node neither in graph nor in layer");
    return *owner;
}

void LGraphArena::node_border_to_content_area_coordinates(LNodeId node_id, bool horizontal, bool vertical) {
    const LGraph& g = graph(node_owning_graph(node_id));
    // Content coordinates start at padding plus offset from the border, so that sum is subtracted:
    // with left padding 12 and offset 3, x = 50 becomes 35. The position is changed in place, so a
    // second call would shift it again.
    const double dx = g.padding.left + g.offset.x;
    const double dy = g.padding.top + g.offset.y;
    LNode& target = node(node_id);
    if (horizontal) target.position.x -= dx;
    if (vertical) target.position.y -= dy;
}

}  // namespace morvik::alg_layered::graph
