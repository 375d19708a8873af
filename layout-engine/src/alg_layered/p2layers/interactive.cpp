// Interactive layering: nodes whose horizontal extents overlap share a layer, layers run from left to
// right; a repair pass then moves edge targets rightwards until every edge points forwards.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_set>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/p2layers/p2layers.hpp"
#include "core/duvaved/float_ops.hpp"
#include "core/javacompat/math_min_max.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::p2layers::interactive {

using core::duvaved::max_ignoring_nan;

namespace {

struct Span {
    double start;
    double end;
    std::vector<LNodeId> nodes;
};

// An insertion-ordered set of nodes, first in first out.
struct NodeQueue {
    std::deque<LNodeId> order;
    std::unordered_set<std::uint32_t> members;

    bool add(LNodeId node) {
        if (!members.insert(node.value).second) return false;
        order.push_back(node);
        return true;
    }
    LNodeId take() {
        const LNodeId node = order.front();
        order.pop_front();
        members.erase(node.value);
        return node;
    }
};

std::int32_t layer_id_of(const LGraphArena& store, LNodeId node) {
    const std::optional<LayerId> layer = store.node(node).layer;
    if (!layer) fail(morvik::graph::debug_text(node) + " has no layer during the interactive repair");
    return store.layer(*layer).id;
}

// Examines the node: every target of its outgoing edges that does not lie right of it moves into the
// layer right after it (layer ids equal positions here). Returns the moved nodes in move order.
// Without cycles no node ends more layers right than the graph has nodes; a layer beyond
// `layer_bound` means the edges run in a cycle, which would push nodes rightwards for ever.
std::vector<LNodeId> check_node(LGraphArena& store, LNodeId node, graph::LGraphId graph, std::size_t layer_bound) {
    store.node(node).id = 1;
    const std::int32_t l = layer_id_of(store, node);
    std::vector<LNodeId> moved;
    for (LEdgeId edge : store.node_outgoing_edges(node)) {
        const LNodeId target = store.edge_target_node(edge);
        if (target == node || layer_id_of(store, target) > l) continue;
        const auto i = static_cast<std::size_t>(l) + 1;
        std::vector<LayerId>& layers = store.graph(graph).layers;
        LayerId next;
        if (layers.size() == i) {
            if (i >= layer_bound) fail("interactive layering met a cycle at " + morvik::graph::debug_text(target));
            next = store.create_layer(graph);
            store.layer(next).id = static_cast<std::int32_t>(i);
            store.graph(graph).layers.push_back(next);
        } else if (i < layers.size()) {
            next = layers[i];
        } else {
            fail("interactive layering: layer ids out of step with their positions");
        }
        store.node_set_layer(target, next);
        moved.push_back(target);
    }
    return moved;
}

}  // namespace

StepResult process(LGraphArena& store, graph::LGraphId graph) {
    const std::vector<LNodeId> nodes = store.graph(graph).layerless_nodes;

    std::vector<Span> spans;
    for (LNodeId node : nodes) {
        const double minx = store.node(node).position.x;
        const double maxx = max_ignoring_nan(minx + 1, minx + store.node(node).size.x);
        std::size_t k = 0;
        std::size_t found = spans.size();
        while (k < spans.size()) {
            Span& span = spans[k];
            if (span.start >= maxx) break;
            if (span.end > minx) {
                if (found == spans.size()) {
                    span.nodes.push_back(node);
                    span.start = core::javacompat::math_min(span.start, minx);
                    span.end = max_ignoring_nan(span.end, maxx);
                    found = k;
                } else {
                    Span& into = spans[found];
                    into.nodes.insert(into.nodes.end(), span.nodes.begin(), span.nodes.end());
                    into.end = max_ignoring_nan(into.end, span.end);
                    spans.erase(spans.begin() + static_cast<std::ptrdiff_t>(k));
                    continue;
                }
            }
            ++k;
        }
        if (found == spans.size()) {
            spans.insert(spans.begin() + static_cast<std::ptrdiff_t>(k), Span{minx, maxx, {node}});
        }
    }

    for (std::size_t k = 0; k < spans.size(); ++k) {
        const LayerId layer = store.create_layer(graph);
        store.layer(layer).id = static_cast<std::int32_t>(k);
        store.graph(graph).layers.push_back(layer);
        for (LNodeId node : spans[k].nodes) {
            store.node_set_layer(node, layer);
            store.node(node).id = 0;
        }
    }

    const std::size_t layer_bound = spans.size() + nodes.size();
    for (LNodeId node : nodes) {
        if (store.node(node).id != 0) continue;
        NodeQueue work;
        for (LNodeId moved : check_node(store, node, graph, layer_bound)) work.add(moved);
        while (!work.order.empty()) {
            for (LNodeId moved : check_node(store, work.take(), graph, layer_bound)) work.add(moved);
        }
    }

    // Emptied layers leave the list; the others keep their ids.
    std::vector<LayerId> kept;
    for (LayerId layer : store.graph(graph).layers) {
        if (!store.layer(layer).nodes.empty()) kept.push_back(layer);
    }
    store.graph(graph).layers = std::move(kept);
    store.graph(graph).layerless_nodes.clear();
    return {};
}

}  // namespace morvik::alg_layered::p2layers::interactive
