// A binary min-heap that gives up its head in the order of java.util.PriorityQueue.
#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace morvik::core::javacompat {

// The default placement hook of a queue: nothing is tracked.
struct NoPlacementTracking {
    template <class T>
    void operator()(const T&, std::size_t) const noexcept {}
};

// Compare is called as compare(a, b) and answers negative when a comes first; only its sign is used.
// OnPlace is called as on_place(element, index) whenever an element comes to stand at an index of
// the heap array, so a user can keep an index of where its elements are (for remove_at).
template <class T, class Compare, class OnPlace = NoPlacementTracking>
class JavaPriorityQueue {
public:
    explicit JavaPriorityQueue(Compare compare, OnPlace on_place = OnPlace{})
        : compare_(std::move(compare)), on_place_(std::move(on_place)) {}

    void offer(T e) {
        heap_.push_back(std::move(e));
        on_place_(heap_.back(), heap_.size() - 1);
        sift_up(heap_.size() - 1);
    }

    std::optional<T> poll() {
        if (heap_.empty()) return std::nullopt;
        swap_at(0, heap_.size() - 1);
        T head = std::move(heap_.back());
        heap_.pop_back();
        if (heap_.size() > 1) sift_down(0);
        return head;
    }

    // Removes the element at heap index i (below size()): the former last element takes its place
    // and sifts down from there, and up when it did not move down.
    void remove_at(std::size_t i) {
        const std::size_t last = heap_.size() - 1;
        if (i == last) {
            heap_.pop_back();
            return;
        }
        heap_[i] = std::move(heap_.back());
        heap_.pop_back();
        on_place_(heap_[i], i);
        if (sift_down(i) == i) sift_up(i);
    }

    // Removes the element at the first heap index whose element satisfies pred; false when none does.
    template <class Pred>
    bool remove_first(Pred&& pred) {
        for (std::size_t i = 0; i < heap_.size(); ++i) {
            if (pred(heap_[i])) {
                remove_at(i);
                return true;
            }
        }
        return false;
    }

    const T* peek() const noexcept { return heap_.empty() ? nullptr : &heap_.front(); }
    std::size_t size() const noexcept { return heap_.size(); }
    bool empty() const noexcept { return heap_.empty(); }
    void clear() noexcept { heap_.clear(); }
    // The heap array, head first.
    const std::vector<T>& elements() const noexcept { return heap_; }

private:
    void swap_at(std::size_t a, std::size_t b) {
        std::swap(heap_[a], heap_[b]);
        on_place_(heap_[a], a);
        on_place_(heap_[b], b);
    }

    // Moves the element at k up past every parent that its key is less than; returns where it ends.
    std::size_t sift_up(std::size_t k) {
        while (k > 0) {
            const std::size_t parent = (k - 1) / 2;
            if (compare_(heap_[k], heap_[parent]) >= 0) break;
            swap_at(k, parent);
            k = parent;
        }
        return k;
    }

    // Moves the element at k down below every smaller child; returns where it ends.
    std::size_t sift_down(std::size_t k) {
        const std::size_t size = heap_.size();
        const std::size_t half = size / 2;
        while (k < half) {
            std::size_t child = 2 * k + 1;
            if (child + 1 < size && compare_(heap_[child + 1], heap_[child]) < 0) ++child;
            if (compare_(heap_[child], heap_[k]) >= 0) break;
            swap_at(child, k);
            k = child;
        }
        return k;
    }

    std::vector<T> heap_;
    Compare compare_;
    [[no_unique_address]] OnPlace on_place_;
};

}  // namespace morvik::core::javacompat
