// Crossings of one gap between layers in which edges that share ports form hyperedges: edges that
// meet at a port never count as crossing each other. A pair of hyperedges crosses when their order
// on the right is the reverse of their order on the left, and once more on each side where their
// extents overlap.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"

namespace morvik::alg_layered::p3order {

// The working lists of a count, kept by a caller that counts many gaps so that they are resized
// rather than made anew.
struct HyperedgeCounting {
    struct Extent {
        std::int32_t upper_left = 0;
        std::int32_t lower_left = 0;
        std::int32_t upper_right = 0;
        std::int32_t lower_right = 0;
    };
    struct Corner {
        std::int32_t position = 0;
        std::int32_t opposite = 0;
        std::int32_t hyperedge = 0;
        bool lower = false;
    };
    // Per port scratch id: the hyperedge set the port joined, -1 for none; reset after each count.
    std::vector<std::int32_t> set_of_port;
    std::vector<graph::LPortId> mapped_ports;
    // Hyperedges merge as sets: a set's root carries the id of the hyperedge that survives the merge,
    // so absorbed ports are never re-mapped one by one.
    std::vector<std::int32_t> parent;
    std::vector<std::int32_t> set_size;
    std::vector<std::int32_t> surviving;
    std::vector<char> absorbed;
    std::vector<Extent> extents;
    std::vector<std::int32_t> live;
    std::vector<std::int32_t> south_sequence;
    std::vector<std::int32_t> compress;
    std::vector<std::int32_t> tree;
    std::vector<Corner> corners;
};

// The overlap crossings of the live hyperedges on one side: walking their corners sorted by position,
// opposite position and id, upper corner first, each lower corner adds the hyperedges still open.
std::int64_t count_extent_overlaps(HyperedgeCounting& work, bool left_side);

// Numbers the gap's ports into the position list (indexed by the ports' scratch ids) and counts.
std::int64_t count_hyperedge_crossings(const graph::LGraphArena& store, std::vector<std::int32_t>& port_positions,
                                       std::span<const graph::LNodeId> left, std::span<const graph::LNodeId> right,
                                       HyperedgeCounting& work);
std::int64_t count_hyperedge_crossings(const graph::LGraphArena& store, std::vector<std::int32_t>& port_positions,
                                       std::span<const graph::LNodeId> left, std::span<const graph::LNodeId> right);

}  // namespace morvik::alg_layered::p3order
