// A hash set that iterates its elements in the order of java.util.HashSet (default constructor:
// 16 buckets, load factor 0.75) for the same hash codes, so that algorithms which walk a set of
// edges or triangles visit them in the reference order.
#pragma once

#include <algorithm>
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

private:
    static constexpr std::uint32_t NONE = 0xFFFFFFFFu;

    // An entry of a chain; the chains are linked through the pool of entries.
    struct Entry {
        T element;
        std::uint32_t hash;  // spread hash, computed once at insertion
        std::uint32_t next;  // the next entry of the same bucket, or NONE
    };

public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        reference operator*() const { return set_->entries_[entry_].element; }
        pointer operator->() const { return &**this; }
        const_iterator& operator++() {
            entry_ = set_->entries_[entry_].next;
            settle();
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++*this;
            return old;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.bucket_ == b.bucket_ && a.entry_ == b.entry_;
        }

    private:
        friend class JavaHashSet;
        const_iterator(const JavaHashSet* set, std::size_t bucket)
            : set_(set), bucket_(bucket), entry_(bucket < set->heads_.size() ? set->heads_[bucket] : NONE) {
            settle();
        }
        // Moves to the next entry that exists, or to the end position (bucket == table size).
        void settle() {
            while (entry_ == NONE && bucket_ < set_->heads_.size()) {
                ++bucket_;
                entry_ = bucket_ < set_->heads_.size() ? set_->heads_[bucket_] : NONE;
            }
        }

        const JavaHashSet* set_ = nullptr;
        std::size_t bucket_ = 0;
        std::uint32_t entry_ = NONE;
    };

    // Inserts a copy unless an equal element is held; true when inserted.
    bool add(const T& element) { return add_spread(element, spread_hash(java_hash_code(element))); }

    // Adds every element of the other set in its iteration order, as `add` would one by one.
    void add_all(const JavaHashSet& other) {
        for (std::size_t b = 0; b < other.heads_.size(); ++b) {
            for (std::uint32_t i = other.heads_[b]; i != NONE; i = other.entries_[i].next) {
                add_spread(other.entries_[i].element, other.entries_[i].hash);
            }
        }
    }

    // Removes the first equal element, keeping the order of the others; nothing when none is held.
    void remove(const T& element) {
        if (heads_.empty()) return;
        const std::uint32_t hash = spread_hash(java_hash_code(element));
        for (std::uint32_t* link = &heads_[index_for(hash)]; *link != NONE; link = &entries_[*link].next) {
            Entry& e = entries_[*link];
            if (e.hash == hash && java_equals(e.element, element)) {
                const std::uint32_t gone = *link;
                *link = e.next;
                e.next = free_;
                free_ = gone;
                --size_;
                return;
            }
        }
    }

    bool contains(const T& element) const {
        if (heads_.empty()) return false;
        const std::uint32_t hash = spread_hash(java_hash_code(element));
        for (std::uint32_t i = heads_[index_for(hash)]; i != NONE; i = entries_[i].next) {
            if (entries_[i].hash == hash && java_equals(entries_[i].element, element)) return true;
        }
        return false;
    }

    // Empties every bucket; the bucket count and the threshold stay, a set without table stays so.
    void clear() noexcept {
        std::fill(heads_.begin(), heads_.end(), NONE);
        entries_.clear();
        free_ = NONE;
        size_ = 0;
    }

    // A set in the state that a history of adds and removes left behind, given by its table size, its
    // threshold and the held elements in the order they were added: each goes to the end of its
    // bucket, without the checks of `add`. The caller vouches that the elements are distinct and
    // that the table size and threshold are the ones the history reached.
    static JavaHashSet restored(std::size_t buckets, std::int64_t threshold, const std::vector<T>& in_added_order) {
        JavaHashSet set;
        if (buckets == 0) return set;
        set.heads_.assign(buckets, NONE);
        set.threshold_ = threshold;
        std::vector<std::uint32_t> tails(buckets, NONE);
        for (const T& element : in_added_order) {
            const std::uint32_t hash = spread_hash(java_hash_code(element));
            const std::size_t bucket = set.index_for(hash);
            const std::uint32_t fresh = set.take_entry(element, hash);
            (tails[bucket] == NONE ? set.heads_[bucket] : set.entries_[tails[bucket]].next) = fresh;
            tails[bucket] = fresh;
        }
        set.size_ = in_added_order.size();
        return set;
    }

    // The bucket that holds, or would hold, the element; the table must exist.
    std::size_t bucket_of(const T& element) const noexcept { return index_for(spread_hash(java_hash_code(element))); }

    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    // 0 while the table has not been created.
    std::size_t bucket_count() const noexcept { return heads_.size(); }
    std::int64_t threshold() const noexcept { return threshold_; }

    // Buckets in ascending index, each in chain order.
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, heads_.size()); }

private:
    std::size_t index_for(std::uint32_t hash) const noexcept { return hash & (heads_.size() - 1); }

    // `add` with the element's spread hash already at hand.
    bool add_spread(const T& element, std::uint32_t hash) {
        if (heads_.empty()) {
            heads_.assign(INITIAL_BUCKETS, NONE);
            threshold_ = 12;
        }
        const std::size_t bucket = index_for(hash);
        std::size_t held_before = 0;
        std::uint32_t last = NONE;
        for (std::uint32_t i = heads_[bucket]; i != NONE; last = i, i = entries_[i].next, ++held_before) {
            if (entries_[i].hash == hash && java_equals(entries_[i].element, element)) return false;
        }
        const std::uint32_t fresh = take_entry(element, hash);
        (last == NONE ? heads_[bucket] : entries_[last].next) = fresh;
        ++size_;
        if (held_before >= LONG_CHAIN && heads_.size() < LARGE_TABLE) resize();
        if (static_cast<std::int64_t>(size_) > threshold_) resize();
        return true;
    }


    std::uint32_t take_entry(const T& element, std::uint32_t hash) {
        if (free_ != NONE) {
            const std::uint32_t i = free_;
            free_ = entries_[i].next;
            entries_[i] = Entry{element, hash, NONE};
            return i;
        }
        entries_.push_back(Entry{element, hash, NONE});
        return static_cast<std::uint32_t>(entries_.size() - 1);
    }

    // Doubles the table; each old bucket splits into the same index and the index + n, keeping
    // the chain order of the entries that stay together.
    void resize() {
        const std::size_t n = heads_.size();
        std::vector<std::uint32_t> grown(2 * n, NONE);
        for (std::size_t j = 0; j < n; ++j) {
            std::uint32_t* low = &grown[j];
            std::uint32_t* high = &grown[j + n];
            for (std::uint32_t i = heads_[j]; i != NONE;) {
                const std::uint32_t next = entries_[i].next;
                entries_[i].next = NONE;
                std::uint32_t*& tail = (entries_[i].hash & n) == 0 ? low : high;
                *tail = i;
                tail = &entries_[i].next;
                i = next;
            }
        }
        heads_ = std::move(grown);
        threshold_ *= 2;
    }

    std::vector<std::uint32_t> heads_;  // first entry of each bucket; empty until the first add
    std::vector<Entry> entries_;        // the pool; removed entries are linked from free_
    std::uint32_t free_ = NONE;
    std::size_t size_ = 0;
    std::int64_t threshold_ = 0;
};

}  // namespace morvik::alg_common::jhash
