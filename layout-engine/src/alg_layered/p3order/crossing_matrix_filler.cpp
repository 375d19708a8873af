/*
 * Looks up how often the between-layer edges of two free-layer nodes cross in a given order,
 * counting only on a miss. A miss checks both scratch ids, resets the counter's totals, has it
 * count on one or both sides, and stores the result for both orders, so asking again with the
 * nodes exchanged is a plain lookup.
 */
#include "alg_layered/p3order/crossing_matrix_filler.hpp"

#include <string>

namespace morvik::alg_layered::p3order {

namespace {

// The order of the ids matters: (1, 2) gives 2^32 + 2 and (2, 1) gives 2^33 + 1, so each order has
// its own entry.
std::uint64_t pair_key(std::uint32_t a, std::uint32_t b) { return (std::uint64_t{a} << 32) | b; }

}  // namespace

CrossingMatrixFiller::CrossingMatrixFiller(const LGraphArena& store, CrossMinType type, const NodeOrder& order,
                                           std::int32_t free_layer_index, PortSide direction)
    : counter_(store, order, free_layer_index),
      node_count_(order[static_cast<std::size_t>(free_layer_index)].size()),
      direction_(direction),
      one_sided_(type == CrossMinType::OneSidedGreedySwitch) {
    // A pair of distinct nodes takes two entries, so this makes room for two pairs per node.
    matrix_.reserve(4 * node_count_);
}

std::uint32_t CrossingMatrixFiller::checked_id(const LGraphArena& store, LNodeId node) const {
    const std::int32_t id = store.node(node).id;
    if (id < 0 || static_cast<std::size_t>(id) >= node_count_) {
        fail(debug_text(node) + " has scratch id " + std::to_string(id) + " outside the " +
             std::to_string(node_count_) + " nodes of the free layer");
    }
    return static_cast<std::uint32_t>(id);
}

std::int64_t CrossingMatrixFiller::get_crossing_matrix_entry(const LGraphArena& store, LNodeId upper,
                                                              LNodeId lower) {
    const std::uint32_t u = checked_id(store, upper);
    const std::uint32_t l = checked_id(store, lower);
    if (const auto found = matrix_.find(pair_key(u, l)); found != matrix_.end()) return found->second;
    TwoOrderCounts& counts = counter_.counts();
    // The counter keeps one result object between calls; without this reset the previous pair's
    // totals would carry over.
    counts = {};
    // A node paired with itself keeps zero counts, stored under one key.
    if (upper != lower) {
        if (one_sided_) {
            if (direction_ == PortSide::EAST) {
                counter_.add_eastern_crossings(store, upper, lower);
            } else {
                counter_.add_western_crossings(store, upper, lower);
            }
        } else {
            counter_.add_western_crossings(store, upper, lower);
            counter_.add_eastern_crossings(store, upper, lower);
        }
    }
    matrix_[pair_key(u, l)] = counts.upper_lower;
    matrix_[pair_key(l, u)] = counts.lower_upper;
    return matrix_[pair_key(u, l)];
}

}  // namespace morvik::alg_layered::p3order
