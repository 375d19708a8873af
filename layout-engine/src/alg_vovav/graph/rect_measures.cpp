/*
 * Measures two rectangles one axis at a time: a negative axis gap means their spans overlap there,
 * a positive one is free space.
 */
#include "alg_vovav/graph/rect_measures.hpp"

#include <cmath>

#include "core/duvaved/float_ops.hpp"

namespace morvik::alg_vovav::graph {

using morvik::graph::RuvRectangle;

namespace {

// Keeps rounding noise on touching borders from counting: a gap of -0.000001 is still no overlap.
constexpr double OVERLAP_EPSILON = 1e-5;

bool overlapping_axis(double gap) noexcept { return gap < 0.0 && std::fabs(gap) > OVERLAP_EPSILON; }

}  // namespace

double signed_rect_distance(const RuvRectangle& a, const RuvRectangle& b) noexcept {
    const double sx = larger_or_first(a.x - (b.x + b.width), b.x - (a.x + a.width));
    const double sy = larger_or_first(a.y - (b.y + b.height), b.y - (a.y + a.height));
    if (overlapping_axis(sx) != overlapping_axis(sy)) return core::duvaved::max_ignoring_nan(sx, sy);
    // With gaps -3 and -4 the result is -5.
    const double n = std::sqrt(sx * sx + sy * sy);
    return sx > OVERLAP_EPSILON ? n : -n;
}

double overlap_scale_factor(const RuvRectangle& a, const RuvRectangle& b) noexcept {
    double dx = (a.x + a.width / 2.0) - (b.x + b.width / 2.0);
    double dy = (a.y + a.height / 2.0) - (b.y + b.height / 2.0);
    const double gx = smaller_or_first(std::fabs(a.x - (b.x + b.width)), std::fabs(a.x + a.width - b.x));
    const double gy = smaller_or_first(std::fabs(a.y - (b.y + b.height)), std::fabs(a.y + a.height - b.y));
    if (std::fabs(dx) > a.width / 2.0 + b.width / 2.0 || std::fabs(dy) > a.height / 2.0 + b.height / 2.0) return 1.0;
    if (dx == 0.0 && dy == 0.0) return 0.0;
    if (dx == 0.0) return 1.0 + gy / std::fabs(dy);
    if (dy == 0.0) return 1.0 + gx / std::fabs(dx);
    // The axis needing less growth decides: 10 by 10 boxes with centres offset by 6 and 8 have
    // depths 4 and 2, so min(4/6, 2/8) gives 1.25 and the offset 7.5 and 10.
    return 1.0 + smaller_or_first(gx / std::fabs(dx), gy / std::fabs(dy));
}

}  // namespace morvik::alg_vovav::graph
