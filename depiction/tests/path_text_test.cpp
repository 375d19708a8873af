#include "geom/ops/path_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "geom/geom.hpp"

namespace morvik::geom::ops {
namespace {

std::string fast_text(const Ring& ring) {
    std::string d;
    append_ring_path_d(d, ring);
    return d;
}

// The fast writer gives exactly the general writer's text: ties to even on the exact double,
// minus signs on negative values that round to zero, and the large and special values.
TEST(PathText, MatchesTheGeneralWriter) {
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
    for (std::size_t i = 0; i + 2 < values.size(); i += 3) {
        const Ring ring{{values[i], values[i + 1]}, {values[i + 2], values[i]},
                        {values[i + 1], values[i + 2]}};
        ASSERT_EQ(fast_text(ring), polygon_to_svg_d(ring)) << values[i] << " " << values[i + 1]
                                                            << " " << values[i + 2];
    }
}

TEST(PathText, ShortRingsWriteNothing) {
    EXPECT_EQ(fast_text({{0, 0}, {1, 1}}), "");
    EXPECT_EQ(fast_text({{0, 0}, {1, 0}, {1, 1}}), "M 0.00 0.00 L 1.00 0.00 L 1.00 1.00 Z");
}

}  // namespace
}  // namespace morvik::geom::ops
