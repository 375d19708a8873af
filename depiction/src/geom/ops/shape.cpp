#include "geom/ops/shape.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "fail.hpp"
#include "geom/ops/double_exact.hpp"
#include "geom/ops/exact_sum.hpp"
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

// Below this ratio of the two scale factors a scaled shape is normalised again.
constexpr double MIN_SCALE_RATIO = 1.0 / 1024.0;

// The bounding box of moved points and whether they still hold the library's grid detail: its
// grid has about 2^30 steps across the box, which doubles keep while the coordinates stay below
// about 2^20 times the box's extent (and are finite and in the library's range).
struct Extent {
    double xmin = std::numeric_limits<double>::infinity();
    double ymin = std::numeric_limits<double>::infinity();
    double xmax = -std::numeric_limits<double>::infinity();
    double ymax = -std::numeric_limits<double>::infinity();
    double magnitude = 0.0;
    bool finite = true;

    void include(const Point& p) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) finite = false;
        xmin = std::min(xmin, p.x);
        xmax = std::max(xmax, p.x);
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
        magnitude = std::max(magnitude, std::max(std::fabs(p.x), std::fabs(p.y)));
    }

    // The larger side of the box (NaN when a coordinate is not finite).
    double larger_side() const {
        return finite ? std::max(xmax - xmin, ymax - ymin) : std::numeric_limits<double>::quiet_NaN();
    }

    bool keeps_grid_detail() const {
        if (!finite || !(xmin <= xmax)) return false;
        const double size = larger_side();
        return size > 0.0 && std::isfinite(size) && magnitude <= 0x1p500 &&
               magnitude <= size * 0x1p20;
    }
};

// True when every point p of the polygons goes to ((p.x - ox) sx + ox, (p.y - oy) sy + oy)
// without rounding (for a translation by (dx, dy): factors 1 and origin (-dx, -dy)).
bool exactly_moved(const std::vector<Polygon>& polygons, double sx, double sy, double ox, double oy) {
    const auto exact = [](double v, double s, double o) {
        const double d = v - o;
        return double_exact::sum_is_exact(v, -o) && double_exact::product_is_exact(d, s) &&
               double_exact::sum_is_exact(d * s, o);
    };
    for (const Polygon& polygon : polygons) {
        for (const Ring& ring : polygon) {
            for (const Point& p : ring) {
                if (!exact(p.x, sx, ox) || !exact(p.y, sy, oy)) return false;
            }
        }
    }
    return true;
}

// Below this ratio of a figure's width to its extent, the library's grid (about 2^30 steps
// across the box of what it works on) rounds its width by more than a thousandth: point buffers
// and rings are then built apart from one overall grid, and strokes refused.
constexpr double SPREAD_FOR_GROUPS = 0x1p20;
constexpr double SPREAD_FOR_GROUPS_INVERSE = 0x1p-20;

std::string number_text(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

// The polygons in groups whose exterior boxes meet, directly or through other members; groups
// in the order of their first polygon, members in their order.
std::vector<std::vector<std::size_t>> meeting_groups(const std::vector<Polygon>& polygons) {
    const std::size_t n = polygons.size();
    std::vector<Extent> boxes(n);
    for (std::size_t k = 0; k < n; ++k) {
        for (const Point& p : polygons[k].front()) boxes[k].include(p);
    }
    // Union-find over the pairs a sweep along x finds meeting.
    std::vector<std::size_t> parent(n);
    for (std::size_t k = 0; k < n; ++k) parent[k] = k;
    const auto root = [&](std::size_t k) {
        while (parent[k] != k) k = parent[k] = parent[parent[k]];
        return k;
    };
    std::vector<std::size_t> order(n);
    for (std::size_t k = 0; k < n; ++k) order[k] = k;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return boxes[a].xmin < boxes[b].xmin; });
    std::vector<std::size_t> open;
    for (const std::size_t k : order) {
        std::size_t kept = 0;
        for (const std::size_t other : open) {
            if (boxes[other].xmax < boxes[k].xmin) continue;
            open[kept++] = other;
            if (boxes[other].ymin <= boxes[k].ymax && boxes[k].ymin <= boxes[other].ymax) {
                const std::size_t a = root(other);
                const std::size_t b = root(k);
                parent[std::max(a, b)] = std::min(a, b);
            }
        }
        open.resize(kept);
        open.push_back(k);
    }
    std::vector<std::vector<std::size_t>> groups;
    std::vector<std::size_t> group_of(n, n);
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t r = root(k);
        if (group_of[r] == n) {
            group_of[r] = groups.size();
            groups.emplace_back();
        }
        groups[group_of[r]].push_back(k);
    }
    return groups;
}

// True when every point of the ring lies strictly to the left of every edge that does not end
// at it (exact turns): the ring is strictly convex and runs once round, counter-clockwise.
bool strictly_convex(const Ring& ring) {
    const std::size_t n = ring.size();
    for (std::size_t i = 0, prev = n - 1; i < n; prev = i++) {
        for (std::size_t k = 0; k < n; ++k) {
            if (k != i && k != prev && exact_sum::orientation(ring[prev], ring[i], ring[k]) <= 0) return false;
        }
    }
    return true;
}

// True when every point of `inner` lies strictly inside the strictly convex ring `outer`.
bool strictly_inside(const Ring& inner, const Ring& outer) {
    for (std::size_t i = 0, prev = outer.size() - 1; i < outer.size(); prev = i++) {
        for (const Point& p : inner) {
            if (exact_sum::orientation(outer[prev], outer[i], p) <= 0) return false;
        }
    }
    return true;
}

// True when the two boxes overlap or touch (or either is absent).
bool boxes_meet(const std::optional<Bounds>& a, const std::optional<Bounds>& b) {
    if (!a || !b) return true;
    return !(a->xmax < b->xmin || b->xmax < a->xmin || a->ymax < b->ymin || b->ymax < a->ymin);
}

}  // namespace

Shape Shape::library_output(std::vector<Polygon> polygons) {
    Shape shape(std::move(polygons));
    shape.normal_ = true;
    shape.clean_ = true;
    return shape;
}

bool Shape::hands_out() const { return clean_ || (normal_ && polygon_library::clean_in_doubles(polygons_)); }

std::optional<Shape> Shape::disjoint_union(const Shape& a, const Shape& b) {
    if (!a.normal_ || !b.normal_ || a.is_empty() || b.is_empty() ||
        boxes_meet(a.bounds(), b.bounds()) || !a.hands_out() || !b.hands_out()) {
        return std::nullopt;
    }
    std::vector<Polygon> polygons;
    polygons.reserve(a.polygons_.size() + b.polygons_.size());
    polygons.insert(polygons.end(), a.polygons_.begin(), a.polygons_.end());
    polygons.insert(polygons.end(), b.polygons_.begin(), b.polygons_.end());
    return library_output(std::move(polygons));
}

// --- Constructors ------------------------------------------------------------------------------

Shape Shape::from_ring(const Ring& points) {
    if (points.size() < 3) return {};
    return library_output(polygon_library::normalise(std::span<const Ring>(&points, 1), FillRule::NON_ZERO));
}

Shape Shape::from_contours_evenodd(const std::vector<Ring>& contours) {
    std::vector<Ring> kept;
    for (const Ring& contour : contours) {
        if (contour.size() >= 3) kept.push_back(contour);
    }
    if (kept.empty()) return {};
    return library_output(polygon_library::normalise(kept, FillRule::EVEN_ODD));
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
    // A band whose width is a few steps of the library's grid over its own box would come out
    // far too narrow or not at all.
    Extent box;
    for (const Point& p : points) box.include(p);
    const double extent = box.larger_side() + 2.0 * radius;
    if (radius * SPREAD_FOR_GROUPS < extent) {
        fail("Invalid offset bounds: a stroke of radius " + number_text(radius) + " over an extent of " +
             number_text(extent) + " is finer than 2^-20 of it (the polygon grid has 2^30 steps across)");
    }
    if (points.size() == 2) {
        return from_ring(
            capsule_polygon(8, points[0].x, points[0].y, points[1].x, points[1].y, radius));
    }
    return library_output(polygon_library::stroke(points, 2.0 * radius, stroke_arc_step(radius)));
}

Shape Shape::multipoint_buffer(const Ring& points, double radius) {
    // The disks are library outputs, so their union is the union of their polygons, found in one
    // pass rather than one overlay per point.
    std::vector<Polygon> disks;
    disks.reserve(points.size());
    for (const Point& p : points) {
        Shape one = disk(8, p.x, p.y, radius);
        for (Polygon& polygon : one.polygons_) disks.push_back(std::move(polygon));
    }
    if (disks.size() <= 1) return library_output(std::move(disks));
    // Disks far smaller than the points' spread would lose their shape on one grid over all of
    // them: then each group of disks whose boxes meet is united on its own grid, and the groups,
    // whose boxes are apart, stand side by side.
    Extent spread;
    for (const Point& p : points) spread.include(p);
    if (!(radius * SPREAD_FOR_GROUPS < spread.larger_side())) return union_of(disks);
    std::vector<Polygon> united;
    for (const std::vector<std::size_t>& group : meeting_groups(disks)) {
        std::vector<Polygon> members;
        members.reserve(group.size());
        for (const std::size_t k : group) members.push_back(std::move(disks[k]));
        for (Polygon& polygon : union_of(members).polygons_) united.push_back(std::move(polygon));
    }
    return library_output(std::move(united));
}

Shape Shape::annular(double cx, double cy, double r, double stroke_width) {
    if (r <= 0.0 || stroke_width <= 0.0) return {};
    const double h = stroke_width * 0.5;
    const double reach = std::max(std::fabs(cx), std::fabs(cy)) + (r + h);
    if (r - h > 1e-6 && stroke_width < (r + h) * SPREAD_FOR_GROUPS_INVERSE && reach <= 0x1p500) {
        // A ring far narrower than its radius would lose its width on the grid of the overlay;
        // the inner 16-gon is the outer one scaled about their centre, strictly inside it, so
        // the two rings are the difference as they are, as long as rounding their points to
        // doubles keeps them so: far from the origin the doubles may be too coarse for the width,
        // and the rounded rings touch or coincide; the overlay then decides (the width is below
        // its grid too, so nothing or slivers of whole steps remain). Coordinates that are not
        // finite or beyond the library's range take the overlay, which refuses them.
        Ring outer = circle_polygon(cx, cy, r + h, 16);
        Ring hole = circle_polygon(cx, cy, r - h, 16);
        if (strictly_convex(outer) && strictly_convex(hole) && strictly_inside(hole, outer)) {
            std::reverse(hole.begin(), hole.end());
            return library_output({Polygon{std::move(outer), std::move(hole)}});
        }
    }
    Shape outer = disk(16, cx, cy, r + h);
    if (r - h > 1e-6) return outer.difference(disk(16, cx, cy, r - h));
    return outer;
}

// --- Boolean operations ------------------------------------------------------------------------

Shape Shape::union_(const Shape& other) const {
    if (is_empty()) return other;
    if (other.is_empty()) return *this;
    if (std::optional<Shape> side_by_side = disjoint_union(*this, other)) return *side_by_side;
    if (normal_ && other.normal_) {
        return library_output(polygon_library::overlay_outputs(Overlay::UNION, *this, other));
    }
    return library_output(polygon_library::overlay(Overlay::UNION, *this, other));
}

Shape Shape::difference(const Shape& other) const {
    if (is_empty()) return {};
    if (other.is_empty()) return *this;
    if (normal_ && other.normal_) {
        if (!boxes_meet(bounds(), other.bounds()) && hands_out()) return library_output(polygons_);
        return library_output(polygon_library::overlay_outputs(Overlay::DIFFERENCE, *this, other));
    }
    return library_output(polygon_library::overlay(Overlay::DIFFERENCE, *this, other));
}

Shape Shape::xor_(const Shape& other) const {
    if (std::optional<Shape> side_by_side = disjoint_union(*this, other)) return *side_by_side;
    if (normal_ && other.normal_) {
        return library_output(polygon_library::overlay_outputs(Overlay::XOR, *this, other));
    }
    return library_output(polygon_library::overlay(Overlay::XOR, *this, other));
}

Shape Shape::simplify() const {
    if (is_empty()) return {};
    if (hands_out()) return library_output(polygons_);
    return library_output(polygon_library::normalise(*this, FillRule::NON_ZERO));
}

Shape Shape::region() const { return normal_ ? *this : simplify(); }

namespace {

std::vector<Polygon> united(std::span<const Polygon> pieces, polygon_library::Use use) {
    if (pieces.size() == 1 && is_valid(pieces.front())) return std::vector<Polygon>(pieces.begin(), pieces.end());
    return polygon_library::unite(pieces, use);
}

}  // namespace

Shape Shape::union_of(std::span<const Polygon> pieces) {
    return library_output(united(pieces, polygon_library::Use::SHAPE));
}

Shape Shape::union_to_draw(std::span<const Polygon> pieces) {
    return library_output(united(pieces, polygon_library::Use::DRAWING));
}

// --- Offsets -----------------------------------------------------------------------------------

Shape Shape::buffer(double dist) const {
    if (is_empty() || std::fabs(dist) < 1e-15) return *this;
    return library_output(polygon_library::offset(*this, dist, offset_arc_step(dist), normal_));
}

Shape Shape::halo(double dist) const {
    if (is_empty() || dist <= 0.0) return {};
    if (std::fabs(dist) < 1e-15) return simplify();
    Shape normalised = region();
    if (normalised.is_empty()) return normalised;
    return library_output(polygon_library::offset(normalised, dist, offset_arc_step(dist), true));
}

std::vector<Polygon> Shape::halo_pieces(double dist) const {
    if (is_empty() || !(dist > 0.0)) return {};
    Shape normalised = region();
    if (normalised.is_empty() || std::fabs(dist) < 1e-15) return normalised.polygons_;
    return polygon_library::offset_pieces(normalised, dist, offset_arc_step(dist));
}

// --- Transforms --------------------------------------------------------------------------------

Shape Shape::translate(double dx, double dy) const {
    Shape moved = *this;
    Extent extent;
    for (Polygon& polygon : moved.polygons_) {
        for (Ring& ring : polygon) {
            for (Point& p : ring) {
                p = {p.x + dx, p.y + dy};
                extent.include(p);
            }
        }
    }
    moved.normal_ = normal_ && extent.keeps_grid_detail();
    moved.clean_ = moved.normal_ && clean_ && exactly_moved(polygons_, 1.0, 1.0, -dx, -dy);
    return moved;
}

Shape Shape::scale(double sx, double sy, double ox, double oy) const {
    Shape scaled = *this;
    Extent extent;
    for (Polygon& polygon : scaled.polygons_) {
        for (Ring& ring : polygon) {
            for (Point& p : ring) {
                p = {(p.x - ox) * sx + ox, (p.y - oy) * sy + oy};
                extent.include(p);
            }
        }
    }
    // A library output scaled by moderate non-zero factors is still one: the map keeps every
    // point distinct and no point collinear, and a mirroring map only reverses the rings.
    const double ratio = sx != 0.0 && sy != 0.0 ? std::fabs(sx / sy) : 0.0;
    if (normal_ && ratio >= MIN_SCALE_RATIO && ratio <= 1.0 / MIN_SCALE_RATIO &&
        extent.keeps_grid_detail()) {
        scaled.clean_ = clean_ && exactly_moved(polygons_, sx, sy, ox, oy);
        if ((sx < 0.0) != (sy < 0.0)) {
            for (Polygon& polygon : scaled.polygons_) {
                for (Ring& ring : polygon) std::reverse(ring.begin(), ring.end());
            }
        }
        // Rounding may carry a corner across an edge: the result is checked as a result of the
        // library is.
        if (scaled.hands_out()) {
            scaled.clean_ = true;
            return scaled;
        }
    }
    scaled.normal_ = false;
    scaled.clean_ = false;
    return scaled.simplify();
}

// --- Measures and tests ------------------------------------------------------------------------

double Shape::area() const {
    // Exactly, then rounded once: far from the origin or for thin shapes the ring areas, each far
    // larger than their sum, would otherwise cancel in doubles.
    exact_sum::Sum twice;
    for (const Polygon& polygon : polygons_) {
        for (const Ring& ring : polygon) twice.add_twice_area(ring);
    }
    return std::fabs(twice.rounded(-1));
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
            if (!d.empty()) d += ' ';
            append_polygon_svg_d(d, ring);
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
