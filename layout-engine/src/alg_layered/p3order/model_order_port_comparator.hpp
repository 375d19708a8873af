// Orders the ports of one node by the input (model) order: by side first, then by where their edges
// come from (the order of the feeding nodes in the previous layer, or of the feeding ports in their
// node's port list), by the model order of the nodes their edges lead to, and by the model order of
// the ports and edges themselves. Every decision is remembered for the comparator's life, so a pair
// already related is answered from the relation maps. The order is not consistent: the result of a
// sort depends on the exact sequence of comparisons, which is that of `core::javacompat::tim_sort`
// (the model-order sort of a node's ports) or a single comparison (the node comparator).
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/internal_properties/target_node_model_order.hpp"
#include "alg_layered/options/layered_enums.hpp"
#include "alg_layered/p3order/model_order_value.hpp"
#include "alg_layered/p3order/relation_maps.hpp"

namespace morvik::alg_layered::p3order {

// A snapshot of the node list of the layer before the one being sorted, with the position where each
// node first appears, so that "which of two nodes comes first" is one look-up each.
class PreviousLayer {
public:
    PreviousLayer() = default;
    explicit PreviousLayer(std::vector<graph::LNodeId> nodes);

    std::span<const graph::LNodeId> nodes() const noexcept { return nodes_; }
    // Walking the snapshot in order: true when a is met first (a checked before b at each node),
    // false when b is, none when neither is listed.
    std::optional<bool> first_is(graph::LNodeId a, graph::LNodeId b) const;

private:
    std::vector<graph::LNodeId> nodes_;
    std::unordered_map<graph::LNodeId, std::uint32_t> position_;
};

// Walking the list in order: true when a is met first (a checked before b at each element), false
// when b is, none when neither is in it.
template <class Id>
std::optional<bool> first_in_list(std::span<const Id> list, Id a, Id b) {
    for (const Id x : list) {
        if (x == a) return true;
        if (x == b) return false;
    }
    return std::nullopt;
}

// The same question for the port lists of nodes, answered from each node's port positions, learnt
// at the first question about that node. The port lists must not change while it lives.
class PortListPositions {
public:
    std::optional<bool> first_is(const graph::LGraphArena& store, graph::LNodeId node, graph::LPortId a,
                                 graph::LPortId b);

private:
    std::unordered_map<graph::LNodeId, std::unordered_map<graph::LPortId, std::uint32_t>> positions_;
};

class ModelOrderPortComparator {
public:
    // The previous layer and the target node model order (none when null) are read, not copied:
    // both must outlive the comparator. Strategies are the graph's; the offsets and enforced groups
    // are read from the graph here.
    ModelOrderPortComparator(const graph::LGraphArena& store, graph::LGraphId graph, const PreviousLayer& previous_layer,
                             options_gen::OrderingStrategy strategy,
                             const internal_properties::TargetNodeModelOrder* target_node_model_order,
                             bool port_model_order);

    // -1 when p1 is to come before p2 in the node's port list, else 1; never 0. Changes the maps.
    std::int32_t compare(graph::LPortId p1, graph::LPortId p2);
    // Sorts a port list of the comparator's node with the project's TimSort (same comparisons in the
    // same sequence). When the targets rule alone decides and gives every port of a side its own
    // value, the answers come from values read once per port instead of from the comparator.
    void sort_ports(std::vector<graph::LPortId>& ports);
    // Records the decision: with a negative direction b is the bigger one, else a.
    void update_bigger_and_smaller(graph::LPortId a, graph::LPortId b, std::int32_t direction);
    // Sign of the ports' model-order values; 0 unless both ports have a model order.
    std::int32_t check_port_model_order(graph::LPortId p1, graph::LPortId p2) const;

    const RelationMaps<graph::LPortId>& relations() const noexcept { return relations_; }

private:
    std::int32_t targets_rule(graph::LPortId p1, graph::LPortId p2, std::int32_t o);
    struct PlaceKey {
        std::int32_t side = 0;
        std::int64_t value = 0;
        auto operator<=>(const PlaceKey&) const = default;
    };
    std::optional<std::vector<PlaceKey>> keys_deciding_alone(std::span<const graph::LPortId> ports) const;
    std::int32_t model_order_rule(graph::LPortId p1, graph::LPortId p2, std::int32_t f, std::int32_t o);
    std::int32_t value(const morvik::graph::PropertyMap& element, const morvik::graph::PropertyMap& other,
                       std::int32_t offset) const;

    const graph::LGraphArena& store_;
    graph::LGraphId graph_;
    const PreviousLayer& previous_layer_;
    const internal_properties::TargetNodeModelOrder* target_node_model_order_;
    options_gen::OrderingStrategy strategy_;
    bool port_model_order_;
    EnforcedGroups groups_;
    std::int32_t max_model_order_nodes_;
    RelationMaps<graph::LPortId> relations_;
    PortListPositions port_positions_;
};

// The scratch index of the node's layer; a node without a layer aborts.
std::int32_t layer_id(const graph::LGraphArena& store, graph::LNodeId node);
// The node of the source port of the port's first incoming edge; the port must have one.
graph::LNodeId p1_source_port_node(const graph::LGraphArena& store, graph::LPortId port);

}  // namespace morvik::alg_layered::p3order
