// Turns bytes into polygon sets and overlays them with both union engines, the boundary tracer
// (geom/ops/piece_union) and Clipper's sweep, and through the polygon library that every Shape
// operation goes through. The first byte chooses how the bytes are read:
// - Pieces (first byte % 4 != 3): each piece is a convex ring round a point of the grid, sometimes
//   with a convex hole, in the output form the tracer asks for; corners may be snapped to a coarse
//   lattice so that pieces share corners and put corners on one another's edges. Three overlays per
//   input: the union of every piece (pieces may overlap), and the union, difference and symmetric
//   difference of two groups, each group's pieces kept in cells of their own so that they do not
//   overlap one another (the groups overlap freely).
// - Rings (first byte % 4 == 3): two shapes built as a user builds them, Shape::from_ring of one
//   ring or Shape::from_contours_evenodd of up to four (or eight), corners given as 16-bit
//   integers or as doubles (non-finite or huge ones end the input), perhaps moved far from the
//   origin, combined by union, both differences and the symmetric difference.
// What must hold for every input:
// - neither engine nor the library crashes, hangs or aborts;
// - where the tracer gives an answer, the region it encloses is Clipper's region: the area of their
//   symmetric difference stays within the grid's tolerance, one grid step along the boundaries of
//   both answers (each rounds the crossings it makes to the grid);
// - every result of the library is in output form: rings of at least 3 points without repeated or
//   collinear neighbours, exteriors counter-clockwise, holes clockwise and inside their exterior;
//   and, read exactly as the doubles they are, its rings neither cross nor touch themselves, no
//   two share a stretch of an edge, rings meet only at single points where they touch without
//   crossing, and polygons do not overlap;
// - the library's results bound the region the overlay's rule defines under the non-zero rule,
//   told by signed areas (a piece wound the wrong way counts against the region): the tracer's
//   answer where it gives one, and union = a + (b - a), xor = (a - b) + (b - a) and
//   a - (a - b) = b - (b - a), within the library's rounding along the boundaries.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "fuzz_input.hpp"
#include "geom/ops/grid_exact.hpp"
#include "geom/ops/piece_union.hpp"
#include "geom/ops/polygon_library.hpp"
#include "geom/ops/shape.hpp"

namespace {

using morvik::fuzzing::check;
using morvik::fuzzing::Bytes;

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;
namespace pu = morvik::geom::ops::piece_union;
namespace pl = morvik::geom::ops::polygon_library;
using morvik::geom::Point;
using morvik::geom::Ring;
using morvik::geom::ops::Polygon;
using morvik::geom::ops::Shape;

__int128 cross(const IntPoint& o, const IntPoint& a, const IntPoint& b) {
    return static_cast<__int128>(a.X - o.X) * (b.Y - o.Y) - static_cast<__int128>(a.Y - o.Y) * (b.X - o.X);
}

// The strictly convex hull, counter-clockwise, without repeated or collinear points.
Path hull(std::vector<IntPoint> points) {
    std::sort(points.begin(), points.end(),
              [](const IntPoint& a, const IntPoint& b) { return a.X != b.X ? a.X < b.X : a.Y < b.Y; });
    points.erase(std::unique(points.begin(), points.end()), points.end());
    if (points.size() < 3) return {};
    Path h(2 * points.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], points[i]) <= 0) --k;
        h[k++] = points[i];
    }
    for (std::size_t i = points.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(h[k - 2], h[k - 1], points[i]) <= 0) --k;
        h[k++] = points[i];
    }
    h.resize(k - 1);
    if (h.size() < 3) return {};
    return h;
}

// One piece: a convex exterior round the centre inside the cell, and perhaps a hole.
struct Piece {
    Paths rings;
    std::uint32_t group = 0;
};

constexpr double TAU = 6.283185307179586;

// The point moved to the nearest multiple of `lattice` (0: left as it is).
IntPoint snapped(IntPoint p, cInt lattice) {
    if (lattice == 0) return p;
    const auto snap = [&](cInt v) { return (v + lattice / 2) / lattice * lattice; };  // v >= 0
    return {snap(p.X), snap(p.Y)};
}

std::optional<Piece> make_piece(Bytes& in, cInt x0, cInt y0, cInt cell, cInt lattice) {
    const cInt cx = x0 + static_cast<cInt>(in.next16()) * cell / 65536;
    const cInt cy = y0 + static_cast<cInt>(in.next16()) * cell / 65536;
    const std::size_t corners = 3 + in.next() % 10;
    std::vector<IntPoint> points;
    for (std::size_t i = 0; i < corners; ++i) {
        const double angle = TAU * in.next16() / 65536.0;
        const double radius = static_cast<double>(cell) * (1 + in.next()) / 512.0;
        points.push_back(snapped(
            {cx + std::llround(radius * std::cos(angle)), cy + std::llround(radius * std::sin(angle))}, lattice));
    }
    Path exterior = hull(points);
    if (exterior.empty()) return std::nullopt;
    // Each hull point kept inside the cell, so that the pieces of one group stay apart.
    for (const IntPoint& p : exterior) {
        if (p.X <= x0 || p.X >= x0 + cell || p.Y <= y0 || p.Y >= y0 + cell) return std::nullopt;
    }
    Piece piece;
    piece.rings.push_back(exterior);
    if (in.next() % 3 == 0) {
        // The exterior shrunk towards its vertices' mean, which lies inside it.
        __int128 sx = 0, sy = 0;
        for (const IntPoint& p : exterior) sx += p.X, sy += p.Y;
        const auto n = static_cast<__int128>(exterior.size());
        const IntPoint mid{static_cast<cInt>(sx / n), static_cast<cInt>(sy / n)};
        const double scale = (1 + in.next() % 200) / 256.0;
        std::vector<IntPoint> inner;
        for (const IntPoint& p : exterior) {
            inner.push_back(snapped({mid.X + std::llround(static_cast<double>(p.X - mid.X) * scale),
                                     mid.Y + std::llround(static_cast<double>(p.Y - mid.Y) * scale)},
                                    lattice));
        }
        Path hole = hull(inner);
        bool inside = !hole.empty();
        for (const IntPoint& p : hole) inside = inside && ClipperLib::PointInPolygon(p, exterior) == 1;
        if (inside) {
            std::reverse(hole.begin(), hole.end());
            piece.rings.push_back(hole);
        }
    }
    return piece;
}

// Clipper's overlay of the two groups under the non-zero rule, as flat rings.
Paths clipper_overlay(ClipperLib::ClipType type, const Paths& subject, const Paths& clip) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(subject, ClipperLib::ptSubject, true);
    clipper.AddPaths(clip, ClipperLib::ptClip, true);
    Paths out;
    clipper.Execute(type, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return out;
}

double perimeter(const Paths& rings) {
    double length = 0.0;
    for (const Path& ring : rings) {
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const IntPoint& a = ring[i];
            const IntPoint& b = ring[(i + 1) % ring.size()];
            length += std::hypot(static_cast<double>(b.X - a.X), static_cast<double>(b.Y - a.Y));
        }
    }
    return length;
}

// The traced polygons (an exterior counter-clockwise, then its holes clockwise) against Clipper's
// rings: the area of the symmetric difference within one grid step along both boundaries.
void compare(const std::vector<Paths>& traced, const Paths& expected) {
    Paths flat;
    for (const Paths& polygon : traced) {
        check(!polygon.empty());
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            check(polygon[i].size() >= 3);
            check((ClipperLib::Area(polygon[i]) > 0) == (i == 0));
            flat.push_back(polygon[i]);
        }
    }
    const Paths difference = clipper_overlay(ClipperLib::ctXor, flat, expected);
    double area = 0.0;
    for (const Path& ring : difference) area += ClipperLib::Area(ring);
    const double tolerance = perimeter(flat) + perimeter(expected) + 4.0;
    check(std::fabs(area) <= tolerance);
}

// --- The library's results ---------------------------------------------------------------------

constexpr double INF = std::numeric_limits<double>::infinity();

// The step of the library's grid for operands within this box: a power of two, 2^30 steps across
// the larger side at most, and never finer than the spacing of doubles at the largest magnitude.
double library_step(double xmin, double ymin, double xmax, double ymax) {
    int e = -1022;
    const double extent = std::max(xmax - xmin, ymax - ymin);
    if (extent > 0.0) {
        int ex = 0;
        std::frexp(extent, &ex);
        e = std::max(e, ex - 30);
    }
    const double magnitude = std::max(std::max(std::fabs(xmin), std::fabs(xmax)), std::max(std::fabs(ymin), std::fabs(ymax)));
    if (magnitude > 0.0) {
        int em = 0;
        std::frexp(magnitude, &em);
        e = std::max(e, em - 53);
    }
    return std::ldexp(1.0, e);
}

struct Extent {
    double xmin = INF, ymin = INF, xmax = -INF, ymax = -INF;
    double perimeter = 0.0;

    void add(const std::vector<Polygon>& polygons) {
        for (const Polygon& polygon : polygons) {
            for (const Ring& ring : polygon) {
                for (std::size_t i = 0; i < ring.size(); ++i) {
                    const Point& p = ring[i];
                    const Point& q = ring[(i + 1) % ring.size()];
                    xmin = std::min(xmin, p.x), xmax = std::max(xmax, p.x);
                    ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
                    perimeter += std::hypot(q.x - p.x, q.y - p.y);
                }
            }
        }
    }
    double step() const { return xmin <= xmax ? library_step(xmin, ymin, xmax, ymax) : 0.0; }
};

// The lowest power of two in a non-zero double: v = odd * 2^result.
int lowest_bit(double v) {
    int e = 0;
    const double m = std::frexp(v, &e);  // v = m * 2^e, 0.5 <= |m| < 1
    const auto mantissa = static_cast<long long>(std::ldexp(m, 53));
    return e - 53 + __builtin_ctzll(static_cast<unsigned long long>(mantissa < 0 ? -mantissa : mantissa));
}

// A polygon of the library on an integer grid, exactly: every point less the first point,
// divided by the largest power of two that divides all of them (the library's points lie on its
// grid; polygons that come side by side from different operands may lie on different grids).
struct Exact {
    Paths rings;
    double step = 1.0;
};

Exact exact(const Polygon& polygon) {
    Exact out;
    if (polygon.empty() || polygon[0].empty()) return out;
    const Point origin = polygon[0][0];
    int low = 1 << 20;
    for (const Ring& ring : polygon) {
        for (const Point& p : ring) {
            const double dx = p.x - origin.x, dy = p.y - origin.y;
            if (dx != 0.0) low = std::min(low, lowest_bit(dx));
            if (dy != 0.0) low = std::min(low, lowest_bit(dy));
        }
    }
    if (low == 1 << 20) low = 0;
    out.step = std::ldexp(1.0, low);
    for (const Ring& ring : polygon) {
        Path path;
        for (const Point& p : ring) {
            const double x = std::ldexp(p.x - origin.x, -low), y = std::ldexp(p.y - origin.y, -low);
            check(std::fabs(x) < 0x1p62 && std::fabs(y) < 0x1p62);
            path.push_back({static_cast<cInt>(x), static_cast<cInt>(y)});
        }
        out.rings.push_back(std::move(path));
    }
    return out;
}

// Every ring of a result on one integer grid, exactly: every coordinate divided by the largest
// power of two that divides all of them (absent when they span more than 2^61 steps), with the
// ring's polygon and whether it is the exterior.
struct ExactRings {
    Paths rings;
    std::vector<std::size_t> polygon;
    std::vector<std::size_t> exterior;  // the ring index of its polygon's exterior
};

std::optional<ExactRings> exact_rings(const std::vector<Polygon>& polygons) {
    int low = 1 << 20;
    int high = -(1 << 20);
    for (const Polygon& polygon : polygons) {
        for (const Ring& ring : polygon) {
            for (const Point& p : ring) {
                for (const double v : {p.x, p.y}) {
                    if (v == 0.0) continue;
                    low = std::min(low, lowest_bit(v));
                    int e = 0;
                    std::frexp(v, &e);
                    high = std::max(high, e);
                }
            }
        }
    }
    if (high - low > 61) return std::nullopt;
    ExactRings out;
    for (std::size_t k = 0; k < polygons.size(); ++k) {
        const std::size_t exterior = out.rings.size();
        for (const Ring& ring : polygons[k]) {
            Path path;
            for (const Point& p : ring) path.push_back({static_cast<cInt>(std::ldexp(p.x, -low)), static_cast<cInt>(std::ldexp(p.y, -low))});
            out.rings.push_back(std::move(path));
            out.polygon.push_back(k);
            out.exterior.push_back(exterior);
        }
    }
    return out;
}

int orient(const IntPoint& o, const IntPoint& a, const IntPoint& b) { return morvik::geom::ops::grid_exact::orientation(o, a, b); }

// Directions round a point, counter-clockwise from +x.
bool turns_before(const IntPoint& d, const IntPoint& e) {
    const bool d_low = d.Y < 0 || (d.Y == 0 && d.X < 0);
    const bool e_low = e.Y < 0 || (e.Y == 0 && e.X < 0);
    if (d_low != e_low) return e_low;
    return cross({0, 0}, d, e) > 0;
}

// Whether direction w lies strictly between u1 and u2, counter-clockwise.
bool between(const IntPoint& u1, const IntPoint& u2, const IntPoint& w) {
    if (turns_before(u1, u2)) return turns_before(u1, w) && turns_before(w, u2);
    return turns_before(u1, w) || turns_before(w, u2);
}

// The directions from p along a ring at p, which lies on its edge i: to the corners before and
// after p when p is an end of the edge, else to the edge's ends.
std::pair<IntPoint, IntPoint> directions(const Path& ring, std::size_t i, const IntPoint& p) {
    const std::size_t n = ring.size();
    std::size_t before = i;
    std::size_t after = (i + 1) % n;
    if (ring[i] == p) {
        before = (i + n - 1) % n;
    } else if (ring[after] == p) {
        before = i;
        after = (after + 1) % n;
    }
    const IntPoint& a = ring[before];
    const IntPoint& b = ring[after];
    return {{a.X - p.X, a.Y - p.Y}, {b.X - p.X, b.Y - p.Y}};
}

// The guarantees of a result's rings, pair of edges by pair of edges: no ring meets itself but
// where its edges follow one another, two rings meet only at single points where they touch
// without crossing, no two edges share a stretch, and no polygon lies in another's region.
void check_simple(const ExactRings& all) {
    using morvik::geom::ops::grid_exact::within;
    const Paths& rings = all.rings;
    // The pairs of edges whose boxes meet, swept along x.
    struct Edge {
        std::size_t ring, index;
        cInt xmin, xmax, ymin, ymax;
    };
    std::vector<Edge> edges;
    for (std::size_t r = 0; r < rings.size(); ++r) {
        for (std::size_t i = 0; i < rings[r].size(); ++i) {
            const IntPoint& a = rings[r][i];
            const IntPoint& b = rings[r][(i + 1) % rings[r].size()];
            edges.push_back({r, i, std::min(a.X, b.X), std::max(a.X, b.X), std::min(a.Y, b.Y), std::max(a.Y, b.Y)});
        }
    }
    std::sort(edges.begin(), edges.end(), [](const Edge& e, const Edge& f) { return e.xmin < f.xmin; });
    // Results with many long edges side by side would take the sweep too long: it stops after a
    // budget of pairs (the rest is left to the library's own test).
    std::size_t budget = 32 * edges.size() + 4096;
    std::vector<const Edge*> open;
    for (const Edge& next : edges) {
        std::erase_if(open, [&](const Edge* e) { return e->xmax < next.xmin; });
        if (open.size() > budget) return;
        budget -= open.size();
        for (const Edge* other : open) {
            if (other->ymax < next.ymin || next.ymax < other->ymin) continue;
            const bool first = std::tie(other->ring, other->index) < std::tie(next.ring, next.index);
            const Edge& e1 = first ? *other : next;
            const Edge& e2 = first ? next : *other;
            const std::size_t r = e1.ring, i = e1.index, s = e2.ring, j = e2.index;
            const std::size_t n = rings[r].size(), m = rings[s].size();
            if (s == r && (j == i + 1 || (i == 0 && j == n - 1))) continue;  // neighbours
            const IntPoint& a = rings[r][i];
            const IntPoint& b = rings[r][(i + 1) % n];
            const IntPoint& c = rings[s][j];
            const IntPoint& d = rings[s][(j + 1) % m];
            const int o1 = orient(c, d, a), o2 = orient(c, d, b), o3 = orient(a, b, c), o4 = orient(a, b, d);
            if ((o1 == o2 && o1 != 0) || (o3 == o4 && o3 != 0)) continue;
            check(!(o1 * o2 < 0 && o3 * o4 < 0));  // a crossing
            if (o1 == 0 && o2 == 0) {
                // On one line: they may meet at one end, never along a stretch.
                const bool by_x = a.X != b.X;
                const cInt lo = std::max(by_x ? std::min(a.X, b.X) : std::min(a.Y, b.Y), by_x ? std::min(c.X, d.X) : std::min(c.Y, d.Y));
                const cInt hi = std::min(by_x ? std::max(a.X, b.X) : std::max(a.Y, b.Y), by_x ? std::max(c.X, d.X) : std::max(c.Y, d.Y));
                check(lo >= hi);
                if (lo > hi) continue;
            }
            IntPoint meet{};
            bool met = false;
            for (const auto& [p, q, t] : {std::tuple{a, c, d}, std::tuple{b, c, d}, std::tuple{c, a, b}, std::tuple{d, a, b}}) {
                if (!met && orient(q, t, p) == 0 && within(q, t, p)) meet = p, met = true;
            }
            if (!met) continue;
            check(s != r);  // a ring touches itself
            const auto [u1, u2] = directions(rings[r], i, meet);
            const auto [w1, w2] = directions(rings[s], j, meet);
            if (w1 == u1 || w1 == u2 || w2 == u1 || w2 == u2) continue;  // along one another: a stretch, checked above
            check(between(u1, u2, w1) == between(u1, u2, w2));  // crossing at the point
        }
        open.push_back(&next);
    }
    // Holes inside their exterior, and no polygon's exterior inside another polygon's region:
    // told by a corner, or the middle of an edge, off the other ring.
    const auto place = [&](const Path& ring, std::span<const Path> region) -> std::optional<bool> {
        for (const IntPoint& p : ring) {
            if (const std::optional<bool> in = morvik::geom::ops::grid_exact::inside(p, region)) return in;
        }
        return std::nullopt;
    };
    std::vector<std::array<cInt, 4>> boxes;
    for (const Path& ring : rings) {
        std::array<cInt, 4> box{ring[0].X, ring[0].Y, ring[0].X, ring[0].Y};
        for (const IntPoint& p : ring) {
            box = {std::min(box[0], p.X), std::min(box[1], p.Y), std::max(box[2], p.X), std::max(box[3], p.Y)};
        }
        boxes.push_back(box);
    }
    for (std::size_t r = 0; r < rings.size(); ++r) {
        const std::size_t e = all.exterior[r];
        if (e != r) {
            check(place(rings[r], std::span<const Path>(&rings[e], 1)).value_or(true));
            continue;
        }
        const std::array<cInt, 4>& mine = boxes[r];
        for (std::size_t f = 0; f < rings.size(); ++f) {
            if (all.exterior[f] != f || f == r) continue;
            const std::array<cInt, 4>& theirs = boxes[f];
            if (theirs[2] < mine[0] || mine[2] < theirs[0] || theirs[3] < mine[1] || mine[3] < theirs[1]) continue;
            std::size_t end = f + 1;
            while (end < rings.size() && all.exterior[end] == f) ++end;
            check(!place(rings[r], std::span<const Path>(rings.data() + f, end - f)).value_or(false));
        }
    }
}

// Checks the output form and the guarantees of the library's polygons and gives their signed
// area (holes count against it).
double checked_area(const std::vector<Polygon>& polygons) {
    double total = 0.0;
    for (const Polygon& polygon : polygons) {
        const Exact grid = exact(polygon);
        const Paths& rings = grid.rings;
        check(!rings.empty());
        __int128 twice = 0;
        for (std::size_t r = 0; r < rings.size(); ++r) {
            const Path& ring = rings[r];
            const std::size_t n = ring.size();
            check(n >= 3);
            for (std::size_t i = 0; i < n; ++i) {
                const IntPoint& a = ring[(i + n - 1) % n];
                const IntPoint& b = ring[i];
                check(!(a == b));
                check(morvik::geom::ops::grid_exact::cross(a, b, ring[(i + 1) % n]) != 0);
            }
            const __int128 area = morvik::geom::ops::grid_exact::twice_area(ring);
            check(r == 0 ? area > 0 : area < 0);
            twice += area;
        }
        total += static_cast<double>(twice) * 0.5 * grid.step * grid.step;
    }
    if (std::optional<ExactRings> all = exact_rings(polygons)) check_simple(*all);
    return total;
}

// The signed areas of the library's overlays of two shapes (union, a - b, b - a, xor) add up.
struct Areas {
    double union_, a_minus_b, b_minus_a, xor_;
};

void check_adds_up(double a, double b, const Areas& got, double tolerance) {
    check(std::fabs(got.union_ - (a + got.b_minus_a)) <= tolerance);
    check(std::fabs(got.xor_ - (got.a_minus_b + got.b_minus_a)) <= tolerance);
    check(std::fabs((a - got.a_minus_b) - (b - got.b_minus_a)) <= tolerance);
}

// --- Rings read as a user builds shapes -------------------------------------------------------------

double next_double(Bytes& in) {
    std::uint64_t bits = 0;
    for (int k = 0; k < 8; ++k) bits |= static_cast<std::uint64_t>(in.next()) << (8 * k);
    double v = 0.0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Corners beyond this magnitude (or not finite) end the input: the library refuses the latter
// with an abort, which is its documented answer, not a finding.
constexpr double MAX_CORNER = 0x1p40;

std::optional<Ring> read_ring(Bytes& in, bool doubles) {
    const std::size_t n = in.next();
    Ring ring;
    for (std::size_t i = 0; i < n; ++i) {
        Point p;
        if (doubles) {
            p = {next_double(in), next_double(in)};
        } else {
            p.x = static_cast<std::int16_t>(in.next16());
            p.y = static_cast<std::int16_t>(in.next16());
        }
        if (!(std::fabs(p.x) <= MAX_CORNER && std::fabs(p.y) <= MAX_CORNER)) return std::nullopt;
        ring.push_back(p);
    }
    return ring;
}

// A ring or up to `most` contours, every corner moved by (offset, offset).
std::optional<Shape> read_shape(Bytes& in, bool evenodd, bool doubles, std::size_t most, double offset) {
    std::vector<Ring> contours;
    for (std::size_t k = evenodd ? 1 + in.next() % most : 1; k > 0; --k) {
        std::optional<Ring> ring = read_ring(in, doubles);
        if (!ring) return std::nullopt;
        for (Point& p : *ring) p = {p.x + offset, p.y + offset};
        contours.push_back(std::move(*ring));
    }
    if (!evenodd) return Shape::from_ring(contours.front());
    return Shape::from_contours_evenodd(contours);
}

void rings_mode(Bytes& in) {
    // Flags: 1 and 2 even-odd contours for a and b, 4 integer corners, 8 up to eight contours, 16
    // far from the origin (by 2^20 to 2^59, as the next byte tells).
    const std::uint8_t flags = in.next();
    const bool doubles = (flags & 4) == 0;
    const std::size_t most = (flags & 8) != 0 ? 8 : 4;
    double offset = 0.0;
    if ((flags & 16) != 0) {
        const double mantissa = 1.0 + in.next() / 256.0;
        offset = std::ldexp(mantissa, 20 + in.next() % 40);
    }
    std::optional<Shape> a = read_shape(in, (flags & 1) != 0, doubles, most, offset);
    if (!a) return;
    std::optional<Shape> b = read_shape(in, (flags & 2) != 0, doubles, most, offset);
    if (!b) return;
    Extent extent;
    extent.add(a->polygons());
    extent.add(b->polygons());
    const double step = extent.step();
    // Each result rounds the points it makes by half a step at most, along its boundary, which
    // lies on the operands' boundaries.
    const double tolerance = 4.0 * extent.perimeter * step + 1e-12 * (a->area() + b->area());
    const double area_a = checked_area(a->polygons());
    const double area_b = checked_area(b->polygons());
    const Areas got{checked_area(a->union_(*b).polygons()),
                    checked_area(a->difference(*b).polygons()),
                    checked_area(b->difference(*a).polygons()),
                    checked_area(a->xor_(*b).polygons())};
    check_adds_up(area_a, area_b, got, tolerance);
}

// The pieces as polygons in doubles.
std::vector<Polygon> as_polygons(std::span<const Piece* const> pieces) {
    std::vector<Polygon> polygons;
    for (const Piece* piece : pieces) {
        Polygon polygon;
        for (const Path& path : piece->rings) {
            Ring ring;
            for (const IntPoint& p : path) ring.push_back({static_cast<double>(p.X), static_cast<double>(p.Y)});
            polygon.push_back(std::move(ring));
        }
        polygons.push_back(std::move(polygon));
    }
    return polygons;
}

double traced_area(const std::vector<Paths>& traced) {
    __int128 twice = 0;
    for (const Paths& polygon : traced) {
        for (const Path& ring : polygon) twice += morvik::geom::ops::grid_exact::twice_area(ring);
    }
    return static_cast<double>(twice) * 0.5;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes in(data, size);
    if (in.next() % 4 == 3) {
        rings_mode(in);
        return 0;
    }
    // Coordinates up to 2^30 as in the polygon library; cells of a 4 x 4 board, corners perhaps
    // on a lattice of 1/4 to 1/32 of a cell (half a cell, group 1's shift, is on every lattice).
    const cInt board = cInt{1} << (20 + in.next() % 11);
    const cInt cell = board / 4;
    const std::uint8_t snap = in.next() % 8;
    const cInt lattice = snap < 4 ? cell >> (2 + snap) : 0;
    std::vector<Piece> pieces;
    std::array<bool, 2 * 16> taken{};
    while (in.more() && pieces.size() < 24) {
        const std::uint32_t group = in.next() & 1u;
        const std::size_t c = in.next() % 16;
        // Group 1's cells are shifted by half a cell, so that its pieces overlap group 0's.
        const cInt shift = group == 1 ? cell / 2 : 0;
        std::optional<Piece> piece = make_piece(in, shift + cell * static_cast<cInt>(c % 4),
                                                shift + cell * static_cast<cInt>(c / 4), cell, lattice);
        if (!piece) continue;
        piece->group = group;
        // A cell holds one piece of its group, so the group's pieces stay apart.
        if (taken[group * 16 + c]) piece->group = 2;
        taken[group * 16 + c] = true;
        pieces.push_back(std::move(*piece));
    }
    if (pieces.empty()) return 0;

    // The union of all pieces, overlapping as they come.
    {
        Paths rings;
        std::vector<std::size_t> first{0};
        std::vector<const Piece*> all;
        for (const Piece& piece : pieces) {
            rings.insert(rings.end(), piece.rings.begin(), piece.rings.end());
            first.push_back(rings.size());
            all.push_back(&piece);
        }
        const std::vector<Polygon> polygons = as_polygons(all);
        Extent extent;
        extent.add(polygons);
        const double step = std::max(extent.step(), 1.0);
        const double united = checked_area(pl::unite(polygons));
        if (std::optional<std::vector<Paths>> traced = pu::unite(rings, first)) {
            compare(*traced, clipper_overlay(ClipperLib::ctUnion, rings, {}));
            check(std::fabs(united - traced_area(*traced)) <= 4.0 * extent.perimeter * step + 16.0 * step * step);
        }
    }

    // Two groups of pieces apart from one another, group 0 first.
    Paths rings, subject, clip;
    std::vector<std::size_t> first{0};
    std::vector<std::uint32_t> groups;
    std::vector<const Piece*> of_group[2];
    for (const std::uint32_t group : {0u, 1u}) {
        for (const Piece& piece : pieces) {
            if (piece.group != group) continue;
            rings.insert(rings.end(), piece.rings.begin(), piece.rings.end());
            (group == 0 ? subject : clip).insert((group == 0 ? subject : clip).end(), piece.rings.begin(),
                                                 piece.rings.end());
            first.push_back(rings.size());
            groups.push_back(group);
            of_group[group].push_back(&piece);
        }
    }
    if (rings.empty()) return 0;
    constexpr std::pair<pu::Keep, ClipperLib::ClipType> OVERLAYS[] = {
        {pu::Keep::UNION, ClipperLib::ctUnion},
        {pu::Keep::DIFFERENCE, ClipperLib::ctDifference},
        {pu::Keep::XOR, ClipperLib::ctXor},
    };
    std::optional<double> traced_areas[3];
    for (std::size_t k = 0; k < 3; ++k) {
        const auto& [keep, type] = OVERLAYS[k];
        if (std::optional<std::vector<Paths>> traced = pu::overlay(keep, rings, first, groups)) {
            compare(*traced, clipper_overlay(type, subject, clip));
            traced_areas[k] = traced_area(*traced);
        }
    }

    // The library on the same groups, both through Clipper alone and the way Shape goes (the
    // tracer first, Clipper when it declines).
    const Shape a(as_polygons(of_group[0]));
    const Shape b(as_polygons(of_group[1]));
    Extent extent;
    extent.add(a.polygons());
    extent.add(b.polygons());
    const double step = std::max(extent.step(), 1.0);
    const double tolerance = 4.0 * extent.perimeter * step + 16.0 * step * step;
    const double area_a = checked_area(a.polygons());
    const double area_b = checked_area(b.polygons());
    using Overlay = pl::Overlay;
    for (const bool clipper_only : {true, false}) {
        const auto run = [&](Overlay op, const Shape& x, const Shape& y) {
            return checked_area(clipper_only ? pl::overlay(op, x, y) : pl::overlay_outputs(op, x, y));
        };
        const Areas got{run(Overlay::UNION, a, b), run(Overlay::DIFFERENCE, a, b), run(Overlay::DIFFERENCE, b, a),
                        run(Overlay::XOR, a, b)};
        check_adds_up(area_a, area_b, got, tolerance);
        const double library[3] = {got.union_, got.a_minus_b, got.xor_};
        for (std::size_t k = 0; k < 3; ++k) {
            if (traced_areas[k]) check(std::fabs(library[k] - *traced_areas[k]) <= tolerance);
        }
    }
    return 0;
}
