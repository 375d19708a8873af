// Exact orientation and area on Clipper's integer grid.
//
// Grid coordinates of our shapes stay far below 2^31, so the products fit in 64 bits; the 128-bit
// arithmetic is kept for the rare operands where a 64-bit step would overflow.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>

#include <polyclipping/clipper.hpp>

namespace morvik::geom::ops::grid_exact {

// Points by x, then by y: the order of the grid's sweeps and sorted point lists.
struct Before {
    bool operator()(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b) const {
        return a.X != b.X ? a.X < b.X : a.Y < b.Y;
    }
};

// (a - o) x (b - o): positive when o, a, b turn counter-clockwise (y up).
inline __int128 cross(const ClipperLib::IntPoint& o, const ClipperLib::IntPoint& a,
                      const ClipperLib::IntPoint& b) {
    long long ax = 0, ay = 0, bx = 0, by = 0, p = 0, q = 0, r = 0;
    if (!__builtin_sub_overflow(a.X, o.X, &ax) && !__builtin_sub_overflow(a.Y, o.Y, &ay) &&
        !__builtin_sub_overflow(b.X, o.X, &bx) && !__builtin_sub_overflow(b.Y, o.Y, &by) &&
        !__builtin_mul_overflow(ax, by, &p) && !__builtin_mul_overflow(ay, bx, &q) &&
        !__builtin_sub_overflow(p, q, &r)) {
        return r;
    }
    return (static_cast<__int128>(a.X) - o.X) * (static_cast<__int128>(b.Y) - o.Y) -
           (static_cast<__int128>(a.Y) - o.Y) * (static_cast<__int128>(b.X) - o.X);
}

// Small grid coordinates, in [-SMALL_COORDINATE, SMALL_COORDINATE): a difference of two stays
// below 2^31 in magnitude and a product of two differences below 2^62, so turn tests and area
// terms of small points are exact in plain 64-bit arithmetic, without the checks of cross and
// twice_area.
inline constexpr ClipperLib::cInt SMALL_COORDINATE = ClipperLib::cInt{1} << 30;

// True when the box's coordinates are all small.
inline bool small_box(ClipperLib::cInt xmin, ClipperLib::cInt ymin, ClipperLib::cInt xmax,
                      ClipperLib::cInt ymax) {
    return -SMALL_COORDINATE <= xmin && xmax < SMALL_COORDINATE && -SMALL_COORDINATE <= ymin &&
           ymax < SMALL_COORDINATE;
}

// cross() of small points.
inline long long cross_small(const ClipperLib::IntPoint& o, const ClipperLib::IntPoint& a,
                             const ClipperLib::IntPoint& b) {
    return (a.X - o.X) * (b.Y - o.Y) - (a.Y - o.Y) * (b.X - o.X);
}

// a / b rounded to the nearest integer, halves away from zero (b != 0).
inline __int128 rounded_quotient(__int128 a, __int128 b) {
    if (b < 0) a = -a, b = -b;
    const __int128 half = b / 2;
    return a >= 0 ? (a + half) / b : -((-a + half) / b);
}

// Where segments a-b and c-d, which cross, cross: a + (dx, dy) / den.
struct CrossingOffset {
    __int128 dx;
    __int128 dy;
    __int128 den;
};

inline CrossingOffset crossing_offset(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b,
                                      const ClipperLib::IntPoint& c, const ClipperLib::IntPoint& d) {
    // a + (b - a) t with t = ((c - a) x (d - c)) / ((b - a) x (d - c)).
    const __int128 fx = static_cast<__int128>(d.X) - c.X;
    const __int128 fy = static_cast<__int128>(d.Y) - c.Y;
    const __int128 ex = static_cast<__int128>(b.X) - a.X;
    const __int128 ey = static_cast<__int128>(b.Y) - a.Y;
    const __int128 num = (static_cast<__int128>(c.X) - a.X) * fy - (static_cast<__int128>(c.Y) - a.Y) * fx;
    return {ex * num, ey * num, ex * fy - ey * fx};
}

inline int sign(__int128 v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

inline int orientation(const ClipperLib::IntPoint& o, const ClipperLib::IntPoint& a,
                       const ClipperLib::IntPoint& b) {
    return sign(cross(o, a, b));
}

// Twice the signed area of the ring (positive: counter-clockwise, y up).
inline __int128 twice_area(const ClipperLib::Path& ring) {
    const std::size_t n = ring.size();
    // In 64 bits while no step overflows (the usual case; the sum is then exact), else again in
    // 128 bits.
    long long small = 0;
    bool overflow = false;
    const ClipperLib::IntPoint* const points = ring.data();
    const auto add = [&](const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b) {
        long long p = 0, q = 0, d = 0;
        overflow |= __builtin_mul_overflow(a.X, b.Y, &p);
        overflow |= __builtin_mul_overflow(b.X, a.Y, &q);
        overflow |= __builtin_sub_overflow(p, q, &d);
        overflow |= __builtin_add_overflow(small, d, &small);
    };
    if (n > 0) add(points[n - 1], points[0]);
    for (std::size_t i = 1; i < n; ++i) add(points[i - 1], points[i]);
    if (!overflow) return small;
    __int128 sum = 0;
    for (std::size_t i = 0, prev = n - 1; i < n; prev = i++) {
        long long p = 0, q = 0;
        if (!__builtin_mul_overflow(ring[prev].X, ring[i].Y, &p) &&
            !__builtin_mul_overflow(ring[i].X, ring[prev].Y, &q)) {
            sum += static_cast<__int128>(p) - q;
        } else {
            sum += static_cast<__int128>(ring[prev].X) * ring[i].Y -
                   static_cast<__int128>(ring[i].X) * ring[prev].Y;
        }
    }
    return sum;
}

// r lies within the box of p-q (for points collinear with p-q: r lies on the segment).
inline bool within(const ClipperLib::IntPoint& p, const ClipperLib::IntPoint& q,
                   const ClipperLib::IntPoint& r) {
    return std::min(p.X, q.X) <= r.X && r.X <= std::max(p.X, q.X) && std::min(p.Y, q.Y) <= r.Y &&
           r.Y <= std::max(p.Y, q.Y);
}

// Segments a-b and c-d have a point in common (they cross, touch or overlap).
inline bool segments_meet(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b,
                          const ClipperLib::IntPoint& c, const ClipperLib::IntPoint& d) {
    const int d1 = orientation(c, d, a);
    const int d2 = orientation(c, d, b);
    const int d3 = orientation(a, b, c);
    const int d4 = orientation(a, b, d);
    if (d1 * d2 < 0 && d3 * d4 < 0) return true;
    return (d1 == 0 && within(c, d, a)) || (d2 == 0 && within(c, d, b)) ||
           (d3 == 0 && within(a, b, c)) || (d4 == 0 && within(a, b, d));
}

// Whether p lies inside the region bounded by the rings (crossing parity); absent when p lies
// on one of them.
inline std::optional<bool> inside(const ClipperLib::IntPoint& p,
                                  std::span<const ClipperLib::Path> rings) {
    bool odd = false;
    for (const ClipperLib::Path& ring : rings) {
        for (std::size_t i = 0, prev = ring.size() - 1; i < ring.size(); prev = i++) {
            const ClipperLib::IntPoint& a = ring[prev];
            const ClipperLib::IntPoint& b = ring[i];
            // A corner is on the ring (the test below misses one at a peak or a trough).
            if (b == p) return std::nullopt;
            if ((a.Y > p.Y) == (b.Y > p.Y)) {
                if (a.Y == p.Y && b.Y == p.Y && within(a, b, p)) return std::nullopt;
                continue;
            }
            const int side = orientation(a, b, p);
            if (side == 0) return std::nullopt;
            if ((side > 0) == (b.Y > a.Y)) odd = !odd;
        }
    }
    return odd;
}

}  // namespace morvik::geom::ops::grid_exact
