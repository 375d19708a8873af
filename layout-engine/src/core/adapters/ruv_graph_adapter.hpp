// The graph adapter over the arena graph: the children of one parent node.
#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <vector>

#include "core/adapters/adapter_graph.hpp"
#include "core/options_gen/core_options.hpp"
#include "graph/ruv_graph.hpp"

namespace morvik::core::adapters {

// The edges of a node's own list (incoming or outgoing) followed by those of each of its ports, in
// port-list order, read in place from the graph.
class NodeEdges {
public:
    class iterator {
    public:
        using value_type = graph::EdgeId;
        using difference_type = std::ptrdiff_t;

        iterator() = default;
        iterator(const graph::RuvGraph& graph, const graph::RuvNode& node, bool incoming)
            : graph_(&graph), node_(&node), list_(incoming ? &node.incoming_edges : &node.outgoing_edges),
              incoming_(incoming) {
            settle();
        }
        graph::EdgeId operator*() const { return (*list_)[index_]; }
        iterator& operator++() {
            ++index_;
            settle();
            return *this;
        }
        void operator++(int) { ++*this; }
        friend bool operator==(const iterator& it, std::default_sentinel_t) noexcept { return it.list_ == nullptr; }

    private:
        // Moves past the exhausted lists: the node's own, then each port's in port-list order.
        void settle() {
            while (list_ != nullptr && index_ == list_->size()) {
                index_ = 0;
                if (next_port_ == node_->ports.size()) {
                    list_ = nullptr;
                    break;
                }
                const graph::RuvPort& port = graph_->port(node_->ports[next_port_++]);
                list_ = incoming_ ? &port.incoming_edges : &port.outgoing_edges;
            }
        }

        const graph::RuvGraph* graph_ = nullptr;
        const graph::RuvNode* node_ = nullptr;
        const std::vector<graph::EdgeId>* list_ = nullptr;  // null once every list is done
        std::size_t index_ = 0;
        std::size_t next_port_ = 0;
        bool incoming_ = false;
    };

    NodeEdges(const graph::RuvGraph& graph, const graph::RuvNode& node, bool incoming)
        : graph_(&graph), node_(&node), incoming_(incoming) {}
    iterator begin() const { return iterator(*graph_, *node_, incoming_); }
    std::default_sentinel_t end() const noexcept { return {}; }

    // The same edges in the same order.
    friend bool operator==(const NodeEdges& edges, const std::vector<graph::EdgeId>& list) {
        std::size_t i = 0;
        for (graph::EdgeId e : edges) {
            if (i == list.size() || list[i] != e) return false;
            ++i;
        }
        return i == list.size();
    }

private:
    const graph::RuvGraph* graph_;
    const graph::RuvNode* node_;
    bool incoming_;
};

class RuvGraphAdapter {
public:
    using NodeId = graph::NodeId;
    using PortId = graph::PortId;
    using LabelId = graph::LabelId;
    using EdgeId = graph::EdgeId;

    // The adapter graph's nodes are the parent's children; its properties are the override map when
    // one is given, else the parent's own properties. Id lists are the graph's own lists, read in
    // place: they stay valid while positions, sizes and properties are written.
    RuvGraphAdapter(graph::RuvGraph& graph, NodeId parent,
                    std::optional<graph::PropertyMap> override_properties = std::nullopt)
        : override_properties_(std::move(override_properties)), graph_(&graph), parent_(parent) {
        (void)graph_->node(parent_);  // an unknown parent aborts here
    }

    graph::RuvGraph& graph() noexcept { return *graph_; }
    NodeId parent() const noexcept { return parent_; }

    const std::vector<NodeId>& nodes() const { return graph_->node(parent_).children; }
    graph::PropertyMap& graph_properties() {
        return override_properties_ ? *override_properties_ : graph_->node(parent_).properties;
    }

    graph::KVector get_node_size(NodeId n) const {
        const auto& node = graph_->node(n);
        return {node.width, node.height};
    }
    void set_node_size(NodeId n, graph::KVector size) {
        auto& node = graph_->node(n);
        node.width = size.x;
        node.height = size.y;
    }
    graph::KVector get_node_position(NodeId n) const {
        const auto& node = graph_->node(n);
        return {node.x, node.y};
    }
    graph::PropertyMap& node_properties(NodeId n) { return graph_->node(n).properties; }
    bool node_is_compound(NodeId n) const { return !graph_->node(n).children.empty(); }
    const std::vector<PortId>& node_ports(NodeId n) const { return graph_->node(n).ports; }
    const std::vector<LabelId>& node_labels(NodeId n) const { return graph_->node(n).labels; }
    // The node's own incoming (outgoing) edges followed by those of each of its ports.
    NodeEdges node_incoming_edges(NodeId n) const { return NodeEdges(*graph_, graph_->node(n), true); }
    NodeEdges node_outgoing_edges(NodeId n) const { return NodeEdges(*graph_, graph_->node(n), false); }
    void store_node_padding(NodeId n, graph::Spacing padding) {
        graph_->node(n).properties.set(options_gen::PADDING, padding);
    }
    void store_node_margins(NodeId n, graph::Spacing margins) {
        graph_->node(n).properties.set(options_gen::MARGINS, margins);
    }
    // Sorts the node's port list by the default port order.
    void sort_port_list(NodeId n);

    options_gen::PortSide get_port_side(PortId p) const {
        return graph_->port(p).properties.get(options_gen::PORT_SIDE);
    }
    graph::KVector get_port_position(PortId p) const {
        const auto& port = graph_->port(p);
        return {port.x, port.y};
    }
    void set_port_position(PortId p, graph::KVector position) {
        auto& port = graph_->port(p);
        port.x = position.x;
        port.y = position.y;
    }
    graph::KVector get_port_size(PortId p) const {
        const auto& port = graph_->port(p);
        return {port.width, port.height};
    }
    const std::vector<LabelId>& port_labels(PortId p) const { return graph_->port(p).labels; }
    graph::PropertyMap& port_properties(PortId p) { return graph_->port(p).properties; }
    const std::vector<EdgeId>& port_incoming_edges(PortId p) const { return graph_->port(p).incoming_edges; }
    const std::vector<EdgeId>& port_outgoing_edges(PortId p) const { return graph_->port(p).outgoing_edges; }
    // Whether an edge of the port has an end strictly inside the port's node.
    bool port_has_compound_connections(PortId p) const;

    graph::KVector get_label_size(LabelId l) const {
        const auto& label = graph_->label(l);
        return {label.width, label.height};
    }
    graph::KVector get_label_position(LabelId l) const {
        const auto& label = graph_->label(l);
        return {label.x, label.y};
    }
    void set_label_position(LabelId l, graph::KVector position) {
        auto& label = graph_->label(l);
        label.x = position.x;
        label.y = position.y;
    }
    graph::PropertyMap& label_properties(LabelId l) { return graph_->label(l).properties; }

    const std::vector<LabelId>& edge_labels(EdgeId e) const { return graph_->edge(e).labels; }

private:
    std::optional<graph::PropertyMap> override_properties_;
    graph::RuvGraph* graph_;
    NodeId parent_;
};

static_assert(AdapterGraph<RuvGraphAdapter>);

}  // namespace morvik::core::adapters
