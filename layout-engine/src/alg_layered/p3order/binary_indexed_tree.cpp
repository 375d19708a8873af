/*
 * Sets up and empties the Fenwick tree, whose partial sums are indexed from 1 while positions
 * start at 0.
 */
#include "alg_layered/p3order/binary_indexed_tree.hpp"

#include <algorithm>
#include <string>

#include "fail.hpp"

namespace morvik::alg_layered::p3order {

void BinaryIndexedTree::reset(std::int32_t max_number) {
    if (max_number < 0) fail("index tree of " + std::to_string(max_number) + " positions");
    const auto n = static_cast<std::size_t>(max_number);
    partial_sums_.assign(n + 1, 0);
    numbers_per_index_.assign(n, 0);
    touched_.clear();
    max_number_ = max_number;
    size_ = 0;
}

void BinaryIndexedTree::fail_outside(std::int32_t index) const {
    fail("position " + std::to_string(index) + " outside the index tree of " + std::to_string(max_number_) +
         " positions");
}

void BinaryIndexedTree::clear() {
    // With at least as many additions as positions, filling both arrays is cheaper than walking
    // each update path.
    if (touched_.size() >= static_cast<std::size_t>(max_number_)) {
        std::fill(partial_sums_.begin(), partial_sums_.end(), 0);
        std::fill(numbers_per_index_.begin(), numbers_per_index_.end(), 0);
    } else {
        for (std::int32_t index : touched_) {
            numbers_per_index_[static_cast<std::size_t>(index)] = 0;
            // Zeroes the sums that add raised for this position: in a tree of 8, position 4 clears
            // sums 5, 6 and 8. Repeated or already removed positions do no harm.
            for (std::uint32_t i = static_cast<std::uint32_t>(index) + 1; i <= limit(); i += i & (0u - i)) partial_sums_[static_cast<std::size_t>(i)] = 0;
        }
    }
    touched_.clear();
    size_ = 0;
}

}  // namespace morvik::alg_layered::p3order
