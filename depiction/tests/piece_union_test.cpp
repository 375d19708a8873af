#include "geom/ops/piece_union.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <span>
#include <vector>

#include "depict/halo_outline.hpp"
#include "fail.hpp"
#include "geom/geom.hpp"
#include "geom/ops/grid_exact.hpp"
#include "geom/ops/polygon_library.hpp"
#include "geom/ops/shape.hpp"
#include "grid_paths.hpp"
#include "library_output.hpp"
#include "split_mix.hpp"

namespace morvik::geom::ops {
namespace {

using ClipperLib::cInt;
using ClipperLib::Path;
using ClipperLib::Paths;
using grid_paths::square;
using grid_paths::reversed;

// One polygon per entry: its exterior, then its holes.
struct TraceCase {
    const char* name;
    std::vector<Paths> pieces;
    bool traced;              // false: not in general position, left to the overlay
    std::size_t polygons = 0;  // of a traced union
    std::size_t holes = 0;
};

std::optional<std::vector<Paths>> trace(const std::vector<Paths>& pieces) {
    Paths rings;
    std::vector<std::size_t> first{0};
    for (const Paths& piece : pieces) {
        rings.insert(rings.end(), piece.begin(), piece.end());
        first.push_back(rings.size());
    }
    return piece_union::unite(rings, first);
}

// Tangent and near-tangent contacts are where a traced union goes wrong: every contact that is
// not a clean crossing is left to the overlay; a gap or an overlap of one grid step is traced.
TEST(PieceUnion, TracesCleanCrossingsAndLeavesContactsToTheOverlay) {
    const Path diamond{{20, 10}, {30, 20}, {20, 30}, {10, 20}};
    const TraceCase cases[] = {
        {"one piece", {{square(0, 0, 10)}}, true, 1, 0},
        {"apart", {{square(0, 0, 10)}, {square(20, 0, 10)}}, true, 2, 0},
        {"crossing", {{square(0, 0, 10)}, {square(5, 5, 10)}}, true, 1, 0},
        {"nested", {{square(0, 0, 10)}, {square(3, 3, 2)}}, true, 1, 0},
        {"frame of four bars",
         {{{{0, 0}, {30, 0}, {30, 5}, {0, 5}}},
          {{{25, -1}, {31, -1}, {31, 30}, {25, 30}}},
          {{{0, 25}, {30, 25}, {30, 31}, {0, 31}}},
          {{{-1, -2}, {5, -2}, {5, 29}, {-1, 29}}}},
         true, 1, 1},
        {"hole filled by another piece", {{square(0, 0, 30), reversed(square(10, 10, 10))}, {square(8, 8, 14)}}, true, 1, 0},
        {"hole partly covered", {{square(0, 0, 30), reversed(square(10, 10, 10))}, {square(15, 15, 3)}}, true, 2, 1},
        {"gap of one step", {{square(0, 0, 10)}, {square(11, 0, 10)}}, true, 2, 0},
        {"overlap of one step", {{square(0, 0, 10)}, {{{9, 1}, {20, 1}, {20, 9}, {9, 9}}}}, true, 1, 0},
        {"corner to corner", {{square(0, 0, 10)}, {square(10, 10, 10)}}, false},
        {"corner on an edge", {{square(0, 0, 10)}, {{{10, 5}, {20, 0}, {20, 10}}}}, false},
        {"shared edge", {{square(0, 0, 10)}, {square(10, 0, 10)}}, false},
        {"edges along one line", {{square(0, 0, 10)}, {square(5, 0, 10)}}, false},
        {"same piece twice", {{square(0, 0, 10)}, {square(0, 0, 10)}}, false},
        {"disks touching at one point", {{diamond}, {{{40, 20}, {35, 25}, {30, 20}, {35, 15}}}}, false},
        {"tip crossing near a vertex", {{diamond}, {{{29, 20}, {40, 19}, {40, 21}}}}, true, 1, 0},
    };
    for (const TraceCase& c : cases) {
        const std::optional<std::vector<Paths>> got = trace(c.pieces);
        ASSERT_EQ(got.has_value(), c.traced) << c.name;
        if (!got) continue;
        EXPECT_EQ(got->size(), c.polygons) << c.name;
        std::size_t holes = 0;
        for (const Paths& polygon : *got) holes += polygon.size() - 1;
        EXPECT_EQ(holes, c.holes) << c.name;
    }
}

// Many pieces on one spot are more work than the index should need: the overlay takes them,
// and declining them stays cheap.
TEST(PieceUnion, CrowdedPiecesAreLeftToTheOverlay) {
    std::vector<Paths> pieces;
    for (cInt k = 0; k < 3000; ++k) pieces.push_back({square(k % 7, k % 5, 1000)});
    EXPECT_FALSE(trace(pieces).has_value());
}

// The area where two shapes differ, by the general overlay.
double overlay_area_apart(const Shape& a, const Shape& b) {
    return Shape(polygon_library::overlay(polygon_library::Overlay::XOR, a, b)).area();
}

// Random halos of capsules and disks: the traced union is the overlay's region, in output form.
TEST(PieceUnion, SameRegionAsTheOverlayOnRandomCapsulesAndDisks) {
    SplitMix random{17};
    const auto uniform = [&](double lo, double hi) {
        return lo + (hi - lo) * static_cast<double>(random.next() >> 11) * 0x1p-53;
    };
    for (int round = 0; round < 60; ++round) {
        std::vector<Polygon> pieces;
        const int count = 2 + static_cast<int>(random.below(40));
        for (int k = 0; k < count; ++k) {
            const Point a{uniform(0, 60), uniform(0, 60)};
            const bool disk = random.below(4) == 0;
            const double angle = uniform(0, 6.283185307179586);
            const double length = disk ? 1e-5 : uniform(2, 25);
            const Point b{a.x + length * std::cos(angle), a.y + length * std::sin(angle)};
            Ring ring = depict::grown_capsule(a, b, uniform(0.3, 1.0), uniform(0.3, 1.0), 0.25);
            if (ring.size() >= 3) pieces.push_back({std::move(ring)});
        }
        // A piece with a hole now and then, as label ink has.
        if (round % 3 == 0) {
            const Point c{uniform(10, 50), uniform(10, 50)};
            Ring outer = circle_polygon(c.x, c.y, 6.0, 24);
            Ring inner = circle_polygon(c.x, c.y, 3.0, 16);
            std::reverse(inner.begin(), inner.end());
            pieces.push_back({std::move(outer), std::move(inner)});
        }
        const Shape traced = Shape::union_of(pieces);
        const Shape overlaid = Shape(pieces).simplify();
        expect_library_output(traced);
        EXPECT_NEAR(traced.area(), overlaid.area(), 1e-6) << round;
        EXPECT_LT(overlay_area_apart(traced, overlaid), 1e-6) << round;
    }
}

// Far from the origin, very large or very small, the traced union is the overlay's; coordinates
// the library refuses abort as the overlay does.
TEST(PieceUnion, CoordinatesNearTheBounds) {
    // (Sizes and places where a double still holds the pieces' detail.)
    const std::pair<double, double> cases[] = {{1e-3, 0.0}, {1e3, 0.0}, {1e50, 0.0}, {1e147, 0.0},
                                               {1.0, 1e9}, {1e3, -1e12}};
    for (const auto& [scale, offset] : cases) {
        std::vector<Polygon> pieces;
        for (int k = 0; k < 6; ++k) {
            Ring ring = depict::grown_capsule({offset + k * 3.0 * scale, offset},
                                              {offset + (k * 3.0 + 5.0) * scale, offset + 2.0 * scale},
                                              0.6 * scale, 0.6 * scale, 0.25);
            ASSERT_GE(ring.size(), 3u);
            pieces.push_back({std::move(ring)});
        }
        // Measured where the doubles keep the detail: moved back to the origin and scaled to 1.
        const auto near = [&](const Shape& s) {
            return s.translate(-offset, -offset).scale(1.0 / scale, 1.0 / scale, 0.0, 0.0);
        };
        const Shape traced = near(Shape::union_of(pieces));
        const Shape overlaid = near(Shape(pieces).simplify());
        expect_library_output(traced);
        EXPECT_NEAR(traced.area(), overlaid.area(), 1e-6 * overlaid.area()) << scale << " " << offset;
        EXPECT_LT(overlay_area_apart(traced, overlaid), 1e-6 * overlaid.area()) << scale << " " << offset;
    }
    const std::vector<Polygon> bad = {{{{0, 0}, {1, 0}, {0, 1}}}, {{{0, 0}, {std::nan(""), 0}, {0, 1}}}};
    EXPECT_THROW(Shape::union_of(bad), Abort);
    const std::vector<Polygon> huge = {{{{0, 0}, {1e160, 0}, {0, 1e160}}}, {{{0, 0}, {1, 0}, {0, 1}}}};
    EXPECT_THROW(Shape::union_of(huge), Abort);
}

// Far from the origin the side tests need products wider than 64 bits; the pieces are traced
// as they are near it, moved by the offset (offsets on both sides of where the wide products
// start), up to the rounding of crossings.
TEST(PieceUnion, FarPiecesTraceAsNearOnes) {
    const Path diamond{{20, 10}, {30, 20}, {20, 30}, {10, 20}};
    const std::vector<std::vector<Paths>> cases = {
        {{square(0, 0, 10)}, {square(5, 5, 10)}},
        {{{{0, 0}, {30, 0}, {30, 5}, {0, 5}}},
         {{{25, -1}, {31, -1}, {31, 30}, {25, 30}}},
         {{{0, 25}, {30, 25}, {30, 31}, {0, 31}}},
         {{{-1, -2}, {5, -2}, {5, 29}, {-1, 29}}}},
        {{square(0, 0, 30), reversed(square(10, 10, 10))}, {square(15, 15, 3)}},
        {{diamond}, {{{29, 20}, {40, 19}, {40, 21}}}},
        {{diamond}, {{{3, 7}, {27, 13}, {24, 17}}}, {{{12, 31}, {15, 2}, {17, 2}}}},
        {{square(0, 0, 10)}, {{{10, 5}, {20, 0}, {20, 10}}}},
    };
    const cInt offsets[] = {(cInt{1} << 30) - 64, cInt{1} << 30, -(cInt{1} << 30), cInt{1} << 40, -(cInt{1} << 50)};
    // Each point scaled, then moved.
    const auto moved = [](Path ring, cInt scale, cInt by) {
        for (ClipperLib::IntPoint& p : ring) {
            p.X = p.X * scale + by;
            p.Y = p.Y * scale + by;
        }
        return ring;
    };
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const std::optional<std::vector<Paths>> near = trace(cases[k]);
        // The first cases cross only at grid points, so they may be scaled too: spans of 2^33
        // need the wide products even near the origin.
        const cInt scales[] = {1, k < 3 ? cInt{1} << 28 : 1};
        for (const cInt scale : scales) {
            for (const cInt offset : offsets) {
                std::vector<Paths> far_pieces = cases[k];
                for (Paths& piece : far_pieces) {
                    for (Path& ring : piece) ring = moved(ring, scale, offset);
                }
                const std::optional<std::vector<Paths>> far = trace(far_pieces);
                ASSERT_EQ(far.has_value(), near.has_value()) << k << " " << offset;
                if (!near) continue;
                ASSERT_EQ(far->size(), near->size()) << k << " " << offset;
                for (std::size_t i = 0; i < near->size(); ++i) {
                    ASSERT_EQ((*far)[i].size(), (*near)[i].size()) << k << " " << offset;
                    for (std::size_t r = 0; r < (*near)[i].size(); ++r) {
                        // Crossings round half away from zero, which moves ties by a step on the
                        // other side of the origin.
                        const Path& got = (*far)[i][r];
                        const Path want = moved((*near)[i][r], scale, offset);
                        ASSERT_EQ(got.size(), want.size()) << k << " " << offset;
                        for (std::size_t v = 0; v < want.size(); ++v) {
                            EXPECT_LE(std::abs(got[v].X - want[v].X), 1) << k << " " << scale << " " << offset << " " << v;
                            EXPECT_LE(std::abs(got[v].Y - want[v].Y), 1) << k << " " << scale << " " << offset << " " << v;
                        }
                    }
                }
            }
        }
    }
}

// The signed area of a ring is exact at every size: summed in 64 bits while that holds, in 128
// bits where a product or the running sum overflows.
TEST(GridExact, TwiceAreaIsExactAtEverySize) {
    SplitMix random{61};
    const int bits[] = {8, 30, 31, 32, 40, 62};
    for (int round = 0; round < 200; ++round) {
        const int b = bits[round % std::size(bits)];
        const cInt reach = (cInt{1} << b) - 1;
        Path ring(3 + random.below(20));
        for (ClipperLib::IntPoint& p : ring) {
            p.X = static_cast<cInt>(random.next() % static_cast<std::uint64_t>(reach)) - reach / 2;
            p.Y = static_cast<cInt>(random.next() % static_cast<std::uint64_t>(reach)) - reach / 2;
        }
        if (round % 7 == 0) ring[0] = {reach / 2, -reach / 2};
        __int128 expected = 0;
        for (std::size_t i = 0, prev = ring.size() - 1; i < ring.size(); prev = i++) {
            expected += static_cast<__int128>(ring[prev].X) * ring[i].Y - static_cast<__int128>(ring[i].X) * ring[prev].Y;
        }
        EXPECT_TRUE(grid_exact::twice_area(ring) == expected) << round;
    }
}

// A random shape in output form: a few disks, polygons and rings with holes merged by the
// overlay.
Shape random_shape(SplitMix& random, double spread) {
    const auto uniform = [&](double lo, double hi) {
        return lo + (hi - lo) * static_cast<double>(random.next() >> 11) * 0x1p-53;
    };
    std::vector<Ring> contours;
    const int count = 1 + static_cast<int>(random.below(5));
    for (int k = 0; k < count; ++k) {
        const Point c{uniform(0, spread), uniform(0, spread)};
        const double r = uniform(1, spread / 3);
        contours.push_back(circle_polygon(c.x, c.y, r, 3 + random.below(30)));
        if (random.below(3) == 0) contours.push_back(circle_polygon(c.x, c.y, r * uniform(0.2, 0.8), 3 + random.below(12)));
    }
    return Shape::from_contours_evenodd(contours);
}

// Union, difference and symmetric difference of shapes in output form, traced, against the
// overlay of the same shapes.
TEST(PieceUnion, OverlaysOfTwoShapesAreTheOverlays) {
    SplitMix random{5};
    const polygon_library::Overlay ops[] = {polygon_library::Overlay::UNION,
                                            polygon_library::Overlay::DIFFERENCE,
                                            polygon_library::Overlay::XOR};
    for (int round = 0; round < 150; ++round) {
        const Shape a = random_shape(random, 40);
        const Shape b = random_shape(random, 40);
        for (const polygon_library::Overlay op : ops) {
            const Shape traced(polygon_library::overlay_outputs(op, a, b));
            const Shape overlaid(polygon_library::overlay(op, a, b));
            expect_library_output(traced);
            EXPECT_NEAR(traced.area(), overlaid.area(), 1e-6) << round << " " << static_cast<int>(op);
            EXPECT_LT(overlay_area_apart(traced, overlaid), 1e-6) << round << " " << static_cast<int>(op);
        }
    }
}

// The crossing cases of the table as two shapes: traced or left to the overlay, the region is
// the overlay's.
TEST(PieceUnion, TwoShapeOverlaysOfTheTableAreTheOverlays) {
    const Ring diamond{{20, 10}, {30, 20}, {20, 30}, {10, 20}};
    const std::vector<std::pair<Ring, Ring>> pairs = {
        {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{5, 5}, {15, 5}, {15, 15}, {5, 15}}},      // crossing
        {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{3, 3}, {5, 3}, {5, 5}, {3, 5}}},          // nested
        {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{10, 10}, {20, 10}, {20, 20}, {10, 20}}},  // corners
        {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{10, 0}, {20, 0}, {20, 10}, {10, 10}}},    // shared edge
        {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},      // the same
        {diamond, {{29, 20}, {40, 19}, {40, 21}}},                                         // near a vertex
    };
    const polygon_library::Overlay ops[] = {polygon_library::Overlay::UNION,
                                            polygon_library::Overlay::DIFFERENCE,
                                            polygon_library::Overlay::XOR};
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        const Shape a = Shape::from_ring(pairs[k].first);
        const Shape b = Shape::from_ring(pairs[k].second);
        for (const polygon_library::Overlay op : ops) {
            const Shape traced(polygon_library::overlay_outputs(op, a, b));
            const Shape overlaid(polygon_library::overlay(op, a, b));
            expect_library_output(traced);
            EXPECT_NEAR(traced.area(), overlaid.area(), 1e-9) << k << " " << static_cast<int>(op);
            EXPECT_LT(overlay_area_apart(traced, overlaid), 1e-9) << k << " " << static_cast<int>(op);
        }
    }
}

}  // namespace
}  // namespace morvik::geom::ops
