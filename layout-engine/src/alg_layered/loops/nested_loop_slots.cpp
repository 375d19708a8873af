#include "alg_layered/loops/nested_loop_slots.hpp"

#include <algorithm>
#include <cstddef>

namespace morvik::alg_layered::loops::routing {

std::optional<std::vector<std::int32_t>> nested_loop_slots(const std::vector<std::int32_t>& lefts,
                                                           const std::vector<std::int32_t>& rights,
                                                           const std::vector<std::vector<std::int32_t>>& ports,
                                                           std::int32_t port_count) {
    constexpr std::size_t NONE = static_cast<std::size_t>(-1);
    const std::size_t n = lefts.size();
    for (std::size_t h = 0; h < n; ++h) {
        if (lefts[h] < 0 || lefts[h] > rights[h] || rights[h] >= port_count) return std::nullopt;
    }
    // Outer ranges before the ranges they hold: by left end, then by falling right end.
    std::vector<std::size_t> order(n);
    for (std::size_t h = 0; h < n; ++h) order[h] = h;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (lefts[a] != lefts[b]) return lefts[a] < lefts[b];
        if (rights[a] != rights[b]) return rights[a] > rights[b];
        return a < b;
    });
    std::vector<std::size_t> parent(n, NONE);
    std::vector<std::vector<std::size_t>> children(n);
    std::vector<std::size_t> open;
    for (const std::size_t h : order) {
        while (!open.empty() && rights[open.back()] < lefts[h]) open.pop_back();
        if (!open.empty()) {
            const std::size_t outer = open.back();
            // Crossing ranges, or two equal ones.
            if (rights[outer] < rights[h] || (lefts[outer] == lefts[h] && rights[outer] == rights[h])) {
                return std::nullopt;
            }
            parent[h] = outer;
            children[outer].push_back(h);
        }
        open.push_back(h);
    }
    // Every port of a loop in its own range and in none of its children's (which lie side by side,
    // by left end).
    for (std::size_t h = 0; h < n; ++h) {
        const std::vector<std::size_t>& inner = children[h];
        for (const std::int32_t p : ports[h]) {
            if (p < lefts[h] || p > rights[h]) return std::nullopt;
            const auto after = std::upper_bound(inner.begin(), inner.end(), p,
                                                [&](std::int32_t id, std::size_t c) { return id < lefts[c]; });
            if (after != inner.begin() && rights[*(after - 1)] >= p) return std::nullopt;
        }
    }
    // Depths of nesting, inner ranges first.
    std::vector<std::int32_t> slots(n, 0);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (parent[*it] != NONE) slots[parent[*it]] = std::max(slots[parent[*it]], slots[*it] + 1);
    }
    return slots;
}

}  // namespace morvik::alg_layered::loops::routing
