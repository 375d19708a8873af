// The hash set's iteration order, resizing, equality and removal.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "alg_common/jhash/java_hash_set.hpp"
#include "alg_common/jhash/point_hash.hpp"
#include "alg_common/triangulation/t_edge.hpp"

namespace {

using morvik::alg_common::jhash::hash_point;
using morvik::alg_common::jhash::JavaHashSet;
using morvik::alg_common::jhash::spread_hash;
using morvik::alg_common::triangulation::TEdge;
using morvik::alg_common::triangulation::TTriangle;
using morvik::graph::KVector;

// An element with a chosen hash code, equal to another with the same id.
struct Probe {
    // Returned as is by java_hash_code, so a test picks the bucket directly: with 16 buckets and a
    // hash below 65536, the bucket is the hash's low four bits.
    std::uint32_t hash;
    int id;
};
// JavaHashSet<Probe> is handed no hasher, so this overload and java_equals stand in Probe's own
// namespace, where argument-dependent lookup from the set's template can reach them.
std::uint32_t java_hash_code(const Probe& p) { return p.hash; }
// Leaves the hash out, so two probes with one hash and different ids collide without being equal.
// The tests give equal ids equal hashes, as a hash set requires.
bool java_equals(const Probe& a, const Probe& b) { return a.id == b.id; }

// Reads the set through its iterators alone, so the result exposes bucket order and, within a
// bucket, chain order. Comparing it with a list checks both at once.
std::vector<int> ids(const JavaHashSet<Probe>& set) {
    std::vector<int> out;
    for (const Probe& p : set) out.push_back(p.id);
    return out;
}

TEST(JavaHashSetTest, HashCodesOfPointsEdgesAndTriangles) {
    EXPECT_EQ(hash_point({1, 2}), 0x3FF00002u);
    const TEdge e{{1, 2}, {3, 4}};
    EXPECT_EQ(java_hash_code(e), 0x7FF80804u);
    // The end points hash to 0x3FF00002 and 0x40080802, and their sum is 0x7FF80804. A sum does
    // not depend on order, so the reversed edge must hash alike to be found as the same element.
    EXPECT_EQ(java_hash_code(TEdge{{3, 4}, {1, 2}}), 0x7FF80804u);
    // Spreading folds the upper half into the lower: 0x0804 xor 0x7FF8 is 0x77FC. Without it the
    // low four bits would be 4, not the 12 expected as bucket below.
    EXPECT_EQ(spread_hash(0x7FF80804u), 0x7FF877FCu);
    const TTriangle t = TTriangle::make({1, 2}, {3, 4}, {5, 6});
    EXPECT_EQ(java_hash_code(t), 0xC00C2006u);
    EXPECT_EQ(spread_hash(0xC00C2006u), 0xC00CE00Au);

    JavaHashSet<TEdge> edges;
    ASSERT_TRUE(edges.add(e));
    EXPECT_EQ(edges.bucket_count(), 16u);
    EXPECT_EQ(edges.bucket_of(e), 12u);
    JavaHashSet<TTriangle> triangles;
    triangles.add(t);
    EXPECT_EQ(triangles.bucket_of(t), 10u);
}

// The second add must return false and leave the stored edge alone. Replacing it with the equal
// newcomer would keep the size at 1 but turn the edge round, which the check of u catches.
TEST(JavaHashSetTest, ReversedEdgeIsHeldOnceInItsFirstDirection) {
    JavaHashSet<TEdge> edges;
    EXPECT_TRUE(edges.add({{1, 2}, {3, 4}}));
    EXPECT_FALSE(edges.add({{3, 4}, {1, 2}}));
    ASSERT_EQ(edges.size(), 1u);
    EXPECT_EQ(edges.begin()->u, (KVector{1, 2}));
}

TEST(JavaHashSetTest, IteratesBucketsInOrderAndChainsInInsertionOrder) {
    JavaHashSet<Probe> set;
    // In 16 buckets 20 falls in bucket 4, 3 in bucket 3, and 17 and 1 both in bucket 1. There 17
    // comes first because it was added first.
    for (const Probe p : {Probe{20, 20}, Probe{3, 3}, Probe{17, 17}, Probe{1, 1}}) set.add(p);
    EXPECT_EQ(ids(set), (std::vector<int>{17, 1, 3, 20}));
}

TEST(JavaHashSetTest, ThirteenthElementDoublesTheTable) {
    JavaHashSet<Probe> set;
    // A set that has had no add holds no table at all; the 16 buckets seen below appear with the
    // first element.
    EXPECT_EQ(set.bucket_count(), 0u);
    EXPECT_EQ(set.threshold(), 0);
    // Hashes 0, 16, 32, ... share bucket 0 of 16 until the table grows, then split by bit 4.
    for (int i = 0; i < 12; ++i) set.add({static_cast<std::uint32_t>(i + (i % 2) * 16), i});
    EXPECT_EQ(set.bucket_count(), 16u);
    EXPECT_EQ(set.threshold(), 12);
    // The twelfth element only reaches the threshold of 12; the thirteenth passes it. Buckets go
    // to 32 and the threshold to 24, three quarters of that.
    set.add({12, 12});
    EXPECT_EQ(set.bucket_count(), 32u);
    EXPECT_EQ(set.threshold(), 24);
    EXPECT_EQ(set.size(), 13u);
    // Odd ids carry bit 4 in their hash, so they move up by 16 when the table doubles: id 1 has
    // hash 17 and goes from bucket 1 to bucket 17, behind the even ids in buckets 0 to 12.
    EXPECT_EQ(ids(set), (std::vector<int>{0, 2, 4, 6, 8, 10, 12, 1, 3, 5, 7, 9, 11}));
}

TEST(JavaHashSetTest, NinthCollidingElementResizesEarly) {
    JavaHashSet<Probe> set;
    // Low four bits equal: one bucket of 16; bit 4 splits them at the resize, keeping chain order.
    for (int i = 0; i < 8; ++i) set.add({static_cast<std::uint32_t>(5 + 16 * i), i});
    EXPECT_EQ(set.bucket_count(), 16u);
    // Nine elements are still under the threshold of 12, so it is the chain of eight in bucket 5
    // that forces this growth. Afterwards even ids stay in bucket 5 and odd ids sit in bucket 21.
    set.add({5 + 16 * 8, 8});
    EXPECT_EQ(set.bucket_count(), 32u);
    EXPECT_EQ(set.threshold(), 24);
    EXPECT_EQ(ids(set), (std::vector<int>{0, 2, 4, 6, 8, 1, 3, 5, 7}));
}

TEST(JavaHashSetTest, LongChainsInALargeTableStayChains) {
    JavaHashSet<Probe> set;
    // 49 spread elements grow the table to 128 buckets; then twelve share one bucket.
    for (int i = 0; i < 49; ++i) set.add({static_cast<std::uint32_t>(1000 + i), 1000 + i});
    ASSERT_EQ(set.bucket_count(), 128u);
    for (int i = 0; i < 12; ++i) set.add({7, i});
    EXPECT_EQ(set.bucket_count(), 128u);
    std::vector<int> chain;
    for (const Probe& p : set) {
        // The filter is needed because bucket 7 has another tenant: 1031 is 8 * 128 + 7.
        if (p.hash == 7) chain.push_back(p.id);
    }
    EXPECT_EQ(chain, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    set.remove({7, 4});
    EXPECT_FALSE(set.contains({7, 4}));
    EXPECT_TRUE(set.contains({7, 11}));
    EXPECT_EQ(set.size(), 60u);
}

TEST(JavaHashSetTest, EdgesDifferingInTheSignOfZeroAreBothHeld) {
    JavaHashSet<TEdge> edges;
    EXPECT_TRUE(edges.add({{0.0, 1}, {2, 3}}));
    // The two zeros compare equal with == but differ in their sign bit. A set that went by == on
    // the coordinates alone would refuse this second add.
    EXPECT_TRUE(edges.add({{-0.0, 1}, {2, 3}}));
    EXPECT_EQ(edges.size(), 2u);
}

TEST(JavaHashSetTest, NanElementsAreNeverFound) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    JavaHashSet<TEdge> edges;
    const TEdge e{{nan, 1}, {2, 3}};
    EXPECT_TRUE(edges.add(e));
    // NaN is unequal to itself, so even the same edge is no duplicate. For the same reason the
    // remove below finds nothing and the size stays at 2.
    EXPECT_TRUE(edges.add(e));
    edges.remove(e);
    EXPECT_EQ(edges.size(), 2u);
    EXPECT_FALSE(edges.contains(e));
}

TEST(JavaHashSetTest, EmptiedSetKeepsItsTable) {
    JavaHashSet<Probe> set;
    for (int i = 0; i < 13; ++i) set.add({static_cast<std::uint32_t>(i), i});
    ASSERT_EQ(set.bucket_count(), 32u);
    for (int i = 0; i < 13; ++i) set.remove({static_cast<std::uint32_t>(i), i});
    EXPECT_EQ(set.size(), 0u);
    EXPECT_EQ(set.bucket_count(), 32u);
    EXPECT_EQ(set.begin(), set.end());
    // With 16 buckets, 31 and 15 would share bucket 15 and come out as added. The order 15, 31
    // therefore shows that the table kept its 32 buckets.
    set.add({31, 31});
    set.add({15, 15});
    EXPECT_EQ(ids(set), (std::vector<int>{15, 31}));  // bucket 15 before bucket 31 of 32

    set.clear();
    EXPECT_TRUE(set.empty());
    EXPECT_EQ(set.bucket_count(), 32u);
    EXPECT_EQ(set.threshold(), 24);
    JavaHashSet<Probe> fresh;
    fresh.clear();
    EXPECT_EQ(fresh.bucket_count(), 0u);
}

TEST(JavaHashSetTest, RemoveKeepsTheOrderOfTheRest) {
    JavaHashSet<Probe> set;
    for (int i = 0; i < 5; ++i) set.add({3, i});
    set.remove({3, 2});
    // Id 9 shares the hash but equals no held element, so this remove must walk the chain and
    // change nothing.
    set.remove({3, 9});
    EXPECT_EQ(ids(set), (std::vector<int>{0, 1, 3, 4}));
}

// A history of adds and removes with colliding low bits (long chains in small tables), then the
// same set restored from its table size, threshold and held elements in the order of adding, and
// the same elements added to another set all at once.
TEST(JavaHashSetTest, RestoredAndAddedAllSetsMatchTheirHistory) {
    for (const int count : {5, 13, 40, 300}) {
        JavaHashSet<Probe> set;
        std::vector<Probe> held;
        for (int i = 0; i < count; ++i) {
            // Multiples of three get hashes whose low six bits are 7, so they pile up in one
            // bucket while the table has at most 64. The other products wrap modulo 2^32 and
            // scatter.
            const Probe p{static_cast<std::uint32_t>(i % 3 == 0 ? 7 + 64 * i : 2654435761u * i), i};
            set.add(p);
            held.push_back(p);
            if (i % 4 == 3) {
                set.remove(held[held.size() / 2]);
                // The index is the one used for the removal above, since held has not changed in
                // between. This keeps held equal to the set's content in adding order, which
                // restored needs to rebuild the chains.
                held.erase(held.begin() + static_cast<std::ptrdiff_t>(held.size() / 2));
            }
        }
        // Bucket count and threshold are passed in because a table does not shrink on removal, so
        // the elements left over may not tell how large it had grown.
        const JavaHashSet<Probe> restored = JavaHashSet<Probe>::restored(set.bucket_count(), set.threshold(), held);
        EXPECT_EQ(ids(restored), ids(set)) << count;
        EXPECT_EQ(restored.bucket_count(), set.bucket_count()) << count;
        EXPECT_EQ(restored.threshold(), set.threshold()) << count;
        EXPECT_EQ(restored.size(), set.size()) << count;

        JavaHashSet<Probe> one_by_one;
        JavaHashSet<Probe> all_at_once;
        // Starting from two elements makes add_all work on a table already in use. Probe -1 has
        // hash 7, the same as id 0, so the merged chains must keep it in front.
        for (const Probe p : {Probe{7, -1}, Probe{9, -2}}) {
            one_by_one.add(p);
            all_at_once.add(p);
        }
        for (const Probe& p : set) one_by_one.add(p);
        all_at_once.add_all(set);
        EXPECT_EQ(ids(all_at_once), ids(one_by_one)) << count;
        // Compared as well as the order, since a table sized for the whole batch up front could
        // end with another number of buckets than one grown step by step.
        EXPECT_EQ(all_at_once.bucket_count(), one_by_one.bucket_count()) << count;
    }
}

}  // namespace
