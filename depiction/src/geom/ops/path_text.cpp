#include "geom/ops/path_text.hpp"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "geom/svg_number.hpp"

namespace morvik::geom::ops {
namespace {

// Magnitudes from this one up go through the general writer.
constexpr double FAST_LIMIT = 0x1p40;
// Magnitudes below this one are 0.00 (times 100 they are far below one half).
constexpr double ZERO_LIMIT = 0x1p-20;

// The value in hundredths, rounded to nearest with ties to even from the exact double: a normal
// double is m * 2^(b - 1075) with the 53-bit integer m and the biased exponent b, so
// |value| * 100 = m * 100 * 2^-(1075 - b), and m * 100 < 2^60 fits in 64 bits.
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

void append_number(std::string& out, double value) {
    const double magnitude = std::fabs(value);
    if (!(magnitude < FAST_LIMIT)) {
        append_svg_number(out, value);  // large, infinite or not a number
        return;
    }
    if (std::signbit(value)) out += '-';
    const std::uint64_t h = magnitude < ZERO_LIMIT ? 0 : hundredths(magnitude);
    char buffer[24];
    const std::to_chars_result whole = std::to_chars(buffer, buffer + sizeof buffer, h / 100U);
    out.append(buffer, whole.ptr);
    const auto cents = static_cast<unsigned>(h % 100U);
    out += '.';
    out += static_cast<char>('0' + cents / 10U);
    out += static_cast<char>('0' + cents % 10U);
}

}  // namespace

void append_ring_path_d(std::string& out, const Ring& ring) {
    if (ring.size() < 3) return;
    out.reserve(out.size() + ring.size() * 16 + 2);
    out += "M ";
    append_number(out, ring.front().x);
    out += ' ';
    append_number(out, ring.front().y);
    for (std::size_t i = 1; i < ring.size(); ++i) {
        out += " L ";
        append_number(out, ring[i].x);
        out += ' ';
        append_number(out, ring[i].y);
    }
    out += " Z";
}

}  // namespace morvik::geom::ops
