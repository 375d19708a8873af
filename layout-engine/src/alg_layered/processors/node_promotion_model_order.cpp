// Node promotion by model order: left to right, a node moves one layer towards the end when the next
// layer holds a node that came earlier in the input (or no input node at all); right to left, one
// layer towards the front when the previous layer holds a node that came later. A moved node drags
// along the neighbours that would otherwise share its new layer. Layer numbers count from the front.
//
// Sweeps repeat while a sweep moves a node. Left to right that need not end: two nodes alone in
// consecutive layers, the first with the larger model order and an edge to the second, move on one
// layer in every sweep. The sweeps therefore end after a sweep that moved the whole layering up by
// one number and did nothing else (every later sweep would repeat it), or, as a backstop for other
// drifts, after 2 x (nodes + input layers) sweeps; the layering reached is applied. Right to left
// needs no bound: a node moves by its own decision only from a positive number, always down, and
// nothing ever moves up.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/p3order/sort_orders.hpp"
#include "alg_layered/processors/node_promotion.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::processors::node_promotion {

namespace ip = internal_properties;

namespace {

constexpr std::uint32_t NONE = BiLayerMap::NONE;

struct ModelOrderPromotion {
    const LGraphArena& store;
    bool left_to_right;
    std::vector<LNodeId> all_nodes;
    std::vector<std::pair<bool, std::int32_t>> orders;
    BiLayerMap map;
    std::vector<std::uint64_t> stamp;
    std::uint64_t stamp_counter = 0;
    std::vector<bool> in_queue;

    std::uint32_t number_of(LNodeId node) const {
        const std::int32_t id = store.node(node).id;
        if (id < 0 || static_cast<std::size_t>(id) >= all_nodes.size() || all_nodes[static_cast<std::size_t>(id)] != node) {
            fail("model-order node promotion reached a node outside the graph's layers");
        }
        return static_cast<std::uint32_t>(id);
    }

    // The first incoming (outgoing) edge in port order.
    std::optional<LEdgeId> first_edge(LNodeId node, bool incoming) const {
        for (graph::LPortId port : store.node(node).ports) {
            const std::vector<LEdgeId>& list =
                incoming ? store.port(port).incoming_edges : store.port(port).outgoing_edges;
            if (!list.empty()) return list.front();
        }
        return std::nullopt;
    }

    std::int64_t layer_of(LNodeId node) const { return map.layer_of(number_of(node)); }

    // Moves the node one number on and returns its neighbours on that side that now share its number.
    std::vector<std::uint32_t> promote_node_by_model_order(std::uint32_t n) {
        const std::int64_t wide = std::int64_t{map.layer_of(n)} + (left_to_right ? 1 : -1);
        if (wide > std::numeric_limits<std::int32_t>::max() || wide < std::numeric_limits<std::int32_t>::min()) {
            fail("model-order node promotion ran out of layer numbers");
        }
        const std::int32_t target = static_cast<std::int32_t>(wide);
        map.put(target, n);
        std::vector<std::uint32_t> result;
        const std::uint64_t mark = ++stamp_counter;
        const LNodeId node = all_nodes[n];
        for (graph::LPortId port : store.node(node).ports) {
            const std::vector<LEdgeId>& list =
                left_to_right ? store.port(port).outgoing_edges : store.port(port).incoming_edges;
            for (LEdgeId e : list) {
                const std::uint32_t other =
                    number_of(left_to_right ? store.edge_target_node(e) : store.edge_source_node(e));
                // A self-loop would drag its own node on for ever.
                if (other == n || map.layer_of(other) != target || stamp[other] == mark) continue;
                stamp[other] = mark;
                result.push_back(other);
            }
        }
        return result;
    }

    bool decide(std::uint32_t n, std::int32_t layer) const {
        const auto [holds, m] = orders[n];
        if (!holds) return false;
        if (left_to_right ? map.highest_number() <= layer : map.lowest_number() >= layer) return false;
        std::int32_t bound = 0;
        if (left_to_right ? map.largest_model_order(layer, bound) && bound > m
                          : map.smallest_model_order(layer, bound) && bound < m) {
            return false;
        }
        // The target exists as a number (5.2), so it does not overflow.
        const std::int32_t target = left_to_right ? layer + 1 : layer - 1;
        if (map.size(target) == 0) return true;
        // Out of order sticks once set, so it is whether any node of the target holds a smaller
        // (larger) order; open and label-seen change only before the first node holding an order.
        const bool out_of_order = left_to_right ? map.smallest_model_order(target, bound) && bound < m
                                                : map.largest_model_order(target, bound) && bound > m;
        bool open = true, label_seen = false;
        const LNodeId node = all_nodes[n];
        for (std::uint32_t t = map.first(target); t != NONE && open; t = map.next(t)) {
            if (orders[t].first) {
                open = false;
                break;
            }
            const LNodeId label = all_nodes[t];
            if (store.node(label).node_type != NodeType::LABEL) continue;
            label_seen = true;
            const std::optional<LEdgeId> in = first_edge(label, true), out = first_edge(label, false);
            // A label dummy whose edge lost an end for the time being (a node the layer constraints
            // took out until the constraints are restored) is not measured: it counts as a label on
            // another edge.
            if (!in || !out) continue;
            if (left_to_right && store.edge_source_node(*in) == node) {
                open = layer_of(store.edge_target_node(*out)) - layer_of(node) >= 3;
            } else if (!left_to_right && store.edge_target_node(*out) == node) {
                open = layer_of(node) - layer_of(store.edge_source_node(*in)) >= 3;
            }
        }
        if (label_seen && open) {
            // Without the partner edge the rule below decides.
            const std::optional<LEdgeId> edge = first_edge(node, !left_to_right);
            if (edge) {
                const LNodeId partner = left_to_right ? store.edge_target_node(*edge) : store.edge_source_node(*edge);
                const std::int64_t distance =
                    left_to_right ? layer_of(partner) - layer_of(node) : layer_of(node) - layer_of(partner);
                if (distance < 3 && store.node(partner).node_type == NodeType::NORMAL) return false;
            }
        }
        return out_of_order || open;
    }

    void shift(std::uint32_t n) {
        std::deque<std::uint32_t> queue;
        for (std::uint32_t x : promote_node_by_model_order(n)) {
            queue.push_back(x);
            in_queue[x] = true;
        }
        while (!queue.empty()) {
            const std::uint32_t x = queue.front();
            queue.pop_front();
            in_queue[x] = false;
            for (std::uint32_t y : promote_node_by_model_order(x)) {
                if (in_queue[y]) continue;
                queue.push_back(y);
                in_queue[y] = true;
            }
        }
    }

    // One sweep over the layer numbers; returns how many nodes moved by their own decision.
    std::int64_t sweep() {
        std::int64_t shifts = 0;
        auto visit = [&](std::int32_t layer) {
            if (!map.has_number(layer)) return;
            std::uint32_t current = map.first(layer);
            while (current != NONE) {
                // Only the decided node leaves this number's list, so its successor is next either way.
                const std::uint32_t following = map.next(current);
                if (decide(current, layer)) {
                    shift(current);
                    ++shifts;
                }
                current = following;
            }
        };
        if (left_to_right) {
            const std::int64_t k = static_cast<std::int64_t>(map.layer_numbers().size());
            for (std::int64_t layer = k - 2; layer >= 0; --layer) visit(static_cast<std::int32_t>(layer));
        } else {
            for (std::int64_t layer = 1; layer < static_cast<std::int64_t>(map.layer_numbers().size()); ++layer) {
                visit(static_cast<std::int32_t>(layer));
            }
        }
        return shifts;
    }

    struct Snapshot {
        std::size_t number_count = 0;
        std::unordered_map<std::int32_t, std::vector<std::uint32_t>> lists;
    };
    Snapshot snapshot() const {
        Snapshot s;
        s.number_count = map.layer_numbers().size();
        for (std::int32_t k : map.layer_numbers()) {
            std::vector<std::uint32_t> list = map.list(k);
            if (!list.empty()) s.lists.emplace(k, std::move(list));
        }
        return s;
    }
    // Whether the layering now is the one before, every list moved up one number, and one new number.
    bool moved_up_by_one(const Snapshot& before) const {
        if (map.layer_numbers().size() != before.number_count + 1) return false;
        for (std::int32_t k : map.layer_numbers()) {
            const std::vector<std::uint32_t> list = map.list(k);
            if (list.empty()) continue;
            const auto it = k == std::numeric_limits<std::int32_t>::min() ? before.lists.end() : before.lists.find(k - 1);
            if (it == before.lists.end() || it->second != list) return false;
        }
        return true;
    }
};

}  // namespace

RunStats run_model_order(LGraphArena& store, LGraphId graph, bool left_to_right) {
    ModelOrderPromotion promotion{store, left_to_right, {}, {}, {}, {}, 0, {}};
    const std::vector<LayerId> layers = store.graph(graph).layers;
    std::int32_t counter = 0;
    for (std::size_t k = 0; k < layers.size(); ++k) {
        store.layer(layers[k]).id = static_cast<std::int32_t>(k);
        for (LNodeId node : store.layer(layers[k]).nodes) {
            store.node(node).id = counter++;
            promotion.all_nodes.push_back(node);
            const morvik::graph::PropertyMap& properties = store.node(node).properties;
            promotion.orders.emplace_back(properties.has(ip::MODEL_ORDER), properties.try_get(ip::MODEL_ORDER).value_or(0));
        }
    }
    const std::size_t n = promotion.all_nodes.size();
    promotion.map = BiLayerMap(promotion.orders);
    promotion.stamp.assign(n, 0);
    promotion.in_queue.assign(n, false);
    // Each layer by falling (left to right) or rising (right to left) model order, by the standard
    // stable sort; a node without an order compares equal to every node.
    for (std::size_t k = 0; k < layers.size(); ++k) {
        std::vector<LNodeId> sorted = store.layer(layers[k]).nodes;
        p3order::standard_stable_sort(sorted, [&](LNodeId a, LNodeId b) {
            const std::optional<std::int32_t> ma = store.node(a).properties.try_get(ip::MODEL_ORDER);
            const std::optional<std::int32_t> mb = store.node(b).properties.try_get(ip::MODEL_ORDER);
            return ma && mb && (left_to_right ? *ma > *mb : *ma < *mb);
        });
        for (LNodeId node : sorted) promotion.map.put(static_cast<std::int32_t>(k), promotion.number_of(node));
    }

    RunStats stats;
    const std::int64_t backstop = 2 * (static_cast<std::int64_t>(n) + static_cast<std::int64_t>(layers.size()));
    while (true) {
        ModelOrderPromotion::Snapshot before;
        if (left_to_right) before = promotion.snapshot();
        const std::int64_t shifts = promotion.sweep();
        ++stats.passes;
        stats.accepted += shifts;
        if (shifts == 0) break;
        if (left_to_right && promotion.moved_up_by_one(before)) {
            stats.end = SweepEnd::DRIFT;
            break;
        }
        if (left_to_right && stats.passes >= backstop) {
            stats.end = SweepEnd::BACKSTOP;
            break;
        }
    }

    // Fresh layers, lowest number first; within a number its list order. The old layers are emptied
    // first (each node leaves its old list), then each node lands at the end of its new layer.
    for (LayerId layer : layers) {
        for (LNodeId node : store.layer(layer).nodes) store.node(node).layer.reset();
        store.layer(layer).nodes.clear();
    }
    std::vector<std::int32_t> numbers = promotion.map.layer_numbers();
    p3order::standard_stable_sort(numbers, [](std::int32_t a, std::int32_t b) { return a < b; });
    std::vector<LayerId> result;
    for (std::int32_t k : numbers) {
        const std::vector<std::uint32_t> list = promotion.map.list(k);
        if (list.empty()) continue;
        const LayerId layer = store.create_layer(graph);
        store.layer(layer).id = k;
        for (std::uint32_t node : list) store.node_set_layer(promotion.all_nodes[node], layer);
        result.push_back(layer);
    }
    store.graph(graph).layers = std::move(result);
    return stats;
}

}  // namespace morvik::alg_layered::processors::node_promotion
