// The graph adapter of node spacing over one graph of the layered store: the nodes of its layers
// that a filter accepts, their ports, labels and the labels of their edges.
#pragma once

#include <utility>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "core/adapters/adapter_graph.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::lgraph_adapters {

// The node filters of the two users: the label and node size processor works on NORMAL nodes, the
// innermost node margin calculator on every node.
struct NormalNodes {
    bool operator()(const graph::LGraphArena& store, graph::LNodeId node) const {
        return store.node(node).node_type == graph::NodeType::NORMAL;
    }
};
struct AnyNode {
    bool operator()(const graph::LGraphArena&, graph::LNodeId) const { return true; }
};

template <class NodeFilter>
class LGraphAdapter {
public:
    using NodeId = graph::LNodeId;
    using PortId = graph::LPortId;
    using LabelId = graph::LLabelId;
    using EdgeId = graph::LEdgeId;

    // With `follow_port_dummies` a port also sees the edges of its port dummy and the ports of
    // north/south port dummies see none; with `with_comment_nodes` every node listed is followed by
    // its top and bottom comment nodes.
    LGraphAdapter(graph::LGraphArena& store, graph::LGraphId graph, NodeFilter node_filter, bool follow_port_dummies,
                  bool with_comment_nodes)
        : store_(&store), node_filter_(std::move(node_filter)), graph_(graph),
          follow_port_dummies_(follow_port_dummies), with_comment_nodes_(with_comment_nodes) {
        (void)store_->graph(graph_);  // an unknown graph aborts here
    }

    std::vector<NodeId> nodes() const {
        std::vector<NodeId> out;
        for (graph::LayerId layer : store_->graph(graph_).layers) {
            for (NodeId n : store_->layer(layer).nodes) {
                if (!node_filter_(*store_, n)) continue;
                out.push_back(n);
                if (!with_comment_nodes_) continue;
                const morvik::graph::PropertyMap& options = store_->node(n).properties;
                for (const auto* key : {&internal_properties::TOP_COMMENTS, &internal_properties::BOTTOM_COMMENTS}) {
                    if (const internal_properties::LNodeIds* comments = options.find(*key)) {
                        out.insert(out.end(), comments->begin(), comments->end());
                    }
                }
            }
        }
        return out;
    }
    morvik::graph::PropertyMap& graph_properties() { return store_->graph(graph_).properties; }

    morvik::graph::KVector get_node_size(NodeId n) const { return store_->node(n).size; }
    void set_node_size(NodeId n, morvik::graph::KVector size) { store_->node(n).size = size; }
    morvik::graph::KVector get_node_position(NodeId n) const { return store_->node(n).position; }
    morvik::graph::PropertyMap& node_properties(NodeId n) { return store_->node(n).properties; }
    bool node_is_compound(NodeId n) const {
        return store_->node(n).properties.get(internal_properties::COMPOUND_NODE);
    }
    std::vector<PortId> node_ports(NodeId n) const { return store_->node(n).ports; }
    std::vector<LabelId> node_labels(NodeId n) const { return store_->node(n).labels; }
    // Layered edges attach to ports only.
    std::vector<EdgeId> node_incoming_edges(NodeId) const { return {}; }
    std::vector<EdgeId> node_outgoing_edges(NodeId) const { return {}; }
    void store_node_padding(NodeId n, morvik::graph::Spacing padding) { store_->node(n).padding = padding; }
    void store_node_margins(NodeId n, morvik::graph::Spacing margins) { store_->node(n).margin = margins; }

    core::options_gen::PortSide get_port_side(PortId p) const { return store_->port(p).side; }
    morvik::graph::KVector get_port_position(PortId p) const { return store_->port(p).position; }
    void set_port_position(PortId p, morvik::graph::KVector position) { store_->port(p).position = position; }
    morvik::graph::KVector get_port_size(PortId p) const { return store_->port(p).size; }
    std::vector<LabelId> port_labels(PortId p) const { return store_->port(p).labels; }
    morvik::graph::PropertyMap& port_properties(PortId p) { return store_->port(p).properties; }
    std::vector<EdgeId> port_incoming_edges(PortId p) const { return port_edges(p, true); }
    std::vector<EdgeId> port_outgoing_edges(PortId p) const { return port_edges(p, false); }
    bool port_has_compound_connections(PortId p) const {
        return store_->port(p).properties.get(internal_properties::INSIDE_CONNECTIONS);
    }

    morvik::graph::KVector get_label_size(LabelId l) const { return store_->label(l).size; }
    morvik::graph::KVector get_label_position(LabelId l) const { return store_->label(l).position; }
    void set_label_position(LabelId l, morvik::graph::KVector position) { store_->label(l).position = position; }
    morvik::graph::PropertyMap& label_properties(LabelId l) { return store_->label(l).properties; }

    std::vector<LabelId> edge_labels(EdgeId e) const { return store_->edge(e).labels; }

private:
    // The port's own edges, then those of its port dummy (when followed), then the hidden
    // self-loops of its node that end (start) at it.
    std::vector<EdgeId> port_edges(PortId p, bool incoming) const {
        const graph::LPort& port = store_->port(p);
        if (!port.node) fail("port without node");
        const graph::LNode& owner = store_->node(*port.node);
        if (follow_port_dummies_ && owner.node_type == graph::NodeType::NORTH_SOUTH_PORT) return {};
        std::vector<EdgeId> out = incoming ? port.incoming_edges : port.outgoing_edges;
        if (follow_port_dummies_) {
            if (const std::optional<NodeId> dummy = port.properties.try_get(internal_properties::PORT_DUMMY)) {
                const std::vector<EdgeId> more =
                    incoming ? store_->node_incoming_edges(*dummy) : store_->node_outgoing_edges(*dummy);
                out.insert(out.end(), more.begin(), more.end());
            }
        }
        if (const loops::SelfLoopHolder* holder = owner.self_loop_holder.get()) {
            if (const std::optional<std::size_t> index = holder->find_port(p)) {
                const loops::SelfLoopPort& record = holder->port(*index);
                for (std::size_t i : incoming ? record.incoming : record.outgoing) out.push_back(holder->edge(i).edge);
            }
        }
        return out;
    }

    graph::LGraphArena* store_;
    NodeFilter node_filter_;
    graph::LGraphId graph_;
    bool follow_port_dummies_;
    bool with_comment_nodes_;
};

static_assert(core::adapters::AdapterGraph<LGraphAdapter<NormalNodes>>);
static_assert(core::adapters::AdapterGraph<LGraphAdapter<AnyNode>>);

}  // namespace morvik::alg_layered::lgraph_adapters
