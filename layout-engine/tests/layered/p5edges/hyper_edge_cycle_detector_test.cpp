// The cycle detector of hyperedge segment dependencies: its linear order, the dependencies it
// returns, and every draw it makes.
#include <gtest/gtest.h>

#include <vector>

#include "alg_layered/p5edges/hyper_edge_cycle_detector.hpp"
#include "layered/p5edges/routing_fixture.hpp"

namespace {

using namespace routing_fixture;
using namespace morvik::alg_layered::p5edges;
using morvik::alg_layered::p5edges::hyper_edge_cycle_detector::detect_cycles;
namespace dep = morvik::alg_layered::p5edges::hyper_edge_segment_dependency;

std::vector<std::int32_t> marks(const SegmentStore& store, const std::vector<SegmentId>& list) {
    std::vector<std::int32_t> out;
    for (const SegmentId s : list) out.push_back(store.segment(s).mark);
    return out;
}

TEST(HyperEdgeCycleDetector, NothingToBreakDrawsNothing) {
    for (const bool critical_only : {false, true}) {
        RecordingRandom random(1);
        SegmentStore store;
        EXPECT_TRUE(detect_cycles(store, std::vector<SegmentId>{}, critical_only, random).empty());
        // Segments without dependencies are all sinks.
        const std::vector<SegmentId> lonely{segment(store, {0}, {5}), segment(store, {1}, {6}), segment(store, {2}, {7})};
        EXPECT_TRUE(detect_cycles(store, lonely, critical_only, random).empty());
        EXPECT_EQ(marks(store, lonely), (std::vector<std::int32_t>{6, 5, 4}));
        // A chain: a source, then the sinks from the right.
        SegmentStore chain_store;
        const std::vector<SegmentId> chain{segment(chain_store, {0}, {5}), segment(chain_store, {1}, {6}),
                                           segment(chain_store, {2}, {7})};
        dep::create_and_add_critical(chain_store, chain[0], chain[1]);
        dep::create_and_add_critical(chain_store, chain[1], chain[2]);
        EXPECT_TRUE(detect_cycles(chain_store, chain, critical_only, random).empty());
        EXPECT_EQ(marks(chain_store, chain), (std::vector<std::int32_t>{4, 5, 6}));
        EXPECT_TRUE(random.draws.empty());
    }
}

// a, b with a -> b and b -> a of weight 1: the candidates are b, a (ascending initial marks -2, -1);
// the drawn one gets mark 3, the other becomes a source with mark 4, and the dependency from the other
// to the chosen one is returned.
TEST(HyperEdgeCycleDetector, TwoCycleIsBrokenByOneDraw) {
    for (const std::int32_t k : {0, 1}) {
        SegmentStore store;
        const SegmentId a = segment(store, {0}, {5});
        const SegmentId b = segment(store, {1}, {6});
        const DependencyId ab = dep::create_and_add_regular(store, a, b, 1);
        const DependencyId ba = dep::create_and_add_regular(store, b, a, 1);
        RecordingRandom random(seed_drawing(2, k));
        const std::vector<DependencyId> result = detect_cycles(store, std::vector<SegmentId>{a, b}, false, random);
        EXPECT_EQ(random.draws, std::vector<Draw>{next_int(2)});
        const SegmentId chosen = k == 0 ? b : a;
        const SegmentId other = k == 0 ? a : b;
        EXPECT_EQ(store.segment(chosen).mark, 3);
        EXPECT_EQ(store.segment(other).mark, 4);
        EXPECT_EQ(result, std::vector<DependencyId>{k == 0 ? ab : ba});
    }
}

// The same pair with a -> b critical: a has critical out-weight 1 and critical in-weight 0 and is
// taken at once, after a draw with bound 1.
TEST(HyperEdgeCycleDetector, CriticalShortcut) {
    SegmentStore store;
    const SegmentId a = segment(store, {0}, {5});
    const SegmentId b = segment(store, {1}, {6});
    dep::create_and_add_critical(store, a, b);
    const DependencyId ba = dep::create_and_add_regular(store, b, a, 1);
    RecordingRandom random(1);
    EXPECT_EQ(detect_cycles(store, std::vector<SegmentId>{a, b}, false, random), std::vector<DependencyId>{ba});
    EXPECT_EQ(random.draws, std::vector<Draw>{next_int(1)});
    EXPECT_EQ(store.segment(a).mark, 3);
    EXPECT_EQ(store.segment(b).mark, 4);
    // With critical_only the regular dependency does not count: a is a source, b a sink.
    RecordingRandom critical_random(1);
    EXPECT_TRUE(detect_cycles(store, std::vector<SegmentId>{a, b}, true, critical_random).empty());
    EXPECT_TRUE(critical_random.draws.empty());
    EXPECT_EQ(store.segment(a).in_weight, 0);
    EXPECT_EQ(store.segment(b).critical_in_weight, 1);
}

// Weight-0 dependencies weigh nothing: every segment is a sink, and the dependencies from earlier
// taken sinks to later taken ones are returned.
TEST(HyperEdgeCycleDetector, WeightZeroCycle) {
    SegmentStore store;
    const SegmentId a = segment(store, {0}, {5});
    const SegmentId b = segment(store, {1}, {6});
    const DependencyId ab = dep::create_and_add_regular(store, a, b, 0);
    dep::create_and_add_regular(store, b, a, 0);
    RecordingRandom random(1);
    EXPECT_EQ(detect_cycles(store, std::vector<SegmentId>{a, b}, false, random), std::vector<DependencyId>{ab});
    EXPECT_TRUE(random.draws.empty());
    EXPECT_EQ(marks(store, {a, b}), (std::vector<std::int32_t>{4, 3}));
}

// A three-cycle s0 -> s1 -> s2 -> s0 with a side path s2 -> s3 -> s1. Out minus in: s0 5 - 1 = 4,
// s1 1 - 6 = -5, s2 3 - 1 = 2, s3 1 - 2 = -1, so s0 is chosen alone; then s2 (1 against s1's 0 and
// s3's -1); s1 becomes a sink, s3 a source. Order s0 (5), s2 (6), s3 (7), s1 (8).
TEST(HyperEdgeCycleDetector, ChoiceByLargestOutflowMinusInflow) {
    SegmentStore store;
    std::vector<SegmentId> s;
    for (int i = 0; i < 4; ++i) s.push_back(segment(store, {double(i)}, {double(i + 10)}));
    dep::create_and_add_regular(store, s[0], s[1], 5);
    const DependencyId s1s2 = dep::create_and_add_regular(store, s[1], s[2], 1);
    const DependencyId s2s0 = dep::create_and_add_regular(store, s[2], s[0], 1);
    dep::create_and_add_regular(store, s[2], s[3], 2);
    dep::create_and_add_regular(store, s[3], s[1], 1);
    RecordingRandom random(1);
    const std::vector<DependencyId> result = detect_cycles(store, s, false, random);
    EXPECT_EQ(random.draws, (std::vector<Draw>{next_int(1), next_int(1)}));
    EXPECT_EQ(result, (std::vector<DependencyId>{s1s2, s2s0}));
    EXPECT_EQ(marks(store, s), (std::vector<std::int32_t>{5, 8, 6, 7}));
}

}  // namespace
