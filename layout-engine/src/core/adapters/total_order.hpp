// IEEE 754 total order of 64-bit floats, used wherever coordinates decide an order.
#pragma once

#include <bit>
#include <compare>
#include <cstdint>

namespace morvik::core::adapters {

// A signed key whose integer order is the total order of the doubles: negative NaNs,
// -inf, ..., -0.0, +0.0, ..., +inf, positive NaNs. Keys are equal only for equal bits.
constexpr std::int64_t total_order_key(double value) noexcept {
    auto bits = std::bit_cast<std::int64_t>(value);
    // For negative values flip every bit but the sign, so larger magnitudes sort lower.
    bits ^= static_cast<std::int64_t>(static_cast<std::uint64_t>(bits >> 63) >> 1);
    return bits;
}

constexpr std::strong_ordering total_order_cmp(double a, double b) noexcept {
    return total_order_key(a) <=> total_order_key(b);
}

}  // namespace morvik::core::adapters
