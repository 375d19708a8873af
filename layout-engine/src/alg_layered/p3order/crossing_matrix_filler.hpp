// The between-layer crossings of pairs of free-layer nodes, counted on first use and kept. Entries
// are keyed by the nodes' scratch ids (0 .. n - 1), so they stay valid while nodes change places;
// only the pairs asked for are stored.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "alg_layered/p3order/between_layer_edge_two_node_crossings_counter.hpp"
#include "alg_layered/p3order/cross_min_type.hpp"

namespace morvik::alg_layered::p3order {

class CrossingMatrixFiller {
public:
    // direction is the side of the free layer whose neighbour layer is fixed: WEST in a forward sweep.
    CrossingMatrixFiller(const LGraphArena& store, CrossMinType type, const NodeOrder& order,
                         std::int32_t free_layer_index, PortSide direction);

    // The crossings of the two nodes' between-layer edges with the first above the second.
    std::int64_t get_crossing_matrix_entry(const LGraphArena& store, LNodeId upper, LNodeId lower);

private:
    std::uint32_t checked_id(const LGraphArena& store, LNodeId node) const;

    std::unordered_map<std::uint64_t, std::int64_t> matrix_;
    BetweenLayerEdgeTwoNodeCrossingsCounter counter_;
    std::size_t node_count_ = 0;
    PortSide direction_ = PortSide::WEST;
    bool one_sided_ = false;
};

}  // namespace morvik::alg_layered::p3order
