#include "geom/ops/output_rings.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "geom/ops/grid_exact.hpp"
#include "geom/ops/ring_contacts.hpp"
#include "grid_paths.hpp"

namespace morvik::geom::ops::output_rings {
namespace {

using ClipperLib::cInt;
using ClipperLib::Path;
using ClipperLib::Paths;
using grid_paths::square;
using grid_paths::reversed;

constexpr std::uint32_t NONE = NO_RING;

// Corner k of a regular n-gon of the given radius round the origin, turned by half a step when
// `between`.
ClipperLib::IntPoint corner(int k, int n, double radius, bool between) {
    const double angle = (k + (between ? 0.5 : 0.0)) * 6.283185307179586 / n;
    return {std::llround(radius * std::cos(angle)), std::llround(radius * std::sin(angle))};
}

// A star whose inner corners are the corners of a regular n-gon, and that n-gon: every corner of
// the n-gon lies on the star, none of its edges does.
Paths star_round_polygon(int n) {
    Path star;
    Path polygon;
    for (int k = 0; k < n; ++k) {
        star.push_back(corner(k, n, 1e6, false));
        star.push_back(corner(k, n, 2e6, true));
        polygon.push_back(corner(k, n, 1e6, false));
    }
    return {star, polygon};
}

// A regular 64-gon of radius 1e6 with rings inside it (squares, and triangles with a corner on its
// corners) and outside it (squares, and a triangle with a corner on one of its corners): many
// rings placed against one ring of many corners.
Paths many_rings_round_one() {
    Paths rings;
    Path polygon;
    for (int k = 0; k < 64; ++k) polygon.push_back(corner(k, 64, 1e6, false));
    rings.push_back(polygon);
    for (cInt i = 0; i < 6; ++i) rings.push_back(square(-50000 + 20000 * i, -50000, 10000));
    for (const int k : {0, 16, 32, 48}) {
        const ClipperLib::IntPoint v = polygon[k];
        const ClipperLib::IntPoint along{v.Y / 100, -v.X / 100};  // a tenth of the way along the tangent
        rings.push_back({v, {v.X * 8 / 10 + along.X, v.Y * 8 / 10 + along.Y}, {v.X * 8 / 10 - along.X, v.Y * 8 / 10 - along.Y}});
    }
    rings.push_back(square(2000000, 0, 1000));
    rings.push_back(square(-3000000, -3000000, 1000));
    const ClipperLib::IntPoint v = polygon[8];
    rings.push_back({v, {v.X * 12 / 10 - v.Y / 100, v.Y * 12 / 10 + v.X / 100}, {v.X * 12 / 10 + v.Y / 100, v.Y * 12 / 10 - v.X / 100}});
    return rings;
}

struct NestingCase {
    const char* name;
    Paths rings;
    std::vector<std::uint32_t> depth;
    std::vector<std::uint32_t> parent;
    std::vector<std::uint8_t> cancelled = {};  // none when empty
};

TEST(OutputRings, NestingComesFromTheGeometry) {
    const NestingCase cases[] = {
        {"nested three deep, one apart",
         {square(0, 0, 100), square(10, 10, 80), square(20, 20, 10), square(200, 0, 10)},
         {0, 1, 2, 0},
         {NONE, 0, 1, NONE}},
        {"inner ring listed first", {square(20, 20, 10), square(0, 0, 100)}, {1, 0}, {1, NONE}},
        {"turns play no part", {reversed(square(0, 0, 100)), square(10, 10, 10)}, {0, 1}, {NONE, 0}},
        {"corner on the outer edge", {square(0, 0, 10), {{0, 5}, {5, 2}, {5, 8}}}, {0, 1}, {NONE, 0}},
        {"every corner on the outer ring: the middle of an edge tells",
         {square(0, 0, 10), {{5, 0}, {10, 5}, {5, 10}}},
         {0, 1},
         {NONE, 0}},
        {"touching from outside at a corner", {square(0, 0, 10), {{10, 10}, {20, 10}, {20, 20}}}, {0, 0}, {NONE, NONE}},
        {"a ring drawn twice cancels",
         {square(0, 0, 10), square(2, 2, 2), reversed(square(0, 0, 10))},
         {0, 0, 0},
         {NONE, NONE, NONE},
         {1, 0, 1}},
        {"of three copies one stays",
         {square(0, 0, 10), square(0, 0, 10), square(2, 2, 2), {{10, 0}, {10, 10}, {0, 10}, {0, 0}}},
         {0, 0, 1, 0},
         {NONE, NONE, 3, NONE},
         {1, 1, 0, 0}},
        // The first corner lies a grid step beyond the outer edge, as rounding leaves a corner
        // that should touch it: the corners clear of the edge decide.
        {"touching corner rounded across the edge",
         {square(0, 0, 1000), {{1001, 500}, {500, 400}, {500, 600}}},
         {0, 1},
         {NONE, 0}},
        {"corners of many corners all on the outer ring", star_round_polygon(80), {0, 1}, {NONE, 0}},
        {"many rings placed against one ring of many corners",
         many_rings_round_one(),
         {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0},
         {NONE, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, NONE, NONE, NONE}},
        {"smallest ring round is the parent",
         {square(0, 0, 100), square(5, 5, 90), square(200, 0, 100), square(10, 10, 5)},
         {0, 1, 0, 2},
         {NONE, 0, NONE, 1}},
    };
    for (const NestingCase& c : cases) {
        const Nesting nesting = nest(c.rings);
        EXPECT_EQ(nesting.depth, c.depth) << c.name;
        EXPECT_EQ(nesting.parent, c.parent) << c.name;
        const std::vector<std::uint8_t> none(c.rings.size(), 0);
        EXPECT_EQ(nesting.cancelled, c.cancelled.empty() ? none : c.cancelled) << c.name;
    }
}

// Rings at every size, within and beyond the bound where the turn tests run in 64 bits: a
// square is clean; with a corner added inside an edge, or one a step off it, it is not, or is.
TEST(OutputRings, CleanAtEverySize) {
    for (const int bits : {0, 20, 29, 30, 31, 40, 58}) {
        SCOPED_TRACE(bits);
        const cInt s = cInt{1} << bits;
        const cInt far = bits >= 30 ? s : 0;  // moved off the origin as well
        const Path plain{{far, far}, {far + 2 * s, far}, {far + 2 * s, far + 2 * s}, {far, far + 2 * s}};
        EXPECT_TRUE(is_clean(plain));
        Path midpoint = plain;
        midpoint.insert(midpoint.begin() + 1, ClipperLib::IntPoint{far + s, far});
        EXPECT_FALSE(is_clean(midpoint));
        EXPECT_EQ(without_collinear(midpoint), plain);
        Path bent = plain;
        bent.insert(bent.begin() + 1, ClipperLib::IntPoint{far + s, far - 1});
        EXPECT_TRUE(is_clean(bent));
        // The collector reads the same turn and area at every size: one exterior, counter-clockwise.
        Collector collector(false);
        collector.add(reversed(midpoint));
        const auto polygons = collector.polygons(false);
        ASSERT_EQ(polygons.size(), 1u);
        ASSERT_EQ(polygons[0].size(), 1u);
        EXPECT_EQ(polygons[0][0].path->size(), 4u);
        EXPECT_TRUE(polygons[0][0].reversed);
    }
}

TEST(OutputRings, PassesTwice) {
    std::vector<std::uint32_t> table;
    EXPECT_FALSE(passes_twice(square(0, 0, 10), table));
    EXPECT_TRUE(passes_twice({{0, 0}, {10, 0}, {5, 5}, {10, 10}, {0, 10}, {5, 5}}, table));
    Path many;
    for (cInt i = 0; i < 100; ++i) many.push_back({i, i * i});
    EXPECT_FALSE(passes_twice(many, table));
    many.push_back({50, 2500});
    EXPECT_TRUE(passes_twice(many, table));
}

// The collected polygons with each ring read as the collector tells.
std::vector<Paths> collected(const Paths& rings, bool mirrored = false) {
    Collector collector(true);
    for (const Path& ring : rings) collector.add(ring);
    std::vector<Paths> out;
    for (const auto& refs : collector.polygons(mirrored)) {
        Paths polygon;
        for (const Collector::RingRef& ref : refs) {
            Path ring = *ref.path;
            if (ref.reversed) std::reverse(ring.begin(), ring.end());
            polygon.push_back(std::move(ring));
        }
        out.push_back(std::move(polygon));
    }
    return out;
}

struct CollectCase {
    const char* name;
    Paths rings;
    bool mirrored;
    std::vector<Paths> polygons;
};

// A ring through (10, 10) twice: the lobe below it and the lobe above it, both counter-clockwise.
const Path FIGURE_EIGHT{{0, 0}, {20, 0}, {10, 10}, {20, 20}, {0, 20}, {10, 10}};
// A ring through (10, 10) twice whose upper lobe turns clockwise: its area counts against the
// region.
const Path FOLDED_EIGHT{{0, 0}, {20, 0}, {10, 10}, {5, 20}, {15, 20}, {10, 10}};
// A ring that goes straight through (10, 10) on both passes, its upper lobe clockwise.
const Path CROSSED_EIGHT{{0, 0}, {20, 0}, {10, 10}, {0, 20}, {20, 20}, {10, 10}};
// A ring whose corner (4, 4) lies inside its edge from (5, 3) to (0, 8), and whose corner (5, 3)
// lies inside its edge from (6, 2) to (4, 4): the loop between the two passes through (4, 4) turns
// clockwise, outside the rest, and runs back along the stretch from (5, 3) to (4, 4).
const Path TOUCHING{{2, 2}, {4, 0}, {6, 2}, {4, 4}, {4, 8}, {5, 3}, {0, 8}};
// An outer ring with a hole that touches it at (10, 0), walked as one ring.
const Path PINCHED_HOLE{{0, 0}, {10, 0}, {5, 5}, {10, 8}, {15, 5}, {10, 0}, {20, 0}, {20, 20}, {0, 20}};

TEST(OutputRings, RolesAndTurnsComeFromTheNesting) {
    const CollectCase cases[] = {
        {"exterior wound clockwise", {reversed(square(0, 0, 10))}, false, {{square(0, 0, 10)}}},
        {"hole wound counter-clockwise",
         {square(0, 0, 10), square(2, 2, 2)},
         false,
         {{square(0, 0, 10), reversed(square(2, 2, 2))}}},
        {"mirrored grid turns every ring the other way",
         {square(0, 0, 10), square(2, 2, 2)},
         true,
         {{reversed(square(0, 0, 10)), square(2, 2, 2)}}},
        {"a hole listed before its exterior joins it",
         {square(102, 2, 2), square(0, 0, 10), square(100, 0, 10)},
         false,
         {{square(0, 0, 10)}, {square(100, 0, 10), reversed(square(102, 2, 2))}}},
        {"an exterior in a hole is a polygon of its own",
         {square(0, 0, 100), reversed(square(10, 10, 80)), square(20, 20, 10)},
         false,
         {{square(0, 0, 100), reversed(square(10, 10, 80))}, {square(20, 20, 10)}}},
        {"collinear points are dropped, rings without area left out",
         {{{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}, {{20, 0}, {30, 0}, {40, 0}}},
         false,
         {{square(0, 0, 10)}}},
        // Loops come in the order they close along the ring.
        {"lobes that touch become polygons of their own",
         {FIGURE_EIGHT},
         false,
         {{{{10, 10}, {20, 20}, {0, 20}}}, {{{0, 0}, {20, 0}, {10, 10}}}}},
        {"a hole walked with its exterior becomes a hole that touches it",
         {PINCHED_HOLE},
         false,
         {{square(0, 0, 20), {{10, 0}, {5, 5}, {10, 8}, {15, 5}}}}},
        {"a lobe turned the wrong way becomes an exterior of its own",
         {FOLDED_EIGHT},
         false,
         {{{{15, 20}, {5, 20}, {10, 10}}}, {{{0, 0}, {20, 0}, {10, 10}}}}},
        {"loops where cleaning would drop the point passed twice",
         {CROSSED_EIGHT},
         false,
         {{{{20, 20}, {0, 20}, {10, 10}}}, {{{0, 0}, {20, 0}, {10, 10}}}}},
    };
    for (const CollectCase& c : cases) {
        EXPECT_EQ(collected(c.rings, c.mirrored), c.polygons) << c.name;
    }
}

TEST(OutputRings, TangledRingsBecomeTheFacesTheyBound) {
    const Path three_triangles{{0, 0}, {10, 0}, {10, 10}, {0, 0}, {-10, 10}, {-10, 0}, {0, 0}, {0, -10}, {5, -10}};
    struct Case {
        const char* name;
        Paths rings;
        std::size_t polygons;
        long long twice_area;
    };
    const Case cases[] = {
        {"three triangles through one point", {three_triangles}, 3, 100 + 100 + 50},
        // Two triangles on either side of the edge they share, run twice the same way: one kite.
        {"along one edge twice the same way", {{{0, 0}, {10, 0}, {5, 10}, {0, 0}, {10, 0}, {5, -10}}}, 1, 200},
        // Two squares side by side, the edge between them run there and back: one rectangle.
        {"along one edge twice both ways",
         {{{0, 0}, {10, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 0}, {10, 10}, {0, 10}}},
         1,
         400},
        // The loop between the passes through (4, 4) lies against the rest along (5, 3)-(4, 4):
        // one face.
        {"a corner inside an edge that runs along another", {TOUCHING}, 1, 32 + 4},
        // With a tangled ring among them, all rings become faces together: two squares that
        // overlap along two of their edges bound where exactly one of them lies.
        {"rings overlapping along their edges",
         {three_triangles, square(100, 0, 10), square(105, 0, 10)},
         5,
         250 + 100 + 100},
        // Edges that cross get a corner where they cross: two squares that overlap by a quarter.
        {"rings whose edges cross", {three_triangles, square(100, 0, 10), square(105, 5, 10)}, 5, 250 + 150 + 150},
    };
    for (const Case& c : cases) {
        const std::vector<Paths> polygons = collected(c.rings);
        EXPECT_EQ(polygons.size(), c.polygons) << c.name;
        __int128 total = 0;
        std::vector<std::uint32_t> table;
        for (const Paths& polygon : polygons) {
            for (const Path& ring : polygon) {
                total += grid_exact::twice_area(ring);
                EXPECT_FALSE(passes_twice(ring, table)) << c.name;
            }
        }
        EXPECT_EQ(static_cast<long long>(total), c.twice_area) << c.name;
    }
}

TEST(OutputRings, PolygonsBoundTheRegionWithTheRightSigns) {
    // Twice the areas bounded: the figure eight's lobes 200 + 200; the folded eight's 200 + 100,
    // which as one ring would count 200 - 100; the square's 800 less its touching hole's 80.
    const std::pair<Path, long long> cases[] = {
        {FIGURE_EIGHT, 400}, {FOLDED_EIGHT, 300}, {CROSSED_EIGHT, 400}, {PINCHED_HOLE, 800 - 80}};
    for (const auto& [ring, twice_area] : cases) {
        __int128 total = 0;
        for (const Paths& polygon : collected({ring})) {
            for (const Path& r : polygon) total += grid_exact::twice_area(r);
        }
        EXPECT_EQ(static_cast<long long>(total), twice_area);
    }
}

// Rings that are not a clean boundary are redrawn into polygons whose rings touch only at points:
// the rings of all polygons together pass the clean-boundary test, exteriors turn
// counter-clockwise and holes clockwise, and the region bounded stays the one the rings bound by
// parity (twice its area given).
TEST(OutputRings, RingsThatAreNotACleanBoundaryAreRedrawn) {
    struct Case {
        const char* name;
        Paths rings;
        std::size_t polygons;
        std::size_t rings_out;
        long long twice_area;
    };
    const Case cases[] = {
        // The hole's corner (8, 4) lies on the exterior too: the notch parts the triangle in two.
        {"a hole along its exterior's edge becomes a notch",
         {{{10, 6}, {4, 0}, {16, 0}}, {{8, 0}, {8, 4}, {12, 0}}},
         2,
         2,
         72 - 16},
        {"two exteriors along one edge become one", {square(0, 0, 10), square(10, 0, 10)}, 1, 1, 400},
        {"two exteriors along part of an edge become one", {square(0, 0, 10), square(10, 5, 10)}, 1, 1, 400},
        {"two holes along one edge become one",
         {square(0, 0, 20), reversed(square(2, 2, 4)), reversed(square(6, 2, 4))},
         1,
         2,
         800 - 64},
        {"a ring crossing itself", {{{0, 0}, {10, 0}, {0, 10}, {20, 20}}}, 2, 2, 50 + 150},
        // The hole's corner lies a step beyond the exterior's edge, as rounding leaves a corner that
        // should touch it: the crossings round to (5, 0) and (6, 0), and the tip beyond the edge
        // collapses onto it.
        {"a hole's corner rounded across its exterior", {square(0, 0, 10), {{5, -1}, {3, 3}, {7, 3}}}, 1, 1, 200 - 15},
        {"rings crossing at a shared corner", {{{0, 0}, {4, -1}, {8, 0}, {4, 1}}, {{0, 0}, {8, 0}, {4, 5}}}, 2, 2, 8 + 40 - 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Paths> polygons = collected(c.rings);
        EXPECT_EQ(polygons.size(), c.polygons);
        Paths all;
        __int128 total = 0;
        for (const Paths& polygon : polygons) {
            for (std::size_t k = 0; k < polygon.size(); ++k) {
                const __int128 area = grid_exact::twice_area(polygon[k]);
                EXPECT_EQ(area > 0, k == 0);
                EXPECT_TRUE(is_clean(polygon[k]));
                total += area;
                all.push_back(polygon[k]);
            }
        }
        EXPECT_EQ(all.size(), c.rings_out);
        EXPECT_EQ(static_cast<long long>(total), c.twice_area);
        EXPECT_TRUE(rings_touch_cleanly(all, {}));
    }
}

// --- The library's flat result in the order of its tree ------------------------------------------

// The cells (i, j) of a board of side `side` with i + j of the given parity, each `cell` wide,
// moved by `dx` cells along x.
Paths board(int side, int parity, cInt cell, int dx = 0) {
    Paths cells;
    for (int i = 0; i < side; ++i) {
        for (int j = 0; j < side; ++j) {
            if ((i + j) % 2 == parity) cells.push_back(square((i + dx) * cell, j * cell, cell));
        }
    }
    return cells;
}

// Diamonds in a grid, each touching its four neighbours at a corner.
Paths diamonds(int side, cInt cell) {
    Paths out;
    for (cInt i = 0; i < side; ++i) {
        for (cInt j = 0; j < side; ++j) {
            const cInt x = i * cell;
            const cInt y = j * cell;
            out.push_back({{x + cell / 2, y}, {x + cell, y + cell / 2}, {x + cell / 2, y + cell}, {x, y + cell / 2}});
        }
    }
    return out;
}

Paths scaled(Paths paths, cInt factor) {
    for (Path& path : paths) {
        for (ClipperLib::IntPoint& p : path) p = {p.X * factor, p.Y * factor};
    }
    return paths;
}

Paths joined(Paths a, const Paths& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct OverlayCase {
    const char* name;
    ClipperLib::ClipType type;
    ClipperLib::PolyFillType fill;
    Paths subject;
    Paths clip;
    bool reordered;  // the tree's order is not the flat one
};

std::vector<OverlayCase> overlay_cases() {
    constexpr cInt CELL = cInt{1} << 20;
    const Paths full{square(0, 0, 8 * CELL)};
    return {
        {"a checkerboard xor the board moved by one cell", ClipperLib::ctXor, ClipperLib::pftNonZero,
         board(8, 0, CELL), board(8, 0, CELL, 1), false},
        {"both boards under the even-odd rule", ClipperLib::ctUnion, ClipperLib::pftEvenOdd,
         joined(board(8, 0, CELL), board(8, 0, CELL, 1)), {}, false},
        {"holes touching one another and their exterior at corners", ClipperLib::ctXor, ClipperLib::pftNonZero,
         full, board(8, 0, CELL), true},
        {"a board taken out of a square", ClipperLib::ctDifference, ClipperLib::pftNonZero, full,
         board(8, 1, CELL), true},
        {"rings touching at points", ClipperLib::ctUnion, ClipperLib::pftEvenOdd, diamonds(6, 2 * CELL), {}, false},
        {"holes touching at points", ClipperLib::ctXor, ClipperLib::pftNonZero, {square(0, 0, 12 * CELL)},
         diamonds(6, 2 * CELL), false},
        // Outer rings in holes in outer rings, each level touching the next at a corner.
        {"islands in holes, touching", ClipperLib::ctUnion, ClipperLib::pftEvenOdd,
         {square(0, 0, 16 * CELL), square(0, 4 * CELL, 8 * CELL), square(2 * CELL, 4 * CELL, 4 * CELL),
          square(10 * CELL, 10 * CELL, 4 * CELL), square(11 * CELL, 11 * CELL, 2 * CELL),
          square(20 * CELL, 0, 4 * CELL)},
         {},
         true},
        // The overlay winds a piece that only touches the rest the way of a hole: it is a hole of
        // the ring it touches in the tree, at two corners and at a corner inside an edge.
        {"a piece wound as a hole, touching at corners", ClipperLib::ctXor, ClipperLib::pftNonZero,
         scaled({{{-14, 14}, {6, -10}, {10, -14}}}, cInt{1} << 25),
         scaled({{{14, 14}, {-14, 14}, {2, 2}, {6, -10}, {10, -14}}}, cInt{1} << 25), true},
        {"a piece wound as a hole, touching inside an edge", ClipperLib::ctXor, ClipperLib::pftNonZero,
         scaled({{{-4, 0}, {-8, -8}, {8, -8}}}, cInt{1} << 25),
         scaled({{{2, -4}, {6, -8}, {8, -8}, {8, -2}, {-2, 8}, {-8, 6}, {-8, 4}, {-2, -8}, {4, -8}}}, cInt{1} << 25),
         true},
        // Slivers thinner than a grid step, wound as holes, that touch a ring at a corner: the
        // sweep's rounding made them, and the tree has them outermost.
        {"a sliver of one step wound as a hole", ClipperLib::ctXor, ClipperLib::pftNonZero,
         {{{441305543, 244811277}, {-818851, 103670330}, {364913522, -130948959}}},
         {{{-59194490, -214923527}, {364913522, -130948958}, {441305543, 244811277}, {-818851, 103670330},
           {-8118446, 118767560}, {-333091522, 21081357}, {-441305543, -244811277}}},
         false},
        {"a long sliver wound as a hole", ClipperLib::ctXor, ClipperLib::pftNonZero,
         {{{107574448, -31952556}, {221551373, 354830301}, {-114185056, -269856429}}},
         {{{107574448, -31952556}, {141390258, 82802038}, {183235228, 224803737}, {221551373, 354830301},
           {-221551373, -354830300}}},
         false},
    };
}

// The overlay's closed contours as its tree of outer rings and holes gives them, depth first.
Paths tree_walk(const OverlayCase& c) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(c.subject, ClipperLib::ptSubject, true);
    clipper.AddPaths(c.clip, ClipperLib::ptClip, true);
    ClipperLib::PolyTree tree;
    EXPECT_TRUE(clipper.Execute(c.type, tree, c.fill, c.fill));
    Paths out;
    for (ClipperLib::PolyNode* node = tree.GetFirst(); node != nullptr; node = node->GetNext()) {
        if (!node->IsOpen()) out.push_back(node->Contour);
    }
    return out;
}

// The same overlay's flat contours, as they come.
Paths flat(const OverlayCase& c) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(c.subject, ClipperLib::ptSubject, true);
    clipper.AddPaths(c.clip, ClipperLib::ptClip, true);
    Paths out;
    EXPECT_TRUE(clipper.Execute(c.type, out, c.fill, c.fill));
    std::erase_if(out, [](const Path& contour) { return contour.size() < 3; });
    return out;
}

TEST(OutputRings, FlatContoursInTreeOrderAreTheTreesWalk) {
    for (const OverlayCase& c : overlay_cases()) {
        SCOPED_TRACE(c.name);
        const Paths contours = flat(c);
        Paths ordered;
        for (const std::uint32_t k : tree_order(contours)) ordered.push_back(contours[k]);
        const Paths walked = tree_walk(c);
        ASSERT_FALSE(walked.empty());
        EXPECT_EQ(ordered, walked);
        EXPECT_EQ(contours != walked, c.reordered);
        // So the collector gives the same polygons.
        EXPECT_EQ(collected(ordered), collected(walked));
    }
}

// A point is inside, outside or on a ring; every corner counts as on it, the highest and the
// lowest corner too, where the crossing count alone would miss it.
TEST(GridExact, PointsOnAndAroundARing) {
    const Path diamond{{0, -10}, {10, 0}, {0, 10}, {-10, 0}};
    const struct {
        ClipperLib::IntPoint p;
        std::optional<bool> in;
    } cases[] = {
        {{0, 10}, std::nullopt},  {{0, -10}, std::nullopt}, {{10, 0}, std::nullopt},
        {{-10, 0}, std::nullopt}, {{5, 5}, std::nullopt},   {{0, 0}, true},
        {{3, 6}, true},           {{0, 11}, false},         {{6, 6}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(grid_exact::inside(c.p, std::span<const Path>(&diamond, 1)), c.in) << c.p.X << ", " << c.p.Y;
    }
}

}  // namespace
}  // namespace morvik::geom::ops::output_rings
