/*
 * Keeps list order in integer labels, so comparing two entries takes one comparison. An insertion
 * links the entry first and then gives it the midpoint of the neighbouring labels. When no integer
 * is free between them, the smallest aligned block around the anchor that is sparse enough is
 * renumbered, and labels outside it stay as they are.
 */
#include "alg_common/networksimplex/order_list.hpp"

#include <array>

#include "fail.hpp"

namespace morvik::alg_common::networksimplex {

namespace {

// A block of 2^i labels may hold at most 1.5^i entries before it has to be spread wider.
constexpr std::array<double, 63> make_block_capacities() {
    std::array<double, 63> caps{};
    double c = 1.0;
    for (double& cap : caps) {
        cap = c;
        c *= 1.5;
    }
    return caps;
}

constexpr std::array<double, 63> BLOCK_CAPACITY = make_block_capacities();

}  // namespace

// The extra slot is for the head, whose label stays 0.
OrderList::OrderList(std::size_t capacity)
    : label_(capacity + 1, 0), next_(capacity + 1, NONE), prev_(capacity + 1, NONE) {}

void OrderList::insert_after(std::uint32_t anchor, std::uint32_t entry) {
    std::uint32_t after = next_[anchor];
    next_[anchor] = entry;
    prev_[entry] = anchor;
    next_[entry] = after;
    if (after != NONE) prev_[after] = entry;

    std::uint64_t lo = label_[anchor];
    std::uint64_t hi = after == NONE ? (std::uint64_t{1} << LABEL_BITS) : label_[after];
    // Labels 4 and 6 leave room for 5; 4 and 5 leave none.
    if (hi - lo >= 2) {
        label_[entry] = lo + (hi - lo) / 2;
        return;
    }
    respread(anchor, entry);
}

void OrderList::respread(std::uint32_t anchor, std::uint32_t entry) {
    // Grow an aligned block of labels around the anchor until it is sparse enough, then spread its
    // entries evenly over it.
    std::uint64_t lo = label_[anchor];
    std::uint32_t first = anchor;
    std::uint32_t last = entry;
    double count = 2.0;
    for (int bits = 1; bits <= LABEL_BITS; ++bits) {
        std::uint64_t size = std::uint64_t{1} << bits;
        std::uint64_t base = lo & ~(size - 1);
        std::uint64_t end = base + size;
        while (prev_[first] != NONE && label_[prev_[first]] >= base) {
            first = prev_[first];
            count += 1.0;
        }
        while (next_[last] != NONE && label_[next_[last]] < end) {
            last = next_[last];
            count += 1.0;
        }
        // Capacity grows more slowly than block size, so the step is at least 2 here: seven
        // entries in a block of 32 get offsets 0, 4, 8 and so on up to 24.
        if (count <= BLOCK_CAPACITY[static_cast<std::size_t>(bits)]) {
            std::uint64_t step = size / static_cast<std::uint64_t>(count);
            std::uint64_t value = base;
            for (std::uint32_t x = first;; x = next_[x]) {
                label_[x] = value;
                value += step;
                if (x == last) break;
            }
            return;
        }
    }
    fail("Order list ran out of labels");
}

}  // namespace morvik::alg_common::networksimplex
