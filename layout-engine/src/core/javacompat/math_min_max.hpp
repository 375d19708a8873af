// Minimum and maximum of doubles as the reference platform's Math.min and Math.max give them: NaN
// when either operand is NaN, and -0.0 below +0.0.
#pragma once

#include <cmath>
#include <limits>

namespace morvik::core::javacompat {

constexpr double math_min(double a, double b) noexcept {
    if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<double>::quiet_NaN();
    if (a == b) return std::signbit(a) ? a : b;
    return a < b ? a : b;
}

constexpr double math_max(double a, double b) noexcept {
    if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<double>::quiet_NaN();
    if (a == b) return std::signbit(a) ? b : a;
    return a > b ? a : b;
}

}  // namespace morvik::core::javacompat
