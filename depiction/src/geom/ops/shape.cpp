#include "geom/ops/shape.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "fail.hpp"
#include "geom/ops/polygon_library.hpp"

namespace morvik::geom::ops {
namespace {

using polygon_library::FillRule;
using polygon_library::Overlay;

constexpr double PI = 3.141592653589793;

bool is_valid(const Polygon& polygon) { return !polygon.empty() && polygon.front().size() >= 3; }

// The arc step of offsets by dist.
double offset_arc_step(double dist) { return std::max(0.35 * std::fabs(dist), 0.25); }

// The arc step of polyline strokes of the given radius (NaN radius stays NaN and is refused by
// the polygon library).
double stroke_arc_step(double radius) {
    const double r = radius > 0.05 ? radius : (std::isnan(radius) ? radius : 0.05);
    return std::min(std::max(0.2 * r, PI / 100.0), PI / 4.0);
}

double ring_area(const Ring& ring) {
    const std::size_t n = ring.size();
    double sum = 0.0;
    for (std::size_t i = 0, prev = n - 1; i < n; prev = i++) {
        sum += ring[prev].x * ring[i].y - ring[i].x * ring[prev].y;
    }
    return 0.5 * sum;
}

// Crossing-number test of one ring: true when a ray from (x, y) towards -x crosses it an odd
// number of times.
bool crosses_odd(const Ring& ring, double x, double y) {
    bool inside = false;
    const std::size_t n = ring.size();
    for (std::size_t j = 0, i = n - 1; j < n; i = j++) {
        const Point& pj = ring[j];
        const Point& pi = ring[i];
        if ((y < pj.y) != (y < pi.y)) {
            const double x_cross =
                (y - pj.y) * (pi.x - pj.x) / ((pi.y - pj.y) + 2.220446049250313e-16) + pj.x;
            if (x < x_cross) inside = !inside;
        }
    }
    return inside;
}

}  // namespace

// --- Constructors ------------------------------------------------------------------------------

Shape Shape::from_ring(const Ring& points) {
    if (points.size() < 3) return {};
    return Shape(polygon_library::normalise(std::span<const Ring>(&points, 1), FillRule::NON_ZERO));
}

Shape Shape::from_contours_evenodd(const std::vector<Ring>& contours) {
    std::vector<Ring> kept;
    for (const Ring& contour : contours) {
        if (contour.size() >= 3) kept.push_back(contour);
    }
    if (kept.empty()) return {};
    return Shape(polygon_library::normalise(kept, FillRule::EVEN_ODD));
}

Shape Shape::disk(std::uint32_t segments, double cx, double cy, double radius) {
    if (radius <= 0.0) return {};
    const std::uint32_t n = segments >= 4 ? segments : 3;
    return from_ring(circle_polygon(cx, cy, radius, n));
}

Shape Shape::capsule(double x1, double y1, double x2, double y2, double radius) {
    return from_ring(capsule_polygon(8, x1, y1, x2, y2, radius));
}

Shape Shape::polyline_buffer(const Ring& points, double radius) {
    if (points.size() < 2 || radius <= 0.0) return {};
    if (points.size() == 2) {
        return from_ring(
            capsule_polygon(8, points[0].x, points[0].y, points[1].x, points[1].y, radius));
    }
    return Shape(polygon_library::stroke(points, 2.0 * radius, stroke_arc_step(radius)));
}

Shape Shape::multipoint_buffer(const Ring& points, double radius) {
    Shape accumulator;
    for (const Point& p : points) accumulator = accumulator.union_(disk(8, p.x, p.y, radius));
    return accumulator;
}

Shape Shape::annular(double cx, double cy, double r, double stroke_width) {
    if (r <= 0.0 || stroke_width <= 0.0) return {};
    const double h = stroke_width * 0.5;
    Shape outer = disk(16, cx, cy, r + h);
    if (r - h > 1e-6) return outer.difference(disk(16, cx, cy, r - h));
    return outer;
}

// --- Boolean operations ------------------------------------------------------------------------

Shape Shape::union_(const Shape& other) const {
    if (is_empty()) return other;
    if (other.is_empty()) return *this;
    return Shape(polygon_library::overlay(Overlay::UNION, *this, other));
}

Shape Shape::difference(const Shape& other) const {
    if (is_empty()) return {};
    if (other.is_empty()) return *this;
    return Shape(polygon_library::overlay(Overlay::DIFFERENCE, *this, other));
}

Shape Shape::xor_(const Shape& other) const {
    return Shape(polygon_library::overlay(Overlay::XOR, *this, other));
}

Shape Shape::simplify() const {
    if (is_empty()) return {};
    return Shape(polygon_library::normalise(*this, FillRule::NON_ZERO));
}

// --- Offsets -----------------------------------------------------------------------------------

Shape Shape::buffer(double dist) const {
    if (is_empty() || std::fabs(dist) < 1e-15) return *this;
    return Shape(polygon_library::offset(*this, dist, offset_arc_step(dist)));
}

Shape Shape::halo(double dist) const {
    if (is_empty() || dist <= 0.0) return {};
    Shape normalised = simplify();
    if (normalised.is_empty() || std::fabs(dist) < 1e-15) return normalised;
    return Shape(polygon_library::offset(normalised, dist, offset_arc_step(dist)));
}

// --- Transforms --------------------------------------------------------------------------------

Shape Shape::translate(double dx, double dy) const {
    Shape moved = *this;
    for (Polygon& polygon : moved.polygons_) {
        for (Ring& ring : polygon) {
            for (Point& p : ring) p = {p.x + dx, p.y + dy};
        }
    }
    return moved;
}

Shape Shape::scale(double sx, double sy, double ox, double oy) const {
    Shape scaled = *this;
    for (Polygon& polygon : scaled.polygons_) {
        for (Ring& ring : polygon) {
            for (Point& p : ring) p = {(p.x - ox) * sx + ox, (p.y - oy) * sy + oy};
        }
    }
    return scaled.simplify();
}

// --- Measures and tests ------------------------------------------------------------------------

double Shape::area() const {
    double total = 0.0;
    for (const Polygon& polygon : polygons_) {
        for (const Ring& ring : polygon) total += ring_area(ring);
    }
    return std::fabs(total);
}

std::optional<Bounds> Shape::bounds() const {
    std::optional<Bounds> box;
    for (const Polygon& polygon : polygons_) {
        for (const Ring& ring : polygon) {
            for (const Point& p : ring) {
                if (!box) {
                    box = Bounds{p.x, p.y, p.x, p.y};
                    continue;
                }
                // fmin/fmax ignore a NaN operand.
                box->xmin = std::fmin(box->xmin, p.x);
                box->ymin = std::fmin(box->ymin, p.y);
                box->xmax = std::fmax(box->xmax, p.x);
                box->ymax = std::fmax(box->ymax, p.y);
            }
        }
    }
    return box;
}

std::optional<Point> Shape::centroid() const {
    const std::optional<Bounds> box = bounds();
    if (!box) return std::nullopt;
    return Point{(box->xmin + box->xmax) * 0.5, (box->ymin + box->ymax) * 0.5};
}

std::size_t Shape::point_count() const {
    std::size_t count = 0;
    for (const Polygon& polygon : polygons_) {
        for (const Ring& ring : polygon) count += ring.size();
    }
    return count;
}

bool Shape::is_empty() const { return std::none_of(polygons_.begin(), polygons_.end(), is_valid); }

bool Shape::has_holes() const {
    return std::any_of(polygons_.begin(), polygons_.end(),
                       [](const Polygon& polygon) { return polygon.size() > 1; });
}

bool Shape::contains(double x, double y) const {
    for (const Polygon& polygon : polygons_) {
        bool parity = false;
        for (const Ring& ring : polygon) {
            if (ring.size() >= 3 && crosses_odd(ring, x, y)) parity = !parity;
        }
        if (parity) return true;
    }
    return false;
}

double Shape::horizontal_span_at(double y) const {
    std::vector<double> crossings;
    for (const Polygon& polygon : polygons_) {
        for (const Ring& ring : polygon) {
            const std::size_t n = ring.size();
            for (std::size_t i = 0; i < n; ++i) {
                const Point& a = ring[i];
                const Point& b = ring[(i + 1) % n];
                if ((a.y - y) * (b.y - y) > 0.0) continue;
                if (std::fabs(a.y - b.y) < 1e-15) continue;
                const double t = (y - a.y) / (b.y - a.y);
                if (!(t >= 0.0 && t <= 1.0)) continue;
                crossings.push_back((b.x - a.x) * t + a.x);
            }
        }
    }
    if (crossings.size() < 2) return 0.0;
    for (const double x : crossings) {
        if (std::isnan(x)) fail("horizontal span: a crossing at y = " + std::to_string(y) +
                                " is not a number");
    }
    std::stable_sort(crossings.begin(), crossings.end());
    std::vector<double> kept;
    for (const double x : crossings) {
        if (kept.empty() || !(std::fabs(x - kept.back()) <= 1e-9)) kept.push_back(x);
        if (kept.size() == 2) break;
    }
    if (kept.size() < 2) return 0.0;
    return kept[1] - kept[0];
}

// --- Output ------------------------------------------------------------------------------------

std::string Shape::to_svg_d() const {
    std::string d;
    for (const Polygon& polygon : polygons_) {
        for (const Ring& ring : polygon) {
            if (ring.size() < 3) continue;
            std::string part = polygon_to_svg_d(ring);
            if (part.empty()) continue;
            if (!d.empty()) d += ' ';
            d += part;
        }
    }
    return d;
}

std::vector<PolygonRings> Shape::polygons_rings() const {
    std::vector<PolygonRings> out;
    for (const Polygon& polygon : polygons_) {
        if (polygon.empty()) continue;
        out.push_back({polygon.front(), Polygon(polygon.begin() + 1, polygon.end())});
    }
    return out;
}

}  // namespace morvik::geom::ops
