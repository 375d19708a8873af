// Crossings between the edges of two nodes of a free layer towards its western and eastern
// neighbour layers, in their current order and exchanged. Each node's edges towards a side form a
// position-sorted adjacency list, built once per side; a pair is counted by merging the two lists.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/p3order/counting_support.hpp"
#include "alg_layered/p3order/crossings_counter.hpp"
#include "alg_layered/p3order/initializable.hpp"

namespace morvik::alg_layered::p3order {

// One position of the neighbour layer that a node's edges reach.
struct Adjacency {
    std::int32_t position = 0;
    std::int32_t cardinality = 0;
    std::int32_t current_cardinality = 0;
};

// A node's edges towards one side, sorted by position.
struct AdjacencyList {
    std::vector<Adjacency> entries;
    std::size_t current_index = 0;
    std::int32_t size = 0;
    std::int32_t current_size = 0;

    void reset();
    // Uses up one edge of the current entry.
    void remove_first();
};

class BetweenLayerEdgeTwoNodeCrossingsCounter {
public:
    // Copies the free layer and numbers the facing ports of its neighbour layers, each from 0.
    BetweenLayerEdgeTwoNodeCrossingsCounter(const LGraphArena& store, const NodeOrder& order,
                                            std::int32_t free_layer_index);

    void set_port_positions_for_layer(const LGraphArena& store, std::span<const LNodeId> layer, PortSide side);
    void ensure_adjacencies(const LGraphArena& store, PortSide side);
    // Add the crossings of the two nodes' edges towards that side to the results.
    void add_eastern_crossings(const LGraphArena& store, LNodeId upper, LNodeId lower);
    void add_western_crossings(const LGraphArena& store, LNodeId upper, LNodeId lower);
    void count_crossings_by_merging_adjacency_lists(AdjacencyList& upper, AdjacencyList& lower);

    TwoOrderCounts& counts() noexcept { return counts_; }
    std::int64_t upper_lower() const noexcept { return counts_.upper_lower; }
    std::int64_t lower_upper() const noexcept { return counts_.lower_upper; }

private:
    void add_crossings(const LGraphArena& store, LNodeId upper, LNodeId lower, PortSide side);
    AdjacencyList& list_of(std::size_t side_index, LNodeId node);

    std::vector<LNodeId> free_layer_;
    std::unordered_map<LNodeId, std::size_t> index_in_free_layer_;
    std::unordered_map<LPortId, std::int32_t> port_positions_;
    // The nodes of the neighbouring layers.
    std::unordered_set<LNodeId> neighbours_;
    // Index 0 the western lists, 1 the eastern ones, one per free-layer node once built.
    std::array<std::vector<AdjacencyList>, 2> adjacencies_;
    std::array<bool, 2> built_{};
    TwoOrderCounts counts_;
};

}  // namespace morvik::alg_layered::p3order
