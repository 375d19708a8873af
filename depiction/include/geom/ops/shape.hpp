// Shape: a multipolygon value with boolean operations, offsets, measures and SVG output.
//
// A shape is a list of polygons; each polygon is a list of rings, the first the exterior and the
// others holes. Shapes produced by the polygon library have counter-clockwise exteriors and
// clockwise holes (y-up frame), rings of at least 3 points without collinear points and without
// a closing duplicate. Every operation is pure: operands are never modified.
//
// Boolean operations, normalisation, outline offsets and polyline strokes abort (morvik::fail)
// when a coordinate is not finite or exceeds 2^500 in magnitude, or when an offset's extent is
// not finite; everything else never fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "geom/geom.hpp"

namespace morvik::geom::ops {

// Rings of one polygon: the exterior first, then the holes.
using Polygon = std::vector<Ring>;

struct Bounds {
    double xmin = 0.0;
    double ymin = 0.0;
    double xmax = 0.0;
    double ymax = 0.0;

    friend bool operator==(const Bounds&, const Bounds&) = default;
};

// One polygon split into its exterior and its holes.
struct PolygonRings {
    Ring exterior;
    std::vector<Ring> holes;
};

class Shape {
public:
    // The empty shape: no polygons.
    Shape() = default;
    // Wraps the polygons as they are, without normalisation.
    explicit Shape(std::vector<Polygon> polygons) : polygons_(std::move(polygons)) {}

    const std::vector<Polygon>& polygons() const { return polygons_; }

    // --- Constructors -------------------------------------------------------------------------
    // One contour normalised under the non-zero rule; fewer than 3 points give the empty shape.
    static Shape from_ring(const Ring& points);
    // Contours of at least 3 points normalised together under the even-odd rule.
    static Shape from_contours_evenodd(const std::vector<Ring>& contours);
    // The regular polygon of max(segments, 3) vertices (0..3 give a triangle), starting at angle
    // 0; radius <= 0 gives the empty shape.
    static Shape disk(std::uint32_t segments, double cx, double cy, double radius);
    // The 8-segment capsule of the segment (x1, y1)-(x2, y2).
    static Shape capsule(double x1, double y1, double x2, double y2, double radius);
    // The area within `radius` of an open polyline, with round caps and joins.
    static Shape polyline_buffer(const Ring& points, double radius);
    // The union of the 8-vertex disks round each point.
    static Shape multipoint_buffer(const Ring& points, double radius);
    // A ring of width stroke_width centred on the circle of radius r (16-gons).
    static Shape annular(double cx, double cy, double r, double stroke_width);

    // --- Boolean operations (non-zero fill) ----------------------------------------------------
    // `union` and `xor` are C++ keywords, hence the trailing underscores.
    Shape union_(const Shape& other) const;
    Shape difference(const Shape& other) const;
    Shape xor_(const Shape& other) const;
    // The shape normalised under the non-zero rule.
    Shape simplify() const;
    // The union of polygons that are each in the library's output form (exterior
    // counter-clockwise, holes clockwise, simple rings); different polygons may overlap. The same
    // region as Shape(pieces).simplify(), found along the boundaries when they cross cleanly.
    static Shape union_of(std::span<const Polygon> pieces);
    // The same union for drawing only (as path text): its rings are left as the grid's rounding
    // leaves them, which may cross or touch within one step of the library's grid, so it is not
    // to be handed out as a shape.
    static Shape union_to_draw(std::span<const Polygon> pieces);

    // --- Offsets -------------------------------------------------------------------------------
    // Every boundary moved by dist away from the filled area (towards it when negative), with
    // round joins.
    Shape buffer(double dist) const;
    // The normalised shape grown by dist > 0; dist <= 0 gives the empty shape.
    Shape halo(double dist) const;
    // Polygons whose union is halo(dist), for callers that merge them with other pieces anyway:
    // polygons that grow apart from the rest of their own rings skip the overlay; the others are
    // grown from their rings simplified within the chord error of one arc step, which keeps the
    // union within that distance of halo(dist). Different polygons may overlap one another.
    std::vector<Polygon> halo_pieces(double dist) const;

    // --- Transforms ----------------------------------------------------------------------------
    Shape translate(double dx, double dy) const;
    // ((x - ox) * sx + ox, (y - oy) * sy + oy) for every point, then normalised.
    Shape scale(double sx, double sy, double ox, double oy) const;

    // --- Measures and tests --------------------------------------------------------------------
    double area() const;
    std::optional<Bounds> bounds() const;
    // The centre of the bounding box (not the area centroid).
    std::optional<Point> centroid() const;
    std::size_t point_count() const;
    bool is_empty() const;
    bool has_holes() const;
    bool contains(double x, double y) const;
    // Width between the first two distinct crossings, from the left, of the horizontal line at y.
    double horizontal_span_at(double y) const;

    // --- Output --------------------------------------------------------------------------------
    std::string to_svg_d() const;
    std::vector<PolygonRings> polygons_rings() const;

private:
    // A shape as the polygon library returns it (see the file comment).
    static Shape library_output(std::vector<Polygon> polygons);
    // The union of two library outputs whose bounding boxes do not meet: their polygons side by
    // side. Absent when that does not apply.
    static std::optional<Shape> disjoint_union(const Shape& a, const Shape& b);
    // The shape itself when in output form, else simplify(): for operations that only need the
    // region.
    Shape region() const;

    std::vector<Polygon> polygons_;
    // True when the polygons are in the library's output form, so normalising them again would
    // give the same region and the same polygons, and operations can take shortcuts. Set only
    // for library results and their moves; Shape(polygons) does not set it.
    bool normal_ = false;
    // True when the polygons are known to be what the library returns to the last bit (see
    // polygon_library::clean_in_doubles): its results and their exact moves. A move that rounds
    // may carry a corner across an edge, so shortcuts that hand the polygons out as a result check
    // them first.
    bool clean_ = false;
    // True when the polygons may be handed out as a result of the library: clean, or found so.
    bool hands_out() const;
};

}  // namespace morvik::geom::ops
