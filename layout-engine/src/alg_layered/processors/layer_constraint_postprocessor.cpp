// After layering: FIRST nodes move to the end of the first layer and LAST nodes to the end of the
// last, with the label dummies at their far ends in layers of their own; emptied layers go; the
// hidden separate nodes come back in layers of their own in front of and behind all layers. The
// resulting layer order is S, A, the remaining layers, Z, T.
//
// Every move appends the node to its new layer, so a layer ends with its unmoved nodes followed by
// the nodes moved into it in the order of their last move. The moves are collected first and applied
// in one pass per layer, which gives that order without searching a layer per move.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/processors/layer_constraint_postprocessor.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::processors::layer_constraint_postprocessor {

namespace ip = internal_properties;
using options_gen::LayerConstraint;

namespace {

struct Move {
    LNodeId node;
    LayerId layer;
};

// Applies the moves: each moved node leaves its layer and is appended to the layer of its last move.
// The scratch ids mark the moves.
void apply(LGraphArena& store, graph::LGraphId graph_id, const std::vector<Move>& moves) {
    if (moves.empty()) return;
    for (std::size_t i = 0; i < moves.size(); ++i) store.node(moves[i].node).id = static_cast<std::int32_t>(i);
    std::vector<bool> last_move(moves.size());
    for (std::size_t i = 0; i < moves.size(); ++i) {
        last_move[i] = store.node(moves[i].node).id == static_cast<std::int32_t>(i);
    }
    constexpr std::int32_t MOVED = -1;
    for (const Move& m : moves) store.node(m.node).id = MOVED;
    for (LayerId l : store.graph(graph_id).layers) {
        std::erase_if(store.layer(l).nodes, [&](LNodeId n) { return store.node(n).id == MOVED; });
    }
    for (std::size_t i = 0; i < moves.size(); ++i) {
        if (!last_move[i]) continue;
        store.node(moves[i].node).layer = moves[i].layer;
        store.layer(moves[i].layer).nodes.push_back(moves[i].node);
    }
}

// Whether the node is the label dummy of an edge whose far end is a hidden FIRST_SEPARATE node
// (`incoming`) or LAST_SEPARATE node: hiding cut that end off, so the dummy has no edge on that side.
// A label dummy on an edge from (to) a node still in the graph stands for that node, which cannot
// share the first (last) layer with the edge's other end.
bool label_of_separate_edge(const LGraphArena& store, LNodeId node, bool incoming) {
    if (store.node(node).node_type != NodeType::LABEL) return false;
    return incoming ? store.node_incoming_edges(node).empty() : store.node_outgoing_edges(node).empty();
}

}  // namespace

StepResult process(LGraphArena& store, graph::LGraphId graph_id) {
    if (!store.graph(graph_id).layers.empty()) {
        const std::vector<LayerId> layers = store.graph(graph_id).layers;
        const LayerId first = layers.front();
        const LayerId last = layers.back();
        const LayerId a = store.create_layer(graph_id);
        const LayerId z = store.create_layer(graph_id);
        std::vector<Move> moves;
        for (LayerId layer : layers) {
            for (LNodeId node : store.layer(layer).nodes) {
                switch (store.node(node).properties.get(options_gen::LAYERING_LAYER_CONSTRAINT)) {
                    case LayerConstraint::FIRST: {
                        const std::vector<LEdgeId> incoming = store.node_incoming_edges(node);
                        for (LEdgeId e : incoming) {
                            if (!label_of_separate_edge(store, store.edge_source_node(e), true)) {
                                return std::unexpected(std::string(
                                    "Node has its layer constraint set to FIRST, but has at least one incoming edge "
                                    "that does not come from a FIRST_SEPARATE node."));
                            }
                        }
                        moves.push_back({node, first});
                        for (LEdgeId e : incoming) moves.push_back({store.edge_source_node(e), a});
                        break;
                    }
                    case LayerConstraint::LAST: {
                        const std::vector<LEdgeId> outgoing = store.node_outgoing_edges(node);
                        for (LEdgeId e : outgoing) {
                            if (!label_of_separate_edge(store, store.edge_target_node(e), false)) {
                                return std::unexpected(std::string(
                                    "Node has its layer constraint set to LAST, but has at least one outgoing edge "
                                    "that does not go to a LAST_SEPARATE node."));
                            }
                        }
                        moves.push_back({node, last});
                        for (LEdgeId e : outgoing) moves.push_back({store.edge_target_node(e), z});
                        break;
                    }
                    default: break;
                }
            }
        }
        apply(store, graph_id, moves);
        std::vector<LayerId>& list = store.graph(graph_id).layers;
        std::erase_if(list, [&](LayerId l) { return store.layer(l).nodes.empty(); });
        if (!store.layer(a).nodes.empty()) list.insert(list.begin(), a);
        if (!store.layer(z).nodes.empty()) list.push_back(z);
    }

    if (const ip::LNodeIds* stored = store.graph(graph_id).properties.find(ip::HIDDEN_NODES)) {
        const ip::LNodeIds hidden = *stored;
        const LayerId s = store.create_layer(graph_id);
        const LayerId t = store.create_layer(graph_id);
        for (LNodeId node : hidden) {
            const LayerConstraint c = store.node(node).properties.get(options_gen::LAYERING_LAYER_CONSTRAINT);
            if (c == LayerConstraint::FIRST_SEPARATE) {
                store.node_set_layer(node, s);
            } else if (c == LayerConstraint::LAST_SEPARATE) {
                store.node_set_layer(node, t);
            }
            for (LEdgeId e : store.node_connected_edges(node)) {
                graph::LEdge& edge = store.edge(e);
                if (edge.source && edge.target) continue;
                const std::optional<graph::LPortId> opposite = edge.properties.try_get(ip::ORIGINAL_OPPOSITE_PORT);
                if (!opposite) fail(debug_text(e) + " of a hidden node has no original opposite port");
                if (!edge.target) {
                    store.edge_set_target(e, *opposite);
                } else {
                    store.edge_set_source(e, *opposite);
                }
            }
        }
        std::vector<LayerId>& list = store.graph(graph_id).layers;
        if (!store.layer(s).nodes.empty()) list.insert(list.begin(), s);
        if (!store.layer(t).nodes.empty()) list.push_back(t);
    }
    return {};
}

}  // namespace morvik::alg_layered::processors::layer_constraint_postprocessor
