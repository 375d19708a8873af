#include "depict/halo_outline.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

namespace morvik::depict {

namespace {

using geom::Point;
using geom::ops::Shape;

// Vertices of the capsule round one stroke segment.
constexpr std::uint32_t HALO_CAPSULE_SEGMENTS = 8;
// Stroke segments shorter than this get no capsule.
constexpr double MIN_SEGMENT = 1e-6;
// Capsule points closer than this (times the coordinates' magnitude when above 1) to the
// previous one repeat it (the capsule ring repeats the ends of its arcs up to rounding).
constexpr double SAME_POINT = 1e-9;

// The characters of numbers in path data: 0-9 + - . e E.
constexpr std::array<bool, 256> NUMBER_CHARS = [] {
    std::array<bool, 256> table{};
    for (const char c : std::string_view("0123456789+-.eE")) table[static_cast<unsigned char>(c)] = true;
    return table;
}();

bool is_number_char(char c) { return NUMBER_CHARS[static_cast<unsigned char>(c)]; }

// Plain decimals "[-]digits[.digits]" of at most 15 digits, as path text writes them: the digits
// as an integer over a power of ten, both exact doubles, so the one rounding of the division
// gives the correctly rounded value, as the general reader does. Absent for any other form.
std::optional<double> read_plain_decimal(std::string_view run) {
    static constexpr double POWERS[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::size_t i = 0;
    const bool negative = !run.empty() && run[0] == '-';
    if (negative) ++i;
    std::uint64_t digits = 0;
    std::size_t count = 0;
    std::size_t decimals = 0;
    bool point = false;
    bool any = false;
    for (; i < run.size(); ++i) {
        const char c = run[i];
        if (c >= '0' && c <= '9') {
            if (++count > 15) return std::nullopt;
            digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
            decimals += point ? 1 : 0;
            any = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!any) return std::nullopt;
    const double value = static_cast<double>(digits) / POWERS[decimals];
    return negative ? -value : value;
}

// The run read whole as a double, the way a plain decimal parser reads it (a leading '+' is
// accepted).
std::optional<double> read_run(std::string_view run) {
    if (run.size() > 1 && run.front() == '+' && run[1] != '-' && run[1] != '+') {
        run.remove_prefix(1);
    }
    if (const std::optional<double> plain = read_plain_decimal(run)) return plain;
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(run.data(), run.data() + run.size(), value);
    if (ec != std::errc{} || ptr != run.data() + run.size()) {
        return std::nullopt;
    }
    return value;
}

double signed_area(std::span<const Point> ring) {
    double twice = 0.0;
    for (std::size_t i = 0, prev = ring.size() - 1; i < ring.size(); prev = i++) {
        twice += ring[prev].x * ring[i].y - ring[i].x * ring[prev].y;
    }
    return twice * 0.5;
}

// The arc step of round joins for an offset by `dist`, as the shape offsets use it.
double join_step(double dist) { return std::max(0.35 * std::fabs(dist), 0.25); }

}  // namespace

std::vector<Point> path_points(std::string_view d) {
    std::vector<Point> points;
    // Numbers are at least one character long and separated by at least one: every pair but the
    // last takes at least four characters.
    points.reserve((d.size() + 1) / 4);
    // A number waiting for the second of its pair.
    double first = 0.0;
    bool pending = false;
    std::size_t i = 0;
    while (i < d.size()) {
        if (!is_number_char(d[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < d.size() && is_number_char(d[end])) {
            ++end;
        }
        if (const std::optional<double> value = read_run(d.substr(i, end - i))) {
            if (pending) {
                points.push_back({first, *value});
            } else {
                first = *value;
            }
            pending = !pending;
        }
        i = end;
    }
    return points;
}

double halo_distance(double stroke_weight, double bond_width) {
    const double root = std::sqrt(stroke_weight);
    return std::fmax(0.5 * root, 1.6800000000000002 * root * 0.25 - bond_width * 0.5);
}

geom::Ring grown_capsule(Point a, Point b, double radius, double grow, double theta) {
    return CapsuleGrower(theta).grow(a, b, radius, grow);
}

CapsuleGrower::CapsuleGrower(double theta) : theta_(theta) {
    // As the capsule's own half-circles compute them.
    for (std::size_t j = 0; j < cap_.size(); ++j) {
        const double angle = (static_cast<double>(j) * 3.141592653589793) / 4.0;
        cap_[j] = {std::cos(angle), std::sin(angle)};
    }
    for (double c = 1.0; c <= 64.0 && c * theta < 3.141592653589793; c += 1.0) {
        cos_steps_.push_back(std::cos(c * theta));
    }
}

namespace {

// Points of the capsule ring round a-b from its half-circle directions: 14 of them.
constexpr std::size_t CAPSULE_POINTS = 14;

// The capsule ring of 8 segments round a-b as geom::capsule_polygon gives it, from the
// half-circle directions worked out once, into `ring`; false where that ring is a circle or empty.
bool capsule_ring(Point a, Point b, double radius, const std::array<Point, 5>& cap,
                  std::array<Point, CAPSULE_POINTS>& ring) {
    if (radius <= 0.0) return false;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (!(length >= 1e-12)) return false;
    const Point u{dx / length, dy / length};
    const Point o{-u.y * radius, u.x * radius};
    std::size_t k = 0;
    const auto arc = [&](Point c, Point u0, Point u1) {
        for (const Point& cs : cap) {
            ring[k++] = {(cs.x * u0.x + cs.y * u1.x) * radius + c.x,
                         (cs.x * u0.y + cs.y * u1.y) * radius + c.y};
        }
    };
    ring[k++] = {a.x + o.x, a.y + o.y};
    ring[k++] = {b.x + o.x, b.y + o.y};
    arc(b, {-u.y, u.x}, {u.x, u.y});
    ring[k++] = {b.x - o.x, b.y - o.y};
    ring[k++] = {a.x - o.x, a.y - o.y};
    arc(a, {u.y, -u.x}, {-u.x, -u.y});
    return true;
}

// Room for `size` items: on the stack for the usual capsule ring, else on the heap.
template <class T>
class Scratch {
public:
    explicit Scratch(std::size_t size) {
        if (size > ON_STACK) heap_.resize(size);
    }
    T* data() { return heap_.empty() ? stack_.data() : heap_.data(); }

private:
    static constexpr std::size_t ON_STACK = 16;
    std::array<T, ON_STACK> stack_;
    std::vector<T> heap_;
};

// One corner of a grown capsule: the steps of its arc and the turn of one step.
struct CornerArc {
    std::size_t count = 0;
    double c = 1.0;
    double sn = 0.0;
};

}  // namespace

geom::Ring CapsuleGrower::grow(Point a, Point b, double radius, double grow) const {
    std::array<Point, CAPSULE_POINTS> fast;
    geom::Ring other;
    std::span<const Point> capsule;
    if (capsule_ring(a, b, radius, cap_, fast)) {
        capsule = fast;
    } else {
        other = geom::capsule_polygon(HALO_CAPSULE_SEGMENTS, a.x, a.y, b.x, b.y, radius);
        capsule = other;
    }
    // Scratch for the corners, their edges' lengths and normals and their arcs.
    Scratch<Point> corner_store(capsule.size());
    Scratch<Point> normal_store(capsule.size());
    Scratch<double> length_store(capsule.size());
    Scratch<CornerArc> arc_store(capsule.size());
    Point* const corners = corner_store.data();
    Point* const normals = normal_store.data();
    double* const lengths = length_store.data();
    CornerArc* const arcs = arc_store.data();
    // The distinct corners, counter-clockwise. lengths[i] is the length of the edge from corner
    // i - 1 to corner i, and `closing` that of the edge from the last corner to the first: the
    // edges' normals reuse them.
    const double magnitude = std::fmax(std::fmax(std::fabs(a.x), std::fabs(a.y)),
                                       std::fmax(std::fabs(b.x), std::fabs(b.y)));
    const double same = SAME_POINT * std::fmax(1.0, magnitude + radius);
    std::size_t n = 0;
    for (const Point& p : capsule) {
        if (n == 0) {
            corners[n++] = p;
            continue;
        }
        const double length = std::hypot(p.x - corners[n - 1].x, p.y - corners[n - 1].y);
        if (length >= same) {
            lengths[n] = length;
            corners[n++] = p;
        }
    }
    double closing = 0.0;
    while (n > 1) {
        closing = std::hypot(corners[n - 1].x - corners[0].x, corners[n - 1].y - corners[0].y);
        if (!(closing < same)) break;
        --n;
    }
    if (n < 3) {
        return {};
    }
    // Then lengths[i] becomes that of the edge corners[i] -> corners[i + 1] (cyclic). Reversed corners
    // run along the same edges backwards, and the length of an edge does not depend on its
    // direction (hypot takes its arguments' magnitudes).
    lengths[0] = closing;  // the edge into corner 0
    const bool reversed = signed_area(std::span<const Point>(corners, n)) < 0.0;
    if (reversed) {
        std::reverse(corners, corners + n);
        // Reversed edge i is the old edge into old corner n - 1 - i.
        std::reverse(lengths, lengths + n);
    } else {
        // Edge i is the edge into corner i + 1.
        std::rotate(lengths, lengths + 1, lengths + n);
    }
    // Each corner becomes an arc of radius `grow` from the outward normal of the edge before it
    // to that of the edge after it.
    for (std::size_t i = 0; i < n; ++i) {
        const Point p = corners[i];
        const Point q = corners[(i + 1) % n];
        const double length = lengths[i];
        normals[i] = {(q.y - p.y) / length, -(q.x - p.x) / length};
    }
    std::size_t total = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Point from = normals[(i + n - 1) % n];
        const Point to = normals[i];
        const double sine = from.x * to.y - from.y * to.x;
        const double cosine = from.x * to.x + from.y * to.y;
        // Equal steps from `from`, turned one step at a time; the last point is `to` itself.
        std::size_t count = 0;
        double c = 1.0;
        double sn = 0.0;
        // Steps from the angle itself, as many as cover it at most theta apart.
        const auto steps_of_angle = [&] {
            const double turn = std::atan2(sine, cosine);
            const double steps = turn > 0.0 ? std::ceil(turn / theta_) : 0.0;
            count = static_cast<std::size_t>(std::min(steps, 64.0));
            const double step = count == 0 ? 0.0 : turn / static_cast<double>(count);
            c = std::cos(step);
            sn = std::sin(step);
        };
        if (sine > 0.0) {
            // The fewest steps of at most theta that cover the turn; for 1, 2, 4 or 8 of them the
            // step follows from the turn's own cosine and sine by halving.
            while (count < cos_steps_.size() && cosine < cos_steps_[count]) ++count;
            count = std::min<std::size_t>(count + 1, 64);
            const bool halves = (count == 1 || count == 2 || count == 4 || count == 8) && cosine > -0.5;
            if (halves) {
                c = cosine;
                sn = sine;
                for (std::size_t k = count; k > 1; k /= 2) {
                    const double half_c = std::sqrt((1.0 + c) * 0.5);
                    sn = sn / (2.0 * half_c);
                    c = half_c;
                }
            } else {
                steps_of_angle();
            }
        } else if (sine == 0.0 && cosine < 0.0) {
            steps_of_angle();  // turned right round: +0 or -0 decides the direction
        }
        arcs[i] = {count, c, sn};
        total += count + 1;
    }
    geom::Ring ring(total);
    Point* out = ring.data();
    for (std::size_t i = 0; i < n; ++i) {
        const Point from = normals[(i + n - 1) % n];
        const Point to = normals[i];
        const Point corner = corners[i];
        const std::size_t count = arcs[i].count;
        const double c = arcs[i].c;
        const double sn = arcs[i].sn;
        Point dir = from;
        for (std::size_t s = 0; s < count; ++s) {
            *out++ = {corner.x + dir.x * grow, corner.y + dir.y * grow};
            dir = {dir.x * c - dir.y * sn, dir.x * sn + dir.y * c};
        }
        const Point last = count == 0 ? from : to;
        *out++ = {corner.x + last.x * grow, corner.y + last.y * grow};
    }
    return ring;
}

HaloOutline::HaloOutline(double stroke_weight, double bond_width)
    : bond_width_(bond_width),
      distance_(halo_distance(stroke_weight, bond_width)),
      capsules_(join_step(distance_)) {}

void HaloOutline::add_stroke(const bonds::StrokePath& stroke) {
    if (!(distance_ > 0.0)) {
        return;
    }
    const std::vector<Point> points = path_points(stroke.d);
    if (points.size() < 2) {
        return;
    }
    const double radius = std::max(stroke.stroke_width, bond_width_) * 0.5;
    const bool outline = stroke.fill && *stroke.fill != "none" && points.size() != 2;
    if (!outline) {
        for (std::size_t k = 0; k + 1 < points.size(); ++k) {
            const Point a = points[k];
            const Point b = points[k + 1];
            const double dx = b.x - a.x;
            const double dy = b.y - a.y;
            if (!(std::sqrt(dx * dx + dy * dy) >= MIN_SEGMENT)) {
                continue;
            }
            geom::Ring ring = capsules_.grow(a, b, radius, distance_);
            if (ring.size() >= 3) {
                polygons_.emplace_back().push_back(std::move(ring));
            }
        }
        return;
    }
    const Shape shape = Shape::from_ring(points);
    if (shape.is_empty()) {
        return;
    }
    // Grown by the stroke's half width and then by the halo distance: both at once.
    add_grown(shape.buffer((radius > 0.0 ? radius : 0.0) + distance_));
}

void HaloOutline::add_ink(const Shape& outline, double growth) {
    if (!(distance_ > 0.0) || outline.is_empty()) {
        return;
    }
    add_grown(outline.buffer(growth + distance_));
}

void HaloOutline::add_grown_ink(const Shape& grown, double dx, double dy) {
    if (!(distance_ > 0.0)) {
        return;
    }
    for (const geom::ops::Polygon& polygon : grown.polygons()) {
        if (polygon.empty() || polygon.front().size() < 3) {
            continue;
        }
        geom::ops::Polygon& moved = polygons_.emplace_back(polygon);
        for (geom::Ring& ring : moved) {
            for (geom::Point& p : ring) {
                p = {p.x + dx, p.y + dy};
            }
        }
    }
}

void HaloOutline::add_grown(const Shape& shape) {
    for (const geom::ops::Polygon& polygon : shape.polygons()) {
        if (!polygon.empty() && polygon.front().size() >= 3) {
            polygons_.push_back(polygon);
        }
    }
}

std::optional<scene::Primitive> HaloOutline::build() const {
    if (polygons_.empty()) {
        return std::nullopt;
    }
    // The grown pieces are in normal form (exteriors counter-clockwise, holes clockwise), so
    // their normalisation under the non-zero rule is their union; it is only drawn.
    const Shape halo = Shape::union_to_draw(polygons_);
    if (halo.is_empty()) {
        return std::nullopt;
    }
    std::string d = halo.to_svg_d();
    if (d.empty()) {
        return std::nullopt;
    }
    return scene::Primitive(scene::Primitive::Path{std::move(d), "none", "#fff", 0.0, 0.5,
                                                   std::nullopt, std::nullopt, "halo",
                                                   std::nullopt});
}

}  // namespace morvik::depict
