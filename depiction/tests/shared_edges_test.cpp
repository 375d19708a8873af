#include "geom/ops/shared_edges.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <cstddef>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace morvik::geom::ops::shared_edges {
namespace {

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

// A square of side 2 with its lower left corner at (2x, 2y), counter-clockwise or clockwise.
Path square(cInt x, cInt y, bool clockwise = false) {
    Path path{{2 * x, 2 * y}, {2 * x + 2, 2 * y}, {2 * x + 2, 2 * y + 2}, {2 * x, 2 * y + 2}};
    if (clockwise) std::reverse(path.begin(), path.end());
    return path;
}

// The squares of an n by n board whose cells have (i + j) even, moved by `shift` cells along x.
Paths board(int n, int shift, bool clockwise = false) {
    Paths paths;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            if ((i + j) % 2 == 0) paths.push_back(square(i + shift, j, clockwise));
        }
    }
    return paths;
}

// Whether the point (odd coordinates, so never on an edge) is inside the paths by the even-odd rule.
bool inside(const Paths& paths, cInt x, cInt y) {
    bool odd = false;
    for (const Path& path : paths) {
        for (std::size_t i = 0, prev = path.size() - 1; i < path.size(); prev = i++) {
            const IntPoint& a = path[prev];
            const IntPoint& b = path[i];
            if ((a.Y > y) == (b.Y > y)) continue;
            // x of the crossing, compared without division: a + (b - a) (y - a.y) / (b.y - a.y) > x.
            const __int128 lhs = static_cast<__int128>(a.X - x) * (b.Y - a.Y) + static_cast<__int128>(b.X - a.X) * (y - a.Y);
            if ((lhs > 0) == (b.Y - a.Y > 0)) odd = !odd;
        }
    }
    return odd;
}

// Pairs of edges between the same two points, counted over all paths.
std::size_t shared_pairs(std::initializer_list<const Paths*> groups) {
    std::map<std::pair<std::pair<cInt, cInt>, std::pair<cInt, cInt>>, std::size_t> count;
    for (const Paths* paths : groups) {
        for (const Path& path : *paths) {
            for (std::size_t i = 0, prev = path.size() - 1; i < path.size(); prev = i++) {
                const std::pair<cInt, cInt> a{path[prev].X, path[prev].Y};
                const std::pair<cInt, cInt> b{path[i].X, path[i].Y};
                if (a != b) ++count[{std::min(a, b), std::max(a, b)}];
            }
        }
    }
    std::size_t pairs = 0;
    for (const auto& [edge, n] : count) pairs += n / 2;
    return pairs;
}

struct Case {
    std::string name;
    Paths paths;
};

std::vector<Case> cases() {
    Paths two_boards = board(6, 0);
    for (Path& path : board(6, 1)) two_boards.push_back(path);
    Paths same_way = board(4, 0);
    for (Path& path : board(4, 1, true)) same_way.push_back(path);
    Paths thrice{square(0, 0), square(0, 0, true), square(0, 0), square(3, 0)};
    Paths twice{square(0, 0), square(0, 0)};
    // A path with a zero-length edge and a point passed twice, beside a square sharing one edge.
    Paths odd_paths{{{0, 0}, {4, 0}, {4, 0}, {4, 4}, {2, 4}, {2, 2}, {2, 4}, {0, 4}}, square(2, 0)};
    return {
        {"two boards", two_boards},
        {"boards wound the same way", same_way},
        {"a square three times", thrice},
        {"a square twice", twice},
        {"a zero-length edge and a spike", odd_paths},
    };
}

TEST(SharedEdges, KeepsTheEvenOddRegionWithEveryEdgeOnce) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const std::optional<Paths> loops = without_shared_edges({&c.paths}, 1);
        ASSERT_TRUE(loops.has_value());
        std::set<std::pair<std::pair<cInt, cInt>, std::pair<cInt, cInt>>> edges;
        std::size_t given = 0;
        std::size_t kept = 0;
        for (const Path& path : c.paths) {
            for (std::size_t i = 0, prev = path.size() - 1; i < path.size(); prev = i++) given += !(path[prev] == path[i]);
        }
        for (const Path& loop : *loops) {
            EXPECT_GE(loop.size(), 3u);
            for (std::size_t i = 0, prev = loop.size() - 1; i < loop.size(); prev = i++) {
                std::pair<cInt, cInt> a{loop[prev].X, loop[prev].Y};
                std::pair<cInt, cInt> b{loop[i].X, loop[i].Y};
                EXPECT_NE(a, b);
                EXPECT_TRUE(edges.insert({std::min(a, b), std::max(a, b)}).second) << "an edge twice";
                ++kept;
            }
        }
        EXPECT_EQ(kept + 2 * shared_pairs({&c.paths}), given);
        for (cInt x = -1; x <= 30; x += 2) {
            for (cInt y = -1; y <= 14; y += 2) {
                EXPECT_EQ(inside(*loops, x, y), inside(c.paths, x, y)) << x << ", " << y;
            }
        }
    }
}

TEST(SharedEdges, LeavesPathsWithFewerPairsAlone) {
    const Paths paths = board(6, 0);  // squares that only touch at corners
    EXPECT_FALSE(without_shared_edges({&paths}, 1).has_value());
    Paths two{square(0, 0), square(1, 0)};
    EXPECT_FALSE(without_shared_edges({&two}, 2).has_value());
    EXPECT_TRUE(without_shared_edges({&two}, 1).has_value());
    const Paths none;
    const std::optional<Paths> nothing = without_shared_edges({&none, &none}, 0);
    ASSERT_TRUE(nothing.has_value());
    EXPECT_TRUE(nothing->empty());
}

TEST(SharedEdges, TakesPathsFromSeveralGroups) {
    const Paths a = board(6, 0);
    const Paths b = board(6, 1);
    const std::size_t pairs = shared_pairs({&a, &b});
    ASSERT_GT(pairs, 20u);
    const std::optional<Paths> loops = without_shared_edges({&a, &b}, pairs);
    ASSERT_TRUE(loops.has_value());
    // The two boards fill the cells of columns 1 to 5 once each: one loop round them.
    for (cInt x = 3; x <= 11; x += 2) {
        for (cInt y = 1; y <= 11; y += 2) EXPECT_TRUE(inside(*loops, x, y));
    }
    EXPECT_FALSE(without_shared_edges({&a, &b}, pairs + 1).has_value());
}

}  // namespace
}  // namespace morvik::geom::ops::shared_edges
