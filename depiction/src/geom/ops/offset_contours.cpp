#include "geom/ops/offset_contours.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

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

    // The outline without repeated consecutive points (nearby arc points can round together).
    Path take() {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < out_.size(); ++i) {
            if (kept == 0 || out_[i] != out_[kept - 1]) out_[kept++] = out_[i];
        }
        while (kept > 1 && out_[kept - 1] == out_[0]) --kept;
        out_.resize(kept);
        return std::move(out_);
    }

    // The join at vertex j between the edge whose normal is normals[k] (arriving at j, of length
    // len_in when `adjacent`) and the edge leaving j with normals[j] (of length len_out).
    // k becomes j unless the edges run straight on.
    void join(std::size_t j, std::size_t& k, bool adjacent, double len_in, double len_out) {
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
        if (sin_a * d < 0.0) {
            // The moved edges cross. Their crossing lies within both when each edge is at least
            // twice as long as the stretch the crossing cuts off it; otherwise detour through p.
            const double one_plus_cos = 1.0 + cos_a;
            if (adjacent && one_plus_cos > 1e-9 &&
                std::fabs(d) * std::fabs(sin_a) <= 0.5 * std::min(len_in, len_out) * one_plus_cos) {
                const double f = d / one_plus_cos;
                out_.push_back({round_away(static_cast<double>(p.X) + (nk.x + nj.x) * f),
                                round_away(static_cast<double>(p.Y) + (nk.y + nj.y) * f)});
            } else {
                out_.push_back(moved(p, nk, d));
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
};

// A step angle no finer than the grid can show (about two grid steps between arc points).
ArcSteps usable(ArcSteps steps) {
    steps.theta = std::max(steps.theta, 2.0 / std::fabs(steps.delta));
    return steps;
}

// The outline of a ring of at least 3 distinct points, without repeated consecutive points.
Path ring_outline(const Path& src, const ArcSteps& steps, bool* detoured = nullptr) {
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
    std::size_t k = len - 1;
    for (std::size_t j = 0; j < len; ++j) {
        const bool adjacent = k == (j == 0 ? len - 1 : j - 1);
        outline.join(j, k, adjacent, lengths[k], lengths[j]);
    }
    if (detoured) *detoured = outline.detoured();
    return outline.take();
}

}  // namespace

__int128 twice_area(const ClipperLib::Path& ring) {
    __int128 sum = 0;
    const std::size_t n = ring.size();
    for (std::size_t i = 0, prev = n - 1; i < n; prev = i++) {
        sum += static_cast<__int128>(ring[prev].X) * ring[i].Y -
               static_cast<__int128>(ring[i].X) * ring[prev].Y;
    }
    return sum;
}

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
    if (twice_area(kept[lowest_ring]) < 0) {
        for (Path& path : kept) std::reverse(path.begin(), path.end());
    }
    if (std::fabs(requested.delta) < NEAR_ZERO) return kept;

    const ArcSteps steps = usable(requested);
    Paths out;
    out.reserve(kept.size());
    for (const Path& src : kept) out.push_back(ring_outline(src, steps));
    return out;
}

Path closed_ring(const Path& ring, const ArcSteps& requested, bool* detoured) {
    if (detoured) *detoured = false;
    const Path src = without_repeats(ring, true);
    if (src.size() < 3) return {};
    if (std::fabs(requested.delta) < NEAR_ZERO) return src;
    return ring_outline(src, usable(requested), detoured);
}

Paths open_round(const Path& polyline, const ArcSteps& requested) {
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
        outline.join(j, k, k == j - 1, lengths[k], lengths[j]);
    }
    k = len - 2;
    const Vector end_normal = normals[len - 2];
    outline.arc(src[len - 1], end_normal, {-end_normal.x, -end_normal.y}, PI);

    // Walking back, the normal of the edge from j + 1 to j is the reverse of edge j's.
    for (std::size_t j = len - 1; j > 0; --j) normals[j] = {-normals[j - 1].x, -normals[j - 1].y};
    normals[0] = {-normals[1].x, -normals[1].y};
    k = len - 1;
    for (std::size_t j = len - 2; j > 0; --j) {
        outline.join(j, k, k == j + 1, lengths[k - 1], lengths[j - 1]);
    }
    outline.arc(src[0], normals[1], {-normals[1].x, -normals[1].y}, PI);
    return {outline.take()};
}

}  // namespace morvik::geom::ops::offset_contours
