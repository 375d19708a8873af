// Maxima and minima of doubles that ignore a NaN operand, as the layout utilities and the simple
// algorithms use them.
#pragma once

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

}  // namespace morvik::core::duvaved
