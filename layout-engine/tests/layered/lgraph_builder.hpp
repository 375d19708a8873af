// The one builder of small layered stores for the layered tests: a top graph with layerless nodes
// or layers of nodes, ports on sides, edges between ports or nodes, labels and nested graphs.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"

namespace lgraph_builder {

using morvik::alg_layered::graph::Layer;
using morvik::alg_layered::graph::LayerId;
using morvik::alg_layered::graph::LEdgeId;
using morvik::alg_layered::graph::LGraphArena;
using morvik::alg_layered::graph::LGraphId;
using morvik::alg_layered::graph::LLabelId;
using morvik::alg_layered::graph::LNodeId;
using morvik::alg_layered::graph::LPortId;
using morvik::alg_layered::graph::NodeType;
using morvik::core::options_gen::PortSide;
using morvik::graph::KVector;

struct LGraphBuilder {
    LGraphArena store;
    LGraphId graph;

    LGraphBuilder() : graph(store.create_graph()) {}

    // A node of the graph (the top graph unless one is given) appended to its layerless nodes.
    LNodeId node(KVector size = {}, NodeType type = NodeType::NORMAL, std::optional<LGraphId> in = std::nullopt) {
        const LGraphId g = in.value_or(graph);
        const LNodeId n = store.create_node(g);
        store.node(n).size = size;
        store.node(n).node_type = type;
        store.graph(g).layerless_nodes.push_back(n);
        return n;
    }

    // A new last layer of the graph (the top graph unless one is given).
    LayerId layer(std::optional<LGraphId> in = std::nullopt) {
        const LGraphId g = in.value_or(graph);
        const LayerId l = store.create_layer(g);
        store.graph(g).layers.push_back(l);
        return l;
    }

    // A node of the layer's graph placed at the end of the layer.
    LNodeId node_in(LayerId l, KVector size = {}, NodeType type = NodeType::NORMAL) {
        const LNodeId n = store.create_node(*store.layer(l).graph);
        store.node(n).size = size;
        store.node(n).node_type = type;
        store.node_set_layer(n, l);
        return n;
    }

    // New layers of the top graph holding the given numbers of nodes; the nodes per layer.
    std::vector<std::vector<LNodeId>> layers(std::initializer_list<std::size_t> counts) {
        std::vector<std::vector<LNodeId>> out;
        for (std::size_t count : counts) {
            const LayerId l = layer();
            auto& nodes = out.emplace_back();
            for (std::size_t i = 0; i < count; ++i) nodes.push_back(node_in(l));
        }
        return out;
    }

    // A port appended to the node's ports, its side set by the anchor rule.
    LPortId port(LNodeId n, PortSide side = PortSide::UNDEFINED, KVector size = {}, KVector position = {}) {
        const LPortId p = store.create_port();
        store.port(p).size = size;
        store.port(p).position = position;
        store.port_set_node(p, n);
        store.port_set_side(p, side);
        return p;
    }

    LEdgeId edge(LPortId source, LPortId target) {
        const LEdgeId e = store.create_edge();
        store.edge_set_source(e, source);
        store.edge_set_target(e, target);
        return e;
    }

    // An edge from a new EAST port of `source` to a new WEST port of `target`.
    LEdgeId connect(LNodeId source, LNodeId target) {
        const LPortId out = port(source, PortSide::EAST);
        const LPortId in = port(target, PortSide::WEST);
        return edge(out, in);
    }

    LLabelId node_label(LNodeId n, std::string_view text, KVector size = {}) {
        const LLabelId l = label(text, size);
        store.node(n).labels.push_back(l);
        return l;
    }
    LLabelId port_label(LPortId p, std::string_view text, KVector size = {}) {
        const LLabelId l = label(text, size);
        store.port(p).labels.push_back(l);
        return l;
    }
    LLabelId edge_label(LEdgeId e, std::string_view text, KVector size = {}) {
        const LLabelId l = label(text, size);
        store.edge(e).labels.push_back(l);
        return l;
    }

    // A graph nested in the node: its parent is the node, and the node's nested graph is it.
    LGraphId nested(LNodeId parent) {
        const LGraphId g = store.create_graph();
        store.graph(g).parent_node = parent;
        store.node(parent).nested_graph = g;
        return g;
    }

    // A node of the given type at the end of the layer.
    LNodeId typed_node_in(LayerId l, NodeType type) { return node_in(l, {}, type); }

    // The internal links of the crossing-minimisation tests: a port's north/south dummy, the origin
    // port of a dummy's port, a node's layout unit and its successor constraints.
    void port_dummy(LPortId port, LNodeId dummy) {
        store.port(port).properties.set(morvik::alg_layered::internal_properties::PORT_DUMMY, dummy);
    }
    void origin(LPortId port, LPortId origin_port) {
        namespace ip = morvik::alg_layered::internal_properties;
        store.port(port).properties.set(ip::ORIGIN, ip::Origin::lport(origin_port));
    }
    void node_origin(LNodeId n, LNodeId origin_node) {
        namespace ip = morvik::alg_layered::internal_properties;
        store.node(n).properties.set(ip::ORIGIN, ip::Origin::lnode(origin_node));
    }
    void layout_unit(LNodeId n, LNodeId unit) {
        store.node(n).properties.set(morvik::alg_layered::internal_properties::IN_LAYER_LAYOUT_UNIT, unit);
    }
    void successors(LNodeId n, std::vector<LNodeId> below) {
        store.node(n).properties.set(morvik::alg_layered::internal_properties::IN_LAYER_SUCCESSOR_CONSTRAINTS,
                                     std::move(below));
    }

private:
    LLabelId label(std::string_view text, KVector size) {
        const LLabelId l = store.create_label(text);
        store.label(l).size = size;
        return l;
    }
};

}  // namespace lgraph_builder
