#include "geom/svg_number.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "geom/geom.hpp"

namespace morvik::geom {
namespace {

// The exact decimal rounding of the standard formatter, ties to even on the exact double.
std::string reference(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0.0 ? "-inf" : "inf";
    char buffer[330];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value,
                                       std::chars_format::fixed, 2);
    return std::string(buffer, written.ptr);
}

// Ordinary coordinates are rounded with integer arithmetic on the double's bits; the text must
// be the standard formatter's: ties to even, minus signs on negative values that round to zero,
// and the large and special values.
TEST(SvgNumber, MatchesTheExactDecimalRounding) {
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> values = {0.125, 2.675, 0.005, 0.015, 0.025, 1.005, 0.375, 12.345,
                                  -0.001, -0.0, 0.0, -2.4e-16, 1e-300, 4.9e-324, 0.0049999,
                                  0.00500001, 99.995, 999999.995, 1099511627775.995, 0x1p40,
                                  1e20, -1e300, inf, -inf, std::nan(""), 0x1p-11, 0x1p-20};
    // Doubles of every size around the hundredths, including exact halves of a hundredth.
    std::uint64_t state = 12345;
    for (int i = 0; i < 20000; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const double unit = static_cast<double>(state >> 11) * 0x1p-53;
        const double magnitude = std::ldexp(1.0, static_cast<int>(state % 60) - 25);
        values.push_back((i % 2 == 0 ? 1.0 : -1.0) * unit * magnitude);
        values.push_back(static_cast<double>(static_cast<std::int64_t>(state % 2000001) - 1000000) *
                         0.005);
    }
    for (const double v : values) ASSERT_EQ(svg_number(v), reference(v)) << v;
}

// The short writer against the standard formatter on millions of doubles below 2^40: random bit
// patterns of every exponent and sign, the exact halves of a hundredth (odd multiples of 1/8)
// with their neighbours on both sides, and the largest doubles below 2^40.
TEST(SvgNumber, ShortWriterMatchesTheStandardFormatterOnRandomDoubles) {
    std::uint64_t state = 0x9E3779B97F4A7C15ULL;
    const auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return state ^ (state >> 29);
    };
    char text[SHORT_SVG_NUMBER];
    const auto check = [&text](double v) {
        ASSERT_TRUE(is_short_svg_number(v)) << v;
        const std::string written(text, write_short_svg_number(text, v));
        ASSERT_EQ(written, reference(v)) << v;
    };
    for (int i = 0; i < 1'000'000; ++i) {
        // Any sign and mantissa; exponents from below 2^-1022 (subnormals) up to 2^39.
        const std::uint64_t r = next();
        const std::uint64_t biased = r % 1062;
        const std::uint64_t mantissa = next() & ((std::uint64_t{1} << 52) - 1);
        const std::uint64_t sign = (r >> 63) << 63;
        check(std::bit_cast<double>(sign | (biased << 52) | mantissa));
    }
    for (int i = 0; i < 500'000; ++i) {
        // An odd multiple of 1/8 is a tie in hundredths; both rounding directions of the quotient
        // and the doubles just beside it.
        const std::uint64_t r = next();
        const int bits = 1 + static_cast<int>(r % 43);
        const std::uint64_t k = ((next() >> (64 - bits)) | 1U) & ((std::uint64_t{1} << 43) - 1);
        const double tie = (r & 1U) != 0 ? -static_cast<double>(k) / 8 : static_cast<double>(k) / 8;
        check(tie);
        check(std::nextafter(tie, 0.0));
        check(std::nextafter(tie, tie * 2));
    }
    double top = 0x1p40;
    for (int i = 0; i < 1000; ++i) {
        top = std::nextafter(top, 0.0);
        check(top);
        check(-top);
    }
    for (const double v : {0.0, -0.0, 4.9e-324, -4.9e-324, 0x1p-1022, 0x1p-12, 0x1p-11, 0.005,
                           0.0050000000000000001, 9999.995, 9999.994999999999, 0.995, 99.995}) {
        check(v);
    }
}

TEST(SvgNumber, RingTextAppendsWhatPolygonToSvgDReturns) {
    std::string d = "x";
    append_polygon_svg_d(d, {{0, 0}, {1, 1}});
    EXPECT_EQ(d, "x");
    append_polygon_svg_d(d, {{0, 0}, {1, 0}, {1, 1}});
    EXPECT_EQ(d, "xM 0.00 0.00 L 1.00 0.00 L 1.00 1.00 Z");
}

}  // namespace
}  // namespace morvik::geom
