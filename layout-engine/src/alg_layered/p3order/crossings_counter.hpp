// Exact crossing counts of the current order of nodes in their layers and of ports on their nodes.
// The counter numbers the ports that take part with consecutive positions (written into a port
// position list that it holds, shared with other holders) and sweeps them in position order with a
// Fenwick tree of the positions of edge ends still open. Counts are 64-bit: a gap of some tens of
// thousands of edges already has more than 2^31 - 1 crossings.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/p3order/binary_indexed_tree.hpp"
#include "alg_layered/p3order/counting_support.hpp"

namespace morvik::alg_layered::p3order {

// The crossings of a pair of neighbours in their current order (upper above lower) and exchanged.
struct TwoOrderCounts {
    std::int64_t upper_lower = 0;
    std::int64_t lower_upper = 0;
    friend constexpr bool operator==(const TwoOrderCounts&, const TwoOrderCounts&) = default;
};

class CrossingsCounter {
public:
    explicit CrossingsCounter(PortPositions port_positions);

    // Crossings of the edges between two neighbouring layers.
    std::int64_t count_crossings_between_layers(const LGraphArena& store, std::span<const LNodeId> left,
                                                std::span<const LNodeId> right);
    // Crossings among the in-layer edges on one side of a layer, and of those with the side's
    // between-layer edges.
    std::int64_t count_in_layer_crossings_on_side(const LGraphArena& store, std::span<const LNodeId> nodes,
                                                  PortSide side);
    // Crossings of the vertical connections that north/south port dummies make inside one layer.
    std::int64_t count_north_south_port_crossings_in_layer(const LGraphArena& store, std::span<const LNodeId> nodes);

    // Prepares count_crossings_between_ports_in_both_orders for the gap between the two layers.
    void init_for_counting_between(const LGraphArena& store, std::span<const LNodeId> left,
                                   std::span<const LNodeId> right);
    // Prepares count_in_layer_crossings_between_nodes_in_both_orders and switch_nodes for the layer and
    // side; returns the ports numbered (valid until the counter's next operation).
    const std::vector<LPortId>& init_port_positions_for_in_layer_crossings(const LGraphArena& store,
                                                                          std::span<const LNodeId> nodes,
                                                                          PortSide side);
    // The crossings among the two ports' edges with upper above lower and exchanged; positions are
    // restored before it returns.
    TwoOrderCounts count_crossings_between_ports_in_both_orders(const LGraphArena& store, LPortId upper,
                                                                LPortId lower);
    // The same for the in-layer crossings at two neighbouring nodes of a layer on one side.
    TwoOrderCounts count_in_layer_crossings_between_nodes_in_both_orders(const LGraphArena& store, LNodeId upper,
                                                                         LNodeId lower, PortSide side);
    // Exchanges the two ports' positions.
    void switch_ports(const LGraphArena& store, LPortId top, LPortId bottom);
    // Moves the positions of the two nodes' ports on the side as if the nodes (neighbours, the upper
    // directly above) had been exchanged; needs the cardinalities of the last in-layer numbering of the
    // same layer and side.
    void switch_nodes(const LGraphArena& store, LNodeId was_upper, LNodeId was_lower, PortSide side);

    // The shared steps. init_positions appends the ports to the list, the first position being the
    // list's length on entry.
    void init_positions(const LGraphArena& store, std::span<const LNodeId> nodes, std::vector<LPortId>& ports,
                        PortSide side, bool top_down, bool get_cardinalities);
    std::int64_t count_crossings_on_ports(const LGraphArena& store, std::span<const LPortId> ports);
    std::int64_t count_in_layer_crossings_on_ports(const LGraphArena& store, std::span<const LPortId> ports);

    const PortPositions& port_positions() const noexcept { return positions_; }
    std::int32_t position(const LGraphArena& store, LPortId port) const { return port_slot(*positions_, store, port); }
    const BinaryIndexedTree& index_tree() const noexcept { return tree_; }

private:
    std::int32_t& slot(const LGraphArena& store, LPortId port) { return port_slot(*positions_, store, port); }
    void require_tree() const;
    // The collected (position, port) pairs made into a list of ports by ascending position, the first
    // port inserted under a position winning.
    void collect_list();
    void sort_collected();
    void sort_list_by_position(const LGraphArena& store);
    void empty_stack(const LGraphArena& store, std::int32_t& index);

    PortPositions positions_;
    std::vector<std::int32_t> ends_;
    std::vector<std::int32_t> node_cardinalities_;
    BinaryIndexedTree tree_;
    bool has_tree_ = false;
    // Scratch of one operation, kept to reuse its storage.
    std::vector<LPortId> ports_;
    struct Collected {
        std::int32_t position;
        std::uint32_t order;
        LPortId port;
    };
    std::vector<Collected> collected_;
    std::vector<LNodeId> stack_;
    std::vector<std::pair<LPortId, std::int32_t>> pairs_;
};

}  // namespace morvik::alg_layered::p3order
