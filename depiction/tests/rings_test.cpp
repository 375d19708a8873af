/*
 * Tests ring finding on molecule graphs and the normals that point from a ring's bonds to its
 * inside. Small hand-built molecules pin the exact atom order, the size limit and odd bonds; a
 * plain search written here then serves as the yardstick for find_sssr on thousands of random
 * graphs. The normal tests feed rings and atom positions to bond_interior_normals and look the
 * results up by atom pair, smaller index first. Bonds may name atoms that the molecule does not
 * list, and several tests rely on that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <set>
#include <utility>

#include "rings/ring_perception.hpp"

namespace morvik::rings {
namespace {

// A molecule with atoms 1..n_atoms (at the origin) and bonds given as (begin, end) pairs.
scene::MoleculeIn molecule(int n_atoms, std::initializer_list<std::pair<int, int>> bonds) {
    // Bond ends are not checked against n_atoms, so a caller can pass 0 atoms and still have a
    // graph made from the bonds.
    scene::MoleculeIn m;
    for (int i = 1; i <= n_atoms; ++i) m.atoms.push_back(scene::AtomIn{i, std::nullopt, std::nullopt, 0, 0, std::nullopt, 0});
    int index = 0;
    for (const auto& [b, e] : bonds) m.bonds.push_back(scene::BondIn{index++, b, e, 1.0, std::nullopt, std::nullopt});
    return m;
}

// A cycle 1-2-...-n-1.
scene::MoleculeIn cycle(int n) {
    scene::MoleculeIn m = molecule(n, {});
    for (int i = 1; i <= n; ++i) {
        // The modulo closes the cycle: for n = 6 the last bond is 6 to 6 % 6 + 1 = 1.
        m.bonds.push_back(scene::BondIn{i, i, i % n + 1, 1.0, std::nullopt, std::nullopt});
    }
    return m;
}

TEST(FindSssr, BenzeneGivesOneRingInTheOrderOfItsFirstBond) {
    // The first bond is 1-2, so the ring starts at 1, takes the long way round and ends at 2. The
    // other five bonds find the same cycle, which must be reported once.
    EXPECT_EQ(find_sssr(cycle(6), 8), (std::vector<Ring>{{1, 6, 5, 4, 3, 2}}));
}

TEST(FindSssr, NoRingsWithoutCycles) {
    EXPECT_TRUE(find_sssr(molecule(3, {}), 8).empty());
    EXPECT_TRUE(find_sssr(molecule(4, {{1, 2}, {2, 3}, {3, 4}}), 8).empty());
    EXPECT_TRUE(find_sssr(molecule(2, {{1, 2}, {1, 2}}), 8).empty());  // no two-atom ring
    EXPECT_TRUE(find_sssr(molecule(2, {{1, 1}, {1, 2}}), 8).empty());  // a bond to itself
}

TEST(FindSssr, MaximumRingSize) {
    EXPECT_TRUE(find_sssr(cycle(3), 2).empty());
    EXPECT_TRUE(find_sssr(cycle(3), 0).empty());
    EXPECT_EQ(find_sssr(cycle(3), 3).size(), 1u);
    EXPECT_EQ(find_sssr(cycle(8), 8).size(), 1u);
    EXPECT_EQ(find_sssr(cycle(8), 8).front().size(), 8u);
    // The limit is inclusive: eight atoms pass with a limit of 8, nine do not.
    EXPECT_TRUE(find_sssr(cycle(9), 8).empty());
}

TEST(FindSssr, FusedRingsGiveTheTwoSmallRings) {
    // Two hexagons sharing the bond 5-6.
    const scene::MoleculeIn m = molecule(10, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1},
                                               {5, 7}, {7, 8}, {8, 9}, {9, 10}, {10, 6}});
    // The limit of 12 would admit the ten-atom outline of both hexagons. It is absent because the
    // shortest way back from one end of a bond to the other runs round a single hexagon.
    const std::vector<Ring> rings = find_sssr(m, 12);
    ASSERT_EQ(rings.size(), 2u);
    for (const Ring& ring : rings) EXPECT_EQ(ring.size(), 6u);
    // Sorted copies compare membership alone, since the order within a ring depends on the bond
    // that found it. The last check uses the unsorted rings: with equal sizes they must come in
    // lexicographic order.
    Ring first = rings[0];
    Ring second = rings[1];
    std::sort(first.begin(), first.end());
    std::sort(second.begin(), second.end());
    EXPECT_EQ(first, (Ring{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(second, (Ring{5, 6, 7, 8, 9, 10}));
    EXPECT_LT(rings[0], rings[1]);
}

TEST(FindSssr, BondAtomsMissingFromTheAtomListStillCount) {
    const scene::MoleculeIn m = molecule(0, {{7, 8}, {8, 9}, {9, 7}});
    EXPECT_EQ(find_sssr(m, 8), (std::vector<Ring>{{7, 9, 8}}));
    EXPECT_EQ(find_sssr(m, 8), find_sssr(m, 8));
}

// The ring finder without shortcuts: a breadth-first search for every bond, in bond order.
std::vector<Ring> reference_sssr(const scene::MoleculeIn& m, std::size_t max_ring_size) {
    if (m.bonds.empty()) return {};
    const Adjacency graph = adjacency(m);
    const std::size_t n = graph.atoms.size();
    std::vector<Ring> recorded;
    // Sorted bond keys identify a ring whatever atom or direction it was found from, so a ring
    // reached through several of its bonds is recorded once.
    std::set<std::vector<BondKey>> seen;
    const auto keys_of = [](const Ring& ring) {
        std::vector<BondKey> keys;
        // The modulo adds the closing bond from the last atom back to the first.
        for (std::size_t j = 0; j < ring.size(); ++j) keys.push_back(bond_key(ring[j], ring[(j + 1) % ring.size()]));
        return keys;
    };
    for (const scene::BondIn& bond : m.bonds) {
        const std::uint32_t s = graph.find(bond.begin);
        const std::uint32_t t = graph.find(bond.end);
        if (s == t) continue;
        // A vertex at depth d closes a ring of d + 2 atoms, so this limit still lets through rings
        // one atom too large, which the size check further down rejects. Zero is handled apart
        // because 0 - 1 would wrap to the largest size_t.
        const std::size_t depth_limit = max_ring_size == 0 ? 0 : max_ring_size - 1;
        std::vector<std::size_t> depth(n, SIZE_MAX);
        std::vector<std::uint32_t> from(n, UINT32_MAX);
        std::vector<std::uint32_t> queue{s};
        depth[s] = 0;
        std::uint32_t before_t = UINT32_MAX;
        for (std::size_t head = 0; head < queue.size() && before_t == UINT32_MAX; ++head) {
            const std::uint32_t v = queue[head];
            if (depth[v] > depth_limit) continue;
            for (const std::uint32_t w : graph.neighbours[v]) {
                // Skips the bond being tested together with its parallel copies, so a double entry
                // cannot form a two-atom ring.
                if (v == s && w == t) continue;
                // This test comes before the depth check and t is never queued, so the first
                // contact with t ends the search on a shortest path.
                if (w == t) {
                    before_t = v;
                    break;
                }
                if (depth[w] != SIZE_MAX) continue;
                depth[w] = depth[v] + 1;
                from[w] = v;
                queue.push_back(w);
            }
        }
        if (before_t == UINT32_MAX) continue;
        Ring ring{graph.atoms[t]};
        // Walks back from t's predecessor to s. The break must come before the step, because
        // from[s] holds UINT32_MAX and is no valid index. After the reversal the ring runs from
        // bond.begin to bond.end.
        for (std::uint32_t v = before_t;; v = from[v]) {
            ring.push_back(graph.atoms[v]);
            if (v == s) break;
        }
        std::reverse(ring.begin(), ring.end());
        if (ring.size() < 3 || ring.size() > max_ring_size) continue;
        std::vector<BondKey> keys = keys_of(ring);
        std::sort(keys.begin(), keys.end());
        if (seen.insert(std::move(keys)).second) recorded.push_back(std::move(ring));
    }
    // Smaller rings go first because the selection below is greedy: a large ring must not claim
    // bonds that smaller rings could cover.
    std::stable_sort(recorded.begin(), recorded.end(), [](const Ring& a, const Ring& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    std::vector<Ring> kept;
    std::set<BondKey> covered;
    for (Ring& ring : recorded) {
        const std::vector<BondKey> keys = keys_of(ring);
        // A ring is kept if it brings at least one bond that no earlier kept ring has. This is a
        // test of coverage, not of linear independence between cycles.
        if (std::all_of(keys.begin(), keys.end(), [&](const BondKey& k) { return covered.contains(k); })) continue;
        covered.insert(keys.begin(), keys.end());
        kept.push_back(std::move(ring));
    }
    return kept;
}

TEST(FindSssr, SameRingsAsASearchForEveryBond) {
    // Random sparse and dense graphs with chains, parallel bonds, bonds to themselves, repeated
    // atom indices and bond ends missing from the atom list.
    std::mt19937 rng(20240611);
    for (int trial = 0; trial < 3000; ++trial) {
        const int atoms = 1 + static_cast<int>(rng() % 24);
        const int bonds = static_cast<int>(rng() % (2 * atoms + 2));
        scene::MoleculeIn m = molecule(atoms, {});
        if (rng() % 4 == 0) m.atoms.push_back(m.atoms[rng() % m.atoms.size()]);
        for (int b = 0; b < bonds; ++b) {
            // One bond in five or so may end up to three indices past the atom list.
            const int range = atoms + (rng() % 5 == 0 ? 3 : 0);
            const int begin = 1 + static_cast<int>(rng() % range);
            // Mostly bonds to near atoms, so that chains and rings of every size turn up.
            const int near = begin + 1 + static_cast<int>(rng() % 3);
            const int end = rng() % 3 == 0 ? 1 + static_cast<int>(rng() % range) : (near > range ? 1 : near);
            m.bonds.push_back(scene::BondIn{b, begin, end, 1.0, std::nullopt, std::nullopt});
        }
        // Indices reach at most 24 + 3 = 27, so 30 never limits a ring, while 0 must give none.
        for (const std::size_t max_ring_size : {0u, 3u, 5u, 8u, 30u}) {
            ASSERT_EQ(find_sssr(m, max_ring_size), reference_sssr(m, max_ring_size))
                << "trial " << trial << " max " << max_ring_size;
        }
    }
}

TEST(Adjacency, EntriesForAtomsAndBondEnds) {
    const Adjacency a = adjacency(molecule(2, {{1, 2}, {1, 2}, {2, 5}}));
    ASSERT_EQ(a.atoms, (std::vector<std::int32_t>{1, 2, 5}));
    // Parallel bonds keep separate entries: atom 1 lists atom 2 twice, and atom 2 has those two
    // plus atom 5. An unknown atom yields the atom count, here 3, so callers must check before
    // indexing with it.
    EXPECT_EQ(a.neighbours[a.find(1)].size(), 2u);
    EXPECT_EQ(a.neighbours[a.find(2)].size(), 3u);
    EXPECT_EQ(a.find(9), 3u);
}

TEST(BondInteriorNormals, PointTowardTheRingCentre) {
    const PositionMap square{{1, {0, 0}}, {2, {10, 0}}, {3, {10, 10}}, {4, {0, 10}}};
    const NormalMap normals = bond_interior_normals({{1, 2, 3, 4}}, square);
    ASSERT_EQ(normals.size(), 4u);
    EXPECT_EQ(normals.at({1, 2}), (geom::Point{0, 1}));
    EXPECT_EQ(normals.at({2, 3}), (geom::Point{-1, 0}));
    EXPECT_EQ(normals.at({3, 4}), (geom::Point{0, -1}));
    EXPECT_EQ(normals.at({1, 4}), (geom::Point{1, 0}));
    EXPECT_TRUE(bond_interior_normals({{1, 2, 3, 4}}, {}).empty());
    EXPECT_TRUE(bond_interior_normals({}, square).empty());
}

TEST(BondInteriorNormals, SmallestRingDecidesASharedBond) {
    // Bond 1-2 is shared by a triangle above it (y < 0) and a hexagon below it.
    const PositionMap positions{{1, {0, 0}},    {2, {10, 0}},  {3, {5, -8}},  {4, {15, 8}},
                                {5, {10, 16}},  {6, {0, 16}},  {7, {-5, 8}}};
    const Ring triangle{1, 2, 3};
    const Ring hexagon{1, 2, 4, 5, 6, 7};
    // The triangle's centroid has y = -8/3 and the hexagon's y = 8, so they give opposite normals.
    // Trying both orders shows that size decides, not position in the list.
    for (const std::vector<Ring>& rings : {std::vector<Ring>{triangle, hexagon}, std::vector<Ring>{hexagon, triangle}}) {
        const NormalMap normals = bond_interior_normals(rings, positions);
        EXPECT_EQ(normals.at({1, 2}), (geom::Point{0, -1}));
    }
}

TEST(BondInteriorNormals, RingsWithoutPositionsAndDegenerateBonds) {
    const PositionMap positions{{1, {0, 0}}, {2, {10, 0}}, {3, {5, 8}}, {5, {5, -8}}};
    // Ring 1-2-4 lacks atom 4's position: no normals from it; bond 1-2 still gets one from 1-2-5.
    const NormalMap normals = bond_interior_normals({{1, 2, 4}, {1, 2, 5}}, positions);
    EXPECT_EQ(normals.size(), 3u);
    EXPECT_FALSE(normals.contains({2, 4}));
    EXPECT_EQ(normals.at({1, 2}), (geom::Point{0, -1}));

    // Two atoms at one position: a zero-length normal.
    const NormalMap same = bond_interior_normals({{1, 2, 3}}, {{1, {1, 1}}, {2, {1, 1}}, {3, {4, 5}}});
    // Dividing by the zero length would give NaN, so this case has to be caught before
    // normalising.
    EXPECT_EQ(same.at({1, 2}), (geom::Point{0, 0}));

    // Centroid on the bond's line: the left normal of a -> b in ring order.
    const NormalMap line = bond_interior_normals({{1, 2, 3}}, {{1, {0, 0}}, {2, {10, 0}}, {3, {20, 0}}});
    EXPECT_EQ(line.at({1, 2}), (geom::Point{0, 1}));
    // The closing bond runs from 3 to 1, direction (-20, 0), so its left normal is (0, -1)
    // although it is stored under {1, 3}. Using the key's order for the direction would flip the
    // sign.
    EXPECT_EQ(line.at({1, 3}), (geom::Point{0, -1}));
}

TEST(BondInteriorNormals, UnitLength) {
    const PositionMap hexagon{{1, {0, 0}},   {2, {17.3, 10}}, {3, {17.3, 30}},
                              {4, {0, 40}},  {5, {-17.3, 30}}, {6, {-17.3, 10}}};
    for (const auto& [key, n] : bond_interior_normals(find_sssr(cycle(6), 8), hexagon)) {
        EXPECT_NEAR(std::hypot(n.x, n.y), 1.0, 1e-12);
    }
}

}  // namespace
}  // namespace morvik::rings
