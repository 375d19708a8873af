// Plain polygon helpers: circle and capsule rings, ring path text, disk and capsule halos.
//
// These work on point lists only; the boolean operations live in geom/ops (Shape), which builds
// its disks and capsules from the rings made here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace morvik::geom {

struct Point {
    double x = 0.0;
    double y = 0.0;

    friend bool operator==(const Point&, const Point&) = default;
};

// A closed ring: the last point joins the first, which is not repeated.
using Ring = std::vector<Point>;

// The mean of the points (NaN coordinates for no points).
Point mean_point(std::span<const Point> points);

// The n-gon standing for a circle: point k lies at angle (k * 2π) / n, the product taken first,
// starting at angle 0 and running counter-clockwise in a y-up frame. Callers pass n >= 3.
Ring circle_polygon(double cx, double cy, double radius, std::size_t n);

// k + 1 points of half a turn round (cx, cy): from centre + radius*u0 through centre + radius*u1
// to centre - radius*u0. k >= 1.
Ring cap_arc(std::size_t k, double cx, double cy, Point u0, Point u1, double radius);

// The ring of a segment with two round ends (a stadium), running clockwise in a y-up frame.
// radius <= 0 gives an empty ring; coinciding ends give a circle of max(segments, 3) points.
// Distinct ends give 2k + 6 points with k = max(segments, 3) / 2; points are not merged.
Ring capsule_polygon(std::uint32_t segments, double x1, double y1, double x2, double y2,
                     double radius);

// "M x y L x y ... Z" with two-decimal numbers; fewer than 3 points give the empty text.
std::string polygon_to_svg_d(const Ring& points);

// Appends the same text as polygon_to_svg_d(points) to `out`.
void append_polygon_svg_d(std::string& out, const Ring& points);

// Appends the text of the ring moved by (dx, dy): the points {x + dx, y + dy} as
// append_polygon_svg_d writes them.
void append_moved_polygon_svg_d(std::string& out, const Ring& points, double dx, double dy);

// Path text of the 12-gon of radius ink_radius + grow round (cx, cy); absent when ink_radius is
// negative, grow is not positive or the radius is not positive.
std::optional<std::string> disk_halo_path_d(double cx, double cy, double ink_radius, double grow);

// Path text of the 8-segment capsule of radius ink_radius + grow round the segment; absent when
// ink_radius is negative or grow is not positive.
std::optional<std::string> capsule_halo_path_d(double x1, double y1, double x2, double y2,
                                               double ink_radius, double grow);

}  // namespace morvik::geom
