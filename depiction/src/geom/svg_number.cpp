#include "geom/svg_number.hpp"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace morvik::geom {
namespace {

// Magnitudes from this one up go through the general formatter.
constexpr double FAST_LIMIT = 0x1p40;
// "00" "01" ... "99".
constexpr auto DIGIT_PAIRS = [] {
    std::array<char, 200> pairs{};
    for (int k = 0; k < 100; ++k) {
        pairs[static_cast<std::size_t>(2 * k)] = static_cast<char>('0' + k / 10);
        pairs[static_cast<std::size_t>(2 * k + 1)] = static_cast<char>('0' + k % 10);
    }
    return pairs;
}();
// Magnitudes below this one are 0.00 (times 100 they are far below one half).
constexpr double ZERO_LIMIT = 0x1p-20;

// The magnitude in hundredths, rounded to nearest with ties to even from the exact double: a
// normal double is m * 2^(b - 1075) with the 53-bit integer m and the biased exponent b, so
// magnitude * 100 = m * 100 * 2^-(1075 - b), and m * 100 < 2^60 fits in 64 bits.
std::uint64_t hundredths(double magnitude) {
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const auto biased = static_cast<int>((bits >> 52) & 0x7FFU);
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const std::uint64_t scaled = m * 100U;
    const int shift = 1075 - biased;  // 13 ... 1075 - 1002 for magnitudes in the fast range
    if (shift >= 64) return 0;
    const std::uint64_t q = scaled >> shift;
    const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    return q + ((rest > half || (rest == half && (q & 1U) != 0)) ? 1U : 0U);
}

}  // namespace

bool is_short_svg_number(double value) { return std::fabs(value) < FAST_LIMIT; }

char* write_short_svg_number(char* at, double value) {
    const double magnitude = std::fabs(value);
    if (std::signbit(value)) *at++ = '-';
    const std::uint64_t h = magnitude < ZERO_LIMIT ? 0 : hundredths(magnitude);
    const std::uint64_t whole = h / 100U;
    if (whole < 10000U) {
        // Drawing coordinates: up to four digits, written from a table of digit pairs.
        const auto w = static_cast<unsigned>(whole);
        if (w >= 100U) {
            if (w >= 1000U) *at++ = DIGIT_PAIRS[2 * (w / 100U)];
            *at++ = DIGIT_PAIRS[2 * (w / 100U) + 1];
            at[0] = DIGIT_PAIRS[2 * (w % 100U)];
            at[1] = DIGIT_PAIRS[2 * (w % 100U) + 1];
            at += 2;
        } else {
            if (w >= 10U) *at++ = DIGIT_PAIRS[2 * w];
            *at++ = DIGIT_PAIRS[2 * w + 1];
        }
    } else {
        at = std::to_chars(at, at + 14, whole).ptr;
    }
    const auto cents = static_cast<unsigned>(h % 100U);
    at[0] = '.';
    at[1] = DIGIT_PAIRS[2 * cents];
    at[2] = DIGIT_PAIRS[2 * cents + 1];
    return at + 3;
}

void append_svg_number(std::string& out, double value) {
    if (is_short_svg_number(value)) {
        char buffer[SHORT_SVG_NUMBER];
        out.append(buffer, write_short_svg_number(buffer, value));
        return;
    }
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0.0 ? "-inf" : "inf";
        return;
    }
    // The largest finite double has 309 integral digits; sign, point and two decimals fit too.
    char buffer[330];
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    if (written.ec != std::errc{}) {
        out += "NaN";  // cannot happen: the buffer holds every finite double
        return;
    }
    out.append(buffer, written.ptr);
}

std::string svg_number(double value) {
    std::string text;
    append_svg_number(text, value);
    return text;
}

}  // namespace morvik::geom
