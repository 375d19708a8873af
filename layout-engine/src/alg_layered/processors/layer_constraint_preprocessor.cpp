// Hides the FIRST_SEPARATE and LAST_SEPARATE nodes from layering: their edges are cut at the far
// end (remembered in ORIGINAL_OPPOSITE_PORT), neighbours left only with such edges become FIRST or
// LAST, and the nodes leave the layerless list. Every separate node is checked before any edge is
// cut, so an edge between two separate nodes fails whatever their order.
#include <algorithm>
#include <string>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/processors/layer_constraint_preprocessor.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::processors::layer_constraint_preprocessor {

namespace ip = internal_properties;
using options_gen::LayerConstraint;

namespace {

bool is_separate(LayerConstraint c) {
    return c == LayerConstraint::FIRST_SEPARATE || c == LayerConstraint::LAST_SEPARATE;
}

bool between_external_ports(const LGraphArena& store, LEdgeId edge) {
    return store.node(store.edge_source_node(edge)).node_type == NodeType::EXTERNAL_PORT &&
           store.node(store.edge_target_node(edge)).node_type == NodeType::EXTERNAL_PORT;
}

StepResult check(const LGraphArena& store, LNodeId node, LayerConstraint constraint) {
    if (constraint == LayerConstraint::FIRST_SEPARATE) {
        for (LEdgeId e : store.node_incoming_edges(node)) {
            if (!between_external_ports(store, e)) {
                return std::unexpected(std::string(
                    "Node has its layer constraint set to FIRST_SEPARATE, but has at least one incoming edge. "
                    "FIRST_SEPARATE nodes must not have incoming edges."));
            }
        }
    } else {
        for (LEdgeId e : store.node_outgoing_edges(node)) {
            if (!between_external_ports(store, e)) {
                return std::unexpected(std::string(
                    "Node has its layer constraint set to LAST_SEPARATE, but has at least one outgoing edge. "
                    "LAST_SEPARATE nodes must not have outgoing edges."));
            }
        }
    }
    return {};
}

bool has_connected_edges(const LGraphArena& store, LNodeId node) {
    for (LPortId p : store.node(node).ports) {
        if (!store.port(p).incoming_edges.empty() || !store.port(p).outgoing_edges.empty()) return true;
    }
    return false;
}

// Cuts the edge's far end off the hidden node and records the connection at the neighbour.
void detach(LGraphArena& store, LEdgeId edge, LNodeId hidden, HiddenNodeConnections kind) {
    graph::LEdge& e = store.edge(edge);
    if (!e.source || !e.target) return;  // both ends on the hidden node: cut already
    LPortId opposite;
    if (store.port(*e.source).node != hidden) {
        opposite = *e.source;
        store.edge_set_source(edge, std::nullopt);
    } else {
        opposite = *e.target;
        store.edge_set_target(edge, std::nullopt);
    }
    store.edge(edge).properties.set(ip::ORIGINAL_OPPOSITE_PORT, opposite);
    const std::optional<LNodeId> neighbour = store.port(opposite).node;
    if (!neighbour) fail(debug_text(opposite) + " has no node");
    graph::PropertyMap& options = store.node(*neighbour).properties;
    if (options.has(options_gen::LAYERING_LAYER_CONSTRAINT)) return;
    const HiddenNodeConnections combined = combine(options.get(HIDDEN_NODE_CONNECTIONS), kind);
    options.set(HIDDEN_NODE_CONNECTIONS, combined);
    if (has_connected_edges(store, *neighbour)) return;
    if (combined == HiddenNodeConnections::FIRST_SEPARATE) {
        options.set(options_gen::LAYERING_LAYER_CONSTRAINT, LayerConstraint::FIRST);
    } else if (combined == HiddenNodeConnections::LAST_SEPARATE) {
        options.set(options_gen::LAYERING_LAYER_CONSTRAINT, LayerConstraint::LAST);
    }
}

}  // namespace

StepResult process(LGraphArena& store, graph::LGraphId graph_id) {
    const std::vector<LNodeId> nodes = store.graph(graph_id).layerless_nodes;
    std::vector<LNodeId> separate;
    for (LNodeId node : nodes) {
        const LayerConstraint c = store.node(node).properties.get(options_gen::LAYERING_LAYER_CONSTRAINT);
        if (!is_separate(c)) continue;
        if (StepResult checked = check(store, node, c); !checked) return checked;
        separate.push_back(node);
    }
    if (separate.empty()) return {};

    ip::LNodeIds hidden;
    for (LNodeId node : separate) {
        const LayerConstraint c = store.node(node).properties.get(options_gen::LAYERING_LAYER_CONSTRAINT);
        const HiddenNodeConnections kind = c == LayerConstraint::FIRST_SEPARATE ? HiddenNodeConnections::FIRST_SEPARATE
                                                                                 : HiddenNodeConnections::LAST_SEPARATE;
        for (LEdgeId e : store.node_connected_edges(node)) detach(store, e, node, kind);
        hidden.push_back(node);
    }
    // The hidden nodes leave the layerless list in one pass, marked in the scratch ids.
    for (LNodeId node : nodes) store.node(node).id = 0;
    for (LNodeId node : hidden) store.node(node).id = 1;
    std::erase_if(store.graph(graph_id).layerless_nodes, [&](LNodeId n) { return store.node(n).id == 1; });
    store.graph(graph_id).properties.set(ip::HIDDEN_NODES, std::move(hidden));
    return {};
}

}  // namespace morvik::alg_layered::processors::layer_constraint_preprocessor
