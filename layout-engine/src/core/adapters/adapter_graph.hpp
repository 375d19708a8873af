// The graph-adapter contract through which node spacing reads and writes a graph.
//
// Node spacing is written once against this contract and instantiated per graph store at build
// time; there is no dispatch per element. An adapter graph is a set of sibling nodes plus a
// property map; the contract covers those nodes, their ports and labels, and edge labels.
#pragma once

#include <concepts>
#include <ranges>

#include "core/options_gen/core_enums.hpp"
#include "graph/kvector.hpp"
#include "graph/property_map.hpp"
#include "graph/spacing.hpp"

namespace morvik::core::adapters {

template <class R, class Id>
concept IdRange = std::ranges::input_range<R> && std::convertible_to<std::ranges::range_value_t<R>, Id>;

// An adapter names its four id kinds (NodeId, PortId, LabelId, EdgeId) and offers:
//  graph:  nodes, graph_properties
//  node:   get_node_size, set_node_size, get_node_position, node_properties, node_is_compound,
//          node_ports, node_labels, node_incoming_edges, node_outgoing_edges,
//          store_node_padding, store_node_margins
//  port:   get_port_side, get_port_position, set_port_position, get_port_size, port_labels,
//          port_properties, port_incoming_edges, port_outgoing_edges, port_has_compound_connections
//  label:  get_label_size, get_label_position, set_label_position, label_properties
//  edge:   edge_labels
// Id lists are handed out as copies (or ranges that stay valid while positions and sizes are
// written through the adapter). Writing properties goes only through store_node_padding and
// store_node_margins, apart from defaults that typed reads store.
template <class A>
concept AdapterGraph = requires(A& a, typename A::NodeId n, typename A::PortId p, typename A::LabelId l,
                                typename A::EdgeId e, graph::KVector v, graph::Spacing s) {
    { a.nodes() } -> IdRange<typename A::NodeId>;
    { a.graph_properties() } -> std::same_as<graph::PropertyMap&>;

    { a.get_node_size(n) } -> std::same_as<graph::KVector>;
    a.set_node_size(n, v);
    { a.get_node_position(n) } -> std::same_as<graph::KVector>;
    { a.node_properties(n) } -> std::same_as<graph::PropertyMap&>;
    { a.node_is_compound(n) } -> std::same_as<bool>;
    { a.node_ports(n) } -> IdRange<typename A::PortId>;
    { a.node_labels(n) } -> IdRange<typename A::LabelId>;
    { a.node_incoming_edges(n) } -> IdRange<typename A::EdgeId>;
    { a.node_outgoing_edges(n) } -> IdRange<typename A::EdgeId>;
    a.store_node_padding(n, s);
    a.store_node_margins(n, s);

    { a.get_port_side(p) } -> std::same_as<options_gen::PortSide>;
    { a.get_port_position(p) } -> std::same_as<graph::KVector>;
    a.set_port_position(p, v);
    { a.get_port_size(p) } -> std::same_as<graph::KVector>;
    { a.port_labels(p) } -> IdRange<typename A::LabelId>;
    { a.port_properties(p) } -> std::same_as<graph::PropertyMap&>;
    { a.port_incoming_edges(p) } -> IdRange<typename A::EdgeId>;
    { a.port_outgoing_edges(p) } -> IdRange<typename A::EdgeId>;
    { a.port_has_compound_connections(p) } -> std::same_as<bool>;

    { a.get_label_size(l) } -> std::same_as<graph::KVector>;
    { a.get_label_position(l) } -> std::same_as<graph::KVector>;
    a.set_label_position(l, v);
    { a.label_properties(l) } -> std::same_as<graph::PropertyMap&>;

    { a.edge_labels(e) } -> IdRange<typename A::LabelId>;
};

}  // namespace morvik::core::adapters
