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

// Writes the number at `at` and returns the end, or nullptr when it needs the general writer.
char* write_number(char* at, double value) {
    const double magnitude = std::fabs(value);
    if (!(magnitude < FAST_LIMIT)) return nullptr;  // large, infinite or not a number
    if (std::signbit(value)) *at++ = '-';
    const std::uint64_t h = magnitude < ZERO_LIMIT ? 0 : hundredths(magnitude);
    at = std::to_chars(at, at + 16, h / 100U).ptr;
    const auto cents = static_cast<unsigned>(h % 100U);
    at[0] = '.';
    at[1] = static_cast<char>('0' + cents / 10U);
    at[2] = static_cast<char>('0' + cents % 10U);
    return at + 3;
}

// Appends `prefix`, x, a space and y.
void append_point(std::string& out, const char* prefix, const Point& p) {
    // Prefix, two signs, two 13-digit integral parts, two decimal parts and a space.
    char buffer[48];
    char* at = buffer;
    for (; *prefix != '\0'; ++prefix) *at++ = *prefix;
    char* end = write_number(at, p.x);
    if (end != nullptr) {
        *end++ = ' ';
        end = write_number(end, p.y);
    }
    if (end != nullptr) {
        out.append(buffer, end);
        return;
    }
    out.append(buffer, at);
    append_svg_number(out, p.x);
    out += ' ';
    append_svg_number(out, p.y);
}

}  // namespace

void append_ring_path_d(std::string& out, const Ring& ring) {
    if (ring.size() < 3) return;
    out.reserve(out.size() + ring.size() * 16 + 2);
    append_point(out, "M ", ring.front());
    for (std::size_t i = 1; i < ring.size(); ++i) append_point(out, " L ", ring[i]);
    out += " Z";
}

}  // namespace morvik::geom::ops
