// Small reads of the layered store shared by the crossing counters, the port distributors and the
// greedy switch: ports of a side without a copy, edge ends, degrees, layers and port positions, each
// checked so that a broken store aborts with a message instead of reading out of range.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::p3order {

using core::options_gen::PortSide;
using graph::LEdgeId;
using graph::LGraphArena;
using graph::LNodeId;
using graph::LPortId;

// One position per port of a graph, indexed by the port's scratch `id`. Several counters hold the
// same list and write through it; it is shared, never copied.
using PortPositions = std::shared_ptr<std::vector<std::int32_t>>;

inline PortPositions make_port_positions(std::size_t count) {
    return std::make_shared<std::vector<std::int32_t>>(count, 0);
}

// The node's ports on the side in port-list order, as a view of its port list.
inline std::span<const LPortId> side_ports(const LGraphArena& store, LNodeId node, PortSide side) {
    const graph::PortSideRange range = store.node_port_side_range(node, side);
    return std::span<const LPortId>(store.node(node).ports).subspan(range.start, range.end - range.start);
}

[[noreturn, gnu::cold]] void fail_port_without_node(LPortId port);

inline LNodeId node_of_port(const LGraphArena& store, LPortId port) {
    const std::optional<LNodeId>& node = store.port(port).node;
    if (!node) [[unlikely]] fail_port_without_node(port);
    return *node;
}

// The edge's source port, unless that is the port itself; then its target port.
inline LPortId other_end(const LGraphArena& store, LEdgeId edge, LPortId port) {
    const LPortId source = store.edge_source_port(edge);
    return source != port ? source : store.edge_target_port(edge);
}

// Incoming plus outgoing edges.
inline std::int32_t port_degree(const LGraphArena& store, LPortId port) {
    const graph::LPort& p = store.port(port);
    return static_cast<std::int32_t>(p.incoming_edges.size() + p.outgoing_edges.size());
}

// Whether two nodes have the same layer; two nodes without a layer count as having the same.
inline bool same_layer(const LGraphArena& store, LNodeId a, LNodeId b) {
    return store.node(a).layer == store.node(b).layer;
}

// Whether the nodes of the edge's two ports have the same layer.
inline bool ends_in_same_layer(const LGraphArena& store, LEdgeId edge) {
    return same_layer(store, node_of_port(store, store.edge_source_port(edge)), node_of_port(store, store.edge_target_port(edge)));
}

// Aborts for a scratch id outside the list it indexes.
[[noreturn, gnu::cold]] void fail_port_slot(LPortId port, std::int32_t id, std::size_t size);
[[noreturn, gnu::cold]] void fail_node_slot(LNodeId node, std::int32_t id, std::size_t size);

// The slot of a list indexed by a port's scratch `id`.
template <class List>
inline auto& port_slot(List& list, const LGraphArena& store, LPortId port) {
    const std::int32_t id = store.port(port).id;
    if (id < 0 || static_cast<std::size_t>(id) >= list.size()) [[unlikely]] fail_port_slot(port, id, list.size());
    return list[static_cast<std::size_t>(id)];
}

// The slot of a list indexed by a node's scratch `id`.
template <class List>
inline auto& node_slot(List& list, const LGraphArena& store, LNodeId node) {
    const std::int32_t id = store.node(node).id;
    if (id < 0 || static_cast<std::size_t>(id) >= list.size()) [[unlikely]] fail_node_slot(node, id, list.size());
    return list[static_cast<std::size_t>(id)];
}

}  // namespace morvik::alg_layered::p3order
