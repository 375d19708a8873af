/*
 * Checks how PlotDot turns a score into concentric disks and merges the disks of several atoms
 * into one paint list. With four levels, a centre disk of radius 0.5 carries the score itself, and
 * rings around it carry lower levels with the score's sign. disks() then orders the result by
 * magnitude, so the tests compare whole lists, order included. Expected radii have full double
 * precision, so merely reordering the arithmetic can fail them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

#include "plotdot/plot_dot.hpp"

namespace morvik::plotdot {
namespace {

TEST(PlotDot, ZeroLevelsBehaveAsOne) {
    const PlotDot dot(0);
    EXPECT_EQ(std::vector<double>(dot.fractions().begin(), dot.fractions().end()),
              std::vector<double>{1.0});
    EXPECT_EQ(dot.rings(0.5), (std::vector<DotRing>{{1.0, 0.5}}));
}

struct RingsCase {
    double z;
    std::vector<DotRing> rings;
};

class PlotDotRings : public testing::TestWithParam<RingsCase> {};

TEST_P(PlotDotRings, FourLevels) {
    EXPECT_EQ(PlotDot(4).rings(GetParam().z), GetParam().rings);
}

INSTANTIATE_TEST_SUITE_P(
    Scores, PlotDotRings,
    testing::Values(
        RingsCase{0.6, {{0.5, 0.6}, {0.5916079783099616, 0.5}, {0.7745966692414834, 0.25}}},
        RingsCase{-1.0,
                  {{0.5, -1.0}, {0.7071067811865476, -0.75}, {0.8660254037844386, -0.5},
                   {1.0, -0.25}}},
        RingsCase{0.2, {{0.5, 0.2}}},                 // the central disk alone, wider than sqrt(0.2)
        RingsCase{0.25, {{0.5, 0.25}, {0.5, 0.25}}},  // outermost ring coincides with the centre
        RingsCase{0.04, {}}, RingsCase{-0.049, {}}));

TEST(PlotDot, NanScoreDrawsTheCentralDiskOnly) {
    const auto rings = PlotDot(4).rings(std::nan(""));
    ASSERT_EQ(rings.size(), 1U);
    EXPECT_EQ(rings[0].radius, 0.5);
    EXPECT_TRUE(std::isnan(rings[0].color));
}

TEST(PlotDot, DisksUseTheShorterListAndPaintLargerMagnitudesLast) {
    // The 0.9 has no coordinates and 0.0 draws nothing, so the three expected disks come from 0.6.
    const std::vector<double> zs = {0.6, 0.0, 0.9};
    const std::vector<geom::Point> coords = {{3, 4}, {5, 6}};
    const std::vector<ShadeDisk> expected = {{0.7745966692414834, 0.25, 3, 4},
                                             {0.5916079783099616, 0.5, 3, 4},
                                             {0.5, 0.6, 3, 4}};
    EXPECT_EQ(PlotDot(4).disks(zs, coords), expected);
}

TEST(PlotDot, DisksOfSeveralAtomsInterleaveAndTiesKeepAtomOrder) {
    const std::vector<double> zs = {0.6, -0.6, 0.3};
    const std::vector<geom::Point> coords = {{0, 0}, {1, 1}, {2, 2}};
    // At magnitude 0.25 the third atom's narrower disk comes first; the equal pairs from 0.6 and
    // -0.6 stay in atom order.
    const std::vector<ShadeDisk> expected = {
        {0.5477225575051661, 0.25, 2, 2},   {0.7745966692414834, 0.25, 0, 0},
        {0.7745966692414834, -0.25, 1, 1},  {0.5, 0.3, 2, 2},
        {0.5916079783099616, 0.5, 0, 0},    {0.5916079783099616, -0.5, 1, 1},
        {0.5, 0.6, 0, 0},                   {0.5, -0.6, 1, 1},
    };
    EXPECT_EQ(PlotDot(4).disks(zs, coords), expected);
}

TEST(PlotDot, NanValuesKeepEveryDiskAndTheComparableOrder) {
    const double nan = std::nan("");
    const std::vector<double> zs = {0.6, nan, -1.0, nan, 0.3};
    const std::vector<geom::Point> coords = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
    const auto disks = PlotDot(4).disks(zs, coords);
    EXPECT_EQ(disks.size(), 3U + 1U + 4U + 1U + 2U);
    // The disks without NaN stay in non-decreasing magnitude order among themselves.
    double last = 0.0;
    for (const ShadeDisk& d : disks) {
        // Comparisons with NaN are false, so a NaN would fail EXPECT_LE and then spoil last for
        // the disks after it.
        if (std::isnan(d.color_z)) continue;
        EXPECT_LE(last, std::fabs(d.color_z));
        last = std::fabs(d.color_z);
    }
}

TEST(PlotDot, LevelCountTooLargeToHoldFailsWithoutOutput) {
    EXPECT_THROW(static_cast<void>(PlotDot(std::numeric_limits<std::size_t>::max())), std::length_error);
}

}  // namespace
}  // namespace morvik::plotdot
