// The tolerant three-way comparison of doubles that the VOVaV geometry and the circumcircle test
// share.
#pragma once

#include <cmath>

namespace morvik::alg_common::vovav {

// The tolerance of every geometric test of the VOVaV algorithms.
inline constexpr double TOLERANCE = 1e-4;

// 0 when a and b are equal, within the tolerance or both NaN; else -1 or +1, a lone NaN counting
// as the greater.
constexpr int fuzzy_compare(double a, double b, double tolerance) noexcept {
    if (a == b || std::fabs(a - b) <= tolerance || (std::isnan(a) && std::isnan(b))) return 0;
    if (a < b) return -1;
    if (a > b) return 1;
    return std::isnan(a) ? 1 : -1;
}

}  // namespace morvik::alg_common::vovav
