#include "alg_layered/p2layers/model_order_layering.hpp"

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
    store.graph(graph).layerless_nodes.clear();
    std::vector<LayerId> kept;
    for (LayerId layer : store.graph(graph).layers) {
        if (!store.layer(layer).nodes.empty()) kept.push_back(layer);
    }
    for (std::size_t i = 0; i < kept.size(); ++i) store.layer(kept[i]).id = static_cast<std::int32_t>(i);
    store.graph(graph).layers = std::move(kept);
}

}  // namespace morvik::alg_layered::p2layers::model_order_layering
