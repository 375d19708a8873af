#include "alg_layered/p2layers/model_order_layering.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "core/javacompat/tim_sort.hpp"

namespace morvik::alg_layered::p2layers::model_order_layering {

namespace ip = internal_properties;

namespace {

// While leftover nodes are placed, each listed layer's id is its position plus the id of the first
// layer, so that a layer's position is found without a walk over the list.
std::optional<std::size_t> layer_position(const LGraphArena& store, graph::LGraphId graph, LNodeId node) {
    const std::optional<LayerId> layer = store.node(node).layer;
    const std::vector<LayerId>& layers = store.graph(graph).layers;
    if (!layer || layers.empty()) return std::nullopt;
    const std::int64_t p = static_cast<std::int64_t>(store.layer(*layer).id) - store.layer(layers.front()).id;
    if (p < 0 || p >= static_cast<std::int64_t>(layers.size()) || layers[static_cast<std::size_t>(p)] != *layer) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(p);
}

void place_leftover_nodes(LGraphArena& store, graph::LGraphId graph) {
    const std::vector<LNodeId> layerless = store.graph(graph).layerless_nodes;
    for (std::size_t i = 0; i < store.graph(graph).layers.size(); ++i) {
        store.layer(store.graph(graph).layers[i]).id = static_cast<std::int32_t>(i);
    }
    for (LNodeId node : layerless) {
        if (store.node(node).layer) continue;
        std::optional<LayerId> into;
        for (LEdgeId edge : store.node_outgoing_edges(node)) {
            const std::optional<std::size_t> p = layer_position(store, graph, store.edge_target_node(edge));
            if (!p) continue;
            if (*p == 0) {
                into = store.create_layer(graph);
                std::vector<LayerId>& layers = store.graph(graph).layers;
                store.layer(*into).id = store.layer(layers.front()).id - 1;
                layers.insert(layers.begin(), *into);
            } else {
                into = store.graph(graph).layers[*p - 1];
            }
            break;
        }
        if (!into) {
            for (LEdgeId edge : store.node_incoming_edges(node)) {
                const std::optional<std::size_t> p = layer_position(store, graph, store.edge_source_node(edge));
                if (!p) continue;
                if (*p + 1 == store.graph(graph).layers.size()) {
                    into = store.create_layer(graph);
                    store.layer(*into).id = store.layer(store.graph(graph).layers.back()).id + 1;
                    store.graph(graph).layers.push_back(*into);
                } else {
                    into = store.graph(graph).layers[*p + 1];
                }
                break;
            }
        }
        if (!into) {
            if (store.graph(graph).layers.empty()) store.graph(graph).layers.push_back(store.create_layer(graph));
            into = store.graph(graph).layers.front();
        }
        store.node_set_layer(node, *into);
    }
}

// Model order and edge direction can disagree (cycle breaking does not follow the model order, and
// layer constraints reverse edges): a node may then stand in the layer of a predecessor or before
// it. Every such node moves to the layer just behind its last predecessor, in topological order of
// the graph (which cycle breaking made acyclic), so that every edge leads into a later layer as the
// later phases require. Nodes in order keep their layers; moved nodes go to the end of their new
// layer's list, in the order they are met. Returns whether anything moved.
bool move_behind_predecessors(LGraphArena& store, graph::LGraphId graph) {
    std::vector<LayerId>& layers = store.graph(graph).layers;
    std::vector<LNodeId> nodes;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        store.layer(layers[i]).id = static_cast<std::int32_t>(i);
        for (LNodeId n : store.layer(layers[i]).nodes) nodes.push_back(n);
    }
    const auto position = [&](LNodeId n) { return static_cast<std::size_t>(store.layer(*store.node(n).layer).id); };
    bool backwards = false;
    for (LNodeId n : nodes) {
        for (LEdgeId e : store.node_outgoing_edges(n)) {
            const LNodeId t = store.edge_target_node(e);
            if (t != n && store.node(t).layer && position(t) <= position(n)) backwards = true;
        }
    }
    if (!backwards) return false;
    // Scratch: a node's LNode::id is its index in `nodes`.
    std::vector<std::int32_t> saved_ids;
    saved_ids.reserve(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        saved_ids.push_back(store.node(nodes[i]).id);
        store.node(nodes[i]).id = static_cast<std::int32_t>(i);
    }
    const auto index_of = [&](LNodeId n) -> std::optional<std::size_t> {
        const std::int32_t id = store.node(n).id;
        if (!store.node(n).layer || id < 0 || static_cast<std::size_t>(id) >= nodes.size() ||
            nodes[static_cast<std::size_t>(id)] != n) {
            return std::nullopt;
        }
        return static_cast<std::size_t>(id);
    };
    std::vector<std::size_t> pending(nodes.size(), 0);
    std::vector<std::size_t> wanted(nodes.size(), 0);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        wanted[i] = position(nodes[i]);
        for (LEdgeId e : store.node_outgoing_edges(nodes[i])) {
            const std::optional<std::size_t> t = index_of(store.edge_target_node(e));
            if (t && *t != i) ++pending[*t];
        }
    }
    std::vector<std::size_t> ready;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (pending[i] == 0) ready.push_back(i);
    }
    std::vector<LNodeId> moved;
    for (std::size_t head = 0; head < ready.size(); ++head) {
        const std::size_t i = ready[head];
        const LNodeId n = nodes[i];
        if (wanted[i] != position(n)) moved.push_back(n);
        for (LEdgeId e : store.node_outgoing_edges(n)) {
            const std::optional<std::size_t> t = index_of(store.edge_target_node(e));
            if (!t || *t == i) continue;
            wanted[*t] = std::max(wanted[*t], wanted[i] + 1);
            if (--pending[*t] == 0) ready.push_back(*t);
        }
    }
    // The moved nodes leave their old layers in one pass per layer and are appended to their new
    // layers in the order they were met, as moving them one by one would leave the lists.
    std::vector<LayerId> left;
    for (LNodeId n : moved) {
        const std::size_t to = wanted[static_cast<std::size_t>(store.node(n).id)];
        while (layers.size() <= to) {
            const LayerId fresh = store.create_layer(graph);
            store.layer(fresh).id = static_cast<std::int32_t>(layers.size());
            layers.push_back(fresh);
        }
        left.push_back(*store.node(n).layer);
        store.node(n).layer = layers[to];
    }
    std::sort(left.begin(), left.end());
    left.erase(std::unique(left.begin(), left.end()), left.end());
    for (LayerId layer : left) {
        std::erase_if(store.layer(layer).nodes, [&](LNodeId n) { return store.node(n).layer != layer; });
    }
    for (LNodeId n : moved) store.layer(*store.node(n).layer).nodes.push_back(n);
    for (std::size_t i = 0; i < nodes.size(); ++i) store.node(nodes[i]).id = saved_ids[i];
    return !moved.empty();
}

}  // namespace

std::expected<std::vector<LNodeId>, std::string> sorted_real_nodes(const LGraphArena& store, graph::LGraphId graph,
                                                                   std::string_view message) {
    std::vector<LNodeId> real;
    for (LNodeId node : store.graph(graph).layerless_nodes) {
        if (store.node(node).node_type == graph::NodeType::NORMAL) real.push_back(node);
    }
    std::optional<std::string> failure;
    core::javacompat::tim_sort(real, [&](LNodeId a, LNodeId b) -> int {
        const morvik::graph::PropertyMap& pa = store.node(a).properties;
        const morvik::graph::PropertyMap& pb = store.node(b).properties;
        if (!pa.has(ip::MODEL_ORDER) || !pb.has(ip::MODEL_ORDER)) {
            if (!failure) failure = std::string(message);
            return 0;
        }
        const std::int32_t* ma = pa.find(ip::MODEL_ORDER);
        const std::int32_t* mb = pb.find(ip::MODEL_ORDER);
        const std::int32_t va = ma ? *ma : 0;
        const std::int32_t vb = mb ? *mb : 0;
        return va < vb ? -1 : va > vb ? 1 : 0;
    });
    if (failure) return std::unexpected(*failure);
    return real;
}

void finish(LGraphArena& store, graph::LGraphId graph) {
    place_leftover_nodes(store, graph);
    (void)move_behind_predecessors(store, graph);
    store.graph(graph).layerless_nodes.clear();
    std::vector<LayerId> kept;
    for (LayerId layer : store.graph(graph).layers) {
        if (!store.layer(layer).nodes.empty()) kept.push_back(layer);
    }
    for (std::size_t i = 0; i < kept.size(); ++i) store.layer(kept[i]).id = static_cast<std::int32_t>(i);
    store.graph(graph).layers = std::move(kept);
}

}  // namespace morvik::alg_layered::p2layers::model_order_layering
