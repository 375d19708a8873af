#include "geom/ops/snap_rounding.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "geom/ops/grid_exact.hpp"
#include "geom/ops/output_rings.hpp"

namespace morvik::geom::ops::snap_rounding {
namespace {

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;
using grid_exact::Before;

// A place along a segment: num / den with den > 0.
struct Ratio {
    __int128 num;
    __int128 den;
};

bool less(const Ratio& p, const Ratio& q) { return p.num * q.den < q.num * p.den; }

// The points of one grid coordinate's pixel along its axis, at twice the size: from lo to hi,
// the ends open or closed as rounding halves away from zero makes them.
struct Cell {
    __int128 lo;
    __int128 hi;
    bool lo_open;
    bool hi_open;
};

Cell cell(cInt c) { return {2 * static_cast<__int128>(c) - 1, 2 * static_cast<__int128>(c) + 1, c <= 0, c >= 0}; }

// True when the segment from a to b meets the pixel of h (the points that round to h). Exact, at
// twice the size: the segment is clipped to the closed square, and misses the pixel when what
// remains lies wholly on the square's open sides.
bool meets_pixel(const IntPoint& a, const IntPoint& b, const IntPoint& h) {
    const __int128 ax = 2 * static_cast<__int128>(a.X);
    const __int128 ay = 2 * static_cast<__int128>(a.Y);
    const __int128 dx = 2 * (static_cast<__int128>(b.X) - a.X);
    const __int128 dy = 2 * (static_cast<__int128>(b.Y) - a.Y);
    const Cell cx = cell(h.X);
    const Cell cy = cell(h.Y);
    Ratio t0{0, 1};
    Ratio t1{1, 1};
    const auto clip = [&](__int128 start, __int128 d, const Cell& c) {
        if (d == 0) return c.lo <= start && start <= c.hi;
        Ratio enter{c.lo - start, d};
        Ratio leave{c.hi - start, d};
        if (d < 0) {
            enter = {start - c.hi, -d};
            leave = {start - c.lo, -d};
        }
        if (less(t0, enter)) t0 = enter;
        if (less(leave, t1)) t1 = leave;
        return !less(t1, t0);
    };
    if (!clip(ax, dx, cx) || !clip(ay, dy, cy)) return false;
    if (!less(t0, t1)) {
        // One point: missed when it lies on an open side.
        const auto at = [&](__int128 start, __int128 d, __int128 side) { return start * t0.den + d * t0.num == side * t0.den; };
        return !((cx.lo_open && at(ax, dx, cx.lo)) || (cx.hi_open && at(ax, dx, cx.hi)) ||
                 (cy.lo_open && at(ay, dy, cy.lo)) || (cy.hi_open && at(ay, dy, cy.hi)));
    }
    // A stretch: missed only when it runs along an open side.
    if (dx == 0 && ((cx.lo_open && ax == cx.lo) || (cx.hi_open && ax == cx.hi))) return false;
    if (dy == 0 && ((cy.lo_open && ay == cy.lo) || (cy.hi_open && ay == cy.hi))) return false;
    return true;
}

}  // namespace

Paths snap_rounded(std::span<const Path> rings) {
    std::vector<IntPoint> hot;
    for (const Path& ring : rings) hot.insert(hot.end(), ring.begin(), ring.end());
    // Crossings rounded as wholes lie in the pixels of the points they round to.
    const std::vector<IntPoint> crossing = output_rings::crossings(rings, output_rings::CrossingRounding::WHOLE);
    hot.insert(hot.end(), crossing.begin(), crossing.end());
    std::sort(hot.begin(), hot.end(), Before{});
    hot.erase(std::unique(hot.begin(), hot.end()), hot.end());
    // The hot points by x and by y: an edge looks through the list in which its box is narrower.
    std::vector<IntPoint> by_y = hot;
    std::sort(by_y.begin(), by_y.end(), [](const IntPoint& a, const IntPoint& b) { return a.Y != b.Y ? a.Y < b.Y : a.X < b.X; });
    Paths out;
    out.reserve(rings.size());
    std::vector<std::pair<__int128, IntPoint>> along;
    for (const Path& ring : rings) {
        const std::size_t n = ring.size();
        Path rounded;
        rounded.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            const IntPoint& a = ring[i];
            const IntPoint& b = ring[i + 1 < n ? i + 1 : 0];
            rounded.push_back(a);
            // A pixel the edge meets has its centre in the edge's box.
            const cInt xmin = std::min(a.X, b.X), xmax = std::max(a.X, b.X);
            const cInt ymin = std::min(a.Y, b.Y), ymax = std::max(a.Y, b.Y);
            along.clear();
            const auto consider = [&](const IntPoint& h) {
                if (h.X < xmin || h.X > xmax || h.Y < ymin || h.Y > ymax || h == a || h == b) return;
                if (!meets_pixel(a, b, h)) return;
                along.push_back({(static_cast<__int128>(h.X) - a.X) * (static_cast<__int128>(b.X) - a.X) +
                                     (static_cast<__int128>(h.Y) - a.Y) * (static_cast<__int128>(b.Y) - a.Y),
                                 h});
            };
            if (xmax - xmin <= ymax - ymin) {
                auto it = std::lower_bound(hot.begin(), hot.end(), IntPoint{xmin, ymin}, Before{});
                for (; it != hot.end() && it->X <= xmax; ++it) consider(*it);
            } else {
                auto it = std::lower_bound(by_y.begin(), by_y.end(), IntPoint{xmin, ymin},
                                           [](const IntPoint& p, const IntPoint& q) { return p.Y != q.Y ? p.Y < q.Y : p.X < q.X; });
                for (; it != by_y.end() && it->Y <= ymax; ++it) consider(*it);
            }
            // Pixels met one after another along the edge have their centres in that order along it.
            std::sort(along.begin(), along.end(), [](const auto& p, const auto& q) { return p.first < q.first; });
            for (const auto& [place, h] : along) rounded.push_back(h);
        }
        out.push_back(std::move(rounded));
    }
    return out;
}

}  // namespace morvik::geom::ops::snap_rounding
