// A binary min-heap that gives up its head in the order of java.util.PriorityQueue.
#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace morvik::core::javacompat {

// Compare is called as compare(a, b) and answers negative when a comes first; only its sign is used.
template <class T, class Compare>
class JavaPriorityQueue {
public:
    explicit JavaPriorityQueue(Compare compare) : compare_(std::move(compare)) {}

    void offer(T e) {
        std::size_t k = heap_.size();
        heap_.push_back(std::move(e));
        while (k > 0) {
            std::size_t parent = (k - 1) / 2;
            if (compare_(heap_[k], heap_[parent]) < 0) {
                std::swap(heap_[k], heap_[parent]);
                k = parent;
            } else {
                break;
            }
        }
    }

    std::optional<T> poll() {
        if (heap_.empty()) return std::nullopt;
        std::swap(heap_.front(), heap_.back());
        T head = std::move(heap_.back());
        heap_.pop_back();
        std::size_t size = heap_.size();
        if (size > 1) {
            std::size_t k = 0;
            std::size_t half = size / 2;
            while (k < half) {
                std::size_t child = 2 * k + 1;
                if (child + 1 < size && compare_(heap_[child + 1], heap_[child]) < 0) ++child;
                if (compare_(heap_[child], heap_[k]) < 0) {
                    std::swap(heap_[child], heap_[k]);
                    k = child;
                } else {
                    break;
                }
            }
        }
        return head;
    }

    const T* peek() const noexcept { return heap_.empty() ? nullptr : &heap_.front(); }
    std::size_t size() const noexcept { return heap_.size(); }
    bool empty() const noexcept { return heap_.empty(); }
    // The heap array, head first.
    const std::vector<T>& elements() const noexcept { return heap_; }

private:
    std::vector<T> heap_;
    Compare compare_;
};

}  // namespace morvik::core::javacompat
