// Exact sums of products of doubles, rounded once: shoelace areas of rings and turns of three
// points, right for any finite doubles (near the origin or far from it, thin or not).
//
// A double is an integer times a power of two, so is a product of two, and so is a sum of
// products once its terms share the smallest power: the sum is kept as such an integer. It fits
// 256 bits while the terms span few binary orders (a ring's sum does while its coordinates span
// up to 111, as those of a thin ring round the origin do); beyond that it goes on in a long
// fixed-point accumulator that holds every product of doubles exactly.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "geom/geom.hpp"

namespace morvik::geom::ops::exact_sum {

// A signed 256-bit integer, two's complement, lowest word first.
using Int256 = std::array<std::uint64_t, 4>;

// Bits from 2^-2148 up, in 64-bit words: room for every product of doubles (the lowest bit at
// 2^-2148 or above, the highest below 2^2048) and 64 bits more for carries.
inline constexpr std::size_t WIDE_LIMBS = 68;

class Sum {
public:
    // Adds v * 2^exponent, for -2148 <= exponent <= 1942 (the range of products of doubles).
    void add(__int128 v, int exponent);
    // Adds (or subtracts) the product a * b; a factor that is not finite makes the sum NaN.
    void add_product(double a, double b);
    void subtract_product(double a, double b);
    // Adds twice the ring's signed shoelace area, Σ (x(i-1) y(i) - x(i) y(i-1)) over its points
    // (positive for a counter-clockwise ring, y up); a coordinate that is not finite makes the
    // sum NaN.
    void add_twice_area(std::span<const Point> ring);

    bool is_nan() const { return nan_; }
    // -1, 0 or 1 (0 for NaN too).
    int sign() const;
    // The sum times 2^scale rounded to the nearest double, ties to even (overflow gives an
    // infinity, a NaN sum NaN).
    double rounded(int scale = 0) const;

private:
    using Limbs = std::array<std::uint64_t, WIDE_LIMBS>;

    // Adds v * 2^exponent to the sum, or to the wide sum.
    void add_words(const Int256& v, int exponent);
    void add_wide(const Int256& v, int exponent);
    // Adds (or subtracts) m * 2^(position + MIN_EXPONENT) to the wide sum, whose words from
    // position / 64 to 2 above count.
    void accumulate(bool negative, unsigned __int128 m, int position);
    // Makes words [first, end) of the wide sum count, zeroing those not counted yet.
    void cover(std::size_t first, std::size_t end);
    // What add_twice_area's faster ways do not take, product by product in the wide sum.
    void add_products(std::span<const Point> ring);

    // The sum while it fits: small_ * 2^small_exponent_.
    Int256 small_{};
    int small_exponent_ = 0;
    // Once it outgrew small_ (which is then unused): positive_ - negative_, whose words below
    // first_ and from end_ on are 0 (and not written yet).
    bool wide_ = false;
    std::size_t first_ = WIDE_LIMBS;
    std::size_t end_ = 0;
    Limbs positive_;
    Limbs negative_;
    bool nan_ = false;
};

// The turn of a, b, c: 1 counter-clockwise (y up), -1 clockwise, 0 collinear or not finite;
// exact.
int orientation(const Point& a, const Point& b, const Point& c);

}  // namespace morvik::geom::ops::exact_sum
