// 32-bit integer arithmetic as the reference platform does it: additions, subtractions and
// multiplications that wrap in two's complement, and the narrowing of a double to a 32-bit int.
#pragma once

#include <cmath>
#include <cstdint>

namespace morvik::core::javacompat {

constexpr std::int32_t wrap_add(std::int32_t a, std::int32_t b) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

constexpr std::int32_t wrap_sub(std::int32_t a, std::int32_t b) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

constexpr std::int32_t wrap_mul(std::int32_t a, std::int32_t b) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

constexpr std::int32_t wrap_neg(std::int32_t a) noexcept { return wrap_sub(0, a); }

// |a|, where the smallest value stays itself.
constexpr std::int32_t wrap_abs(std::int32_t a) noexcept { return a < 0 ? wrap_neg(a) : a; }

// The double truncated toward zero, saturating at the 32-bit limits; NaN gives 0.
inline std::int32_t double_to_int(double v) noexcept {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<std::int32_t>(v);
}

}  // namespace morvik::core::javacompat
