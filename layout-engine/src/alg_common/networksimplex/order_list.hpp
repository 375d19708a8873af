// A linked list that tells in constant time which of two entries comes first, while entries keep
// being inserted anywhere (an order-maintenance list with integer labels that are respread locally
// when two neighbours run out of room between them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace morvik::alg_common::networksimplex {

class OrderList {
public:
    // Entries are numbered 0 .. capacity; entry 0 is the head of the list from the start, the
    // others join through insert_after.
    explicit OrderList(std::size_t capacity);

    static constexpr std::uint32_t HEAD = 0;

    // Puts `entry` (not yet in the list) directly after `anchor` (already in the list).
    void insert_after(std::uint32_t anchor, std::uint32_t entry);

    // True when a comes before b; both must be in the list.
    bool before(std::uint32_t a, std::uint32_t b) const noexcept { return label_[a] < label_[b]; }
    // A number that grows along the list; valid until the next insertion.
    std::uint64_t label(std::uint32_t entry) const noexcept { return label_[entry]; }

private:
    static constexpr std::uint32_t NONE = 0xFFFFFFFFu;
    static constexpr int LABEL_BITS = 62;

    void respread(std::uint32_t anchor, std::uint32_t entry);

    std::vector<std::uint64_t> label_;
    std::vector<std::uint32_t> next_;
    std::vector<std::uint32_t> prev_;
};

}  // namespace morvik::alg_common::networksimplex
