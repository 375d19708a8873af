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

void BinaryIndexedTree::check(std::int32_t index, std::int32_t limit) const {
    if (index < 0 || index >= limit) {
        fail("position " + std::to_string(index) + " outside the index tree of " + std::to_string(max_number_) +
             " positions");
    }
}

void BinaryIndexedTree::add(std::int32_t index) {
    check(index, max_number_);
    ++size_;
    ++numbers_per_index_[static_cast<std::size_t>(index)];
    touched_.push_back(index);
    for (std::uint32_t i = static_cast<std::uint32_t>(index) + 1; i <= limit(); i += i & (0u - i)) ++partial_sums_[static_cast<std::size_t>(i)];
}

std::int32_t BinaryIndexedTree::rank(std::int32_t index) const {
    check(index, max_number_ + 1);
    std::int32_t sum = 0;
    for (std::uint32_t i = static_cast<std::uint32_t>(index); i > 0; i &= i - 1) sum += partial_sums_[static_cast<std::size_t>(i)];
    return sum;
}

void BinaryIndexedTree::remove_all(std::int32_t index) {
    check(index, max_number_);
    const std::int32_t n = numbers_per_index_[static_cast<std::size_t>(index)];
    if (n == 0) return;
    numbers_per_index_[static_cast<std::size_t>(index)] = 0;
    size_ -= n;
    for (std::uint32_t i = static_cast<std::uint32_t>(index) + 1; i <= limit(); i += i & (0u - i)) partial_sums_[static_cast<std::size_t>(i)] -= n;
}

void BinaryIndexedTree::clear() {
    if (touched_.size() >= static_cast<std::size_t>(max_number_)) {
        std::fill(partial_sums_.begin(), partial_sums_.end(), 0);
        std::fill(numbers_per_index_.begin(), numbers_per_index_.end(), 0);
    } else {
        for (std::int32_t index : touched_) {
            numbers_per_index_[static_cast<std::size_t>(index)] = 0;
            for (std::uint32_t i = static_cast<std::uint32_t>(index) + 1; i <= limit(); i += i & (0u - i)) partial_sums_[static_cast<std::size_t>(i)] = 0;
        }
    }
    touched_.clear();
    size_ = 0;
}

}  // namespace morvik::alg_layered::p3order
