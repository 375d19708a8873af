// Crossings that edges at NORTH and SOUTH ports cause between two neighbouring nodes of a free
// layer, in their current order and exchanged. Such edges hang on north/south port dummies in the
// same layer, so only pairs of dummies, of dummies and long-edge dummies, and of normal nodes and
// long-edge dummies can cross.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/p3order/crossings_counter.hpp"

namespace morvik::alg_layered::p3order {

class NorthSouthEdgeNeighbouringNodeCrossingsCounter {
public:
    // Numbers each node's SOUTH ports and its NORTH ports from 0, both left to right.
    NorthSouthEdgeNeighbouringNodeCrossingsCounter(const LGraphArena& store, std::span<const LNodeId> free_layer);

    // Sets both results for the pair, upper above lower and exchanged.
    void count_crossings(const LGraphArena& store, LNodeId upper, LNodeId lower);
    // further is the dummy further from the node, closer the other.
    void count_crossings_of_two_north_south_dummies(const LGraphArena& store, LNodeId further, LNodeId closer);
    LPortId origin_port_of(const LGraphArena& store, LNodeId dummy) const;
    // The node's ports on the side that carry a port dummy.
    std::int32_t number_of_north_south_edges(const LGraphArena& store, LNodeId node, PortSide side) const;

    std::int64_t upper_lower() const noexcept { return counts_.upper_lower; }
    std::int64_t lower_upper() const noexcept { return counts_.lower_upper; }

private:
    std::int32_t position_of_origin(LPortId port) const;

    std::unordered_map<LPortId, std::int32_t> port_positions_;
    TwoOrderCounts counts_;
};

}  // namespace morvik::alg_layered::p3order
