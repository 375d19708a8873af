// Decides for two neighbouring nodes of the free layer whether exchanging them leaves strictly fewer
// crossings around the pair: in-layer crossings on both sides, north/south crossings and the
// between-layer crossings of the crossing matrix. Built for one free layer per greedy-switch call.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "alg_layered/p3order/crossing_matrix_filler.hpp"
#include "alg_layered/p3order/crossings_counter.hpp"
#include "alg_layered/p3order/north_south_edge_neighbouring_node_crossings_counter.hpp"

namespace morvik::alg_layered::p3order {

class SwitchDecider {
public:
    static std::expected<SwitchDecider, std::string> create(const LGraphArena& store, std::int32_t free_layer_index,
                                                            const NodeOrder& order, CrossingMatrixFiller filler,
                                                            const PortPositions& port_positions, bool has_parent,
                                                            bool do_not_sweep_into, bool one_sided);

    bool does_switch_reduce_crossings(const LGraphArena& store, std::span<const LNodeId> free_layer,
                                      std::size_t upper_index, std::size_t lower_index);
    static bool has_edges_on_side(const LGraphArena& store, LNodeId node, PortSide side);

    CrossingsCounter& left_in_layer_counter() noexcept { return left_; }
    CrossingsCounter& right_in_layer_counter() noexcept { return right_; }

private:
    SwitchDecider(const LGraphArena& store, std::span<const LNodeId> free_layer, CrossingMatrixFiller filler,
                  const PortPositions& port_positions);

    CrossingsCounter left_;
    CrossingsCounter right_;
    CrossingMatrixFiller filler_;
    NorthSouthEdgeNeighbouringNodeCrossingsCounter north_south_;
};

}  // namespace morvik::alg_layered::p3order
