// Breadth-first model-order layering: the real nodes in model order fill the newest layer until one
// depends on a node of it; each new layer gets a layer for label dummies in front of it.
#include <optional>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/p2layers/model_order_layering.hpp"
#include "alg_layered/p2layers/p2layers.hpp"

namespace morvik::alg_layered::p2layers::breadth_first_model_order {

StepResult process(LGraphArena& store, graph::LGraphId graph) {
    auto sorted = model_order_layering::sorted_real_nodes(
        store, graph, "The BF model order layer assigner requires all real nodes to have a model order.");
    // An error leaves before any layer has been created.
    if (!sorted) return std::unexpected(sorted.error());
    const std::vector<LNodeId>& real = *sorted;

    auto append_layer = [&] {
        const LayerId layer = store.create_layer(graph);
        store.graph(graph).layers.push_back(layer);
        return layer;
    };
    // The first layer exists even when there are no real nodes, and it has no label layer in front
    // of it.
    LayerId current = append_layer();
    std::optional<LayerId> labels;
    for (std::size_t k = 0; k < real.size(); ++k) {
        const LNodeId v = real[k];
        if (k > 0) {
            const std::vector<LEdgeId> incoming = store.node_incoming_edges(v);
            for (LEdgeId edge : incoming) {
                const LNodeId s = store.edge_source_node(edge);
                bool depends = false;
                if (store.node(s).node_type == NodeType::NORMAL) {
                    depends = store.node(s).layer == current;
                } else if (store.node(s).node_type == NodeType::LABEL) {
                    const std::vector<LEdgeId> into_label = store.node_incoming_edges(s);
                    // A label dummy stands for the source of its first incoming edge; one without
                    // incoming edges causes no dependency.
                    depends = !into_label.empty() && store.node(store.edge_source_node(into_label.front())).layer == current;
                }
                // The loop needs no break: after a match the current layer is new and empty, so no
                // later edge can match and a node opens at most one pair. With A in layer 0 and an
                // edge A to B, layer 1 is for labels and B goes to layer 2; a following C that
                // depends only on A joins B there.
                if (depends) {
                    labels = append_layer();
                    current = append_layer();
                }
            }
            // This runs after the dependency loop so that the label layer is the one directly
            // before the node's final layer. Labels that already have a layer stay where they are.
            for (LEdgeId edge : incoming) {
                const LNodeId s = store.edge_source_node(edge);
                if (store.node(s).node_type == NodeType::LABEL && !store.node(s).layer && labels) {
                    store.node_set_layer(s, *labels);
                }
            }
        }
        store.node_set_layer(v, current);
    }
    model_order_layering::finish(store, graph);
    return {};
}

}  // namespace morvik::alg_layered::p2layers::breadth_first_model_order
