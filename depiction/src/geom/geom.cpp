/*
 * Builds circles and capsules as polygons and writes polygons as SVG path text. The halo functions
 * check their radii, widen the ink radius by the growth, build a ring and pass it to the path
 * writer. Rings are open: the first point is not repeated at the end, and the path's Z closes
 * them. The writer has a fast form for rings whose numbers are all short and a general one for the
 * rest.
 */
#include "geom/geom.hpp"

#include <algorithm>

#include <cmath>

#include "geom/svg_number.hpp"

namespace morvik::geom {

// Needs at least one point: an empty span divides zero by zero and yields NaN coordinates.
Point mean_point(std::span<const Point> points) {
    double sx = 0.0;
    double sy = 0.0;
    for (const Point& p : points) {
        sx += p.x;
        sy += p.y;
    }
    const double n = static_cast<double>(points.size());
    return {sx / n, sy / n};
}

Ring circle_polygon(double cx, double cy, double radius, std::size_t n) {
    Ring ring;
    ring.reserve(n);
    const double count = static_cast<double>(n);
    for (std::size_t k = 0; k < n; ++k) {
        const double a = (static_cast<double>(k) * 6.283185307179586) / count;
        ring.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a)});
    }
    return ring;
}

// Sweeps half a turn in k steps, from u0 through u1 to the opposite of u0, giving k + 1 points.
// The two vectors must be perpendicular unit vectors for a true arc, and k must not be 0, which
// would divide by zero.
Ring cap_arc(std::size_t k, double cx, double cy, Point u0, Point u1, double radius) {
    Ring arc;
    arc.reserve(k + 1);
    const double steps = static_cast<double>(k);
    for (std::size_t j = 0; j <= k; ++j) {
        const double a = (static_cast<double>(j) * 3.141592653589793) / steps;
        const double c = std::cos(a);
        const double s = std::sin(a);
        arc.push_back({(c * u0.x + s * u1.x) * radius + cx, (c * u0.y + s * u1.y) * radius + cy});
    }
    return arc;
}

Ring capsule_polygon(std::uint32_t segments, double x1, double y1, double x2, double y2,
                     double radius) {
    if (radius <= 0.0) return {};
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double length = std::sqrt(dx * dx + dy * dy);
    // Fewer than 4 segments are raised to a triangle's 3, which still leaves each cap one step, as
    // 3 / 2 is 1.
    const std::uint32_t n = segments >= 4 ? segments : 3;
    // Ends that coincide have no direction to divide out, so the capsule becomes a circle around
    // the first one.
    if (length < 1e-12) return circle_polygon(x1, y1, radius, n);

    const Point u{dx / length, dy / length};
    const Point o{-u.y * radius, u.x * radius};  // left normal, scaled
    const std::size_t k = n / 2;

    Ring ring;
    // Two side corners and k + 1 arc points for each end make 2k + 6: with 8 segments, k is 4 and
    // the ring has 14 points. The arcs start and end on the corners, so neighbouring points there
    // coincide.
    ring.reserve(2 * k + 6);
    ring.push_back({x1 + o.x, y1 + o.y});
    ring.push_back({x2 + o.x, y2 + o.y});
    const Ring far_end = cap_arc(k, x2, y2, {-u.y, u.x}, {u.x, u.y}, radius);
    ring.insert(ring.end(), far_end.begin(), far_end.end());
    ring.push_back({x2 - o.x, y2 - o.y});
    ring.push_back({x1 - o.x, y1 - o.y});
    // Both vectors are reversed for this end, so the arc runs on from the right side around the
    // back to the first corner and the ring keeps one direction.
    const Ring near_end = cap_arc(k, x1, y1, {u.y, -u.x}, {-u.x, -u.y}, radius);
    ring.insert(ring.end(), near_end.begin(), near_end.end());
    return ring;
}

namespace {

// Appends the path text of the ring whose point i is `point(i)`, for i below `count`.
template <class PointAt>
void append_ring_svg_d(std::string& out, std::size_t count, PointAt point) {
    if (count < 3) return;
    // One long number sends the whole ring to the general form, because the in-place form reserves
    // a fixed width per number. Points are computed again when written, so the callable must
    // return the same value each time.
    bool short_numbers = true;
    for (std::size_t i = 0; i < count && short_numbers; ++i) {
        const Point p = point(i);
        short_numbers = is_short_svg_number(p.x) && is_short_svg_number(p.y);
    }
    if (short_numbers) {
        // Written in place: room for " L x y" per point and " Z", trimmed to what was written.
        const std::size_t start = out.size();
        // A point takes at most four characters besides its two numbers, namely two spaces before
        // the numbers and a space and letter in front; the last 2 are for the closing " Z".
        const std::size_t room = count * (3 + 2 * SHORT_SVG_NUMBER + 1) + 2;
        out.resize_and_overwrite(start + room, [count, &point, start](char* text, std::size_t) {
            char* at = text + start;
            for (std::size_t i = 0; i < count; ++i) {
                if (i == 0) {
                    *at++ = 'M';
                } else {
                    *at++ = ' ';
                    *at++ = 'L';
                }
                const Point p = point(i);
                *at++ = ' ';
                at = write_short_svg_number(at, p.x);
                *at++ = ' ';
                at = write_short_svg_number(at, p.y);
            }
            *at++ = ' ';
            *at++ = 'Z';
            // The returned length cuts off the unused room; it counts from the start of the
            // string, so the text already in it is kept.
            return static_cast<std::size_t>(at - text);
        });
        return;
    }
    out.reserve(out.size() + count * 16 + 2);
    for (std::size_t i = 0; i < count; ++i) {
        const Point p = point(i);
        out += i == 0 ? "M " : " L ";
        append_svg_number(out, p.x);
        out += ' ';
        append_svg_number(out, p.y);
    }
    out += " Z";
}

}  // namespace

void append_polygon_svg_d(std::string& out, const Ring& points) {
    append_ring_svg_d(out, points.size(), [&points](std::size_t i) { return points[i]; });
}

// Adds the offset as each point is read, so a shifted path needs no second ring.
void append_moved_polygon_svg_d(std::string& out, const Ring& points, double dx, double dy) {
    append_ring_svg_d(out, points.size(),
                      [&points, dx, dy](std::size_t i) { return Point{points[i].x + dx, points[i].y + dy}; });
}

std::string polygon_to_svg_d(const Ring& points) {
    std::string d;
    append_polygon_svg_d(d, points);
    return d;
}

std::optional<std::string> disk_halo_path_d(double cx, double cy, double ink_radius, double grow) {
    if (ink_radius < 0.0 || grow <= 0.0) return std::nullopt;
    const double radius = ink_radius + grow;
    if (radius <= 0.0) return std::nullopt;
    return polygon_to_svg_d(circle_polygon(cx, cy, radius, 12));
}

std::optional<std::string> capsule_halo_path_d(double x1, double y1, double x2, double y2,
                                               double ink_radius, double grow) {
    if (ink_radius < 0.0 || grow <= 0.0) return std::nullopt;
    const Ring ring = capsule_polygon(8, x1, y1, x2, y2, ink_radius + grow);
    if (ring.size() < 3) return std::nullopt;
    return polygon_to_svg_d(ring);
}

}  // namespace morvik::geom
