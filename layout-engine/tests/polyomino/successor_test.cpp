// The successor walks over candidate offsets and their half-plane restrictions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "alg_common/polyomino/successor.hpp"

namespace {

using namespace morvik::alg_common::polyomino;

// Starts at the centre and feeds each result back in as the next input, so one wrong step shifts
// all later offsets. The centre itself is not recorded. Every call passes place 0, so the flags a
// half-plane walk derives on its first step hold for the whole walk.
std::vector<std::pair<int, int>> walk(SuccessorKind kind, const Polyomino& p, std::size_t steps) {
    Successor successor(kind);
    std::vector<std::pair<int, int>> offsets;
    CellPosition c{0, 0};
    for (std::size_t i = 0; i < steps; ++i) {
        c = successor.apply(c, p, 0);
        offsets.emplace_back(c.x, c.y);
    }
    return offsets;
}

// A 1 x 1 polyomino with one extension per listed direction; an empty list gives the unrestricted
// case.
Polyomino with_extensions(std::vector<Direction> directions) {
    Polyomino p(1, 1);
    for (Direction d : directions) p.extensions.push_back({d, 0, 0});
    return p;
}

// One expected walk. The length of offsets also sets how many steps are taken, so a longer list
// tests a longer walk.
struct WalkCase {
    // Becomes part of the generated test name, so it must be unique and use only letters, digits
    // and underscores.
    const char* name;
    SuccessorKind kind;
    std::vector<Direction> extensions;
    std::vector<std::pair<int, int>> offsets;
};

class Walks : public testing::TestWithParam<WalkCase> {};

TEST_P(Walks, VisitTheListedOffsets) {
    const WalkCase& c = GetParam();
    EXPECT_EQ(walk(c.kind, with_extensions(c.extensions), c.offsets.size()), c.offsets);
}

using D = Direction;
using K = SuccessorKind;

// In the half-plane cases an axis offset counts as nonnegative: EAST keeps (0, -1), WEST drops it.
// NORTH keeps only y < 0, so the diamond goes from (0, -1) straight to (0, -2). WEST and EAST
// together allow both signs of x.
INSTANTIATE_TEST_SUITE_P(
    FromTheCentre, Walks,
    testing::Values(
        WalkCase{"square_spiral", K::SQUARE_SPIRAL, {},
                 {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-2, 1}, {-2, 0}}},
        WalkCase{"ring_lines", K::RING_LINES, {},
                 {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}, {-2, -2}, {-1, -2}}},
        WalkCase{"diamond", K::DIAMOND, {},
                 {{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {0, -2}, {1, -1}, {2, 0}, {1, 1}, {0, 2}, {-1, 1}, {-2, 0}, {-1, -1}, {0, -3}}},
        WalkCase{"rotating", K::ROTATING, {},
                 {{0, -1}, {1, 0},  {0, 1},   {-1, 0}, {1, -1}, {1, 1},   {-1, 1},  {-1, -1}, {0, -2},
                  {2, 0},  {0, 2},  {-2, 0},  {1, -2}, {2, 1},  {-1, 2},  {-2, -1}, {-1, -2}, {2, -1},
                  {1, 2},  {-2, 1}, {2, -2},  {2, 2},  {-2, 2}, {-2, -2}, {0, -3}}},
        WalkCase{"diamond_above_for_north", K::HALF_PLANE_DIAMOND, {D::NORTH},
                 {{0, -1}, {0, -2}, {1, -1}, {-1, -1}, {0, -3}, {1, -2}, {2, -1}, {-2, -1}, {-1, -2}}},
        WalkCase{"diamond_right_for_east", K::HALF_PLANE_DIAMOND, {D::EAST},
                 {{0, -1}, {1, 0}, {0, 1}, {0, -2}, {1, -1}, {2, 0}, {1, 1}, {0, 2}}},
        WalkCase{"west_and_east_keep_both_halves", K::HALF_PLANE_RING_LINES, {D::WEST, D::EAST},
                 {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}}},
        WalkCase{"ring_lines_left_for_west", K::HALF_PLANE_RING_LINES, {D::WEST},
                 {{-1, -1}, {-1, 0}, {-1, 1}, {-2, -2}, {-1, -2}}},
        WalkCase{"ring_lines_or_diamond_without_extensions", K::RING_LINES_OR_DIAMOND, {}, {{-1, -1}, {0, -1}}},
        WalkCase{"ring_lines_or_diamond_with_extensions", K::RING_LINES_OR_DIAMOND, {D::SOUTH}, {{1, 0}, {0, 1}, {-1, 0}}},
        WalkCase{"rotating_or_diamond_without_extensions", K::ROTATING_OR_DIAMOND, {}, {{0, -1}, {1, 0}, {0, 1}}}),
    [](const testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

// Every base walk visits each offset of its first rings exactly once before leaving them.
TEST(Walks, CoverTheirRingsOnce) {
    const Polyomino p(1, 1);
    for (SuccessorKind kind : {K::SQUARE_SPIRAL, K::RING_LINES, K::DIAMOND, K::ROTATING}) {
        const bool diamond = kind == K::DIAMOND;
        const int rings = 6;
        // Diamond ring k holds 4k offsets, so six rings give 2 * 6 * 7 = 84. Square rings fill a
        // 13 x 13 block without its centre, 168.
        const std::size_t count = diamond ? 2 * rings * (rings + 1) : (2 * rings + 1) * (2 * rings + 1) - 1;
        std::set<std::pair<int, int>> seen;
        for (auto [x, y] : walk(kind, p, count)) {
            // A diamond ring is the sum of the absolute coordinates, a square ring the larger of
            // them: (2, 1) lies on ring 3 or ring 2.
            const int ring = diamond ? std::abs(x) + std::abs(y) : std::max(std::abs(x), std::abs(y));
            EXPECT_LE(ring, rings);
            // The insert fails on a repeated offset. With exactly count distinct offsets, none
            // beyond the last ring and none at the centre, no place in the rings can be left out.
            EXPECT_TRUE(seen.insert({x, y}).second);
        }
        EXPECT_FALSE(seen.contains({0, 0}));
    }
}

TEST(Walks, FlagsFollowThePlace) {
    // One successor serves all the calls below, because the flags and the cached place live in it
    // between calls.
    Successor successor(K::HALF_PLANE_RING_LINES);
    successor.apply({0, 0}, with_extensions({D::NORTH}), 0);
    EXPECT_FALSE(successor.y_nonnegative_allowed);
    EXPECT_TRUE(successor.y_negative_allowed && successor.x_negative_allowed && successor.x_nonnegative_allowed);
    // Same place: the flags stay, whatever polyomino is handed in.
    successor.apply({0, 0}, with_extensions({}), 0);
    EXPECT_FALSE(successor.y_nonnegative_allowed);
    // A new place makes the flags be derived afresh: y_nonnegative_allowed, cleared by NORTH,
    // comes back, while both negative sides are now shut off.
    successor.apply({0, 0}, with_extensions({D::EAST, D::SOUTH}), 1);
    EXPECT_EQ(successor.cached_place, 1U);
    EXPECT_TRUE(successor.y_nonnegative_allowed && successor.x_nonnegative_allowed);
    EXPECT_FALSE(successor.x_negative_allowed || successor.y_negative_allowed);
    // The unrestricted walks leave the cache alone.
    Successor plain(K::DIAMOND);
    plain.apply({0, 0}, with_extensions({D::NORTH}), 3);
    EXPECT_FALSE(plain.cached_place.has_value());
}

}  // namespace
