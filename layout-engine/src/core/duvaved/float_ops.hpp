// Maxima and minima of doubles that ignore a NaN operand, as the layout utilities and the simple
// algorithms use them.
#pragma once

#include <cfloat>
#include <cmath>

namespace morvik::core::duvaved {

// The larger operand; when one operand is NaN, the other one.
constexpr double max_ignoring_nan(double a, double b) noexcept {
    if (std::isnan(a)) return b;
    if (std::isnan(b)) return a;
    return a < b ? b : a;
}

// The smaller operand; when one operand is NaN, the other one.
constexpr double min_ignoring_nan(double a, double b) noexcept {
    if (std::isnan(a)) return b;
    if (std::isnan(b)) return a;
    return b < a ? b : a;
}

// The value rounded to the nearest 32-bit float and widened back; magnitudes beyond the float
// range become infinities of their sign, as the float conversion of IEEE 754 gives them.
inline double rounded_to_float(double v) noexcept {
    // FLT_MAX plus half a unit in its last place: from here on the rounding gives infinity.
    constexpr double OVERFLOW_BOUND = static_cast<double>(FLT_MAX) + 0x1p103;
    if (v >= OVERFLOW_BOUND) return HUGE_VAL;
    if (v <= -OVERFLOW_BOUND) return -HUGE_VAL;
    return static_cast<double>(static_cast<float>(v));
}

}  // namespace morvik::core::duvaved
