// Numbers in SVG path data: fixed point with exactly two decimals.
#pragma once

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace morvik::geom {

// Appends `value` with exactly two digits after the decimal point, rounded to nearest from the
// exact binary value with ties to even (0.125 -> "0.12", 2.675 -> "2.67"). Negative values keep
// their sign even when they round to zero ("-0.00"); no exponent is ever written; NaN is written
// "NaN" and the infinities "inf" and "-inf".
void append_svg_number(std::string& out, double value);

// The largest number of characters append_svg_number writes for a value below 2^40 in
// magnitude (sign, 13 integral digits, point and two decimals).
inline constexpr std::size_t SHORT_SVG_NUMBER = 17;

// True when append_svg_number writes `value` in at most SHORT_SVG_NUMBER characters through
// write_short_svg_number (finite values below 2^40 in magnitude; false for NaN).
inline bool is_short_svg_number(double value) { return std::fabs(value) < 0x1p40; }

namespace svg_number_detail {

// "00" "01" ... "99".
inline constexpr auto DIGIT_PAIRS = [] {
    std::array<char, 200> pairs{};
    for (int k = 0; k < 100; ++k) {
        pairs[static_cast<std::size_t>(2 * k)] = static_cast<char>('0' + k / 10);
        pairs[static_cast<std::size_t>(2 * k + 1)] = static_cast<char>('0' + k % 10);
    }
    return pairs;
}();

// Writes the two digits of k (below 100) at `at`.
inline void write_pair(char* at, unsigned k) { std::memcpy(at, DIGIT_PAIRS.data() + 2 * k, 2); }

// Writes k (below 100) without a leading zero; returns the end.
inline char* write_below_100(char* at, unsigned k) {
    if (k >= 10) {
        write_pair(at, k);
        return at + 2;
    }
    *at = static_cast<char>('0' + k);
    return at + 1;
}

// A finite magnitude below 2^40 in hundredths, rounded to nearest with ties to even from the
// exact double. A normal double is m * 2^(b - 1075) with the 53-bit integer m and the biased
// exponent b, so magnitude * 100 = m * 100 / 2^s with s = 1075 - b, and m * 100 < 2^60 fits in
// 64 bits. Below 2^-11 (s >= 64, zero and subnormals included) the magnitude times 100 is below
// 0.05, which rounds to 0.
inline std::uint64_t hundredths(double magnitude) {
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int shift = 1075 - static_cast<int>(bits >> 52);  // 13 and up below 2^40
    if (shift >= 64) return 0;
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const std::uint64_t scaled = m * 100U;
    // Adding one less than half the divisor, and one more when the quotient is odd, carries into
    // the quotient exactly when the rest is above one half, or is one half and the quotient odd.
    // The sum stays below 2^60 + 2^63.
    const std::uint64_t odd = (scaled >> shift) & 1U;
    return (scaled + ((std::uint64_t{1} << (shift - 1)) - 1U) + odd) >> shift;
}

}  // namespace svg_number_detail

// Writes the text of a short value (see is_short_svg_number) at `at`; returns the end. Inlined
// into the loops that write path data, where it runs for every coordinate.
[[gnu::always_inline]] inline char* write_short_svg_number(char* at, double value) {
    using namespace svg_number_detail;
    if (std::signbit(value)) *at++ = '-';
    const std::uint64_t h = hundredths(std::fabs(value));
    unsigned cents = 0;
    if (h < 1'000'000U) {
        // Drawing coordinates: up to four integral digits, written from the table of pairs in
        // 32-bit arithmetic.
        const auto h32 = static_cast<std::uint32_t>(h);
        const std::uint32_t whole = h32 / 100U;
        cents = h32 - whole * 100U;
        if (whole < 100U) {
            at = write_below_100(at, whole);
        } else {
            const std::uint32_t high = whole / 100U;
            at = write_below_100(at, high);
            write_pair(at, whole - high * 100U);
            at += 2;
        }
    } else {
        const std::uint64_t whole = h / 100U;
        cents = static_cast<unsigned>(h - whole * 100U);
        at = std::to_chars(at, at + 14, whole).ptr;
    }
    at[0] = '.';
    write_pair(at + 1, cents);
    return at + 3;
}

// The same text as a new string.
std::string svg_number(double value);

}  // namespace morvik::geom
