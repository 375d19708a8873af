// A saved result of the layer sweep: the node order of one graph and the port list of every node in
// it. Writing it back fixes the port order of every node whose ports were free, and moves the
// north/south ports whose dummy ended up on the other side of their node.
#pragma once

#include <compare>
#include <cstdint>
#include <vector>

#include "alg_layered/p3order/initializable.hpp"

namespace morvik::alg_layered::p3order {

// The port order of the written-back lists: by side (UNDEFINED, NORTH, EAST, SOUTH, WEST), then,
// on a node with FIXED_ORDER, by port index where both ports have differing ones, and on nodes with
// FIXED_ORDER, FIXED_RATIO or FIXED_POS by position along the side (NORTH x ascending, EAST y
// ascending, SOUTH x descending, WEST y descending, in the total order of doubles). Ports of other
// nodes are equal within a side.
std::weak_ordering cmp_combined(const graph::LGraphArena& store, graph::LPortId a, graph::LPortId b);

class SweepCopy {
public:
    SweepCopy() = default;
    SweepCopy(const graph::LGraphArena& store, const NodeOrder& order) { assign(store, order); }

    // Copies the order and each listed node's current port list, reusing this copy's storage.
    void assign(const graph::LGraphArena& store, const NodeOrder& order);

    // Writes the saved order into the graph's layers (as many nodes per layer as the layer holds)
    // and the saved port lists into the nodes; the node ids become the positions. With
    // set_port_constraints, nodes with UNDEFINED, FREE or FIXED_SIDE ports get FIXED_ORDER.
    void transfer_node_and_port_orders_to_graph(graph::LGraphArena& store, graph::LGraphId graph,
                                                bool set_port_constraints) const;

    const NodeOrder& node_order() const noexcept { return node_order_; }
    // The saved port list of the node at (layer, position).
    std::span<const graph::LPortId> port_order(std::size_t layer, std::size_t position) const;

private:
    NodeOrder node_order_;
    // The port lists of all nodes, layer by layer, one after the other.
    std::vector<graph::LPortId> ports_;
    // Per layer, the index of its first node's entry in port_starts_.
    std::vector<std::uint32_t> layer_starts_;
    // Per node entry, where its ports begin in ports_; one more entry closes the last list.
    std::vector<std::uint32_t> port_starts_;
};

}  // namespace morvik::alg_layered::p3order
