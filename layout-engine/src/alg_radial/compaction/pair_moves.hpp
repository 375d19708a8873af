// How many level moves a pair of boxes provably keeps its overlap test answer, while each box moves
// along its ray from the root's centre: the loops of overlap removal and compaction take that many
// moves at once instead of testing after every one.
//
// A move changes a box's coordinates by the step times its ray's direction (times the number of
// moves it makes per level move), up to small errors: the square root and division of the move,
// the rounding of the new position, and the turning of the ray that this rounding causes over many
// moves. DIRECTION_SLACK, a share of the step per move, covers them all as long as the boxes stay
// at least two steps from the root's centre and `drift_moves` bounds the number of moves.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "graph/kvector.hpp"

namespace morvik::alg_radial::compaction {

inline constexpr double DIRECTION_SLACK = 0x1p-7;
// Relative slack on distances computed from coordinates (each a few roundings off).
inline constexpr double ROUNDING_SLACK = 0x1p-40;
inline constexpr std::int64_t MANY_MOVES = std::int64_t{1} << 40;

// A box (top-left corner and size) and the change of its coordinates per level move without the
// step: its ray's unit direction (outward or inward) times its moves per level move; 0 for a box
// that does not move.
struct RayBox {
    double x, y, w, h;
    double ux = 0.0;
    double uy = 0.0;
    double times = 0.0;
};

// A box moving along its ray from `origin` (a box on the origin stays).
inline RayBox ray_box(double x, double y, double w, double h, graph::KVector origin, double times, bool inward) noexcept {
    RayBox b{x, y, w, h};
    const double vx = (x + w / 2.0) - origin.x;
    const double vy = (y + h / 2.0) - origin.y;
    const double length = std::sqrt(vx * vx + vy * vy);
    if (length == 0.0 || !std::isfinite(length)) return b;
    const double sign = inward ? -1.0 : 1.0;
    b.ux = sign * vx / length * times;
    b.uy = sign * vy / length * times;
    b.times = times;
    return b;
}

// The whole number of moves, less one, before `room` is used up at `rate` per move; 0 when nothing
// can be promised.
inline std::int64_t moves_before(double room, double rate) noexcept {
    if (!(room > 0.0) || !(rate > 0.0)) return 0;
    const double moves = room / rate;
    if (!(moves >= 2.0)) return 0;
    return moves >= static_cast<double>(MANY_MOVES) ? MANY_MOVES : static_cast<std::int64_t>(moves) - 1;
}

namespace pair_detail {

inline double rounding_slack(const RayBox& a, const RayBox& b, double spacing) noexcept {
    return ROUNDING_SLACK * (std::fabs(a.x) + std::fabs(a.y) + std::fabs(b.x) + std::fabs(b.y) + std::fabs(a.w) +
                             std::fabs(a.h) + std::fabs(b.w) + std::fabs(b.h) + std::fabs(spacing) + 1.0);
}
// How fast the difference of a coordinate of the two boxes may change per level move.
inline double rate(double ua, double ub, const RayBox& a, const RayBox& b, double step) noexcept {
    return step * (std::fabs(ua - ub) + DIRECTION_SLACK * (a.times + b.times));
}

}  // namespace pair_detail

// Moves within which the boxes, grown by spacing/2 on every side, cannot come to overlap: an
// overlap needs the gaps between them across x and across y both below 0 (for grown sizes that are
// not negative; otherwise nothing is promised).
inline std::int64_t moves_apart(const RayBox& a, const RayBox& b, double spacing, double step) noexcept {
    if (!(a.w + spacing >= 0.0 && a.h + spacing >= 0.0 && b.w + spacing >= 0.0 && b.h + spacing >= 0.0)) return 0;
    const double gap_x = std::max(b.x - a.x - a.w - spacing, a.x - b.x - b.w - spacing);
    const double gap_y = std::max(b.y - a.y - a.h - spacing, a.y - b.y - b.h - spacing);
    const double slack = pair_detail::rounding_slack(a, b, spacing);
    return std::max(moves_before(gap_x - slack, pair_detail::rate(a.ux, b.ux, a, b, step)),
                    moves_before(gap_y - slack, pair_detail::rate(a.uy, b.uy, a, b, step)));
}

// Moves within which the boxes, overlapping now, keep overlapping with centres that differ: every
// strict inequality of the overlap test that holds keeps its margin, and one coordinate of the
// centres keeps apart.
inline std::int64_t moves_overlapping(const RayBox& a, const RayBox& b, double spacing, double step) noexcept {
    const double half = spacing / 2.0;
    const auto margin = [&](double p, double pw, double q, double qw) {
        // The grown intervals [p, p + pw] and [q, q + qw]: the left end of one strictly inside the other.
        const double x1 = p - half;
        const double w1 = pw + spacing;
        const double x2 = q - half;
        const double w2 = qw + spacing;
        if (x2 < x1 && x1 < x2 + w2) return std::min(x1 - x2, x2 + w2 - x1);
        if (x1 < x2 && x2 < x1 + w1) return std::min(x2 - x1, x1 + w1 - x2);
        return 0.0;
    };
    const double slack = pair_detail::rounding_slack(a, b, spacing);
    const double rate_x = pair_detail::rate(a.ux, b.ux, a, b, step);
    const double rate_y = pair_detail::rate(a.uy, b.uy, a, b, step);
    const std::int64_t apart_centres =
        std::max(moves_before(std::fabs((a.x + a.w / 2.0) - (b.x + b.w / 2.0)) - slack, rate_x),
                 moves_before(std::fabs((a.y + a.h / 2.0) - (b.y + b.h / 2.0)) - slack, rate_y));
    return std::min({moves_before(margin(a.x, a.w, b.x, b.w) - slack, rate_x),
                     moves_before(margin(a.y, a.h, b.y, b.h) - slack, rate_y), apart_centres});
}

// Moves that keep the turning of a box's ray by rounding within the slack, for a box whose
// distance from the origin stays at least `nearest` over them (its coordinates, size and the
// origin's coordinates summing to at most `magnitude`).
inline std::int64_t drift_moves(double magnitude, double nearest) noexcept {
    // Each move turns the ray by at most about two units in the last place of the coordinates
    // over the distance from the origin.
    const double turn = magnitude * 0x1p-50 / nearest;
    return moves_before(DIRECTION_SLACK / 4.0, turn);
}

}  // namespace morvik::alg_radial::compaction
