// Points as keys of hash maps that are only probed, never iterated: keyed by the raw bit patterns
// of their coordinates, so 0.0 and -0.0 are different keys and a NaN point finds itself.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "graph/kvector.hpp"

namespace morvik::alg_common::vovav {

struct PointKey {
    std::uint64_t x = 0;
    std::uint64_t y = 0;

    static constexpr PointKey of(const graph::KVector& p) noexcept {
        return {std::bit_cast<std::uint64_t>(p.x), std::bit_cast<std::uint64_t>(p.y)};
    }
    friend constexpr bool operator==(const PointKey&, const PointKey&) = default;
};

struct PointKeyHash {
    std::size_t operator()(const PointKey& k) const noexcept {
        std::uint64_t h = k.x * 0x9E3779B97F4A7C15ULL;
        h ^= (k.y + 0x632BE59BD9B4E019ULL) * 0xC2B2AE3D27D4EB4FULL;
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

// A map from points to values that is only probed and filled.
template <class V>
using PointMap = std::unordered_map<PointKey, V, PointKeyHash>;

}  // namespace morvik::alg_common::vovav
