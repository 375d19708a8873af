// Depth-first model-order layering: the real nodes in model order go two layers behind the deepest
// layer of their predecessors (a label layer lies between); chains that start at nodes without
// predecessors are deferred until their depth is known. Layer indices grow in steps of two, and a
// layer's position equals its id until the common end renumbers them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/p2layers/model_order_layering.hpp"
#include "alg_layered/p2layers/p2layers.hpp"
#include "core/javacompat/int_arithmetic.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::p2layers::depth_first_model_order {

using core::javacompat::wrap_add;
using core::javacompat::wrap_sub;

namespace {

// Keeps two kinds of node: placed ones, which have a layer, and deferred ones, whose planned layer
// index sits in the node's scratch id until the whole chain is put into layers.
class DepthFirstModelOrder {
public:
    DepthFirstModelOrder(LGraphArena& store, graph::LGraphId graph) : store_(store), graph_(graph) {}

    void run(const std::vector<LNodeId>& real) {
        current_ = create_layer(0);
        if (real.empty()) return;
        // The first node is placed directly, not deferred, so its successors take the direct path
        // to layer 2 and beyond.
        store_.node_set_layer(real.front(), current_);
        for (std::size_t r = 1; r < real.size(); ++r) {
            const LNodeId v = real[r];
            if (connected(v)) {
                // The search starts at the current index, so a result equal to it means that no
                // placed predecessor lies deeper.
                const std::int32_t c = get_max_connected_layer(index_, v);
                if (!deferred_.empty() && c == index_) {
                    defer(v, wrap_add(index_, 2));
                    // The node must be deferred before its labels. With one layer present, a node
                    // for index 2 creates layers 1 and 2, and its label then finds layer 1;
                    // handled first, the label would create layers with ids 0 and 1.
                    for (LNodeId label : unplaced_label_sources(v)) defer(label, wrap_add(index_, 1));
                    index_ = wrap_add(index_, 2);
                } else if (!deferred_.empty()) {
                    // A placed predecessor lies deeper than the deferred chain, so the whole chain
                    // moves until its last node is level with it. For a chain at 0 and 2 and a
                    // predecessor at 6 the shift is 4: the chain lands at 4 and 6 and this node at
                    // 8.
                    const std::int32_t shift = wrap_sub(c, max_deferred_);
                    for (LNodeId w : deferred_) store_.node(w).id = wrap_add(store_.node(w).id, shift);
                    place_nodes_to_place();
                    place(v, wrap_add(c, 2));
                } else {
                    place(v, wrap_add(c, 2));
                }
            } else {
                // The old chain ends here and takes its planned indices unshifted. This comes
                // first so that the lookup below sees the layers of nodes that were deferred until
                // now.
                place_nodes_to_place();
                if (store_.node_incoming_edges(v).empty()) {
                    defer(v, 0);
                    current_ = store_.graph(graph_).layers.front();
                    // The next node is tested against the head of the new chain, which is deferred
                    // at index 0.
                    index_ = 0;
                } else {
                    place(v, wrap_add(get_max_connected_layer(0, v), 2));
                }
            }
        }
        // A chain still open after the last node has nothing deeper to attach to and keeps its
        // planned indices.
        if (!deferred_.empty()) place_nodes_to_place();
    }

private:
    LayerId create_layer(std::int32_t id) {
        const LayerId layer = store_.create_layer(graph_);
        store_.layer(layer).id = id;
        store_.graph(graph_).layers.push_back(layer);
        return layer;
    }

    // Whether the node stands at the current index: by its scratch number while nodes are deferred,
    // else by the id of its layer. A node placed directly keeps the scratch number it carried into
    // this layerer (phase 1's position), and the test reads that value as it is.
    bool stands_at_index(LNodeId node) const {
        if (!deferred_.empty()) return store_.node(node).id == index_;
        const std::optional<LayerId> layer = store_.node(node).layer;
        return layer && store_.layer(*layer).id == index_;
    }

    bool connected(LNodeId v) const {
        for (LEdgeId edge : store_.node_incoming_edges(v)) {
            const LNodeId s = store_.edge_source_node(edge);
            if (store_.node(s).node_type == NodeType::NORMAL) {
                if (stands_at_index(s)) return true;
            } else if (store_.node(s).node_type == NodeType::LABEL) {
                const std::vector<LEdgeId> into_label = store_.node_incoming_edges(s);
                // The label's own position is not tested; the source of its first incoming edge
                // stands for it.
                if (!into_label.empty() && stands_at_index(store_.edge_source_node(into_label.front()))) return true;
            }
        }
        return false;
    }

    // Returns at least the given index. Sources without a layer, deferred ones among them, add
    // nothing.
    std::int32_t get_max_connected_layer(std::int32_t index, LNodeId node) const {
        std::int32_t max = index;
        for (LEdgeId edge : store_.node_incoming_edges(node)) {
            const std::optional<LayerId> layer = store_.node(store_.edge_source_node(edge)).layer;
            if (layer && store_.layer(*layer).id > max) max = store_.layer(*layer).id;
        }
        return max;
    }

    std::vector<LNodeId> unplaced_label_sources(LNodeId v) const {
        std::vector<LNodeId> out;
        for (LEdgeId edge : store_.node_incoming_edges(v)) {
            const LNodeId s = store_.edge_source_node(edge);
            if (store_.node(s).node_type == NodeType::LABEL && !store_.node(s).layer) out.push_back(s);
        }
        return out;
    }

    // The node gets no layer yet; its position in the deferred list also decides when its layers
    // are created.
    void defer(LNodeId node, std::int32_t index) {
        store_.node(node).id = index;
        deferred_.push_back(node);
        if (index > max_deferred_) max_deferred_ = index;
    }

    // The layer at position i (with its label layer at i - 1), created when the list ends at i - 1.
    void place(LNodeId v, std::int32_t i) {
        const std::vector<LayerId>& layers = store_.graph(graph_).layers;
        if (i >= 1 && static_cast<std::int64_t>(layers.size()) > i) {
            current_ = layers[static_cast<std::size_t>(i)];
            labels_ = layers[static_cast<std::size_t>(i) - 1];
        } else {
            if (i < 1 || static_cast<std::int64_t>(layers.size()) != static_cast<std::int64_t>(i) - 1) {
                fail("model-order layering placed a node at index " + std::to_string(i) + " of " +
                     std::to_string(layers.size()) + " layers");
            }
            // The label layer is created first because each layer's id must equal its position in
            // the list.
            labels_ = create_layer(wrap_sub(i, 1));
            current_ = create_layer(i);
        }
        // The node just placed becomes the one that the next node's connection is tested against.
        index_ = i;
        store_.node_set_layer(v, current_);
        for (LNodeId label : unplaced_label_sources(v)) store_.node_set_layer(label, *labels_);
    }

    void place_nodes_to_place() {
        // The caller has to compute any shift before this call, since the maximum is cleared here.
        max_deferred_ = 0;
        for (LNodeId w : deferred_) {
            const std::int32_t i = store_.node(w).id;
            const std::vector<LayerId>& layers = store_.graph(graph_).layers;
            // The signed 64-bit size keeps a negative index negative in the comparison below.
            const auto size = static_cast<std::int64_t>(layers.size());
            if (i < 0 || i >= size + 2) {
                fail("model-order layering deferred a node to index " + std::to_string(i) + " of " +
                     std::to_string(size) + " layers");
            }
            // Layers are added in pairs: with 3 layers, index 4 creates 3 and 4, while index 5 has
            // already failed above.
            if (size <= i) {
                create_layer(wrap_sub(i, 1));
                create_layer(i);
            }
            store_.node_set_layer(w, store_.graph(graph_).layers[static_cast<std::size_t>(i)]);
        }
        deferred_.clear();
    }

    LGraphArena& store_;
    graph::LGraphId graph_;
    LayerId current_{};
    // Empty until the first call of place, which sets it in both branches before reading it.
    std::optional<LayerId> labels_;
    std::vector<LNodeId> deferred_;
    // Index of the layer, placed or planned, that the next node must connect to in order to
    // continue the chain.
    std::int32_t index_ = 0;
    // Deepest planned index among the deferred nodes, 0 when there are none.
    std::int32_t max_deferred_ = 0;
};

}  // namespace

StepResult process(LGraphArena& store, graph::LGraphId graph) {
    auto sorted = model_order_layering::sorted_real_nodes(
        store, graph, "The DF model order layer assigner requires all real nodes to have a model order.");
    if (!sorted) return std::unexpected(sorted.error());
    DepthFirstModelOrder(store, graph).run(*sorted);
    // Must come last, as the layering relies on layer ids that equal list positions.
    model_order_layering::finish(store, graph);
    return {};
}

}  // namespace morvik::alg_layered::p2layers::depth_first_model_order
