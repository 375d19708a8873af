/*
 * Measures how far segment B can move along v by tracing the paths of its two ends. Each path is
 * itself a segment of length |v|, so one parametric intersection test serves throughout. B is
 * first tested at its moved place, because that outcome decides whether hits close to an end of A
 * count.
 */
#include "alg_common/ruvmath/trace_rays.hpp"

#include <cmath>
#include <limits>

namespace morvik::alg_common::ruvmath {

using graph::KVector;

std::optional<KVector> segment_intersection(const KVector& p1, const KVector& p2, const KVector& q1,
                                            const KVector& dq) noexcept {
    const KVector dp = p2 - p1;
    const KVector w = q1 - p1;
    // Zero when the segments are parallel or one has no length. Example: P (0,0)-(4,0), q1 (1,-1),
    // dq (0,2) give den 8, t 0.25, s 0.5 and the point (1,0).
    const double den = dp.x * dq.y - dp.y * dq.x;
    const double n = dp.y * w.x - dp.x * w.y;
    if (!(den == 0.0)) {
        const double t = (w.x * dq.y - w.y * dq.x) / den;
        const double s = n / den;
        // Touching ends count; a NaN fails these comparisons and yields no point.
        if (t >= 0.0 && t <= 1.0 && s >= 0.0 && s <= 1.0) return KVector{p1.x + t * dp.x, p1.y + t * dp.y};
        return std::nullopt;
    }
    if (!(n == 0.0)) return std::nullopt;
    // On a common line, an end of P lies on Q exactly when it is within half of Q's length of Q's
    // middle.
    const KVector m{q1.x + 0.5 * dq.x, q1.y + 0.5 * dq.y};
    const double h = 0.5 * dq.length();
    const double e1 = (p1 - m).length();
    const KVector p2b = p1 + dp;
    const double e2 = (p2b - m).length();
    if (e1 < e2 && e1 <= h) return p1;
    if (e2 <= h) return p2b;
    return std::nullopt;
}

namespace {

constexpr double NEAR_END = 0.05;

// Tested per axis, so an offset of (0.04, 0.04) is still near.
bool near(const KVector& p, const KVector& end) noexcept {
    return std::fabs(p.x - end.x) <= NEAR_END && std::fabs(p.y - end.y) <= NEAR_END;
}

// A hit counts when it lies near both ends of A or near neither, or when B crosses A.
bool counts(const KVector& hit, const KVector& a1, const KVector& a2, bool crosses) noexcept {
    const bool n1 = near(hit, a1);
    const bool n2 = near(hit, a2);
    // Near both ends is possible only when A spans at most 0.1 in x and in y.
    return crosses || n1 == n2;
}

}  // namespace

double trace_rays(const KVector& a1, const KVector& a2, const KVector& b1, const KVector& b2,
                  const KVector& v) noexcept {
    constexpr double INF = std::numeric_limits<double>::infinity();
    const std::optional<KVector> moved = segment_intersection(a1, a2, b1 + v, b2 - b1);
    const bool crosses = moved && !near(*moved, a1) && !near(*moved, a2);

    double result = INF;
    bool discarded = false;
    if (const std::optional<KVector> hit1 = segment_intersection(a1, a2, b1, v)) {
        if (counts(*hit1, a1, a2, crosses)) {
            const double len = (*hit1 - b1).length();
            // A NaN kept here would make the later `len < result` false and lose b2's hit.
            result = std::isnan(len) ? INF : len;
        } else {
            discarded = true;
        }
    }
    if (const std::optional<KVector> hit2 = segment_intersection(a1, a2, b2, v)) {
        const double len = (*hit2 - b2).length();
        if (discarded) {
            result = len;
        } else if (counts(*hit2, a1, a2, crosses) && len < result) {
            result = len;
        }
    }
    return result;
}

}  // namespace morvik::alg_common::ruvmath
