// The hash codes of coordinates and points that the reference platform gives them.
#pragma once

#include <bit>
#include <cstdint>

#include "graph/kvector.hpp"

namespace morvik::alg_common::jhash {

// The raw 64-bit pattern with its upper half XORed into its lower half (no NaN or -0.0
// normalisation).
constexpr std::uint32_t hash_double(double d) noexcept {
    const auto bits = std::bit_cast<std::uint64_t>(d);
    return static_cast<std::uint32_t>(bits ^ (bits >> 32));
}

// The 32 bits mirrored: bit 0 becomes bit 31.
constexpr std::uint32_t reverse_bits(std::uint32_t v) noexcept {
    v = ((v >> 1) & 0x55555555u) | ((v & 0x55555555u) << 1);
    v = ((v >> 2) & 0x33333333u) | ((v & 0x33333333u) << 2);
    v = ((v >> 4) & 0x0F0F0F0Fu) | ((v & 0x0F0F0F0Fu) << 4);
    v = ((v >> 8) & 0x00FF00FFu) | ((v & 0x00FF00FFu) << 8);
    return (v >> 16) | (v << 16);
}

// hash(x) + reverse(hash(y)), wrapping.
constexpr std::uint32_t hash_point(const graph::KVector& p) noexcept {
    return hash_double(p.x) + reverse_bits(hash_double(p.y));
}

}  // namespace morvik::alg_common::jhash
