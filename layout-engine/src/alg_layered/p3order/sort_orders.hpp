// The sort that phase 3 runs wherever an order may be inconsistent, and the interactive node order. The standard stable sort inserts lists of up to 20 elements
// (each element moves left while strictly smaller than its left neighbour) and merges longer ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "core/javacompat/stable_sort.hpp"

namespace morvik::alg_layered::p3order {

inline constexpr std::size_t INSERTION_SORT_LIMIT = 20;

// less(a, b) is true when a must come before b.
template <class T, class Less>
void standard_stable_sort(std::span<T> list, Less&& less) {
    const std::size_t n = list.size();
    if (n < 2) return;
    if (n > INSERTION_SORT_LIMIT) {
        core::javacompat::stable_sort(list, less);
        return;
    }
    for (std::size_t i = 1; i < n; ++i) {
        T x = std::move(list[i]);
        std::size_t j = i;
        while (j > 0 && less(x, list[j - 1])) {
            list[j] = std::move(list[j - 1]);
            --j;
        }
        list[j] = std::move(x);
    }
}

template <class T, class Less>
void standard_stable_sort(std::vector<T>& list, Less&& less) {
    standard_stable_sort(std::span<T>(list), less);
}

// The interactive node order: by the position computed for each node (held at the node's scratch id),
// ascending in the total order of doubles; at equal bits a node listed in the other's in-layer
// successor constraints comes after it. Not consistent when only some of several nodes at one
// position are linked by constraints; the standard stable sort fixes the result.
bool interactive_node_less(const graph::LGraphArena& store, std::span<const double> positions, graph::LNodeId a,
                           graph::LNodeId b);

}  // namespace morvik::alg_layered::p3order
