/*
 * Checks Shape from construction through to measurement and output: factories and boolean, offset
 * and affine operations produce shapes, and the tests compare their polygons, areas and bounds
 * with values worked out by hand. Results computed by the library also go through
 * expect_library_output, while shapes built straight from polygon lists keep their points and
 * winding as given, which makes it visible whether an operation copied its input or normalised it.
 * Simple coordinates are compared exactly; curved outlines get a tolerance because arcs are
 * polygons. Bad numbers must end in an Abort whose message is matched by prefix.
 */
#include "geom/ops/shape.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "abort_text.hpp"
#include "fail.hpp"
#include "library_output.hpp"

namespace morvik::geom::ops {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// Starts at the lower left corner. Reversing the ring also moves the start to the upper left, so
// square(4, 4, 2, false) begins (4, 6), (6, 6), an order the SVG test relies on.
Ring square(double x0, double y0, double size, bool counter_clockwise = true) {
    Ring ring{{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
    if (!counter_clockwise) std::reverse(ring.begin(), ring.end());
    return ring;
}

// Both rings run counter-clockwise; the even-odd rule alone turns the inner one into a hole,
// leaving 100 - 4 = 96.
Shape square_with_hole() {
    return Shape::from_contours_evenodd({square(0, 0, 10), square(4, 4, 2)});
}

Shape two_squares() {
    return Shape::from_contours_evenodd({square(0, 0, 1), square(5, 0, 1)});
}

// Sums n triangles with two sides r and the angle 2 pi / n between them. For n = 8 and r = 1 this
// is 4 sin(45 degrees), about 2.83, where the full disk would have 3.14.
double regular_polygon_area(int n, double r) {
    return 0.5 * n * r * r * std::sin(2.0 * 3.141592653589793 / n);
}

// With no points, bounds and centroid must be absent rather than zero, so callers can tell an
// empty shape from one at the origin.
TEST(Shape, EmptyShapeMeasures) {
    const Shape empty;
    EXPECT_EQ(empty.area(), 0.0);
    EXPECT_FALSE(empty.bounds().has_value());
    EXPECT_FALSE(empty.centroid().has_value());
    EXPECT_EQ(empty.point_count(), 0u);
    EXPECT_TRUE(empty.is_empty());
    EXPECT_FALSE(empty.has_holes());
    EXPECT_FALSE(empty.contains(0, 0));
    EXPECT_EQ(empty.horizontal_span_at(0), 0.0);
    EXPECT_EQ(empty.to_svg_d(), "");
    EXPECT_TRUE(empty.polygons_rings().empty());
}

// A first ring of two points makes the shape empty even when a full square follows it, and that
// square still counts as a hole. Three collinear points are enough to be non-empty, since area is
// not considered.
TEST(Shape, EmptinessLooksOnlyAtFirstRings) {
    EXPECT_TRUE(Shape(std::vector<Polygon>{Polygon{}}).is_empty());
    EXPECT_TRUE(Shape({{{{0, 0}, {1, 1}}, square(0, 0, 1)}}).is_empty());
    EXPECT_TRUE(Shape({{{{0, 0}, {1, 1}}, square(0, 0, 1)}}).has_holes());
    EXPECT_FALSE(Shape({{{{0, 0}, {1, 0}, {2, 0}}}}).is_empty());
}

// Union and difference with an empty operand hand the other polygons back untouched, clockwise
// winding included. Only xor_ is expected to normalise here, which the positive signed area shows.
TEST(Shape, UnionAndDifferenceWithAnEmptyOperandCopy) {
    const Shape raw({{square(0, 0, 1, false)}});  // clockwise, not normalised
    const Shape empty;
    EXPECT_EQ(empty.union_(raw).polygons(), raw.polygons());
    EXPECT_EQ(raw.union_(empty).polygons(), raw.polygons());
    EXPECT_TRUE(empty.difference(raw).polygons().empty());
    EXPECT_EQ(raw.difference(empty).polygons(), raw.polygons());
    EXPECT_TRUE(empty.xor_(empty).polygons().empty());
    const Shape normalised = empty.xor_(raw);
    ASSERT_EQ(normalised.polygons().size(), 1u);
    EXPECT_GT(signed_area(normalised.polygons()[0][0]), 0.0);
}

TEST(Shape, FromRing) {
    EXPECT_TRUE(Shape::from_ring({{0, 0}, {1, 0}}).polygons().empty());
    EXPECT_TRUE(Shape::from_ring({{0, 0}, {1, 0}, {2, 0}}).polygons().empty());  // no area
    // The diagonals cross at (1, 1) and leave two triangles of base 2 and height 1. They wind in
    // opposite directions, yet the area is 1 + 1 = 2 and not zero.
    const Shape bow_tie = Shape::from_ring({{0, 0}, {2, 2}, {2, 0}, {0, 2}});
    EXPECT_EQ(bow_tie.polygons().size(), 2u);
    EXPECT_EQ(bow_tie.area(), 2.0);
    expect_library_output(bow_tie);
    const Shape clockwise = Shape::from_ring(square(0, 0, 3, false));
    EXPECT_EQ(clockwise.area(), 9.0);
    expect_library_output(clockwise);
    // A ring wound twice is one polygon under the non-zero rule.
    Ring twice = square(0, 0, 1);
    // The second lap is a ring of its own because inserting a vector's own range into itself is
    // undefined behaviour.
    const Ring again = square(0, 0, 1);
    twice.insert(twice.end(), again.begin(), again.end());
    EXPECT_EQ(Shape::from_ring(twice).polygons().size(), 1u);
}

TEST(Shape, FromContoursEvenOdd) {
    // The two-point contour in the middle must drop out without disturbing the pairing of the
    // outer square with its hole.
    const Shape shape = Shape::from_contours_evenodd(
        {square(0, 0, 10), {{20, 20}, {30, 30}}, square(4, 4, 2)});
    ASSERT_EQ(shape.polygons().size(), 1u);
    EXPECT_EQ(shape.polygons()[0].size(), 2u);
    EXPECT_TRUE(shape.has_holes());
    expect_library_output(shape);
    EXPECT_TRUE(Shape::from_contours_evenodd({{{0, 0}, {1, 1}}}).polygons().empty());
    EXPECT_TRUE(Shape::from_contours_evenodd({}).polygons().empty());
}

TEST(Shape, SimpleCoordinatesComeBackExact) {
    const Shape shape = square_with_hole();
    EXPECT_EQ(shape.area(), 96.0);
    EXPECT_EQ(shape.bounds(), (Bounds{0, 0, 10, 10}));
    const Shape merged = Shape::from_ring(square(0, 0, 1)).union_(Shape::from_ring(square(1, 0, 1)));
    ASSERT_EQ(merged.polygons().size(), 1u);
    EXPECT_EQ(merged.polygons()[0][0].size(), 4u);  // the shared edge's ends are dropped
    EXPECT_EQ(merged.area(), 2.0);
    // Offsets and side are binary fractions, so the doubles hold them exactly and equality can be
    // demanded even a million units from the origin.
    const Shape far = Shape::from_ring(square(1e6 + 0.25, -3e5, 0.5));
    EXPECT_EQ(far.area(), 0.25);
    EXPECT_EQ(far.bounds(), (Bounds{1e6 + 0.25, -3e5, 1e6 + 0.75, -3e5 + 0.5}));
}

TEST(Shape, DiskVertexCount) {
    // Segment counts below 3 are raised to 3, the fewest that enclose an area; from 3 on the count
    // is used as given.
    const std::pair<std::uint32_t, std::size_t> cases[] = {{0, 3}, {1, 3}, {2, 3}, {3, 3},
                                                           {4, 4}, {8, 8}, {12, 12}, {64, 64}};
    for (const auto& [segments, points] : cases) {
        const Shape disk = Shape::disk(segments, 1, 2, 5);
        EXPECT_EQ(disk.point_count(), points) << segments;
        expect_library_output(disk);
    }
    EXPECT_TRUE(Shape::disk(8, 0, 0, 0).polygons().empty());
    EXPECT_TRUE(Shape::disk(8, 0, 0, -1).polygons().empty());
    EXPECT_NEAR(Shape::disk(12, 0, 0, 10).area(), regular_polygon_area(12, 10), 1e-6);
}

// The capsule is a 10 x 2 rectangle with half an octagon at each end, hence 20 plus one whole
// octagon. Each cap has 5 points, from -90 to 90 degrees in steps of 45, which makes 10. With both
// ends equal only the octagon's 8 points remain.
TEST(Shape, Capsule) {
    const Shape capsule = Shape::capsule(0, 0, 10, 0, 1);
    expect_library_output(capsule);
    EXPECT_EQ(capsule.point_count(), 10u);  // repeated points and arc ends merge
    EXPECT_NEAR(capsule.area(), 20.0 + regular_polygon_area(8, 1), 1e-6);
    EXPECT_EQ(Shape::capsule(5, 5, 5, 5, 1).point_count(), 8u);
    EXPECT_TRUE(Shape::capsule(0, 0, 10, 0, 0).polygons().empty());
}

// The last two arguments are the middle radius and the full width: 10 and 2 give radii 11 and 9,
// both as 16-gons. With radius 1 and width 2 the inner radius reaches 0, so the hole disappears
// and one 16-gon of radius 2 is left.
TEST(Shape, Annular) {
    const Shape ring = Shape::annular(0, 0, 10, 2);
    ASSERT_EQ(ring.polygons().size(), 1u);
    EXPECT_EQ(ring.polygons()[0].size(), 2u);
    EXPECT_NEAR(ring.area(), regular_polygon_area(16, 11) - regular_polygon_area(16, 9), 1e-5);
    expect_library_output(ring);
    const Shape full = Shape::annular(0, 0, 1, 2);
    EXPECT_FALSE(full.has_holes());
    EXPECT_EQ(full.point_count(), 16u);
    EXPECT_NEAR(full.area(), regular_polygon_area(16, 2), 1e-6);
    EXPECT_TRUE(Shape::annular(0, 0, 0, 2).polygons().empty());
    EXPECT_TRUE(Shape::annular(0, 0, 1, 0).polygons().empty());
}

// Distances as small as 1e-16 skip the offsetting, but differently: buffer returns the polygons as
// they are, clockwise winding included, while halo returns what simplify gives. A halo of zero or
// less is empty.
TEST(Shape, BufferAndHaloShortcuts) {
    const Shape raw({{square(0, 0, 2, false)}});
    EXPECT_EQ(raw.buffer(1e-16).polygons(), raw.polygons());
    EXPECT_EQ(raw.buffer(-1e-16).polygons(), raw.polygons());
    EXPECT_EQ(Shape().buffer(1.0).polygons(), Shape().polygons());
    EXPECT_TRUE(raw.halo(0.0).polygons().empty());
    EXPECT_TRUE(raw.halo(-1.0).polygons().empty());
    const Shape normalised = raw.halo(1e-16);
    EXPECT_EQ(normalised.polygons(), raw.simplify().polygons());
    EXPECT_GT(signed_area(normalised.polygons()[0][0]), 0.0);
}

TEST(Shape, BufferGrowsAndShrinks) {
    const Shape box = Shape::from_ring(square(0, 0, 10));
    const Shape grown = box.buffer(1.0);
    expect_library_output(grown);
    // The square, four 10 x 1 side strips and four quarter disks that make up one unit disk, about
    // 143.14. The tolerance covers the polygonal arcs.
    EXPECT_NEAR(grown.area(), 100.0 + 40.0 + 3.141592653589793, 0.1);
    EXPECT_EQ(grown.bounds(), (Bounds{-1, -1, 11, 11}));
    const Shape shrunk = box.buffer(-1.0);
    expect_library_output(shrunk);
    EXPECT_EQ(shrunk.area(), 64.0);
    // Shrinking by 6 passes the half width of 5, so nothing is left.
    EXPECT_TRUE(box.buffer(-6.0).polygons().empty());
    // Holes move away from the filled area too.
    const Shape hole_grown = square_with_hole().buffer(-0.5);
    expect_library_output(hole_grown);
    // The outside shrinks to 9 x 9 = 81. The hole grows to 3 x 3 with rounded corners, 9 - (1 - pi
    // / 4), so about 72.2 remains.
    EXPECT_NEAR(hole_grown.area(), 81.0 - 9.0 + 1.0 - 3.141592653589793 * 0.25, 0.05);
    const Shape halo = square_with_hole().halo(0.5);
    expect_library_output(halo);
    EXPECT_FALSE(halo.has_holes() && halo.area() < 96.0);
}

TEST(Shape, PolylineBuffer) {
    EXPECT_TRUE(Shape::polyline_buffer({{0, 0}}, 1).polygons().empty());
    EXPECT_TRUE(Shape::polyline_buffer({{0, 0}, {1, 0}, {2, 0}}, 0).polygons().empty());
    // Two equal points still stroke to a dot, with the same 8 points as a capsule of zero length;
    // a single point strokes to nothing.
    const Shape dot = Shape::polyline_buffer({{3, 4}, {3, 4}}, 1);
    EXPECT_EQ(dot.point_count(), 8u);
    expect_library_output(dot);
    const Shape stadium = Shape::polyline_buffer({{0, 0}, {5, 0}, {10, 0}}, 1);
    expect_library_output(stadium);
    ASSERT_EQ(stadium.polygons().size(), 1u);
    EXPECT_FALSE(stadium.has_holes());
    // Cap points lie on the circle, at most the arc tolerance 1 - cos(0.1) inside the tips.
    const Bounds b = stadium.bounds().value();
    EXPECT_NEAR(b.xmin, -1, 0.005);
    EXPECT_NEAR(b.xmax, 11, 0.005);
    EXPECT_NEAR(b.ymin, -1, 1e-6);
    EXPECT_NEAR(b.ymax, 1, 1e-6);
    EXPECT_NEAR(stadium.area(), 20.0 + 3.141592653589793, 0.05);
    const Shape bent = Shape::polyline_buffer({{0, 0}, {10, 0}, {10, 10}}, 0.5);
    expect_library_output(bent);
    // Two 10 x 1 strips overlapping by 0.25, two half-disk caps and a quarter-disk join.
    EXPECT_NEAR(bent.area(), 19.75 + 3.141592653589793 * (0.125 + 0.125 + 0.0625), 0.01);
    // A polyline that stays on one point strokes to a disk (arc step 0.4: sin(0.4)/0.4 of it).
    const Shape same = Shape::polyline_buffer({{1, 1}, {1, 1}, {1, 1}}, 2);
    // The polygon is inscribed, so it stays below the full disk; sin(0.4) / 0.4 is about 0.974,
    // just above the lower bound of 0.96.
    EXPECT_GT(same.area(), 3.141592653589793 * 4 * 0.96);
    EXPECT_LT(same.area(), 3.141592653589793 * 4);
}

TEST(Shape, MultipointBuffer) {
    EXPECT_TRUE(Shape::multipoint_buffer({}, 1).polygons().empty());
    EXPECT_TRUE(Shape::multipoint_buffer({{0, 0}, {1, 1}}, 0).polygons().empty());
    const Shape one = Shape::multipoint_buffer({{0, 0}}, 1);
    EXPECT_EQ(one.polygons(), Shape::disk(8, 0, 0, 1).polygons());
    // The disks at 0 and 0.5 overlap and merge although their points are not neighbours in the
    // list; the one at 10 stays separate.
    const Shape apart = Shape::multipoint_buffer({{0, 0}, {10, 0}, {0.5, 0}}, 1);
    EXPECT_EQ(apart.polygons().size(), 2u);
    expect_library_output(apart);
}

TEST(Shape, TranslateAndScale) {
    const Shape box = Shape::from_ring(square(0, 0, 2));
    const Shape moved = box.translate(1, 2);
    EXPECT_EQ(moved.bounds(), (Bounds{1, 2, 3, 4}));
    EXPECT_EQ(box.bounds(), (Bounds{0, 0, 2, 2}));
    // A one-point ring survives translation, so translate moves points without dropping degenerate
    // rings, whereas a scale factor of 0 gives an empty shape.
    const Shape short_ring({{{{0, 0}}}});
    EXPECT_EQ(short_ring.translate(1, 1).polygons()[0][0][0], (Point{1, 1}));
    EXPECT_TRUE(box.scale(0, 1, 0, 0).polygons().empty());
    // A negative factor reverses the winding of a ring, so the mirrored result is checked as
    // library output as well. The x range 1 to 3 becomes -3 to -1.
    const Shape mirrored = box.translate(1, 0).scale(-1, 1, 0, 0);
    expect_library_output(mirrored);
    EXPECT_EQ(mirrored.bounds(), (Bounds{-3, 0, -1, 2}));
    // Scaling is about (1, 1): x = 0 goes to 1 + 2 * (0 - 1) = -1 and y = 0 to 1 + 3 * (0 - 1) =
    // -2.
    const Shape doubled = box.scale(2, 3, 1, 1);
    EXPECT_EQ(doubled.bounds(), (Bounds{-1, -2, 3, 4}));
    EXPECT_EQ(doubled.area(), 24.0);
}

TEST(Shape, MeasuresWalkEveryRing) {
    const Shape l_shape = Shape::from_ring({{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}});
    // The expected point is the middle of the bounding box, 4 / 2 and 3 / 2. The centre of mass of
    // this L would be (1.5, 1).
    EXPECT_EQ(l_shape.centroid(), (Point{2.0, 1.5}));
    EXPECT_EQ(l_shape.area(), 6.0);
    // NaN is skipped per coordinate, not per point: (NaN, 1) still supplies the smallest y and (2,
    // NaN) the largest x.
    const Shape with_nan({{{{NaN, 1}, {2, NaN}, {-1, 5}}}});
    EXPECT_EQ(with_nan.bounds(), (Bounds{-1, 1, 2, 5}));
    EXPECT_EQ(square_with_hole().point_count(), 8u);
    EXPECT_EQ(Shape({{square(0, 0, 1, false)}}).area(), 1.0);
}

TEST(Shape, Contains) {
    const Shape holed = square_with_hole();
    EXPECT_TRUE(holed.contains(1, 1));
    EXPECT_FALSE(holed.contains(5, 5));
    EXPECT_FALSE(holed.contains(11, 5));
    EXPECT_TRUE(two_squares().contains(5.5, 0.5));
    EXPECT_FALSE(two_squares().contains(3, 0.5));
    EXPECT_TRUE(Shape::disk(12, 0, 0, 1).contains(0, 0));
}

// The shape is held as a function, so lambdas and the helpers above fit the same table and each
// shape is built when its row runs.
struct SpanCase {
    const char* name;
    std::function<Shape()> shape;
    double y;
    double span;
};

// The span is the length of one filled run, not a sum. At y = 5 the holed square is filled from 0
// to 4 and from 6 to 10 and gives 4, not 8; two unit squares give 1. A line along the bottom edge
// counts its full width, while one touching a single vertex gives 0.
TEST(Shape, HorizontalSpanAt) {
    const SpanCase cases[] = {
        {"square middle", [] { return Shape::from_ring(square(0, 0, 10)); }, 5.0, 10.0},
        {"square bottom edge", [] { return Shape::from_ring(square(0, 0, 10)); }, 0.0, 10.0},
        {"outer to hole", square_with_hole, 5.0, 4.0},
        {"single vertex", [] { return Shape::from_ring({{0, 0}, {2, 1}, {-2, 1}}); }, 0.0, 0.0},
        {"miss", [] { return Shape::from_ring(square(0, 0, 10)); }, 11.0, 0.0},
        {"two polygons", two_squares, 0.5, 1.0},
    };
    for (const SpanCase& c : cases) {
        EXPECT_EQ(c.shape().horizontal_span_at(c.y), c.span) << c.name;
    }
    // The line y = 1.5 meets the edge between x = INF and x = -INF, where interpolation has no
    // usable result, so the call must abort instead of returning a number.
    const Shape bad({{{{0, 0}, {INF, 1}, {-INF, 2}}}});
    EXPECT_THROW(bad.horizontal_span_at(1.5), Abort);
}

TEST(Shape, Output) {
    const Shape holed({{square(0, 0, 10), square(4, 4, 2, false)}});
    EXPECT_EQ(holed.to_svg_d(),
              "M 0.00 0.00 L 10.00 0.00 L 10.00 10.00 L 0.00 10.00 Z "
              "M 4.00 6.00 L 6.00 6.00 L 6.00 4.00 L 4.00 4.00 Z");
    // Only the lengths are compared, because normalising may change the start point or winding of
    // a ring; each coordinate takes the same room in any order.
    EXPECT_EQ(square_with_hole().to_svg_d().size(), holed.to_svg_d().size());
    // The two outputs treat odd polygons differently. SVG drops the two-point exterior but still
    // writes the ring after it; polygons_rings keeps that exterior and leaves out only the polygon
    // without rings, so three polygons give two entries.
    const Shape odd({{{{0, 0}, {1, 0}}, square(0, 0, 1)}, {}, {square(5, 5, 1)}});
    EXPECT_EQ(odd.to_svg_d(),
              "M 0.00 0.00 L 1.00 0.00 L 1.00 1.00 L 0.00 1.00 Z "
              "M 5.00 5.00 L 6.00 5.00 L 6.00 6.00 L 5.00 6.00 Z");
    const std::vector<PolygonRings> rings = odd.polygons_rings();
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_EQ(rings[0].exterior.size(), 2u);
    EXPECT_EQ(rings[0].holes.size(), 1u);
    EXPECT_TRUE(rings[1].holes.empty());
}

TEST(Shape, BooleanOperations) {
    const Shape a = Shape::from_ring(square(0, 0, 2));
    const Shape b = Shape::from_ring(square(1, 1, 2));
    const Shape u = a.union_(b);
    const Shape d = a.difference(b);
    const Shape x = a.xor_(b);
    for (const Shape* s : {&u, &d, &x}) expect_library_output(*s);
    // Two squares of area 4 share a unit square: 4 + 4 - 1 = 7 for the union, 4 - 1 = 3 for the
    // difference, 7 - 1 = 6 for the exclusive or.
    EXPECT_EQ(u.area(), 7.0);
    EXPECT_EQ(d.area(), 3.0);
    EXPECT_EQ(x.area(), 6.0);
    EXPECT_EQ(a.union_(a).polygons(), a.polygons());
    EXPECT_TRUE(a.difference(a).polygons().empty());
    EXPECT_EQ(square_with_hole().union_(Shape::from_ring(square(4, 4, 2))).has_holes(), false);
}

struct RefusalCase {
    const char* name;
    std::function<void()> call;
    const char* prefix;
};

// The prefix tells which stage refused the number. Building, boolean operations and scaling report
// adapter bounds; buffers, halos and strokes of three points report offset bounds. A two-point
// stroke reports adapter bounds, so it takes a different route from longer ones.
TEST(Shape, LibraryRefusesBadNumbers) {
    const Shape box = Shape::from_ring(square(0, 0, 1));
    const RefusalCase cases[] = {
        {"nan point", [] { Shape::from_ring({{0, 0}, {NaN, 0}, {1, 1}}); }, "Invalid adapter bounds"},
        {"huge point", [] { Shape::from_ring({{0, 0}, {1e151, 0}, {1, 1}}); },
         "Invalid adapter bounds"},
        {"nan radius", [] { Shape::disk(8, 0, 0, NaN); }, "Invalid adapter bounds"},
        {"infinite radius", [] { Shape::disk(8, 0, 0, INF); }, "Invalid adapter bounds"},
        {"infinite union", [&] { box.union_(Shape({{square(0, 0, INF)}})); },
         "Invalid adapter bounds"},
        {"overflowing scale", [&] { box.scale(1e300, 1, 0, 0); }, "Invalid adapter bounds"},
        {"nan buffer", [&] { box.buffer(NaN); }, "Invalid offset bounds"},
        {"infinite buffer", [&] { box.buffer(INF); }, "Invalid offset bounds"},
        {"huge buffer", [&] { box.buffer(-1.7e308); }, "Invalid offset bounds"},
        {"nan halo", [&] { box.halo(NaN); }, "Invalid offset bounds"},
        {"nan stroke", [] { Shape::polyline_buffer({{0, 0}, {1, 0}, {2, 1}}, NaN); },
         "Invalid offset bounds"},
        {"infinite stroke point", [] { Shape::polyline_buffer({{0, 0}, {1, 0}, {INF, 1}}, 1); },
         "Invalid offset bounds"},
        {"nan capsule stroke", [] { Shape::polyline_buffer({{0, 0}, {1, NaN}}, 1); },
         "Invalid adapter bounds"},
    };
    for (const RefusalCase& c : cases) {
        const std::string message = abort_text(c.call);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test and the rest of the message may vary.
        EXPECT_EQ(message.rfind(c.prefix, 0), 0u) << c.name << ": " << message;
    }
    // 3e150 is below 2^500 and still accepted.
    EXPECT_NEAR(Shape::from_ring(square(0, 0, 3e150)).area(), 9e300, 1e292);
}

TEST(Shape, TinyAndDegenerateExtents) {
    EXPECT_TRUE(Shape::from_ring({{1, 1}, {1, 1}, {1, 1}}).polygons().empty());
    EXPECT_NEAR(Shape::from_ring(square(0, 0, 1e-100)).area(), 1e-200, 1e-208);
    // A side of 1e-9 next to a coordinate of 5 must keep its four corners rather than collapse in
    // rounding.
    EXPECT_EQ(Shape::from_ring(square(1e-3, 5, 1e-9)).point_count(), 4u);
    // Buffering a ring of coincident points gives nothing, unlike polyline_buffer, which turns
    // such points into a disk.
    const Shape point_buffer = Shape({{{{2, 2}, {2, 2}, {2, 2}}}}).buffer(1.0);
    EXPECT_TRUE(point_buffer.polygons().empty());
}

}  // namespace
}  // namespace morvik::geom::ops
