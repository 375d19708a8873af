// The one doorway to the polygon library (Clipper): overlays, normalisation, offsets, strokes.
//
// Coordinates are carried to Clipper's integer grid by a power-of-two scale and a grid-aligned
// origin fitted to the operands' joint bounding box (about 2^30 steps across its larger side, in
// Clipper's fast 64-bit range), so simple coordinates come back exact. Results follow the output
// contract of Shape: exteriors counter-clockwise, holes clockwise, at least 3 points per ring, no
// repeated or collinear points.
#pragma once

#include <span>
#include <vector>

#include "geom/geom.hpp"
#include "geom/ops/shape.hpp"

namespace morvik::geom::ops::polygon_library {

enum class FillRule { NON_ZERO, EVEN_ODD };
// What a result is for: a shape, whose rings form a clean boundary after rounding to doubles, or
// drawing as path text, where the rings may be left as the grid's rounding leaves them (crossing
// or touching within a grid step), which saves testing them.
enum class Use { SHAPE, DRAWING };
enum class Overlay { UNION, DIFFERENCE, XOR };

// The region where the contours are filled under the rule. Aborts with "Invalid adapter bounds"
// on a coordinate that is not finite or exceeds 2^500 in magnitude.
std::vector<Polygon> normalise(std::span<const Ring> contours, FillRule rule);
std::vector<Polygon> normalise(const Shape& shape, FillRule rule);

// The union of polygons that are each in output form (different polygons may overlap), in
// output form. Traced along the polygons' boundaries when they are in general position, else
// overlaid. Aborts like normalise.
std::vector<Polygon> unite(std::span<const Polygon> pieces, Use use = Use::SHAPE);

// Subject and clip overlaid under the non-zero rule. Aborts like normalise.
std::vector<Polygon> overlay(Overlay op, const Shape& subject, const Shape& clip);

// The same overlay for two shapes in output form: traced along their boundaries when they
// cross cleanly, else overlaid as above.
std::vector<Polygon> overlay_outputs(Overlay op, const Shape& subject, const Shape& clip);

// Every boundary moved by dist outwards (inwards when negative) with round joins whose points
// are at most theta apart (theta limited to [pi/100, pi/4]). Aborts with "Invalid offset bounds"
// on a bad coordinate or an extent that is not finite.
// `normal` tells that the shape is in the library's output form, which lets an outward offset
// whose moved rings stay apart skip the overlay.
std::vector<Polygon> offset(const Shape& shape, double dist, double theta, bool normal);

// Polygons whose union is offset(shape, dist, theta, true) for a shape in output form and
// dist > 0, for callers that only need that union: each polygon's grown rings as they are when
// they stay apart, otherwise that polygon's own offset through the overlay, taken of the polygon
// simplified within the chord error of one arc step (so within that distance of the exact
// union). Different polygons' pieces may overlap. Aborts like offset.
std::vector<Polygon> offset_pieces(const Shape& shape, double dist, double theta);

// True when the polygons, read exactly as the doubles they hold, are what this library returns:
// in output form (exteriors counter-clockwise, holes clockwise and each inside its exterior, no
// ring without area, no repeated or collinear point) with rings that form a clean boundary (no
// ring crosses or touches itself, no two share a stretch of an edge, rings meet only at single
// points where they touch). False too when the coordinates span more than 2^62 of their finest
// step, or are not finite.
bool clean_in_doubles(std::span<const Polygon> polygons);

// The area swept by the open polyline with the given width, round caps and joins, arc step theta.
// Aborts like offset.
std::vector<Polygon> stroke(std::span<const Point> polyline, double width, double theta);

}  // namespace morvik::geom::ops::polygon_library
