// The remembered decisions of the model-order comparisons (nodes of the barycenter heuristic, nodes
// and ports of the model-order sort): per element the set of elements it is bigger than and the set
// it is smaller than. A pair related in either direction is answered from the maps; every new
// decision is recorded with its transitive consequences.
//
// Elements get a local index at their first look-up; the sets are bitsets over these indices. The two
// maps mirror each other (bigger-than[a] holds b exactly when smaller-than[b] holds a), so a decision
// adds a rectangle of pairs: everything above the bigger element (and it) over everything below the
// smaller one (and it). An update walks the shorter side of that rectangle with word operations and
// touches single entries of the other map only for pairs that are new, so a sort pays per pair at
// most once, not per decision.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "fail.hpp"
#include "graph/id.hpp"

namespace morvik::alg_layered::p3order {

// A growing set of local indices.
class LocalBits {
public:
    bool contains(std::uint32_t i) const noexcept {
        const std::size_t word = i / 64;
        return word < words_.size() && ((words_[word] >> (i % 64)) & 1u) != 0;
    }
    void insert(std::uint32_t i) {
        const std::size_t word = i / 64;
        if (word >= words_.size()) words_.resize(word + 1, 0);
        const std::uint64_t bit = std::uint64_t{1} << (i % 64);
        if ((words_[word] & bit) == 0) ++size_;
        words_[word] |= bit;
    }
    // Adds every index of `bits` and calls f(i), in increasing order, for each index that was new.
    template <class F>
    void insert_all_reporting(const std::vector<std::uint64_t>& bits, F&& f) {
        if (bits.size() > words_.size()) words_.resize(bits.size(), 0);
        for (std::size_t w = 0; w < bits.size(); ++w) {
            std::uint64_t fresh = bits[w] & ~words_[w];
            if (fresh == 0) continue;
            words_[w] |= fresh;
            for (; fresh != 0; fresh &= fresh - 1) {
                ++size_;
                f(static_cast<std::uint32_t>(w * 64 + static_cast<std::size_t>(__builtin_ctzll(fresh))));
            }
        }
    }
    // The words, and how many indices they hold.
    const std::vector<std::uint64_t>& words() const noexcept { return words_; }
    std::size_t size() const noexcept { return size_; }
    // Calls f(i) for every index in increasing order.
    template <class F>
    void for_each(F&& f) const {
        for (std::size_t w = 0; w < words_.size(); ++w) {
            for (std::uint64_t bits = words_[w]; bits != 0; bits &= bits - 1) {
                f(static_cast<std::uint32_t>(w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits))));
            }
        }
    }

private:
    std::vector<std::uint64_t> words_;
    std::size_t size_ = 0;
};

// Local indices by id value: an open-addressing table that is only looked up and added to, never
// walked, so its layout never reaches a result.
class LocalIndex {
public:
    static constexpr std::uint32_t NONE = 0xFFFFFFFFu;

    std::uint32_t find(std::uint32_t key) const {
        if (slots_.empty()) return NONE;
        for (std::size_t at = hash(key) & mask(); slots_[at].value != NONE; at = (at + 1) & mask()) {
            if (slots_[at].key == key) return slots_[at].value;
        }
        return NONE;
    }
    // The key's index, or `value` newly given to it (second: whether it was added).
    std::pair<std::uint32_t, bool> find_or_add(std::uint32_t key, std::uint32_t value) {
        if (2 * (count_ + 1) > slots_.size()) grow();
        std::size_t at = hash(key) & mask();
        for (; slots_[at].value != NONE; at = (at + 1) & mask()) {
            if (slots_[at].key == key) return {slots_[at].value, false};
        }
        slots_[at] = {key, value};
        ++count_;
        return {value, true};
    }
    void clear() {
        slots_.clear();
        count_ = 0;
    }

private:
    struct Slot {
        std::uint32_t key = 0;
        std::uint32_t value = NONE;
    };
    static std::size_t hash(std::uint32_t key) {
        return static_cast<std::size_t>((std::uint64_t{key} * 0x9E3779B97F4A7C15ull) >> 32);
    }
    std::size_t mask() const { return slots_.size() - 1; }
    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 16 : 2 * old.size(), Slot{});
        for (const Slot& slot : old) {
            if (slot.value == NONE) continue;
            std::size_t at = hash(slot.key) & mask();
            while (slots_[at].value != NONE) at = (at + 1) & mask();
            slots_[at] = slot;
        }
    }
    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

template <class Id>
class RelationMaps {
public:
    // The four look-ups of a comparison of a with b, in this order: bigger-than[a] holds b (1),
    // bigger-than[b] holds a (-1), smaller-than[a] holds b (-1), smaller-than[b] holds a (1); none
    // when no look-up answers. A look-up that misses its key adds the key with an empty set, and the
    // added keys stay; later updates rely on the entries of both compared elements.
    std::optional<std::int32_t> recorded(Id a, Id b) {
        // Each key is added by its first look-up, a before b; b is looked up once it is needed.
        const std::uint32_t ia = bigger_key(a);
        std::uint32_t ib = local_or_none(b);
        if (entries_[ia].bigger.contains(ib)) return 1;
        ib = bigger_key(b);
        if (entries_[ib].bigger.contains(ia)) return -1;
        entries_[ia].has_smaller = true;
        if (entries_[ia].smaller.contains(ib)) return -1;
        entries_[ib].has_smaller = true;
        if (entries_[ib].smaller.contains(ia)) return 1;
        return std::nullopt;
    }

    // Records that `bigger` is bigger than `smaller`, and what follows from the relations so far:
    // everything `smaller` was bigger than, `bigger` is bigger than too, and everything `bigger` was
    // smaller than is bigger than all of those. Both keys, and every related element, must have been
    // looked up since the last clearing.
    void update_bigger_and_smaller(Id bigger, Id smaller) {
        const std::uint32_t big = index_of(bigger);
        const std::uint32_t small = index_of(smaller);
        bigger_set(big);
        smaller_set(small);
        // Below: `smaller` and what it is bigger than; above: `bigger` and what it is smaller than,
        // both taken before anything changes. Every element above becomes bigger than every element
        // below. An element held by a set was itself recorded, so its entries exist.
        const LocalBits& below = entries_[small].bigger;
        const LocalBits& above = entries_[big].smaller;
        const std::size_t below_count = below.size() + (below.contains(small) ? 0 : 1);
        const std::size_t above_count = above.size() + (above.contains(big) ? 0 : 1);
        with_bit(below_, below.words(), small);
        with_bit(above_, above.words(), big);
        if (below_count <= above_count) {
            for_each_bit(below_, [&](std::uint32_t x) {
                entries_[x].smaller.insert_all_reporting(above_, [&](std::uint32_t y) { entries_[y].bigger.insert(x); });
            });
        } else {
            for_each_bit(above_, [&](std::uint32_t y) {
                entries_[y].bigger.insert_all_reporting(below_, [&](std::uint32_t x) { entries_[x].smaller.insert(y); });
            });
        }
    }

    // Forgets every key and relation.
    void clear() {
        index_.clear();
        ids_.clear();
        entries_.clear();
    }

    // Read-only views for checks: whether a's bigger-than (smaller-than) set holds b.
    bool is_bigger(Id a, Id b) const { return holds(a, b, true); }
    bool is_smaller(Id a, Id b) const { return holds(a, b, false); }

private:
    static constexpr std::uint32_t NONE = 0xFFFFFFFFu;

    static void with_bit(std::vector<std::uint64_t>& out, const std::vector<std::uint64_t>& bits, std::uint32_t i) {
        out.assign(bits.begin(), bits.end());
        const std::size_t word = i / 64;
        if (word >= out.size()) out.resize(word + 1, 0);
        out[word] |= std::uint64_t{1} << (i % 64);
    }
    template <class F>
    static void for_each_bit(const std::vector<std::uint64_t>& bits, F&& f) {
        for (std::size_t w = 0; w < bits.size(); ++w) {
            for (std::uint64_t b = bits[w]; b != 0; b &= b - 1) {
                f(static_cast<std::uint32_t>(w * 64 + static_cast<std::size_t>(__builtin_ctzll(b))));
            }
        }
    }

    struct Entry {
        LocalBits bigger;
        LocalBits smaller;
        bool has_bigger = false;
        bool has_smaller = false;
    };

    std::uint32_t local(Id id) {
        const auto [i, added] = index_.find_or_add(id.value, static_cast<std::uint32_t>(ids_.size()));
        if (added) {
            ids_.push_back(id);
            entries_.emplace_back();
        }
        return i;
    }
    std::uint32_t bigger_key(Id id) {
        const std::uint32_t i = local(id);
        entries_[i].has_bigger = true;
        return i;
    }
    // The element's local index, or one that no set holds.
    std::uint32_t local_or_none(Id id) const {
        return index_.find(id.value);
    }

    std::uint32_t index_of(Id id) const {
        const std::uint32_t i = local_or_none(id);
        if (i == NONE) never_compared(id);
        return i;
    }
    LocalBits& bigger_set(std::uint32_t i) {
        if (!entries_[i].has_bigger) never_compared(ids_[i]);
        return entries_[i].bigger;
    }
    LocalBits& smaller_set(std::uint32_t i) {
        if (!entries_[i].has_smaller) never_compared(ids_[i]);
        return entries_[i].smaller;
    }
    bool holds(Id a, Id b, bool bigger) const {
        const std::uint32_t ia = local_or_none(a);
        const std::uint32_t ib = local_or_none(b);
        if (ia == NONE || ib == NONE) return false;
        const Entry& e = entries_[ia];
        return (bigger ? e.bigger : e.smaller).contains(ib);
    }
    [[noreturn]] static void never_compared(Id id) {
        fail("model-order relation of " + morvik::graph::debug_text(id) + " was never compared");
    }

    LocalIndex index_;
    std::vector<Id> ids_;
    std::vector<Entry> entries_;
    std::vector<std::uint64_t> below_, above_;  // scratch of an update
};

}  // namespace morvik::alg_layered::p3order
