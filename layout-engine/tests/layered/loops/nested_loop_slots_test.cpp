// Slots of nested self-loops straight from the nesting: the same slots as the dependency graph of
// every pair of loops gives, or none where that graph is not a nesting.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "alg_layered/loops/nested_loop_slots.hpp"
#include "alg_layered/loops/routing.hpp"

namespace {

namespace routing = morvik::alg_layered::loops::routing;
using Ids = std::vector<std::int32_t>;

struct Loops {
    Ids lefts, rights;
    std::vector<Ids> ports;
    std::int32_t port_count = 0;
};

// The slots by the pairwise rule: a dependency from a to b of weight v - u where a's ports covered
// by b (u) are fewer than b's ports covered by a (v), and the longest path to a loop without
// dependencies; none when some pair covers equally many of the other's ports but not none.
std::optional<Ids> pairwise(const Loops& l) {
    const std::size_t n = l.lefts.size();
    const auto covered = [&](std::size_t of, std::size_t by) {
        std::int32_t count = 0;
        for (const std::int32_t id : l.ports[of]) count += routing::covers(l.lefts[by], l.rights[by], id) ? 1 : 0;
        return count;
    };
    std::vector<std::vector<std::size_t>> inside(n);  // loops that must run inside each loop
    for (std::size_t a = 0; a < n; ++a) {
        for (std::size_t b = a + 1; b < n; ++b) {
            const std::int32_t u = covered(a, b), v = covered(b, a);
            if (u == v && u > 0) return std::nullopt;
            if (u < v) inside[a].push_back(b);
            if (u > v) inside[b].push_back(a);
        }
    }
    Ids slots(n, -1);
    for (std::size_t round = 0; round <= n; ++round) {
        bool changed = false;
        for (std::size_t h = 0; h < n; ++h) {
            std::int32_t slot = 0;
            for (const std::size_t c : inside[h]) slot = std::max(slot, slots[c] + 1);
            if (slot != slots[h]) {
                slots[h] = slot;
                changed = true;
            }
        }
        if (!changed) return slots;
    }
    return std::nullopt;  // a cycle
}

TEST(NestedLoopSlots, TheDepthOfTheNestingOrNoneWhereLoopsDoNotNest) {
    struct Case {
        Loops loops;
        std::optional<Ids> slots;
    };
    const Case cases[] = {
        // One loop inside another, and one beside them.
        {{{0, 1, 4}, {3, 2, 5}, {{0, 3}, {1, 2}, {4, 5}}, 6}, Ids{1, 0, 0}},
        // Three deep, listed inner first.
        {{{2, 1, 0}, {3, 4, 5}, {{2, 3}, {1, 4}, {0, 5}}, 6}, Ids{0, 1, 2}},
        // Two loops inside one, side by side; a loop on one port.
        {{{0, 1, 3, 6}, {5, 2, 4, 6}, {{0, 5}, {1, 2}, {3, 4}, {6}}, 7}, Ids{1, 0, 0, 0}},
        // Ranges that touch at a port cross.
        {{{0, 2}, {2, 4}, {{0, 2}, {2, 4}}, 5}, std::nullopt},
        // Crossing ranges.
        {{{0, 1}, {2, 3}, {{0, 2}, {1, 3}}, 4}, std::nullopt},
        // Equal ranges.
        {{{0, 0}, {3, 3}, {{0, 3}, {0, 3}}, 4}, std::nullopt},
        // The outer loop has a port inside the inner one.
        {{{0, 1}, {4, 3}, {{0, 2, 4}, {1, 3}}, 5}, std::nullopt},
        // A range that wraps past the last port.
        {{{3}, {1}, {{3, 1}}, 4}, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Ids> got =
            routing::nested_loop_slots(c.loops.lefts, c.loops.rights, c.loops.ports, c.loops.port_count);
        EXPECT_EQ(got, c.slots) << c.loops.lefts.size();
        if (c.slots) {
            EXPECT_EQ(pairwise(c.loops), c.slots);
        }
    }
}

TEST(NestedLoopSlots, RandomNestingsGiveTheSlotsOfThePairwiseRule) {
    std::uint64_t state = 12345;
    const auto next = [&](std::uint64_t bound) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::int32_t>((state >> 33) % bound);
    };
    for (int round = 0; round < 200; ++round) {
        // Brackets over the ports: each loop from its opening port to its last own port, with now and
        // then a port of its own between its children; loops left open end at their last port.
        Loops l;
        std::vector<std::size_t> open;
        const std::int32_t length = 2 + next(40);
        for (std::int32_t p = 0; p < length; ++p) {
            const std::int32_t pick = next(3);
            if (pick == 0 || open.empty()) {
                open.push_back(l.lefts.size());
                l.lefts.push_back(p);
                l.rights.push_back(p);
                l.ports.push_back({p});
            } else if (pick == 1) {
                l.rights[open.back()] = p;
                l.ports[open.back()].push_back(p);
                open.pop_back();
            } else if (next(2) == 0) {
                l.ports[open.back()].push_back(p);
                l.rights[open.back()] = p;
            }
            l.port_count = p + 1;
        }
        const std::optional<Ids> got = routing::nested_loop_slots(l.lefts, l.rights, l.ports, l.port_count);
        const std::optional<Ids> want = pairwise(l);
        // A loop gets ports only while none of its children is open, so every such family nests.
        ASSERT_TRUE(got.has_value()) << round;
        EXPECT_EQ(got, want) << round;
    }
}

}  // namespace
