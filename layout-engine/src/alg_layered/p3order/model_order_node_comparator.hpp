// Orders the nodes of one layer by the input (model) order: real nodes by their model order
// (optionally grouped), dummy nodes by where their edges come from, by the model order of those
// edges, or beside the in-layer nodes they are attached to. Every decision is remembered for the
// comparator's life. The order is not consistent, so a layer sorted with it depends on the exact
// sequence of comparisons: that of the insertion sort `insertion_sort_layer` below.
//
// The comparator is a record its user fills for one sort of one layer (the maps start empty):
//   ModelOrderNodeComparator c{.store = s, .graph = g, .previous_layer = PreviousLayer(snapshot),
//                              .before_ports = true, .long_edge_strategy = ..., .strategy = ...};
// The group-order strategy is the graph's. Layers are told apart by their scratch ids, which the
// caller sets; stale ids of later layers take part in the result.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/options/layered_enums.hpp"
#include "alg_layered/p3order/model_order_port_comparator.hpp"
#include "alg_layered/p3order/relation_maps.hpp"

namespace morvik::alg_layered::p3order {

struct ModelOrderNodeComparator {
    const graph::LGraphArena& store;
    graph::LGraphId graph;
    // The nodes of the layer before the one being sorted (for the first layer, that layer itself).
    PreviousLayer previous_layer;
    // True for the sort that runs before the ports of the layer's nodes are sorted.
    bool before_ports = true;
    options_gen::LongEdgeOrderingStrategy long_edge_strategy = options_gen::LongEdgeOrderingStrategy::DUMMY_NODE_OVER;
    options_gen::OrderingStrategy strategy = options_gen::OrderingStrategy::NONE;
    RelationMaps<graph::LNodeId> relations{};
    // The graph's enforced group orders, read at the first model-order comparison.
    std::optional<EnforcedGroups> enforced_groups{};
    // Where ports stand in their nodes' port lists, learnt as comparisons ask.
    PortListPositions port_positions{};

    // Negative when a is to come before (above) b; 0 or positive otherwise. Changes the maps.
    std::int32_t compare(graph::LNodeId a, graph::LNodeId b);
    // Sorts one layer's nodes with this comparator by the insertion procedure below (same
    // comparisons in the same sequence). When the model-order rule alone decides every pair of the
    // layer, the answers come from values read once per node instead of from the comparator.
    void sort_layer(std::vector<graph::LNodeId>& nodes);
    // Records that `bigger` is placed after `smaller`, with its transitive consequences.
    void update_bigger_and_smaller(graph::LNodeId bigger, graph::LNodeId smaller) {
        relations.update_bigger_and_smaller(bigger, smaller);
    }
};

// The source port of the first incoming edge of the first port with incoming edges; the node must
// have one.
graph::LPortId first_incoming_source_port(const graph::LGraphArena& store, graph::LNodeId node);
// The target port of the first outgoing edge of the first port with outgoing edges; the node must
// have one.
graph::LPortId first_outgoing_target_port(const graph::LGraphArena& store, graph::LNodeId node);
// Of the node's ports in list order, the first whose first incoming edge comes from a node of the
// layer with the scratch id one below that of the node's layer: that edge's source port.
std::optional<graph::LPortId> first_previous_layer_source_port(const graph::LGraphArena& store, graph::LNodeId node);
// The model order of the first incoming edge of the first port with incoming edges (0 when that edge
// has none); without incoming edges the long-edge strategy decides: DUMMY_NODE_OVER the largest
// value, DUMMY_NODE_UNDER the smallest, EQUAL 0.
std::int32_t model_order_from_connected_edges(const graph::LGraphArena& store,
                                              options_gen::LongEdgeOrderingStrategy strategy, graph::LNodeId node);

// The sort the comparator is made for: each node from the second on is compared, as the second
// argument, with its left neighbour and moves left while the answer is positive.
template <class Element, class Compare>
void insertion_sort_layer(std::vector<Element>& nodes, Compare&& compare) {
    for (std::size_t k = 1; k < nodes.size(); ++k) {
        const Element x = nodes[k];
        std::size_t j = k;
        while (j > 0 && compare(nodes[j - 1], x) > 0) {
            nodes[j] = nodes[j - 1];
            --j;
        }
        nodes[j] = x;
    }
}

}  // namespace morvik::alg_layered::p3order
