// A hash set that iterates its elements in the order of java.util.HashSet (default constructor:
// 16 buckets, load factor 0.75) for the same hash codes, so that algorithms which walk a set of
// edges or triangles visit them in the reference order.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace morvik::alg_common::jhash {

// An element type supplies its 32-bit hash code and its equality through free functions found by
// argument-dependent lookup: `java_hash_code(e)` and `java_equals(a, b)`.
template <class T>
concept JavaHashable = std::copyable<T> && requires(const T& a, const T& b) {
    { java_hash_code(a) } -> std::same_as<std::uint32_t>;
    { java_equals(a, b) } -> std::same_as<bool>;
};

// The spread of a hash code that selects the bucket: h XOR (h >>> 16).
constexpr std::uint32_t spread_hash(std::uint32_t h) noexcept { return h ^ (h >> 16); }

template <JavaHashable T>
class JavaHashSet {
public:
    static constexpr std::size_t INITIAL_BUCKETS = 16;
    // A bucket that already holds this many entries makes a small table grow at the next append.
    static constexpr std::size_t LONG_CHAIN = 8;
    // From this bucket count on a long chain stays a chain.
    static constexpr std::size_t LARGE_TABLE = 64;

    struct Entry {
        T element;
        std::uint32_t hash;  // spread hash, computed once at insertion
    };

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        reference operator*() const { return (*table_)[bucket_][slot_].element; }
        pointer operator->() const { return &**this; }
        const_iterator& operator++() {
            ++slot_;
            settle();
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++*this;
            return old;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.bucket_ == b.bucket_ && a.slot_ == b.slot_;
        }

    private:
        friend class JavaHashSet;
        const_iterator(const std::vector<std::vector<Entry>>* table, std::size_t bucket)
            : table_(table), bucket_(bucket) {
            settle();
        }
        // Moves to the next entry that exists, or to the end position (bucket == table size).
        void settle() {
            while (bucket_ < table_->size() && slot_ >= (*table_)[bucket_].size()) {
                ++bucket_;
                slot_ = 0;
            }
        }

        const std::vector<std::vector<Entry>>* table_ = nullptr;
        std::size_t bucket_ = 0;
        std::size_t slot_ = 0;
    };

    // Inserts a copy unless an equal element is held; true when inserted.
    bool add(const T& element) {
        if (table_.empty()) {
            table_.resize(INITIAL_BUCKETS);
            threshold_ = 12;
        }
        const std::uint32_t hash = spread_hash(java_hash_code(element));
        std::vector<Entry>& bucket = table_[index_for(hash)];
        for (const Entry& e : bucket) {
            if (e.hash == hash && java_equals(e.element, element)) return false;
        }
        const std::size_t held_before = bucket.size();
        bucket.push_back(Entry{element, hash});
        ++size_;
        if (held_before >= LONG_CHAIN && table_.size() < LARGE_TABLE) resize();
        if (static_cast<std::int64_t>(size_) > threshold_) resize();
        return true;
    }

    // Removes the first equal element, keeping the order of the others; nothing when none is held.
    void remove(const T& element) {
        if (table_.empty()) return;
        const std::uint32_t hash = spread_hash(java_hash_code(element));
        std::vector<Entry>& bucket = table_[index_for(hash)];
        for (auto it = bucket.begin(); it != bucket.end(); ++it) {
            if (it->hash == hash && java_equals(it->element, element)) {
                bucket.erase(it);
                --size_;
                return;
            }
        }
    }

    bool contains(const T& element) const {
        if (table_.empty()) return false;
        const std::uint32_t hash = spread_hash(java_hash_code(element));
        for (const Entry& e : table_[index_for(hash)]) {
            if (e.hash == hash && java_equals(e.element, element)) return true;
        }
        return false;
    }

    // Empties every bucket; the bucket count and the threshold stay, a set without table stays so.
    void clear() noexcept {
        for (std::vector<Entry>& bucket : table_) bucket.clear();
        size_ = 0;
    }

    // The bucket that holds, or would hold, the element; the table must exist.
    std::size_t bucket_of(const T& element) const noexcept { return index_for(spread_hash(java_hash_code(element))); }

    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    // 0 while the table has not been created.
    std::size_t bucket_count() const noexcept { return table_.size(); }
    std::int64_t threshold() const noexcept { return threshold_; }

    // Buckets in ascending index, each in chain order.
    const_iterator begin() const { return const_iterator(&table_, 0); }
    const_iterator end() const { return const_iterator(&table_, table_.size()); }

private:
    std::size_t index_for(std::uint32_t hash) const noexcept { return hash & (table_.size() - 1); }

    // Doubles the table; each old bucket splits into the same index and the index + n, keeping
    // the chain order of the entries that stay together.
    void resize() {
        const std::size_t n = table_.size();
        std::vector<std::vector<Entry>> grown(2 * n);
        for (std::size_t j = 0; j < n; ++j) {
            for (Entry& e : table_[j]) grown[(e.hash & n) == 0 ? j : j + n].push_back(std::move(e));
        }
        table_ = std::move(grown);
        threshold_ *= 2;
    }

    std::vector<std::vector<Entry>> table_;
    std::size_t size_ = 0;
    std::int64_t threshold_ = 0;
};

}  // namespace morvik::alg_common::jhash
