#include "geom/ops/offset_contours.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "geom/ops/grid_exact.hpp"
#include "geom/ops/ring_contacts.hpp"

namespace morvik::geom::ops::offset_contours {
namespace {

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

constexpr double PI = 3.141592653589793;
// Offsets smaller than this many grid steps leave the rings as they are.
constexpr double NEAR_ZERO = 1e-20;
// Keeps a join or cap whose angle is a whole number of steps (up to rounding) at that number.
constexpr double STEP_SLACK = 1.0 - 1e-12;

struct Vector {
    double x = 0.0;
    double y = 0.0;
};

// The unit normal to the right of a -> b (outwards for a counter-clockwise ring).
Vector unit_normal(const IntPoint& a, const IntPoint& b) {
    if (a == b) return {};
    const double dx = static_cast<double>(b.X - a.X);
    const double dy = static_cast<double>(b.Y - a.Y);
    const double f = 1.0 / std::sqrt(dx * dx + dy * dy);
    return {dy * f, -dx * f};
}

double distance(const IntPoint& a, const IntPoint& b) {
    const double dx = static_cast<double>(b.X - a.X);
    const double dy = static_cast<double>(b.Y - a.Y);
    return std::sqrt(dx * dx + dy * dy);
}

cInt round_away(double v) { return static_cast<cInt>(v < 0.0 ? v - 0.5 : v + 0.5); }

IntPoint moved(const IntPoint& p, Vector n, double d) {
    return {round_away(static_cast<double>(p.X) + n.x * d),
            round_away(static_cast<double>(p.Y) + n.y * d)};
}

// The path without repeated consecutive points (a closed ring also without points repeating its
// first at the end).
Path without_repeats(const Path& path, bool closed) {
    std::size_t high = path.size();
    if (closed) {
        while (high > 1 && path[high - 1] == path[0]) --high;
    }
    Path out;
    out.reserve(high);
    for (std::size_t i = 0; i < high; ++i) {
        if (out.empty() || out.back() != path[i]) out.push_back(path[i]);
    }
    return out;
}

// How far along each edge the crossing of two moved edges lies from their shared vertex, for a
// turn with sine sin_a and cosine cos_a and an offset by d.
double crossing_cut(double sin_a, double cos_a, double d) {
    return std::fabs(d) * std::fabs(sin_a) / (1.0 + cos_a);
}

// Builds the outline of one path, vertex by vertex.
class Outline {
public:
    Outline(const Path& source, const ArcSteps& steps)
        : src_(source), steps_(steps), cos_theta_(std::cos(steps.theta)) {
        out_.reserve(source.size() * 3);
    }

    std::vector<Vector>& normals() { return normals_; }
    // Whether some join went back through its vertex.
    bool detoured() const { return detoured_; }
    // Where the detours pass through their vertex, in the path take() gives.
    const std::vector<std::size_t>& spikes() const { return spikes_; }

    // The outline without repeated consecutive points (nearby arc points can round together).
    Path take() {
        std::size_t kept = 0;
        std::size_t spike = 0;
        for (std::size_t i = 0; i < out_.size(); ++i) {
            if (kept == 0 || out_[i] != out_[kept - 1]) out_[kept++] = out_[i];
            if (spike < spikes_.size() && spikes_[spike] == i) spikes_[spike++] = kept - 1;
        }
        while (kept > 1 && out_[kept - 1] == out_[0]) --kept;
        out_.resize(kept);
        return std::move(out_);
    }

    // The join at vertex j between the edge whose normal is normals[k] (arriving at j, of length
    // len_in when `adjacent`, that is when k is `before`, the edge just before j) and the edge
    // leaving j with normals[j] (of length len_out). cut_before and cut_after bound what the
    // joins at the far ends of those two edges cut off them (infinite when unknown). k becomes j
    // unless the edges run straight on.
    void join(std::size_t j, std::size_t& k, std::size_t before, double len_in, double len_out,
              double cut_before = INFINITY, double cut_after = INFINITY) {
        const bool adjacent = k == before;
        const Vector nk = normals_[k];
        const Vector nj = normals_[j];
        const double d = steps_.delta;
        const IntPoint& p = src_[j];
        double sin_a = nk.x * nj.y - nj.x * nk.y;
        const double cos_a = nk.x * nj.x + nk.y * nj.y;
        if (std::fabs(sin_a * d) < 1.0 && cos_a > 0.0) {
            // Straight on: one point, and the arriving edge stays the reference.
            out_.push_back(moved(p, nk, d));
            return;
        }
        sin_a = std::clamp(sin_a, -1.0, 1.0);
        if (!adjacent && cos_a < 0.0 && sin_a * d < 0.0 && turns_outwards(normals_[before], nj)) {
            // The edge arriving at j turns back outwards, but the reference kept over the edges
            // run straight on before it lies a hair past the reversal: the arc goes round the
            // way the edges themselves turn, a little over half a circle.
            arc(p, nk, nj, std::atan2(sin_a, cos_a) + (d > 0.0 ? 2.0 * PI : -2.0 * PI));
            k = j;
            return;
        }
        if (sin_a * d < 0.0) {
            // The moved edges cross. Their crossing lies within both when each edge is at least
            // twice as long as the stretch the crossing cuts off it, or when that stretch and the
            // one the join at the edge's far end may cut fit on it together; otherwise detour
            // through p.
            const double one_plus_cos = 1.0 + cos_a;
            const bool within_half =
                std::fabs(d) * std::fabs(sin_a) <= 0.5 * std::min(len_in, len_out) * one_plus_cos;
            const double cut = crossing_cut(sin_a, cos_a, d);
            const bool within_room = cut + cut_before <= len_in && cut + cut_after <= len_out;
            if (adjacent && one_plus_cos > 1e-9 && (within_half || within_room)) {
                const double f = d / one_plus_cos;
                out_.push_back({round_away(static_cast<double>(p.X) + (nk.x + nj.x) * f),
                                round_away(static_cast<double>(p.Y) + (nk.y + nj.y) * f)});
            } else {
                out_.push_back(moved(p, nk, d));
                spikes_.push_back(out_.size());
                out_.push_back(p);
                out_.push_back(moved(p, nj, d));
                detoured_ = true;
            }
        } else if (cos_a >= cos_theta_) {
            // A join within one step: its middle point on the arc stands for it, which keeps the
            // outline within the arc's chord error of the true offset.
            const Vector sum{nk.x + nj.x, nk.y + nj.y};
            const double f = 1.0 / std::sqrt(sum.x * sum.x + sum.y * sum.y);
            out_.push_back(moved(p, {sum.x * f, sum.y * f}, d));
        } else {
            arc(p, nk, nj, std::atan2(sin_a, cos_a));
        }
        k = j;
    }

    // True when the turn from an edge with normal `from` to one with normal `to` moves the
    // outline apart (an arc joins them) rather than across.
    bool turns_outwards(Vector from, Vector to) const {
        return (from.x * to.y - to.x * from.y) * steps_.delta > 0.0;
    }

    // Points round p from direction `from` turning by `angle` (counter-clockwise when positive)
    // to direction `to`, at distance |delta|.
    void arc(const IntPoint& p, Vector from, Vector to, double angle) {
        const double d = steps_.delta;
        const std::size_t count = step_count(std::fabs(angle));
        const double step = angle / static_cast<double>(count);
        const double c = std::cos(step);
        const double s = std::sin(step);
        Vector dir = from;
        for (std::size_t i = 0; i < count; ++i) {
            out_.push_back(moved(p, dir, d));
            dir = {dir.x * c - dir.y * s, dir.x * s + dir.y * c};
        }
        out_.push_back(moved(p, to, d));
    }

    // A full circle round p, starting at angle 0.
    void circle(const IntPoint& p) {
        const std::size_t count = std::max<std::size_t>(step_count(2.0 * PI), 3);
        for (std::size_t i = 0; i < count; ++i) {
            const double a = (static_cast<double>(i) * (2.0 * PI)) / static_cast<double>(count);
            out_.push_back(moved(p, {std::cos(a), std::sin(a)}, steps_.delta));
        }
    }

private:
    std::size_t step_count(double angle) const {
        const double steps = std::ceil(angle / steps_.theta * STEP_SLACK);
        return steps >= 1.0 ? static_cast<std::size_t>(steps) : 1;
    }

    const Path& src_;
    ArcSteps steps_;
    double cos_theta_;
    std::vector<Vector> normals_;
    Path out_;
    bool detoured_ = false;
    std::vector<std::size_t> spikes_;
};

// Detours cut off by cut_spikes: at most this many per ring, each searched for over this many
// outline segments on either side.
constexpr std::size_t MAX_CUT_SPIKES = 8;
constexpr std::size_t SPIKE_REACH = 16;

// The point where segments a-b and c-d cross inside both, on the grid; absent unless they cross
// there.
std::optional<IntPoint> proper_crossing(const IntPoint& a, const IntPoint& b, const IntPoint& c,
                                        const IntPoint& d) {
    const __int128 c1 = grid_exact::cross(c, d, a);
    const __int128 c2 = grid_exact::cross(c, d, b);
    if (!((c1 > 0 && c2 < 0) || (c1 < 0 && c2 > 0))) return std::nullopt;
    const int d3 = grid_exact::orientation(a, b, c);
    const int d4 = grid_exact::orientation(a, b, d);
    if (d3 * d4 >= 0) return std::nullopt;
    const double t = static_cast<double>(c1) / (static_cast<double>(c1) - static_cast<double>(c2));
    return IntPoint{round_away(static_cast<double>(a.X) + t * static_cast<double>(b.X - a.X)),
                    round_away(static_cast<double>(a.Y) + t * static_cast<double>(b.Y - a.Y))};
}

// A ring's outline in which a detour (..., s - 1, s, s + 1, ...) through vertex s closes a small
// loop with the moved edges next to it: the moved edge before the detour crosses one of the next
// few segments, or the moved edge after it one of the few before. The outline then winds twice
// round the loop. Cutting the loop off at the crossing leaves the region the outline winds round
// unchanged when the loop is a simple ring turned the same way as the rest, whose boundary stays
// off the rest's but at the crossing, and whose detour vertex lies inside the rest. Cuts every
// detour's loop when each passes that test; otherwise leaves the ring as it is and gives false.
bool cut_spikes(Path& ring, const std::vector<std::size_t>& spikes) {
    const std::size_t n = ring.size();
    if (spikes.empty() || spikes.size() > MAX_CUT_SPIKES || n < 6) return false;
    std::vector<IntPoint> points(ring.begin(), ring.end());
    std::vector<std::size_t> next(n);
    std::vector<std::size_t> prev(n);
    std::vector<std::uint8_t> alive(n, 1);
    for (std::size_t i = 0; i < n; ++i) {
        next[i] = i + 1 < n ? i + 1 : 0;
        prev[i] = i == 0 ? n - 1 : i - 1;
    }
    struct Loop {
        Path ring;
        IntPoint vertex;
    };
    std::vector<Loop> loops;
    // Splices the crossing y in between `before` and `after`; the points from `first` to `last`
    // (along the ring) leave it and, after y, form the loop.
    const auto cut = [&](std::size_t before, std::size_t first, std::size_t last, std::size_t after,
                         const IntPoint& y, std::size_t spike) {
        Loop loop{{y}, points[spike]};
        for (std::size_t i = first;; i = next[i]) {
            loop.ring.push_back(points[i]);
            alive[i] = 0;
            if (i == last) break;
        }
        const std::size_t k = points.size();
        points.push_back(y);
        alive.push_back(1);
        next.push_back(after);
        prev.push_back(before);
        next[before] = k;
        prev[after] = k;
        loops.push_back(std::move(loop));
    };
    for (const std::size_t s : spikes) {
        if (s >= n || !alive[s]) return false;
        const std::size_t a = prev[s];
        const std::size_t b = next[s];
        const std::size_t a0 = prev[a];
        const std::size_t b1 = next[b];
        // Forwards: the moved edge a0-a against the segments u-v after the detour; backwards: the
        // moved edge b-b1 against the segments before it.
        const auto search = [&](bool forwards) {
            const std::size_t edge_from = forwards ? a0 : b;
            const std::size_t edge_to = forwards ? a : b1;
            const std::size_t stop = forwards ? a0 : b1;
            for (std::size_t at = forwards ? b : a, k = 0; k < SPIKE_REACH; ++k) {
                const std::size_t u = forwards ? at : prev[at];
                const std::size_t v = forwards ? next[at] : at;
                if (u == stop || v == stop) return false;
                if (const std::optional<IntPoint> y =
                        proper_crossing(points[edge_from], points[edge_to], points[u], points[v])) {
                    if (forwards) {
                        cut(a0, a, u, v, *y, s);
                    } else {
                        cut(u, v, b, b1, *y, s);
                    }
                    return true;
                }
                at = forwards ? next[at] : prev[at];
            }
            return false;
        };
        if (!search(true) && !search(false)) return false;
    }
    Path rest;
    std::size_t start = 0;
    while (!alive[start]) ++start;
    for (std::size_t i = start;; i = next[i]) {
        rest.push_back(points[i]);
        if (next[i] == start || rest.size() > points.size()) break;
    }
    const __int128 rest_area = grid_exact::twice_area(rest);
    if (rest.size() < 3 || rest_area == 0) return false;
    const std::span<const Path> rest_rings(&rest, 1);
    for (const Loop& loop : loops) {
        const Path& l = loop.ring;
        const std::size_t m = l.size();
        if (m < 3) return false;
        const __int128 area = grid_exact::twice_area(l);
        if (area == 0 || (area > 0) != (rest_area > 0)) return false;
        if (rings_meet(Paths{l})) return false;  // the loop must be a simple ring
        // Apart from the rest but at the crossing, which is the loop's first point.
        const IntPoint& y = l[0];
        cInt xmin = y.X, xmax = y.X, ymin = y.Y, ymax = y.Y;
        for (const IntPoint& p : l) {
            xmin = std::min(xmin, p.X);
            xmax = std::max(xmax, p.X);
            ymin = std::min(ymin, p.Y);
            ymax = std::max(ymax, p.Y);
        }
        for (std::size_t j = 0; j < rest.size(); ++j) {
            const IntPoint& c = rest[j];
            const IntPoint& d = rest[(j + 1) % rest.size()];
            if (std::max(c.X, d.X) < xmin || std::min(c.X, d.X) > xmax || std::max(c.Y, d.Y) < ymin ||
                std::min(c.Y, d.Y) > ymax) {
                continue;
            }
            for (std::size_t i = 0; i < m; ++i) {
                const IntPoint& p = l[i];
                const IntPoint& q = l[(i + 1) % m];
                if (!grid_exact::segments_meet(p, q, c, d)) continue;
                // Segments from the crossing may meet there only, without lying along each other.
                const bool from_y = (p == y || q == y) && (c == y || d == y);
                if (!from_y) return false;
                const IntPoint& far_l = p == y ? q : p;
                const IntPoint& far_r = c == y ? d : c;
                if (grid_exact::orientation(y, far_l, far_r) == 0 &&
                    (static_cast<__int128>(far_l.X - y.X) * (far_r.X - y.X) +
                     static_cast<__int128>(far_l.Y - y.Y) * (far_r.Y - y.Y)) > 0) {
                    return false;
                }
            }
        }
        const std::optional<bool> in = grid_exact::inside(loop.vertex, rest_rings);
        if (!in || !*in) return false;
    }
    ring = std::move(rest);
    return true;
}

// A step angle no finer than the grid can show (about two grid steps between arc points).
ArcSteps usable(ArcSteps steps) {
    steps.theta = std::max(steps.theta, 2.0 / std::fabs(steps.delta));
    return steps;
}

// The outline of a ring of at least 3 distinct points, without repeated consecutive points.
Path ring_outline(const Path& src, const ArcSteps& steps, bool* detoured = nullptr,
                  bool cut_detours = false) {
    const std::size_t len = src.size();
    Outline outline(src, steps);
    std::vector<Vector>& normals = outline.normals();
    normals.reserve(len);
    std::vector<double> lengths(len);
    for (std::size_t j = 0; j < len; ++j) {
        const IntPoint& next = src[j + 1 < len ? j + 1 : 0];
        normals.push_back(unit_normal(src[j], next));
        lengths[j] = distance(src[j], next);
    }
    // What the join at each vertex may cut off its two edges: the stretch up to the crossing of
    // the moved edges where they cross, nothing elsewhere.
    std::vector<double> cuts(len, 0.0);
    for (std::size_t j = 0; j < len; ++j) {
        const Vector nk = normals[j == 0 ? len - 1 : j - 1];
        const Vector nj = normals[j];
        const double sin_a = std::clamp(nk.x * nj.y - nj.x * nk.y, -1.0, 1.0);
        const double cos_a = nk.x * nj.x + nk.y * nj.y;
        if (sin_a * steps.delta < 0.0) {
            cuts[j] = 1.0 + cos_a > 1e-9 ? crossing_cut(sin_a, cos_a, steps.delta) : INFINITY;
        }
    }
    std::size_t k = len - 1;
    for (std::size_t j = 0; j < len; ++j) {
        const std::size_t before = j == 0 ? len - 1 : j - 1;
        outline.join(j, k, before, lengths[k], lengths[j], cuts[before], cuts[j + 1 < len ? j + 1 : 0]);
    }
    Path out = outline.take();
    bool still_detoured = outline.detoured();
    if (still_detoured && cut_detours && cut_spikes(out, outline.spikes())) still_detoured = false;
    if (detoured) *detoured = still_detoured;
    return out;
}

}  // namespace

Paths closed(const Paths& rings, const ArcSteps& requested) {
    std::vector<Path> kept;
    kept.reserve(rings.size());
    // The ring holding the lowest point: greatest y, then least x (the first such ring).
    std::size_t lowest_ring = 0;
    IntPoint lowest;
    for (const Path& ring : rings) {
        Path path = without_repeats(ring, true);
        if (path.size() < 3) continue;
        for (const IntPoint& q : path) {
            if (kept.empty() && &q == &path.front()) {
                lowest = q;
            } else if (q.Y > lowest.Y || (q.Y == lowest.Y && q.X < lowest.X)) {
                lowest = q;
                lowest_ring = kept.size();
            }
        }
        kept.push_back(std::move(path));
    }
    if (kept.empty()) return {};
    if (grid_exact::twice_area(kept[lowest_ring]) < 0) {
        for (Path& path : kept) std::reverse(path.begin(), path.end());
    }
    if (std::fabs(requested.delta) < NEAR_ZERO) return kept;

    const ArcSteps steps = usable(requested);
    Paths out;
    out.reserve(kept.size());
    for (const Path& src : kept) out.push_back(ring_outline(src, steps));
    return out;
}

Path closed_ring(const Path& ring, const ArcSteps& requested, bool* detoured, bool cut_detours) {
    if (detoured) *detoured = false;
    const Path src = without_repeats(ring, true);
    if (src.size() < 3) return {};
    if (std::fabs(requested.delta) < NEAR_ZERO) return src;
    return ring_outline(src, usable(requested), detoured, cut_detours);
}

Paths open_round(const Path& polyline, const ArcSteps& requested, bool* detoured) {
    if (detoured) *detoured = false;
    const Path src = without_repeats(polyline, false);
    if (src.empty() || !(requested.delta > 0.0)) return {};
    const ArcSteps steps = usable(requested);
    const std::size_t len = src.size();
    Outline outline(src, steps);
    if (len == 1) {
        outline.circle(src[0]);
        return {outline.take()};
    }
    std::vector<Vector>& normals = outline.normals();
    normals.reserve(len);
    std::vector<double> lengths(len - 1);
    for (std::size_t j = 0; j + 1 < len; ++j) {
        normals.push_back(unit_normal(src[j], src[j + 1]));
        lengths[j] = distance(src[j], src[j + 1]);
    }
    normals.push_back(normals[len - 2]);

    // Along one side, round the far end, back along the other side, round the near end.
    std::size_t k = 0;
    for (std::size_t j = 1; j + 1 < len; ++j) {
        outline.join(j, k, j - 1, lengths[k], lengths[j]);
    }
    k = len - 2;
    const Vector end_normal = normals[len - 2];
    outline.arc(src[len - 1], end_normal, {-end_normal.x, -end_normal.y}, PI);

    // Walking back, the normal of the edge from j + 1 to j is the reverse of edge j's.
    for (std::size_t j = len - 1; j > 0; --j) normals[j] = {-normals[j - 1].x, -normals[j - 1].y};
    normals[0] = {-normals[1].x, -normals[1].y};
    k = len - 1;
    for (std::size_t j = len - 2; j > 0; --j) {
        outline.join(j, k, j + 1, lengths[k - 1], lengths[j - 1]);
    }
    outline.arc(src[0], normals[1], {-normals[1].x, -normals[1].y}, PI);
    Path out = outline.take();
    if (detoured) *detoured = outline.detoured() && !cut_spikes(out, outline.spikes());
    return {std::move(out)};
}

}  // namespace morvik::geom::ops::offset_contours
