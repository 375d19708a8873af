// Turns bytes into sets of polygons on the integer grid and overlays them with both union engines:
// the boundary tracer (geom/ops/piece_union) and Clipper's sweep, the path the polygon library
// falls back on. Each piece is a convex ring round a point of the grid, sometimes with a convex
// hole, in the output form the tracer asks for. Three overlays per input:
// - the union of every piece (pieces may overlap);
// - the union, difference and symmetric difference of two groups, each group's pieces kept in
//   cells of their own so that they do not overlap one another (the groups overlap freely).
// What must hold for every input:
// - neither engine crashes, hangs or aborts;
// - where the tracer gives an answer, the region it encloses is Clipper's region: the area of their
//   symmetric difference stays within the grid's tolerance, one grid step along the boundaries of
//   both answers (each rounds the crossings it makes to the grid).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "fuzz_input.hpp"
#include "geom/ops/piece_union.hpp"

namespace {

using morvik::fuzzing::check;
using morvik::fuzzing::Bytes;

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;
namespace pu = morvik::geom::ops::piece_union;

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

std::optional<Piece> make_piece(Bytes& in, cInt x0, cInt y0, cInt cell) {
    const cInt cx = x0 + static_cast<cInt>(in.next16()) * cell / 65536;
    const cInt cy = y0 + static_cast<cInt>(in.next16()) * cell / 65536;
    const std::size_t corners = 3 + in.next() % 10;
    std::vector<IntPoint> points;
    for (std::size_t i = 0; i < corners; ++i) {
        const double angle = TAU * in.next16() / 65536.0;
        const double radius = static_cast<double>(cell) * (1 + in.next()) / 512.0;
        points.push_back({cx + std::llround(radius * std::cos(angle)), cy + std::llround(radius * std::sin(angle))});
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
            inner.push_back({mid.X + std::llround(static_cast<double>(p.X - mid.X) * scale),
                             mid.Y + std::llround(static_cast<double>(p.Y - mid.Y) * scale)});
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes in(data, size);
    // Coordinates up to 2^30 as in the polygon library; cells of a 4 x 4 board.
    const cInt board = cInt{1} << (20 + in.next() % 11);
    const cInt cell = board / 4;
    std::vector<Piece> pieces;
    std::array<bool, 2 * 16> taken{};
    while (in.more() && pieces.size() < 24) {
        const std::uint32_t group = in.next() & 1u;
        const std::size_t c = in.next() % 16;
        // Group 1's cells are shifted by half a cell, so that its pieces overlap group 0's.
        const cInt shift = group == 1 ? cell / 2 : 0;
        std::optional<Piece> piece = make_piece(in, shift + cell * static_cast<cInt>(c % 4),
                                                shift + cell * static_cast<cInt>(c / 4), cell);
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
        for (const Piece& piece : pieces) {
            rings.insert(rings.end(), piece.rings.begin(), piece.rings.end());
            first.push_back(rings.size());
        }
        if (std::optional<std::vector<Paths>> traced = pu::unite(rings, first)) {
            compare(*traced, clipper_overlay(ClipperLib::ctUnion, rings, {}));
        }
    }

    // Two groups of pieces apart from one another, group 0 first.
    Paths rings, subject, clip;
    std::vector<std::size_t> first{0};
    std::vector<std::uint32_t> groups;
    for (const std::uint32_t group : {0u, 1u}) {
        for (const Piece& piece : pieces) {
            if (piece.group != group) continue;
            rings.insert(rings.end(), piece.rings.begin(), piece.rings.end());
            (group == 0 ? subject : clip).insert((group == 0 ? subject : clip).end(), piece.rings.begin(),
                                                 piece.rings.end());
            first.push_back(rings.size());
            groups.push_back(group);
        }
    }
    if (rings.empty()) return 0;
    constexpr std::pair<pu::Keep, ClipperLib::ClipType> OVERLAYS[] = {
        {pu::Keep::UNION, ClipperLib::ctUnion},
        {pu::Keep::DIFFERENCE, ClipperLib::ctDifference},
        {pu::Keep::XOR, ClipperLib::ctXor},
    };
    for (const auto& [keep, type] : OVERLAYS) {
        if (std::optional<std::vector<Paths>> traced = pu::overlay(keep, rings, first, groups)) {
            compare(*traced, clipper_overlay(type, subject, clip));
        }
    }
    return 0;
}
