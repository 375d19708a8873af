// A stable merge sort that stays within the list whatever its comparator answers. For a consistent
// order its result equals every other stable sort's (and TimSort's).
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace morvik::core::javacompat {

// less(a, b) is true when a must come before b.
template <class T, class Less>
void stable_sort(std::span<T> a, Less&& less) {
    const std::size_t n = a.size();
    if (n < 2) return;
    constexpr std::size_t BLOCK = 16;
    // Insertion sort of short blocks.
    for (std::size_t lo = 0; lo < n; lo += BLOCK) {
        std::size_t hi = std::min(n, lo + BLOCK);
        for (std::size_t i = lo + 1; i < hi; ++i) {
            T x = std::move(a[i]);
            std::size_t j = i;
            while (j > lo && less(x, a[j - 1])) {
                a[j] = std::move(a[j - 1]);
                --j;
            }
            a[j] = std::move(x);
        }
    }
    if (n <= BLOCK) return;
    // Bottom-up merges; an element of the right run goes first only when strictly less.
    std::vector<T> buf(std::make_move_iterator(a.begin()), std::make_move_iterator(a.end()));
    T* src = buf.data();
    T* dst = a.data();
    // After the moves above the live elements are in buf; merge back and forth.
    for (std::size_t width = BLOCK; width < n; width *= 2) {
        for (std::size_t lo = 0; lo < n; lo += 2 * width) {
            std::size_t mid = std::min(n, lo + width);
            std::size_t hi = std::min(n, lo + 2 * width);
            std::size_t i = lo;
            std::size_t j = mid;
            std::size_t k = lo;
            while (i < mid && j < hi) {
                if (less(src[j], src[i])) {
                    dst[k++] = std::move(src[j++]);
                } else {
                    dst[k++] = std::move(src[i++]);
                }
            }
            while (i < mid) dst[k++] = std::move(src[i++]);
            while (j < hi) dst[k++] = std::move(src[j++]);
        }
        std::swap(src, dst);
    }
    if (src != a.data()) std::move(src, src + n, a.data());
}

template <class T, class Less>
void stable_sort(std::vector<T>& v, Less&& less) {
    stable_sort(std::span<T>(v), less);
}

}  // namespace morvik::core::javacompat
