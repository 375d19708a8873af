#include "geom/ops/output_rings.hpp"

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <utility>

#include "geom/ops/box_sweep.hpp"
#include "geom/ops/grid_exact.hpp"
#include "geom/ops/ring_contacts.hpp"
#include "geom/ops/snap_rounding.hpp"

namespace morvik::geom::ops::output_rings {
namespace {

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;
using grid_exact::Before;
using grid_exact::cross;
using grid_exact::twice_area;

// --- Where a ring lies against another -----------------------------------------------------------

enum class Place { INSIDE, OUTSIDE, ON };

// A point farther than this from another ring (in grid steps) tells reliably on which side of it
// the point's ring lies, whatever the rounding of either ring's points.
constexpr double CLEAR_STEPS = 2.0;
// Points of a ring off the other ring tried, at most, for one that is clear of it.
constexpr std::size_t MAX_PROBES = 64;
// A ring of at least this many corners that this many rings are placed against is read through
// its edges' strips.
constexpr std::size_t STRIPS_FROM_SIZE = 32;
constexpr std::uint32_t STRIPS_AFTER = 16;

struct Probe {
    Place place = Place::ON;
    // The squared distance to the nearest edge of the ring, at twice the size, when that edge is
    // near; infinite when no edge is.
    double clearance = 0.0;
};

// The clearance bound at twice the size.
constexpr long long NEAR = static_cast<long long>(2.0 * CLEAR_STEPS);

// What the edges of a ring tell of the point (px, py) / 2: points are given at twice their size
// so that midpoints of grid edges are grid points too. The place is exact; grid coordinates stay
// far below 2^61, so doubling them stays within 64 bits.
struct Locator {
    long long px;
    long long py;
    bool odd = false;
    double clearance = std::numeric_limits<double>::infinity();

    // Takes in the edge from a to b (at twice the size), one that reaches within the clearance
    // bound of the point's height. True when the point lies on it.
    bool on_edge(long long ax, long long ay, long long bx, long long by) {
        const long long ylo = std::min(ay, by);
        const long long yhi = std::max(ay, by);
        if (px >= std::min(ax, bx) - NEAR && px <= std::max(ax, bx) + NEAR) {
            // The distance to the edge, in doubles: it is only compared with the clearance bound.
            const double ex = static_cast<double>(bx - ax);
            const double ey = static_cast<double>(by - ay);
            const double fx = static_cast<double>(px - ax);
            const double fy = static_cast<double>(py - ay);
            const double length = ex * ex + ey * ey;
            const double t = length > 0.0 ? std::clamp((fx * ex + fy * ey) / length, 0.0, 1.0) : 0.0;
            const double dx = fx - t * ex;
            const double dy = fy - t * ey;
            clearance = std::min(clearance, dx * dx + dy * dy);
        }
        if (py < ylo || py > yhi) return false;
        if (ay == py && by == py) return std::min(ax, bx) <= px && px <= std::max(ax, bx);
        // The edge reaches the point's height: the point lies on it, left of it or right of it.
        const __int128 side = static_cast<__int128>(bx - ax) * (py - ay) - static_cast<__int128>(by - ay) * (px - ax);
        if (side == 0) return true;
        // Half-open rule: an edge counts when it goes from one side of the height to the other
        // or starts or ends just above it; a ray towards +x crosses it when the point lies on the
        // edge's left.
        if ((ay > py) != (by > py) && (side > 0) == (by > ay)) odd = !odd;
        return false;
    }

    Probe probe() const { return {odd ? Place::INSIDE : Place::OUTSIDE, clearance}; }
};

// The edges of a ring listed by horizontal strips (at twice the size), for a ring that many points
// are placed against: each then reads only the edges near its height. Edge i runs from corner
// i - 1 to corner i.
class EdgeStrips {
public:
    explicit EdgeStrips(const Path& ring) : strips_(ring.size(), Span{ring}, ring.size()) {
        const std::size_t n = ring.size();
        low_.resize(n);
        first_.assign(strips_.count() + 1, 0);
        std::vector<std::pair<std::uint32_t, std::uint32_t>> reach(n);  // strips of each edge
        for (std::size_t i = 0; i < n; ++i) {
            const long long ay = ring[i == 0 ? n - 1 : i - 1].Y * 2;
            const long long by = ring[i].Y * 2;
            low_[i] = std::min(ay, by);
            reach[i] = {static_cast<std::uint32_t>(strips_.strip(low_[i])),
                        static_cast<std::uint32_t>(strips_.strip(std::max(ay, by)))};
            for (std::uint32_t s = reach[i].first; s <= reach[i].second; ++s) ++first_[s + 1];
        }
        for (std::size_t s = 0; s < strips_.count(); ++s) first_[s + 1] += first_[s];
        edges_.resize(first_.back());
        std::vector<std::uint32_t> next(first_.begin(), first_.end() - 1);
        for (std::size_t i = 0; i < n; ++i) {
            for (std::uint32_t s = reach[i].first; s <= reach[i].second; ++s) edges_[next[s]++] = static_cast<std::uint32_t>(i);
        }
    }

    // Calls visit(i) once for every edge i that may reach the heights from lo to hi (and for no
    // edge that lies wholly beyond them in a strip of its own); stops when visit returns false.
    template <class Visit>
    void near(long long lo, long long hi, Visit&& visit) const {
        if (strips_.beyond(lo, hi)) return;
        const std::size_t first = strips_.strip_of_any(lo);
        const std::size_t last = strips_.strip_of_any(hi);
        for (std::size_t s = first; s <= last; ++s) {
            for (std::size_t k = first_[s]; k < first_[s + 1]; ++k) {
                const std::uint32_t i = edges_[k];
                // Each edge once: in the first of its strips that the heights reach.
                if (s != first && strips_.strip(low_[i]) != s) continue;
                if (!visit(i)) return;
            }
        }
    }

private:
    // The heights edge i spans (at twice the size).
    struct Span {
        const Path& ring;
        box_sweep::Box operator()(std::size_t i) const {
            const long long ay = ring[i == 0 ? ring.size() - 1 : i - 1].Y * 2;
            const long long by = ring[i].Y * 2;
            return {0, 0, std::min(ay, by), std::max(ay, by)};
        }
    };

    box_sweep::Strips strips_;
    std::vector<long long> low_;  // of each edge
    std::vector<std::uint32_t> first_;
    std::vector<std::uint32_t> edges_;
};

// Where the point (px, py) / 2 lies against the ring, and how far from it, reading the ring's
// edges through `strips` when given.
Probe locate_twice(long long px, long long py, const Path& ring, const EdgeStrips* strips) {
    Locator at{px, py};
    const std::size_t n = ring.size();
    const IntPoint* const points = ring.data();
    // Most edges lie wholly above or below the point, farther than the clearance bound: they are
    // passed over reading their heights alone.
    const long long above = py + NEAR;
    const long long below = py - NEAR;
    if (strips != nullptr) {
        bool on = false;
        strips->near(below, above, [&](std::uint32_t i) {
            const long long ay = points[i == 0 ? n - 1 : i - 1].Y * 2;
            const long long by = points[i].Y * 2;
            if ((ay > above && by > above) || (ay < below && by < below)) return true;
            on = at.on_edge(points[i == 0 ? n - 1 : i - 1].X * 2, ay, points[i].X * 2, by);
            return !on;
        });
        return on ? Probe{Place::ON, 0.0} : at.probe();
    }
    long long next_ay = points[n - 1].Y * 2;
    for (std::size_t i = 0; i < n; ++i) {
        const long long by = points[i].Y * 2;
        const long long ay = next_ay;
        next_ay = by;
        if ((ay > above && by > above) || (ay < below && by < below)) continue;  // neither near nor at its height
        if (at.on_edge(points[i == 0 ? n - 1 : i - 1].X * 2, ay, points[i].X * 2, by)) return {Place::ON, 0.0};
    }
    return at.probe();
}

// Whether `inner` lies inside `outer`, told by a point of inner off outer: the first corner or
// middle of an edge (taken in turn along the ring) clear of outer, or, when none is, the one
// farthest from it among the first few off it. Absent when every such point lies on outer.
std::optional<bool> lies_inside(const Path& inner, const Path& outer, const EdgeStrips* strips) {
    constexpr double CLEAR = (2.0 * CLEAR_STEPS) * (2.0 * CLEAR_STEPS);
    Probe best;
    std::size_t near = 0;
    const std::size_t n = inner.size();
    for (std::size_t k = 0; k < 2 * n; ++k) {
        const IntPoint& p = inner[k / 2];
        const IntPoint& q = inner[k / 2 + 1 < n ? k / 2 + 1 : 0];
        const Probe probe = k % 2 == 0 ? locate_twice(p.X * 2, p.Y * 2, outer, strips)
                                       : locate_twice(p.X + q.X, p.Y + q.Y, outer, strips);
        if (probe.place == Place::ON) continue;
        if (best.place == Place::ON || probe.clearance > best.clearance) best = probe;
        if (best.clearance > CLEAR || ++near >= MAX_PROBES) break;
    }
    if (best.place == Place::ON) return std::nullopt;
    return best.place == Place::INSIDE;
}

struct Box {
    cInt xmin = 0;
    cInt ymin = 0;
    cInt xmax = 0;
    cInt ymax = 0;
    __int128 twice_area = 0;  // of the ring, unsigned
    std::uint32_t ring = 0;

    // True when this box holds the other's, give or take the clearance (a ring rounded across
    // another may reach beyond its box), and its ring is the larger: the only way its ring can
    // be round the other.
    bool may_hold(const Box& o) const {
        constexpr auto SLACK = static_cast<cInt>(CLEAR_STEPS);
        return xmin - SLACK <= o.xmin && o.xmax <= xmax + SLACK && ymin - SLACK <= o.ymin &&
               o.ymax <= ymax + SLACK && twice_area > o.twice_area;
    }
};

// --- Rings that pass twice through a point ---------------------------------------------------------

// Reads the facts of a ring of at least one point; when `clean` is set, false when the ring is
// not clean (see is_clean).
bool read_facts(const Path& ring, RingFacts& facts, bool clean) {
    const std::size_t n = ring.size();
    if (n < 3) {
        facts = {};
        if (clean || n == 0) return false;
    }
    const IntPoint* const points = ring.data();
    cInt xmin = points[0].X, xmax = points[0].X, ymin = points[0].Y, ymax = points[0].Y;
    IntPoint low = points[0];
    for (std::size_t i = 1; i < n; ++i) {
        const IntPoint& b = points[i];
        xmin = std::min(xmin, b.X);
        xmax = std::max(xmax, b.X);
        ymin = std::min(ymin, b.Y);
        ymax = std::max(ymax, b.Y);
        if (Before{}(b, low)) low = b;
    }
    __int128 area = 0;
    if (clean) {
        const std::optional<__int128> clean_area = clean_twice_area(ring, grid_exact::small_box(xmin, ymin, xmax, ymax));
        if (!clean_area) return false;
        area = *clean_area;
    } else {
        area = twice_area(ring);
    }
    facts = {area, xmin, ymin, xmax, ymax, low};
    return true;
}

}  // namespace

bool passes_twice(const Path& ring, std::vector<std::uint32_t>& table) {
    // Open addressing with linear probing: slots hold a point's place in the ring plus one.
    std::size_t size = 16;
    while (size < 2 * ring.size()) size *= 2;
    table.assign(size, 0);
    const std::size_t mask = size - 1;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const IntPoint& p = ring[i];
        std::uint64_t h = static_cast<std::uint64_t>(p.X) * 0x9E3779B97F4A7C15ULL ^
                          static_cast<std::uint64_t>(p.Y) * 0xC2B2AE3D27D4EB4FULL;
        h ^= h >> 29;
        for (std::size_t slot = h & mask;; slot = (slot + 1) & mask) {
            if (table[slot] == 0) {
                table[slot] = static_cast<std::uint32_t>(i + 1);
                break;
            }
            if (ring[table[slot] - 1] == p) return true;
        }
    }
    return false;
}

namespace {

// Appends the loops of a ring that passes more than once through one point, each through every
// point once: walking the ring, a point met again closes the loop since its first pass. Loops are
// cleaned; those without area are left out. Appends the loops' facts to `facts`.
void add_loops(const Path& ring, Paths& out, std::vector<RingFacts>& facts) {
    std::map<IntPoint, std::size_t, Before> at;  // point -> place on the walk
    Path walk;
    walk.reserve(ring.size());
    const auto close_loop = [&](std::size_t from) {
        Path loop(walk.begin() + static_cast<std::ptrdiff_t>(from), walk.end());
        for (std::size_t k = from + 1; k < walk.size(); ++k) at.erase(walk[k]);
        walk.resize(from + 1);
        RingFacts f;
        if (!read_facts(loop, f, true)) {
            loop = without_collinear(loop);
            if (loop.empty()) return;
            read_facts(loop, f, false);
        }
        if (f.twice_area == 0) return;
        out.push_back(std::move(loop));
        facts.push_back(f);
    };
    for (const IntPoint& p : ring) {
        const auto [it, added] = at.try_emplace(p, walk.size());
        if (added) {
            walk.push_back(p);
        } else {
            close_loop(it->second);
        }
    }
    close_loop(0);
}

// A point to add to an edge: ring `ring`, the edge from its corner `edge` to the next.
struct Touch {
    std::uint32_t ring;
    std::uint32_t edge;
    IntPoint point;
};

// An edge of one of several rings, by the span of x it covers.
struct Span {
    cInt xmin;
    cInt xmax;
    cInt ymin;
    cInt ymax;
    std::uint32_t ring;
    std::uint32_t edge;  // from rings[ring][edge] to the next corner
};

std::vector<Span> spans_of(std::span<const Path> rings) {
    std::vector<Span> spans;
    for (std::size_t r = 0; r < rings.size(); ++r) {
        const Path& ring = rings[r];
        const std::size_t n = ring.size();
        for (std::size_t i = 0; i < n; ++i) {
            const IntPoint& a = ring[i];
            const IntPoint& b = ring[i + 1 < n ? i + 1 : 0];
            spans.push_back({std::min(a.X, b.X), std::max(a.X, b.X), std::min(a.Y, b.Y), std::max(a.Y, b.Y),
                             static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(i)});
        }
    }
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.xmin < b.xmin; });
    return spans;
}

const IntPoint& end_of(std::span<const Path> rings, const Span& span, bool second) {
    const Path& ring = rings[span.ring];
    return ring[second ? (span.edge + 1 < ring.size() ? span.edge + 1 : 0) : span.edge];
}

// Sorts points to add to edges by ring, edge and place along the edge.
void sort_along(std::span<const Path> rings, std::vector<Touch>& points) {
    std::sort(points.begin(), points.end(), [&](const Touch& s, const Touch& t) {
        if (s.ring != t.ring) return s.ring < t.ring;
        if (s.edge != t.edge) return s.edge < t.edge;
        const Path& ring = rings[s.ring];
        const IntPoint& a = ring[s.edge];
        const IntPoint& b = ring[s.edge + 1 < ring.size() ? s.edge + 1 : 0];
        const auto along = [&](const IntPoint& q) {
            return static_cast<__int128>(q.X - a.X) * (b.X - a.X) + static_cast<__int128>(q.Y - a.Y) * (b.Y - a.Y);
        };
        return along(s.point) < along(t.point);
    });
}

// The corners of the rings that lie inside an edge (not at its ends) of one of the rings, each
// with that edge, sorted by ring, edge and place along the edge, without repeats. Edges are swept
// along x against the corners.
std::vector<Touch> touches(std::span<const Path> rings) {
    const std::vector<Span> spans = spans_of(rings);
    std::vector<IntPoint> corners;
    for (const Path& ring : rings) corners.insert(corners.end(), ring.begin(), ring.end());
    std::sort(corners.begin(), corners.end(), Before{});
    corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
    std::vector<Touch> found;
    std::vector<const Span*> open;
    std::size_t next = 0;
    for (const IntPoint& p : corners) {
        while (next < spans.size() && spans[next].xmin <= p.X) open.push_back(&spans[next++]);
        std::size_t kept = 0;
        for (const Span* span : open) {
            if (span->xmax < p.X) continue;  // ends before this corner: done with it
            open[kept++] = span;
            if (span->ymin > p.Y || span->ymax < p.Y) continue;
            const IntPoint& a = end_of(rings, *span, false);
            const IntPoint& b = end_of(rings, *span, true);
            if (p == a || p == b) continue;
            if (cross(a, b, p) == 0) found.push_back({span->ring, span->edge, p});
        }
        open.resize(kept);
    }
    sort_along(rings, found);
    return found;
}

// The ring with the touching points of its edges added, from `touch` (sorted as touches gives
// them) on; `touch` moves past this ring's points.
Path with_points(const Path& ring, std::uint32_t r, const std::vector<Touch>& found, std::size_t& touch) {
    Path out;
    out.reserve(ring.size());
    for (std::size_t i = 0; i < ring.size(); ++i) {
        out.push_back(ring[i]);
        for (; touch < found.size() && found[touch].ring == r && found[touch].edge == i; ++touch) {
            if (!(out.back() == found[touch].point)) out.push_back(found[touch].point);
        }
    }
    return out;
}

// The ring with each corner that lies inside one of its other edges (the ring touches itself
// there without passing through the point twice) added to that edge as well, so that the touch
// becomes a point the ring passes twice; absent when the ring has no such corner.
std::optional<Path> with_touches_as_corners(const Path& ring) {
    const std::vector<Touch> found = touches(std::span<const Path>(&ring, 1));
    if (found.empty()) return std::nullopt;
    std::size_t touch = 0;
    return with_points(ring, 0, found, touch);
}

}  // namespace

std::vector<IntPoint> crossings(std::span<const Path> rings, CrossingRounding rounding) {
    const std::vector<Span> spans = spans_of(rings);
    std::vector<IntPoint> found;
    std::vector<const Span*> open;
    for (const Span& span : spans) {
        const IntPoint& a = end_of(rings, span, false);
        const IntPoint& b = end_of(rings, span, true);
        std::size_t kept = 0;
        for (const Span* other : open) {
            if (other->xmax < span.xmin) continue;  // ends before this one starts: done with it
            open[kept++] = other;
            if (other->ymax < span.ymin || span.ymax < other->ymin) continue;  // apart in y: no crossing
            const IntPoint& c = end_of(rings, *other, false);
            const IntPoint& d = end_of(rings, *other, true);
            if (grid_exact::orientation(a, b, c) * grid_exact::orientation(a, b, d) >= 0 ||
                grid_exact::orientation(c, d, a) * grid_exact::orientation(c, d, b) >= 0) {
                continue;
            }
            const grid_exact::CrossingOffset at = grid_exact::crossing_offset(a, b, c, d);
            if (rounding == CrossingRounding::WHOLE) {
                found.push_back({static_cast<cInt>(grid_exact::rounded_quotient(a.X * at.den + at.dx, at.den)),
                                 static_cast<cInt>(grid_exact::rounded_quotient(a.Y * at.den + at.dy, at.den))});
            } else {
                found.push_back({a.X + static_cast<cInt>(grid_exact::rounded_quotient(at.dx, at.den)),
                                 a.Y + static_cast<cInt>(grid_exact::rounded_quotient(at.dy, at.den))});
            }
        }
        open.resize(kept);
        open.push_back(&span);
    }
    std::sort(found.begin(), found.end(), Before{});
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

namespace {

// True when the edge from a to b meets the unit square round the grid point p (its sides half a
// step from p, included): the square's corners do not all lie strictly on one side of the edge's
// line, and the boxes meet. Exact, at twice the size.
bool passes_through_pixel(const IntPoint& a, const IntPoint& b, const IntPoint& p) {
    const __int128 px = static_cast<__int128>(p.X) * 2;
    const __int128 py = static_cast<__int128>(p.Y) * 2;
    const __int128 ax = static_cast<__int128>(a.X) * 2;
    const __int128 ay = static_cast<__int128>(a.Y) * 2;
    const __int128 bx = static_cast<__int128>(b.X) * 2;
    const __int128 by = static_cast<__int128>(b.Y) * 2;
    if (std::max(ax, bx) < px - 1 || std::min(ax, bx) > px + 1 || std::max(ay, by) < py - 1 ||
        std::min(ay, by) > py + 1) {
        return false;
    }
    int below = 0;
    int above = 0;
    for (const int sx : {-1, 1}) {
        for (const int sy : {-1, 1}) {
            const __int128 side = (bx - ax) * (py + sy - ay) - (by - ay) * (px + sx - ax);
            below += side < 0;
            above += side > 0;
        }
    }
    return below < 4 && above < 4;
}

// Each edge of the rings that passes through the unit square round one of the points (sorted by
// x) gets that point as a corner: snap rounding, which bends edges to the rounded crossings they
// pass near. Edges are swept along x against the points.
std::vector<Touch> snaps(std::span<const Path> rings, const std::vector<IntPoint>& points) {
    const std::vector<Span> spans = spans_of(rings);
    std::vector<Touch> found;
    std::vector<const Span*> open;
    std::size_t next = 0;
    for (const IntPoint& p : points) {
        while (next < spans.size() && spans[next].xmin <= p.X + 1) open.push_back(&spans[next++]);
        std::size_t kept = 0;
        for (const Span* span : open) {
            if (span->xmax < p.X - 1) continue;  // ends before this point's square: done with it
            open[kept++] = span;
            const IntPoint& a = end_of(rings, *span, false);
            const IntPoint& b = end_of(rings, *span, true);
            if (p == a || p == b || !passes_through_pixel(a, b, p)) continue;
            found.push_back({span->ring, span->edge, p});
        }
        open.resize(kept);
    }
    sort_along(rings, found);
    return found;
}

// True when the ring passes three times or more through one point, or twice along one edge
// (either way): its loops, split where it passes a point twice, may then cross one another.
bool is_tangled(const Path& ring) {
    const std::size_t n = ring.size();
    std::vector<IntPoint> points(ring.begin(), ring.end());
    std::sort(points.begin(), points.end(), Before{});
    for (std::size_t i = 2; i < n; ++i) {
        if (points[i] == points[i - 2]) return true;
    }
    std::vector<std::pair<IntPoint, IntPoint>> edges;
    edges.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const IntPoint& a = ring[i];
        const IntPoint& b = ring[i + 1 < n ? i + 1 : 0];
        edges.push_back(Before{}(a, b) ? std::pair(a, b) : std::pair(b, a));
    }
    std::sort(edges.begin(), edges.end(), [](const auto& s, const auto& t) {
        return s.first == t.first ? Before{}(s.second, t.second) : Before{}(s.first, t.first);
    });
    return std::adjacent_find(edges.begin(), edges.end()) != edges.end();
}

// Where a direction points, for sorting directions counter-clockwise from the +x axis: the upper
// half-plane (with +x) before the lower one (with -x), then by turn.
bool turns_before(const IntPoint& d, const IntPoint& e) {
    const bool d_low = d.Y < 0 || (d.Y == 0 && d.X < 0);
    const bool e_low = e.Y < 0 || (e.Y == 0 && e.X < 0);
    if (d_low != e_low) return e_low;
    return cross({0, 0}, d, e) > 0;
}

// The rings bounding where the rings, taken together, wind round an odd number of times. Their
// edges (an edge run twice cancels) make a plane graph: its faces are traced edge by edge, turning
// at each corner to the next edge clockwise, and a face is filled when an odd number of edges part
// it from the unbounded face. Parts of the graph that do not meet are each taken on their own; the
// nesting of the faces' rings composes them. Every corner inside an edge must be a corner of that
// edge too, and no two edges may cross.
Paths parity_faces(std::span<const Path> rings) {
    // Corners, each once, and the edges between them that the rings run an odd number of times.
    std::vector<IntPoint> corners;
    for (const Path& ring : rings) corners.insert(corners.end(), ring.begin(), ring.end());
    std::sort(corners.begin(), corners.end(), Before{});
    corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
    const auto id = [&](const IntPoint& p) {
        return static_cast<std::uint32_t>(std::lower_bound(corners.begin(), corners.end(), p, Before{}) - corners.begin());
    };
    std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
    for (const Path& ring : rings) {
        const std::size_t n = ring.size();
        for (std::size_t i = 0; i < n; ++i) {
            std::uint32_t a = id(ring[i]);
            std::uint32_t b = id(ring[i + 1 < n ? i + 1 : 0]);
            if (a == b) continue;
            if (b < a) std::swap(a, b);
            edges.emplace_back(a, b);
        }
    }
    std::sort(edges.begin(), edges.end());
    std::vector<std::pair<std::uint32_t, std::uint32_t>> odd;
    for (std::size_t i = 0; i < edges.size();) {
        std::size_t j = i;
        while (j < edges.size() && edges[j] == edges[i]) ++j;
        if ((j - i) % 2 == 1) odd.push_back(edges[i]);
        i = j;
    }
    // Half-edges: 2e runs from odd[e].first to odd[e].second, 2e + 1 back; each corner's outgoing
    // half-edges sorted counter-clockwise.
    const std::size_t halves = 2 * odd.size();
    const auto from = [&](std::size_t h) { return h % 2 == 0 ? odd[h / 2].first : odd[h / 2].second; };
    const auto to = [&](std::size_t h) { return h % 2 == 0 ? odd[h / 2].second : odd[h / 2].first; };
    std::vector<std::size_t> first(corners.size() + 1, 0);
    for (std::size_t h = 0; h < halves; ++h) ++first[from(h) + 1];
    for (std::size_t c = 0; c < corners.size(); ++c) first[c + 1] += first[c];
    std::vector<std::uint32_t> around(halves);
    std::vector<std::size_t> fill = first;
    for (std::size_t h = 0; h < halves; ++h) around[fill[from(h)]++] = static_cast<std::uint32_t>(h);
    std::vector<std::uint32_t> place(halves);  // of each half-edge in its corner's list
    for (std::size_t c = 0; c < corners.size(); ++c) {
        const IntPoint& o = corners[c];
        std::sort(around.begin() + static_cast<std::ptrdiff_t>(first[c]),
                  around.begin() + static_cast<std::ptrdiff_t>(first[c + 1]), [&](std::uint32_t g, std::uint32_t h) {
                      const IntPoint& p = corners[to(g)];
                      const IntPoint& q = corners[to(h)];
                      return turns_before({p.X - o.X, p.Y - o.Y}, {q.X - o.X, q.Y - o.Y});
                  });
        for (std::size_t k = first[c]; k < first[c + 1]; ++k) place[around[k]] = static_cast<std::uint32_t>(k);
    }
    // The face on the left of u -> v goes on with the edge out of v just clockwise of v -> u.
    const auto next = [&](std::size_t h) {
        const std::size_t back = h ^ 1u;
        const std::size_t c = to(h);
        const std::size_t k = place[back] == first[c] ? first[c + 1] - 1 : place[back] - 1;
        return static_cast<std::size_t>(around[k]);
    };
    std::vector<std::uint32_t> face(halves, NO_RING);
    std::vector<__int128> face_area;
    for (std::size_t h0 = 0; h0 < halves; ++h0) {
        if (face[h0] != NO_RING) continue;
        const auto f = static_cast<std::uint32_t>(face_area.size());
        __int128 area = 0;
        for (std::size_t h = h0; face[h] == NO_RING; h = next(h)) {
            face[h] = f;
            const IntPoint& a = corners[from(h)];
            const IntPoint& b = corners[to(h)];
            area += static_cast<__int128>(a.X) * b.Y - static_cast<__int128>(b.X) * a.Y;
        }
        face_area.push_back(area);
    }
    // Filled or not: across an edge the fill changes. Each part of the graph is walked from its
    // unbounded face, the one face traced clockwise (negative area), which is not filled.
    const std::size_t faces = face_area.size();
    std::vector<std::vector<std::uint32_t>> edges_of(faces);
    for (std::size_t h = 0; h < halves; ++h) edges_of[face[h]].push_back(static_cast<std::uint32_t>(h));
    std::vector<std::int8_t> filled(faces, -1);
    std::vector<std::uint32_t> stack;
    for (std::size_t f0 = 0; f0 < faces; ++f0) {
        if (filled[f0] != -1 || face_area[f0] >= 0) continue;
        filled[f0] = 0;
        stack.push_back(static_cast<std::uint32_t>(f0));
        while (!stack.empty()) {
            const std::uint32_t f = stack.back();
            stack.pop_back();
            for (const std::uint32_t h : edges_of[f]) {
                const std::uint32_t g = face[h ^ 1u];
                if (filled[g] != -1) continue;
                filled[g] = static_cast<std::int8_t>(1 - filled[f]);
                stack.push_back(g);
            }
        }
    }
    Paths out;
    for (std::size_t f = 0; f < faces; ++f) {
        if (filled[f] != 1) continue;
        Path boundary;
        const std::size_t h0 = edges_of[f].front();
        std::size_t h = h0;
        do {
            boundary.push_back(corners[from(h)]);
            h = next(h);
        } while (h != h0);
        out.push_back(std::move(boundary));
    }
    return out;
}

}  // namespace

Path without_collinear(const Path& ring) {
    Path out;
    out.reserve(ring.size());
    for (const IntPoint& p : ring) {
        while (out.size() >= 2 && cross(out[out.size() - 2], out.back(), p) == 0) out.pop_back();
        if (!out.empty() && out.back() == p) continue;
        out.push_back(p);
    }
    // Close the ring: trim the end against the start and the start against the end.
    std::size_t first = 0;
    bool changed = true;
    while (changed && out.size() - first >= 3) {
        changed = false;
        const std::size_t n = out.size();
        if (out.back() == out[first] || cross(out[n - 2], out[n - 1], out[first]) == 0) {
            out.pop_back();
            changed = true;
        } else if (cross(out[n - 1], out[first], out[first + 1]) == 0) {
            ++first;
            changed = true;
        }
    }
    if (out.size() - first < 3) return {};
    out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(first));
    return out;
}

bool is_clean(const Path& ring) {
    const std::size_t n = ring.size();
    if (n < 3) return false;
    const IntPoint* const points = ring.data();
    cInt xmin = points[0].X, xmax = points[0].X, ymin = points[0].Y, ymax = points[0].Y;
    for (std::size_t i = 1; i < n; ++i) {
        xmin = std::min(xmin, points[i].X);
        xmax = std::max(xmax, points[i].X);
        ymin = std::min(ymin, points[i].Y);
        ymax = std::max(ymax, points[i].Y);
    }
    const bool small = grid_exact::small_box(xmin, ymin, xmax, ymax);
    for (std::size_t i = 0, prev = n - 1; i < n; prev = i++) {
        const IntPoint& a = points[prev];
        const IntPoint& b = points[i];
        const IntPoint& c = points[i + 1 < n ? i + 1 : 0];
        if (small ? grid_exact::cross_small(a, b, c) == 0 : cross(a, b, c) == 0) return false;
    }
    return true;
}

std::optional<__int128> clean_twice_area(const Path& ring, bool small) {
    const std::size_t n = ring.size();
    if (n < 3) return std::nullopt;
    const IntPoint* const points = ring.data();
    if (small) {
        __int128 sum = 0;
        for (std::size_t i = 0, prev = n - 1; i < n; prev = i++) {
            const IntPoint& a = points[prev];
            const IntPoint& b = points[i];
            if (grid_exact::cross_small(a, b, points[i + 1 < n ? i + 1 : 0]) == 0) return std::nullopt;
            sum += a.X * b.Y - b.X * a.Y;
        }
        return sum;
    }
    for (std::size_t i = 0, prev = n - 1; i < n; prev = i++) {
        if (cross(points[prev], points[i], points[i + 1 < n ? i + 1 : 0]) == 0) return std::nullopt;
    }
    return twice_area(ring);
}

namespace {

// True when the two rings run through the same corners in the same cyclic order (either way).
bool same_ring(const Path& a, const Path& b) {
    const std::size_t n = a.size();
    if (b.size() != n) return false;
    const auto start = std::find(b.begin(), b.end(), a[0]);
    if (start == b.end()) return false;
    const std::size_t s = static_cast<std::size_t>(start - b.begin());
    bool forward = true;
    bool backward = true;
    for (std::size_t i = 0; i < n && (forward || backward); ++i) {
        forward = forward && a[i] == b[(s + i) % n];
        backward = backward && a[i] == b[(s + n - i) % n];
    }
    return forward || backward;
}

// Marks rings drawn twice: the region is the same on both sides of a boundary drawn twice, so
// such rings cancel in pairs (of three copies, one stays).
std::vector<std::uint8_t> twins(const Paths& rings, std::span<const RingFacts> facts) {
    std::vector<std::uint8_t> cancelled(rings.size(), 0);
    if (rings.size() < 2) return cancelled;
    // Rings drawn twice share their size, their area and their lowest corner.
    struct Key {
        std::size_t size;
        __int128 area;
        IntPoint low;
        std::uint32_t ring;
    };
    std::vector<Key> keys;
    keys.reserve(rings.size());
    for (std::size_t k = 0; k < rings.size(); ++k) {
        const __int128 area = facts[k].twice_area;
        keys.push_back({rings[k].size(), area < 0 ? -area : area, facts[k].low, static_cast<std::uint32_t>(k)});
    }
    const auto before = [](const Key& a, const Key& b) {
        if (a.size != b.size) return a.size < b.size;
        if (a.area != b.area) return a.area < b.area;
        if (!(a.low == b.low)) return Before{}(a.low, b.low);
        return a.ring < b.ring;
    };
    std::sort(keys.begin(), keys.end(), before);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (cancelled[keys[i].ring]) continue;
        for (std::size_t j = i + 1; j < keys.size() && keys[j].size == keys[i].size &&
                                    keys[j].area == keys[i].area && keys[j].low == keys[i].low;
             ++j) {
            if (cancelled[keys[j].ring] || !same_ring(rings[keys[i].ring], rings[keys[j].ring])) continue;
            cancelled[keys[i].ring] = cancelled[keys[j].ring] = 1;
            break;
        }
    }
    return cancelled;
}

Nesting nest(const Paths& rings, std::span<const RingFacts> facts, std::vector<std::uint8_t> cancelled) {
    const std::size_t n = rings.size();
    Nesting nesting{std::vector<std::uint32_t>(n, 0), std::vector<std::uint32_t>(n, NO_RING), std::move(cancelled)};
    if (n < 2) return nesting;
    std::vector<Box> boxes;
    boxes.reserve(n);
    for (std::size_t k = 0; k < n; ++k) {
        if (nesting.cancelled[k]) continue;
        const RingFacts& f = facts[k];
        boxes.push_back({f.xmin, f.ymin, f.xmax, f.ymax, f.twice_area < 0 ? -f.twice_area : f.twice_area,
                         static_cast<std::uint32_t>(k)});
    }
    // Sweep along x: each ring is placed against the earlier ones whose box meets its own (give or
    // take the clearance), the larger of the two round the smaller.
    std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
        return a.xmin != b.xmin ? a.xmin < b.xmin : a.ring < b.ring;
    });
    // The area of the smallest ring round each ring found so far, and that ring's place in the
    // sweep: of two rings round it with the same area, the one earlier in the sweep is its parent.
    std::vector<__int128> parent_area(n, 0);
    std::vector<std::uint32_t> parent_place(n, 0);
    // Made when first needed: rings placed against each ring of many corners, and its strips.
    std::vector<std::uint32_t> placed_in;
    std::vector<std::unique_ptr<EdgeStrips>> strips;
    const auto place = [&](std::uint32_t i, std::uint32_t o) {
        const Box& inner = boxes[i];
        const Box& outer = boxes[o];
        if (!outer.may_hold(inner)) return;
        // A ring of many corners that many are placed against is read through its edges' strips.
        const std::uint32_t r = outer.ring;
        const EdgeStrips* read = nullptr;
        if (rings[r].size() >= STRIPS_FROM_SIZE) {
            if (placed_in.empty()) {
                placed_in.assign(n, 0);
                strips.resize(n);
            }
            if (++placed_in[r] == STRIPS_AFTER) strips[r] = std::make_unique<EdgeStrips>(rings[r]);
            read = strips[r].get();
        }
        if (!lies_inside(rings[inner.ring], rings[r], read).value_or(false)) return;
        ++nesting.depth[inner.ring];
        if (nesting.parent[inner.ring] == NO_RING || outer.twice_area < parent_area[inner.ring] ||
            (outer.twice_area == parent_area[inner.ring] && o < parent_place[inner.ring])) {
            nesting.parent[inner.ring] = outer.ring;
            parent_area[inner.ring] = outer.twice_area;
            parent_place[inner.ring] = o;
        }
    };
    constexpr auto SLACK = static_cast<cInt>(CLEAR_STEPS);
    // The boxes are in sweep order already; their reach is the clearance beyond them.
    const auto reach = [&](std::size_t k) {
        const Box& b = boxes[k];
        return box_sweep::Box{b.xmin, b.xmax + SLACK, b.ymin - SLACK, b.ymax + SLACK};
    };
    std::vector<std::uint32_t> order(boxes.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<std::uint32_t>(k);
    box_sweep::meeting_pairs(boxes.size(), reach, order, [&](std::uint32_t later, std::uint32_t earlier) {
        place(later, earlier);
        place(earlier, later);
        return true;
    });
    return nesting;
}

}  // namespace

Nesting nest(const Paths& rings) {
    std::vector<RingFacts> facts(rings.size());
    for (std::size_t k = 0; k < rings.size(); ++k) read_facts(rings[k], facts[k], false);
    return nest(rings, facts, twins(rings, facts));
}

namespace {

// True when a corner of `ring` lies on `other`'s boundary (read through `strips` when given).
bool corner_on(const Path& ring, const Path& other, const EdgeStrips* strips) {
    for (const IntPoint& p : ring) {
        if (locate_twice(p.X * 2, p.Y * 2, other, strips).place == Place::ON) return true;
    }
    return false;
}

// True when the ring (twice its area given) is nowhere more than a grid step across its longest
// edge: the sweep's rounding leaves such slivers where nearly parallel edges cross.
bool is_sliver(const Path& ring, __int128 twice_area) {
    double longest = 0.0;  // squared
    for (std::size_t i = 0, prev = ring.size() - 1; i < ring.size(); prev = i++) {
        const auto dx = static_cast<double>(ring[i].X - ring[prev].X);
        const auto dy = static_cast<double>(ring[i].Y - ring[prev].Y);
        longest = std::max(longest, dx * dx + dy * dy);
    }
    const auto area = static_cast<double>(twice_area < 0 ? -twice_area : twice_area);
    return area * area <= longest;
}

// For each of the `orphans` (rings turned as holes that no ring lies round), the first ring turned
// the other way (in ring order) that one of its corners lies on; NO_RING where there is none.
// The overlay may wind a piece that only touches others the way of a hole; its tree then has it
// as a hole of the ring it was split from, which it touches.
std::vector<std::uint32_t> touched_holders(const Paths& rings, std::span<const RingFacts> facts,
                                           std::span<const std::uint32_t> orphans) {
    std::vector<std::uint32_t> holders(orphans.size(), NO_RING);
    // The orphans and the outer rings, by their boxes.
    std::vector<std::uint32_t> ring_of;
    std::vector<std::uint32_t> orphan_of;  // place in `orphans`, or NO_RING for an outer ring
    std::vector<box_sweep::Box> boxes;
    std::size_t next_orphan = 0;
    for (std::size_t k = 0; k < rings.size(); ++k) {
        const bool orphan = next_orphan < orphans.size() && orphans[next_orphan] == k;
        if (!orphan && facts[k].twice_area <= 0) continue;
        ring_of.push_back(static_cast<std::uint32_t>(k));
        orphan_of.push_back(orphan ? static_cast<std::uint32_t>(next_orphan++) : NO_RING);
        const RingFacts& f = facts[k];
        boxes.push_back({f.xmin, f.xmax, f.ymin, f.ymax});
    }
    std::vector<std::uint32_t> order(boxes.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<std::uint32_t>(k);
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return boxes[a].xmin != boxes[b].xmin ? boxes[a].xmin < boxes[b].xmin : a < b;
    });
    // (orphan, outer ring) pairs whose boxes meet, tried in ring order.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    box_sweep::meeting_pairs(boxes, order, [&](std::uint32_t c, std::uint32_t d) {
        if ((orphan_of[c] == NO_RING) == (orphan_of[d] == NO_RING)) return true;
        if (orphan_of[c] != NO_RING) {
            pairs.emplace_back(orphan_of[c], ring_of[d]);
        } else {
            pairs.emplace_back(orphan_of[d], ring_of[c]);
        }
        return true;
    });
    std::sort(pairs.begin(), pairs.end());
    std::vector<std::uint32_t> tried(rings.size(), 0);
    std::vector<std::unique_ptr<EdgeStrips>> strips(rings.size());
    for (const auto& [o, r] : pairs) {
        if (holders[o] != NO_RING) continue;
        if (++tried[r] == STRIPS_AFTER && rings[r].size() >= STRIPS_FROM_SIZE) strips[r] = std::make_unique<EdgeStrips>(rings[r]);
        if (corner_on(rings[orphans[o]], rings[r], strips[r].get())) holders[o] = r;
    }
    return holders;
}

}  // namespace

std::vector<std::uint32_t> tree_order(const Paths& rings) {
    const std::size_t n = rings.size();
    std::vector<std::uint32_t> order(n);
    for (std::size_t k = 0; k < n; ++k) order[k] = static_cast<std::uint32_t>(k);
    if (n < 2) return order;
    std::vector<RingFacts> facts(n);
    bool any_hole = false;
    for (std::size_t k = 0; k < n; ++k) {
        read_facts(rings[k], facts[k], false);
        any_hole = any_hole || facts[k].twice_area < 0;
    }
    // Only a hole holds outer rings: without holes every ring is outermost.
    if (!any_hole) return order;
    // Of two rings, the second holds the first only when it lies round it, and is then the larger,
    // or when the first is turned as a hole (and touches it).
    const auto magnitude = [&](std::size_t k) {
        const __int128 a = facts[k].twice_area;
        return a < 0 ? -a : a;
    };
    if (n == 2 && facts[0].twice_area > 0 && magnitude(1) <= magnitude(0)) return order;
    const Nesting nesting = nest(rings, facts, twins(rings, facts));
    // The ring that holds each ring: its parent when that turns the other way, else the ring that
    // holds its parent, which turns as it does.
    const auto is_hole = [&](std::uint32_t k) { return facts[k].twice_area < 0; };
    constexpr std::uint32_t UNSET = NO_RING - 1;
    std::vector<std::uint32_t> holder(n, UNSET);
    std::vector<std::uint32_t> walk;  // rings whose holder is their parent's
    for (std::size_t k = 0; k < n; ++k) {
        auto r = static_cast<std::uint32_t>(k);
        while (holder[r] == UNSET) {
            const std::uint32_t up = nesting.parent[r];
            if (up == NO_RING || is_hole(up) != is_hole(r)) {
                holder[r] = up;
                break;
            }
            walk.push_back(r);
            r = up;
        }
        for (; !walk.empty(); walk.pop_back()) holder[walk.back()] = holder[nesting.parent[walk.back()]];
    }
    // A ring turned as a hole that no ring lies round is held by an outer ring it touches, unless
    // it is a sliver that the grid's rounding left, thinner than a grid step.
    std::vector<std::uint32_t> orphans;
    for (std::size_t k = 0; k < n; ++k) {
        if (facts[k].twice_area < 0 && nesting.parent[k] == NO_RING && !nesting.cancelled[k] &&
            !is_sliver(rings[k], facts[k].twice_area)) {
            orphans.push_back(static_cast<std::uint32_t>(k));
        }
    }
    if (!orphans.empty()) {
        const std::vector<std::uint32_t> touched = touched_holders(rings, facts, orphans);
        for (std::size_t o = 0; o < orphans.size(); ++o) holder[orphans[o]] = touched[o];
        // An orphan held, through the rings round its outer ring, by itself stays outermost (the
        // rings round a ring are larger, so every such loop passes through an orphan).
        std::vector<std::uint8_t> state(n, 0);  // 1: on the path, 2: settled
        std::vector<std::uint32_t> path;
        for (std::size_t k = 0; k < n; ++k) {
            path.clear();
            std::uint32_t at = static_cast<std::uint32_t>(k);
            while (at != NO_RING && state[at] == 0) {
                state[at] = 1;
                path.push_back(at);
                at = holder[at];
            }
            if (at != NO_RING && state[at] == 1) {
                // A loop from `at` round to the path's end: cut it at an orphan on it.
                std::uint32_t cut = at;
                for (std::uint32_t r = at;;) {
                    if (facts[r].twice_area < 0 && nesting.parent[r] == NO_RING) cut = r;
                    r = holder[r];
                    if (r == at) break;
                }
                holder[cut] = NO_RING;
            }
            for (const std::uint32_t r : path) state[r] = 2;
        }
    }
    // The rings each ring holds, in ring order (the outermost ones under n), walked depth first.
    std::vector<std::uint32_t> first(n + 3, 0);
    for (std::size_t k = 0; k < n; ++k) ++first[(holder[k] == NO_RING ? n : holder[k]) + 2];
    for (std::size_t k = 2; k < n + 3; ++k) first[k] += first[k - 1];
    std::vector<std::uint32_t> held(n);
    for (std::size_t k = 0; k < n; ++k) held[first[(holder[k] == NO_RING ? n : holder[k]) + 1]++] = static_cast<std::uint32_t>(k);
    // Now the rings held by h are held[first[h] .. first[h + 1]).
    order.clear();
    std::vector<std::pair<std::uint32_t, std::uint32_t>> stack{{static_cast<std::uint32_t>(n), first[n]}};
    while (!stack.empty()) {
        auto& [h, next] = stack.back();
        if (next == first[h + 1]) {
            stack.pop_back();
            continue;
        }
        const std::uint32_t k = held[next++];
        order.push_back(k);
        stack.push_back({k, first[k]});
    }
    return order;
}

void Collector::add(Path ring) {
    RingFacts facts;
    if (!read_facts(ring, facts, true)) {
        Path cleaned = without_collinear(ring);
        // Without repeated neighbours, a point met twice is a pass of the ring through it.
        ring.erase(std::unique(ring.begin(), ring.end()), ring.end());
        while (ring.size() > 1 && ring.back() == ring.front()) ring.pop_back();
        if (ring.size() >= 3 && passes_twice(ring, scratch_)) {
            tangled_ = tangled_ || (touching_ && is_tangled(ring));
            // Cleaning drops a point where the ring goes straight through its other pass: the
            // ring as cleaned then crosses itself there, and only its loops bound the region.
            Paths loops;
            std::vector<RingFacts> loop_facts;
            add_loops(ring, loops, loop_facts);
            if (loops.size() > 1) {
                Paths kept;
                std::vector<RingFacts> kept_facts;
                if (!cleaned.empty() && passes_twice(cleaned, scratch_)) add_loops(cleaned, kept, kept_facts);
                if (kept.size() != loops.size()) {
                    keep_loops(std::move(loops), loop_facts);
                    return;
                }
            }
        }
        ring = std::move(cleaned);
        if (ring.empty()) return;
        read_facts(ring, facts, false);
    }
    // A clean ring: its loops, where it passes twice through a point or touches itself. Each
    // loop is a ring of its own, so that no ring of the output touches itself.
    const std::optional<Path> touched = touching_ ? with_touches_as_corners(ring) : std::nullopt;
    const Path& walk = touched ? *touched : ring;
    if (passes_twice(walk, scratch_)) {
        // The loops of a tangled ring may cross one another (see polygons).
        tangled_ = tangled_ || (touching_ && is_tangled(walk));
        Paths loops;
        std::vector<RingFacts> loop_facts;
        add_loops(walk, loops, loop_facts);
        if (loops.size() > 1) {
            keep_loops(std::move(loops), loop_facts);
            return;
        }
    }
    if (facts.twice_area == 0) return;
    loops_.push_back(std::move(ring));
    facts_.push_back(facts);
}

// The rings with the points added to their edges.
Paths with_points_added(Paths rings, const std::vector<Touch>& found) {
    std::size_t touch = 0;
    for (std::size_t r = 0; r < rings.size(); ++r) {
        if (touch < found.size() && found[touch].ring == r) {
            rings[r] = with_points(rings[r], static_cast<std::uint32_t>(r), found, touch);
        }
    }
    return rings;
}

// Rounds of crossings made corners before the rings are left as they are.
constexpr int MAX_SNAP_ROUNDS = 8;

void Collector::untangle() {
    // Every ring's edges at once, each corner inside an edge made a corner of it too, and each
    // crossing that the grid's rounding left rounded to the grid and made a corner of every edge
    // that passes within half a step of it (snap rounding; bending edges may make new crossings
    // nearby, so this goes round a few times): the faces that the edges then bound replace the
    // rings.
    Paths rings = loops_;
    for (int round = 0;; ++round) {
        const std::vector<Touch> on_edges = touches(rings);
        rings = with_points_added(std::move(rings), on_edges);
        const std::vector<IntPoint> crossing = crossings(rings, CrossingRounding::FROM_CORNER);
        if (crossing.empty()) break;
        if (round == MAX_SNAP_ROUNDS) return;
        const std::vector<Touch> bent = snaps(rings, crossing);
        rings = with_points_added(std::move(rings), bent);
    }
    // The faces' rings meet only at corners, and no two of their edges cross (save where the
    // corners added last bent edges across others: the faces are then redrawn).
    keep_faces(rings);
}

void Collector::keep_faces(std::span<const Path> rings) {
    loops_.clear();
    facts_.clear();
    const bool touching = touching_;
    touching_ = false;
    for (Path& face : parity_faces(rings)) add(std::move(face));
    touching_ = touching;
}

// Rounds of redrawing before the rings are left as they are (one is enough: the faces of snap
// rounded rings form a clean boundary).
constexpr int MAX_REDRAWS = 2;

void Collector::redraw() {
    // Snap rounding works within a bounded range, which the library's grid never leaves.
    for (const RingFacts& f : facts_) {
        const cInt far = std::max(std::max(-f.xmin, f.xmax), std::max(-f.ymin, f.ymax));
        if (far >= snap_rounding::MAX_COORDINATE) return;
    }
    // Every ring's edges at once, bent through the pixel of every corner and crossing they pass
    // (snap rounding): the faces that the edges then bound replace the rings. Their rings meet
    // only at corners, touching without crossing, and no two of their edges cross.
    keep_faces(snap_rounding::snap_rounded(loops_));
}

void Collector::keep_loops(Paths loops, std::span<const RingFacts> facts) {
    for (std::size_t l = 0; l < loops.size(); ++l) {
        loops_.push_back(std::move(loops[l]));
        facts_.push_back(facts[l]);
    }
}

std::vector<std::vector<Collector::RingRef>> Collector::polygons(bool mirrored) {
    if (tangled_) {
        untangle();
        tangled_ = false;
    }
    // Rings that cross, touch themselves or run along one another (the grid rounds the points an
    // overlay makes, which may carry a corner across an edge) are redrawn.
    std::vector<std::uint8_t> cancelled = twins(loops_, facts_);
    for (int round = 0; mend_ && round < MAX_REDRAWS && !rings_touch_cleanly(loops_, cancelled); ++round) {
        redraw();
        cancelled = twins(loops_, facts_);
    }
    const Nesting nesting = nest(loops_, facts_, std::move(cancelled));
    // Each loop not cancelled is a ring of a polygon: an exterior when an even number of loops
    // lie round it. It turns as an exterior when its area on the grid is positive (negative when
    // mirrored), and is read backwards when that is not its role.
    const std::size_t n = loops_.size();
    const auto is_exterior = [&](std::size_t l) { return nesting.depth[l] % 2 == 0; };
    const auto ref = [&](std::size_t l, bool exterior) {
        return RingRef{&loops_[l], ((facts_[l].twice_area > 0) != mirrored) != exterior};
    };
    std::vector<std::vector<RingRef>> polygons;
    std::vector<std::uint32_t> polygon_of(n, NO_RING);
    for (std::size_t l = 0; l < n; ++l) {
        if (nesting.cancelled[l] || !is_exterior(l)) continue;
        polygon_of[l] = static_cast<std::uint32_t>(polygons.size());
        polygons.push_back({ref(l, true)});
    }
    for (std::size_t l = 0; l < n; ++l) {
        if (nesting.cancelled[l] || is_exterior(l)) continue;
        // The ring round a hole is an exterior when the rings do not cross; should they cross
        // after all, the hole goes to the nearest exterior round it, or stands alone.
        std::uint32_t round = nesting.parent[l];
        for (std::size_t steps = 0; round != NO_RING && polygon_of[round] == NO_RING; ++steps) {
            round = steps < n ? nesting.parent[round] : NO_RING;
        }
        if (round == NO_RING) {
            polygons.push_back({ref(l, true)});
        } else {
            polygons[polygon_of[round]].push_back(ref(l, false));
        }
    }
    return polygons;
}

}  // namespace morvik::geom::ops::output_rings
