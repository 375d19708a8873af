// A Fenwick tree over the positions 0 .. max number - 1 that counts how many entries each position
// holds. Positions outside the tree abort.
#pragma once

#include <cstdint>
#include <vector>

namespace morvik::alg_layered::p3order {

class BinaryIndexedTree {
public:
    BinaryIndexedTree() = default;
    explicit BinaryIndexedTree(std::int32_t max_number) { reset(max_number); }

    // Makes the tree a new empty one over max number positions, keeping its storage.
    void reset(std::int32_t max_number);
    // One more entry at the position.
    void add(std::int32_t index) {
        check(index, max_number_);
        ++size_;
        ++numbers_per_index_[static_cast<std::size_t>(index)];
        touched_.push_back(index);
        for (std::uint32_t i = static_cast<std::uint32_t>(index) + 1; i <= limit(); i += i & (0u - i)) {
            ++partial_sums_[static_cast<std::size_t>(i)];
        }
    }
    // The number of entries at positions below the index (0 .. max number).
    std::int32_t rank(std::int32_t index) const {
        check(index, max_number_ + 1);
        std::int32_t sum = 0;
        for (std::uint32_t i = static_cast<std::uint32_t>(index); i > 0; i &= i - 1) {
            sum += partial_sums_[static_cast<std::size_t>(i)];
        }
        return sum;
    }
    // Takes every entry at the position out.
    void remove_all(std::int32_t index) {
        check(index, max_number_);
        const std::int32_t n = numbers_per_index_[static_cast<std::size_t>(index)];
        if (n == 0) return;
        numbers_per_index_[static_cast<std::size_t>(index)] = 0;
        size_ -= n;
        for (std::uint32_t i = static_cast<std::uint32_t>(index) + 1; i <= limit(); i += i & (0u - i)) {
            partial_sums_[static_cast<std::size_t>(i)] -= n;
        }
    }
    std::int32_t size() const noexcept { return size_; }
    std::int32_t max_number() const noexcept { return max_number_; }
    // Empties the tree. Costs what was added since the last reset or clear, not the tree's size.
    void clear();

private:
    void check(std::int32_t index, std::int32_t limit) const {
        if (index < 0 || index >= limit) [[unlikely]] fail_outside(index);
    }
    [[noreturn, gnu::cold]] void fail_outside(std::int32_t index) const;
    std::uint32_t limit() const noexcept { return static_cast<std::uint32_t>(max_number_); }

    std::vector<std::int32_t> partial_sums_;  // entry 0 unused
    std::vector<std::int32_t> numbers_per_index_;
    // Every position added since the last reset or clear; only their update paths can be non-zero.
    std::vector<std::int32_t> touched_;
    std::int32_t max_number_ = 0;
    std::int32_t size_ = 0;
};

}  // namespace morvik::alg_layered::p3order
