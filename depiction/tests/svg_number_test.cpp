#include "geom/svg_number.hpp"

#include <gtest/gtest.h>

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

TEST(SvgNumber, RingTextAppendsWhatPolygonToSvgDReturns) {
    std::string d = "x";
    append_polygon_svg_d(d, {{0, 0}, {1, 1}});
    EXPECT_EQ(d, "x");
    append_polygon_svg_d(d, {{0, 0}, {1, 0}, {1, 1}});
    EXPECT_EQ(d, "xM 0.00 0.00 L 1.00 0.00 L 1.00 1.00 Z");
}

}  // namespace
}  // namespace morvik::geom
