// The remembered decisions of the model-order comparisons (nodes of the barycenter heuristic, nodes
// and ports of the model-order sort): per element the set of elements it is bigger than and the set
// it is smaller than. A pair related in either direction is answered from the maps; every new
// decision is recorded with its transitive consequences.
//
// Elements get a local index at their first look-up; the sets are bitsets over these indices, so an
// update costs a few word operations per related element instead of a hash insert per pair.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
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
        words_[word] |= std::uint64_t{1} << (i % 64);
    }
    void insert_all(const LocalBits& other) {
        if (other.words_.size() > words_.size()) words_.resize(other.words_.size(), 0);
        for (std::size_t w = 0; w < other.words_.size(); ++w) words_[w] |= other.words_[w];
    }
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
};

template <class Id>
class RelationMaps {
public:
    // The four look-ups of a comparison of a with b, in this order: bigger-than[a] holds b (1),
    // bigger-than[b] holds a (-1), smaller-than[a] holds b (-1), smaller-than[b] holds a (1); none
    // when no look-up answers. A look-up that misses its key adds the key with an empty set, and the
    // added keys stay; later updates rely on the entries of both compared elements.
    std::optional<std::int32_t> recorded(Id a, Id b) {
        if (entries_[bigger_key(a)].bigger.contains(local_or_none(b))) return 1;
        if (entries_[bigger_key(b)].bigger.contains(local_or_none(a))) return -1;
        if (entries_[smaller_key(a)].smaller.contains(local_or_none(b))) return -1;
        if (entries_[smaller_key(b)].smaller.contains(local_or_none(a))) return 1;
        return std::nullopt;
    }

    // Records that `bigger` is bigger than `smaller`, and what follows from the relations so far:
    // everything `smaller` was bigger than, `bigger` is bigger than too, and everything `bigger` was
    // smaller than is bigger than all of those. Both keys, and every related element, must have been
    // looked up since the last clearing.
    void update_bigger_and_smaller(Id bigger, Id smaller) {
        const std::uint32_t big = index_of(bigger);
        const std::uint32_t small = index_of(smaller);
        const LocalBits xs = entries_[small].bigger;   // copies, taken before anything changes
        const LocalBits ys = entries_[big].smaller;
        bigger_set(big).insert(small);
        smaller_set(small).insert(big);
        xs.for_each([&](std::uint32_t x) {
            bigger_set(big).insert(x);
            LocalBits& below = smaller_set(x);
            below.insert(big);
            below.insert_all(ys);
        });
        ys.for_each([&](std::uint32_t y) {
            smaller_set(small).insert(y);
            LocalBits& above = bigger_set(y);
            above.insert(small);
            above.insert_all(xs);
        });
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

    struct Entry {
        LocalBits bigger;
        LocalBits smaller;
        bool has_bigger = false;
        bool has_smaller = false;
    };

    std::uint32_t local(Id id) {
        const auto [it, added] = index_.try_emplace(id, static_cast<std::uint32_t>(ids_.size()));
        if (added) {
            ids_.push_back(id);
            entries_.emplace_back();
        }
        return it->second;
    }
    std::uint32_t bigger_key(Id id) {
        const std::uint32_t i = local(id);
        entries_[i].has_bigger = true;
        return i;
    }
    std::uint32_t smaller_key(Id id) {
        const std::uint32_t i = local(id);
        entries_[i].has_smaller = true;
        return i;
    }
    // The element's local index, or one that no set holds.
    std::uint32_t local_or_none(Id id) const {
        const auto it = index_.find(id);
        return it == index_.end() ? NONE : it->second;
    }

    std::uint32_t index_of(Id id) const {
        const auto it = index_.find(id);
        if (it == index_.end()) never_compared(id);
        return it->second;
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
        const auto ia = index_.find(a);
        const auto ib = index_.find(b);
        if (ia == index_.end() || ib == index_.end()) return false;
        const Entry& e = entries_[ia->second];
        return (bigger ? e.bigger : e.smaller).contains(ib->second);
    }
    [[noreturn]] static void never_compared(Id id) {
        fail("model-order relation of " + morvik::graph::debug_text(id) + " was never compared");
    }

    std::unordered_map<Id, std::uint32_t> index_;
    std::vector<Id> ids_;
    std::vector<Entry> entries_;
};

}  // namespace morvik::alg_layered::p3order
