#include "alg_common/triangulation/naive_min_st.hpp"

#include <algorithm>
#include <bit>
#include <optional>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "alg_common/vovav/point_key.hpp"
#include "core/adapters/total_order.hpp"

namespace morvik::alg_common::triangulation {

using graph::KVector;
using vovav::PointKey;

// Taking, again and again, the first candidate in cost order that has exactly one end in the tree is
// Prim's algorithm with a queue of the candidates' ranks: every candidate that could be taken was
// queued when its end in the tree joined, and the ones whose ends are both in the tree by now can
// never be taken again. Points are numbered by their bits once, so that the walk
// itself works on arrays.
tree::Forest<KVector> naive_min_st(const std::optional<jhash::JavaHashSet<TEdge>>& edges, const KVector& root,
                                   const std::function<double(const TEdge&)>& cost) {
    constexpr std::uint32_t NONE = 0xFFFFFFFFu;
    struct Candidate {
        std::int64_t key;  // the cost in the total order of doubles
        std::uint32_t index;  // position in the set's iteration order
        std::uint32_t u;      // point numbers of the ends
        std::uint32_t v;
        bool usable;          // the cost is a number
    };
    std::vector<TEdge> listed;
    std::vector<Candidate> candidates;
    vovav::PointMap<std::uint32_t> numbers;
    const auto number = [&](const KVector& p) {
        return numbers.emplace(PointKey::of(p), static_cast<std::uint32_t>(numbers.size())).first->second;
    };
    if (edges) {
        listed.reserve(edges->size());
        candidates.reserve(edges->size());
        numbers.reserve(edges->size());
        for (const TEdge& e : *edges) {
            const double c = cost(e);
            const std::uint32_t index = static_cast<std::uint32_t>(listed.size());
            listed.push_back(e);
            candidates.push_back({core::adapters::total_order_key(c), index, number(e.u), number(e.v), !std::isnan(c)});
        }
    }
    // Ascending cost, equal costs in the iteration order: a stable radix sort of the keys, eleven
    // bits at a time from the lowest, skipping the digits that all keys share; the candidates
    // follow their keys' order.
    {
        struct Ranked {
            std::uint64_t key;  // the cost key with its sign bit flipped: unsigned order
            std::uint32_t index;
        };
        std::vector<Ranked> ranked(candidates.size());
        std::vector<Ranked> buffer(candidates.size());
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            ranked[i] = {static_cast<std::uint64_t>(candidates[i].key) ^ (std::uint64_t{1} << 63),
                         static_cast<std::uint32_t>(i)};
        }
        constexpr int DIGIT = 11;
        constexpr std::size_t RADIX = std::size_t{1} << DIGIT;
        std::vector<std::size_t> count(RADIX + 1);
        for (int shift = 0; shift < 64; shift += DIGIT) {
            std::fill(count.begin(), count.end(), 0);
            for (const Ranked& r : ranked) ++count[((r.key >> shift) & (RADIX - 1)) + 1];
            if (std::find(count.begin(), count.end(), ranked.size()) != count.end()) continue;
            for (std::size_t b = 0; b < RADIX; ++b) count[b + 1] += count[b];
            for (const Ranked& r : ranked) buffer[count[(r.key >> shift) & (RADIX - 1)]++] = r;
            ranked.swap(buffer);
        }
        std::vector<Candidate> sorted(candidates.size());
        for (std::size_t i = 0; i < ranked.size(); ++i) sorted[i] = candidates[ranked[i].index];
        candidates.swap(sorted);
    }
    // The ranks of the usable candidates at each point, in ascending rank.
    const std::size_t points = numbers.size();
    std::vector<std::uint32_t> first(points + 1, 0);
    for (const Candidate& c : candidates) {
        if (!c.usable) continue;
        ++first[c.u + 1];
        ++first[c.v + 1];
    }
    for (std::size_t i = 0; i < points; ++i) first[i + 1] += first[i];
    std::vector<std::uint32_t> incident(first[points]);
    {
        std::vector<std::uint32_t> fill(first.begin(), first.end() - 1);
        for (std::size_t rank = 0; rank < candidates.size(); ++rank) {
            const Candidate& c = candidates[rank];
            if (!c.usable) continue;
            incident[fill[c.u]++] = static_cast<std::uint32_t>(rank);
            incident[fill[c.v]++] = static_cast<std::uint32_t>(rank);
        }
    }

    tree::Forest<KVector> forest(root);
    const auto root_number = numbers.find(PointKey::of(root));
    if (root_number == numbers.end()) return forest;
    std::vector<std::uint32_t> entry_of(points, NONE);  // the tree entry of each point that joined
    entry_of[root_number->second] = graph::to_index(forest.root());
    // The ranks waiting to be looked at, as the bits of words with a second level of bits that
    // marks the words holding any: the smallest is found in two scans of a few words.
    std::vector<std::uint64_t> waiting((candidates.size() + 63) / 64, 0);
    std::vector<std::uint64_t> busy((waiting.size() + 63) / 64, 0);
    std::size_t first_busy = busy.size();  // no busy word lies before it
    const auto push_incident = [&](std::uint32_t p) {
        for (std::uint32_t i = first[p]; i < first[p + 1]; ++i) {
            const Candidate& c = candidates[incident[i]];
            if (entry_of[c.u == p ? c.v : c.u] != NONE) continue;  // would never be taken
            const std::uint32_t word = incident[i] / 64;
            waiting[word] |= std::uint64_t{1} << (incident[i] % 64);
            busy[word / 64] |= std::uint64_t{1} << (word % 64);
            first_busy = std::min<std::size_t>(first_busy, word / 64);
        }
    };
    const auto pop_smallest = [&]() -> std::optional<std::uint32_t> {
        while (first_busy < busy.size() && busy[first_busy] == 0) ++first_busy;
        if (first_busy == busy.size()) return std::nullopt;
        const std::size_t word = first_busy * 64 + static_cast<std::size_t>(std::countr_zero(busy[first_busy]));
        const std::uint32_t bit = static_cast<std::uint32_t>(std::countr_zero(waiting[word]));
        waiting[word] &= waiting[word] - 1;
        if (waiting[word] == 0) busy[word / 64] &= ~(std::uint64_t{1} << (word % 64));
        return static_cast<std::uint32_t>(word * 64 + bit);
    };
    push_incident(root_number->second);
    while (const std::optional<std::uint32_t> rank = pop_smallest()) {
        const Candidate& c = candidates[*rank];
        const bool has_u = entry_of[c.u] != NONE;
        const bool has_v = entry_of[c.v] != NONE;
        if (has_u == has_v) continue;
        const TEdge& e = listed[c.index];
        const std::uint32_t parent = has_u ? entry_of[c.u] : entry_of[c.v];
        const std::uint32_t joining = has_u ? c.v : c.u;
        const tree::EntryId added =
            forest.add_child(graph::from_index<tree::EntryId>(parent), has_u ? e.v : e.u);
        entry_of[joining] = graph::to_index(added);
        push_incident(joining);
    }
    return forest;
}

}  // namespace morvik::alg_common::triangulation
