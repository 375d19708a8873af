// The remembered decisions of the model-order comparisons: every update adds exactly what the
// four-step update of sets adds, whatever the decisions, cycles included.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/p3order/relation_maps.hpp"

namespace {

using morvik::alg_layered::graph::LNodeId;
using morvik::alg_layered::p3order::RelationMaps;

// The update as sets: copies X of bigger-than[small] and Y of smaller-than[big]; small into
// bigger-than[big] and big into smaller-than[small]; for each x: x into bigger-than[big], big and Y
// into smaller-than[x]; for each y: y into smaller-than[small], small and X into bigger-than[y].
struct SetMaps {
    std::map<std::uint32_t, std::set<std::uint32_t>> bigger, smaller;

    std::optional<std::int32_t> recorded(std::uint32_t a, std::uint32_t b) {
        if (bigger[a].contains(b)) return 1;
        if (bigger[b].contains(a)) return -1;
        if (smaller[a].contains(b)) return -1;
        if (smaller[b].contains(a)) return 1;
        return std::nullopt;
    }
    void update(std::uint32_t big, std::uint32_t small) {
        const std::set<std::uint32_t> xs = bigger[small];
        const std::set<std::uint32_t> ys = smaller[big];
        bigger[big].insert(small);
        smaller[small].insert(big);
        for (const std::uint32_t x : xs) {
            bigger[big].insert(x);
            smaller[x].insert(big);
            smaller[x].insert(ys.begin(), ys.end());
        }
        for (const std::uint32_t y : ys) {
            smaller[small].insert(y);
            bigger[y].insert(small);
            bigger[y].insert(xs.begin(), xs.end());
        }
    }
};

TEST(RelationMaps, UpdatesAddWhatTheSetUpdateAdds) {
    std::uint64_t state = 99;
    const auto next = [&](std::uint32_t bound) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>((state >> 33) % bound);
    };
    // Few elements give cycles and repeated decisions; more give long chains.
    for (const std::uint32_t elements : {3u, 8u, 70u, 200u}) {
        for (int round = 0; round < 20; ++round) {
            RelationMaps<LNodeId> maps;
            SetMaps sets;
            for (int step = 0; step < 400; ++step) {
                const std::uint32_t a = next(elements);
                std::uint32_t b = next(elements);
                if (a == b) b = (b + 1) % elements;
                const LNodeId ia{a + 7}, ib{b + 7};
                const std::optional<std::int32_t> known = maps.recorded(ia, ib);
                ASSERT_EQ(known, sets.recorded(a, b)) << elements << " " << round << " " << step;
                // Mostly fresh decisions as a sort makes them, now and then one against the record.
                if (known && next(8) != 0) continue;
                const bool a_bigger = next(2) == 0;
                maps.update_bigger_and_smaller(a_bigger ? ia : ib, a_bigger ? ib : ia);
                sets.update(a_bigger ? a : b, a_bigger ? b : a);
            }
            for (std::uint32_t a = 0; a < elements; ++a) {
                for (std::uint32_t b = 0; b < elements; ++b) {
                    const LNodeId ia{a + 7}, ib{b + 7};
                    ASSERT_EQ(maps.is_bigger(ia, ib), sets.bigger[a].contains(b)) << a << " " << b;
                    ASSERT_EQ(maps.is_smaller(ia, ib), sets.smaller[a].contains(b)) << a << " " << b;
                }
            }
        }
    }
}

TEST(RelationMaps, RecordingAPairNeverComparedAborts) {
    RelationMaps<LNodeId> maps;
    EXPECT_THROW(maps.update_bigger_and_smaller(LNodeId{1}, LNodeId{2}), std::exception);
    maps.recorded(LNodeId{1}, LNodeId{2});
    maps.update_bigger_and_smaller(LNodeId{1}, LNodeId{2});
    EXPECT_EQ(maps.recorded(LNodeId{1}, LNodeId{2}), 1);
    maps.clear();
    EXPECT_EQ(maps.recorded(LNodeId{1}, LNodeId{2}), std::nullopt);
}

}  // namespace
