// Offsets of rings whose sharp inner corners sit next to short edges: the outline's detours close
// small loops, which are cut off instead of being left to the overlay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "geom/ops/grid_exact.hpp"
#include "geom/ops/offset_contours.hpp"
#include "geom/ops/ring_contacts.hpp"
#include "geom/ops/shape.hpp"
#include "split_mix.hpp"

namespace morvik::geom::ops {
namespace {

// The outline of a capital N at 9 px: two sharp inner corners, each next to short edges.
const Ring LETTER_N = {{1.485, 0.000},  {0.738, 0.000},  {0.738, -6.192}, {1.714, -6.192},
                       {5.062, -0.883}, {5.050, -1.091}, {5.039, -1.284}, {5.030, -1.463},
                       {5.023, -1.626}, {5.017, -1.775}, {5.013, -1.908}, {5.011, -2.027},
                       {5.010, -2.131}, {5.010, -6.192}, {5.766, -6.192}, {5.766, 0.000},
                       {4.755, 0.000},  {1.441, -5.273}, {1.463, -4.847}, {1.485, -4.113}};

// The offset through the overlay that resolves the whole outline: a shape not known to be in
// normal form takes that road.
Shape overlay_offset(const Ring& ring, double dist) {
    return Shape(std::vector<Polygon>{Polygon{ring}}).buffer(dist);
}

void expect_same_region(const Shape& got, const Shape& expected) {
    // Crossings are rounded to the grid either way: the two differ by far less than a thin
    // sliver of a wrongly cut loop would.
    ASSERT_FALSE(got.is_empty());
    EXPECT_NEAR(got.area(), expected.area(), 1e-6);
    EXPECT_LT(got.xor_(expected).area(), 1e-6);
}

TEST(OffsetDetours, LoopsAtSharpInnerCornersAreCutOff) {
    ClipperLib::Path ring;
    for (const Point& p : LETTER_N) {
        ring.push_back({std::llround(p.x * 1e8), std::llround(p.y * 1e8)});
    }
    for (const double dist : {0.21, 0.822}) {
        const offset_contours::ArcSteps steps{dist * 1e8, 0.25};
        bool detoured = false;
        offset_contours::closed_ring(ring, steps, &detoured);
        EXPECT_TRUE(detoured) << dist;
        const ClipperLib::Path cut = offset_contours::closed_ring(ring, steps, &detoured, true);
        EXPECT_FALSE(detoured) << dist;
        EXPECT_GE(cut.size(), 3u);
    }
}

TEST(OffsetDetours, CutOutlinesKeepTheOverlaysRegion) {
    for (const double dist : {0.05, 0.21, 0.822, 2.0}) {
        SCOPED_TRACE(dist);
        expect_same_region(Shape::from_ring(LETTER_N).buffer(dist), overlay_offset(LETTER_N, dist));
    }
    // Random stars with deep, sharp notches and short edges round them.
    SplitMix random{7};
    for (int k = 0; k < 300; ++k) {
        const std::uint32_t points = 5 + random.below(20);
        Ring star;
        for (std::uint32_t i = 0; i < points; ++i) {
            const double angle = 2.0 * 3.141592653589793 * (i + 0.3 * random.below(100) / 100.0) / points;
            const double radius = (i % 2 == 0 ? 1.0 : 0.1) + 3.0 * random.below(1000) / 1000.0;
            star.push_back({radius * std::cos(angle), radius * std::sin(angle)});
        }
        const Shape shape = Shape::from_ring(star);
        if (shape.is_empty() || shape.polygons().size() != 1) continue;
        const double dist = 0.05 + random.below(1000) / 1000.0;
        SCOPED_TRACE(k);
        expect_same_region(shape.buffer(dist), overlay_offset(shape.polygons()[0][0], dist));
    }
}

// Twice the area where the outlines wind positively, as the overlay resolves them.
double positive_area(const ClipperLib::Paths& outlines) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(outlines, ClipperLib::ptSubject, true);
    ClipperLib::Paths solution;
    clipper.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftPositive, ClipperLib::pftPositive);
    double twice = 0.0;
    for (const ClipperLib::Path& ring : solution) twice += 2.0 * ClipperLib::Area(ring);
    return twice;
}

// A stroke's outline with its detour loops cut off winds once round the region that the full
// outline winds positively round, whenever it does not meet itself.
TEST(OffsetDetours, CutStrokeOutlinesKeepTheirRegion) {
    SplitMix random{5};
    int cut = 0;
    for (int k = 0; k < 300; ++k) {
        ClipperLib::Path zigzag;
        const std::uint32_t points = 3 + random.below(20);
        for (std::uint32_t i = 0; i < points; ++i) {
            zigzag.push_back({static_cast<ClipperLib::cInt>(i) * 3000000 + random.below(2000000),
                              static_cast<ClipperLib::cInt>(random.below(8000000))});
        }
        const offset_contours::ArcSteps steps{500000.0 + random.below(2000000), 0.2};
        bool detoured = false;
        const ClipperLib::Paths whole = offset_contours::open_round(zigzag, steps);
        const ClipperLib::Paths outline = offset_contours::open_round(zigzag, steps, &detoured);
        if (detoured || rings_meet(outline)) continue;
        ++cut;
        SCOPED_TRACE(k);
        const double twice = static_cast<double>(grid_exact::twice_area(outline[0]));
        EXPECT_NEAR(twice, positive_area(whole), 1e-9 * twice + 4.0 * outline[0].size());
    }
    EXPECT_GT(cut, 30);
}

double perimeter(const Shape& shape) {
    double total = 0.0;
    for (const Polygon& polygon : shape.polygons()) {
        for (const Ring& ring : polygon) {
            for (std::size_t i = 0, prev = ring.size() - 1; i < ring.size(); prev = i++) {
                total += std::hypot(ring[i].x - ring[prev].x, ring[i].y - ring[prev].y);
            }
        }
    }
    return total;
}

// Pieces that need the overlay are grown from their rings simplified within one arc step's chord
// error: their union stays within that distance of the exact halo, here on shapes whose tight
// inner curves fold the grown outline over itself.
TEST(OffsetDetours, HaloPiecesStayWithinTheChordErrorOfTheHalo) {
    SplitMix random{11};
    int folded = 0;
    for (int k = 0; k < 60; ++k) {
        const std::uint32_t points = 40 + random.below(80);
        Ring star;
        for (std::uint32_t i = 0; i < points; ++i) {
            const double angle = 2.0 * 3.141592653589793 * i / points;
            const double radius = 2.0 + 1.5 * std::sin(angle * (3 + random.below(3))) +
                                  0.01 * random.below(100);
            star.push_back({radius * std::cos(angle), radius * std::sin(angle)});
        }
        const Shape shape = Shape::from_ring(star);
        const double dist = 0.3 + random.below(1000) / 1000.0;
        const Shape expected = shape.halo(dist);
        const Shape got = Shape(shape.halo_pieces(dist)).simplify();
        const double theta = std::max(0.35 * dist, 0.25);
        const double chord = dist * (1.0 - std::cos(theta * 0.5));
        SCOPED_TRACE(k);
        EXPECT_LT(got.xor_(expected).area(), 2.0 * chord * perimeter(expected) + 1e-6);
        folded += shape.halo_pieces(dist).size() == 1 && got.point_count() != expected.point_count();
    }
    EXPECT_GT(folded, 0);  // some outlines went through the simplified overlay
}

}  // namespace
}  // namespace morvik::geom::ops
