#include "geom/ops/ring_on_grid.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace morvik::geom::ops {
namespace {

struct TurnCase {
    const char* name;
    Point a, b, c;
    int turn;
};

TEST(RingOnGrid, ExactTurnWhereDoublesCancel) {
    const double ulp = std::nextafter(1.0, 2.0) - 1.0;
    const double far = 1e15;
    const TurnCase cases[] = {
        {"left", {0, 0}, {1, 0}, {1, 1}, 1},
        {"right", {0, 0}, {1, 0}, {1, -1}, -1},
        {"straight on", {0, 0}, {1, 1}, {2, 2}, 0},
        {"straight back", {0, 0}, {2, 2}, {1, 1}, 0},
        // The products cancel in doubles; the points are one ulp off the line.
        {"one ulp left", {0.5, 0.5}, {12.0, 12.0}, {24.0, 24.0 + 16 * ulp}, 1},
        {"one ulp right", {0.5, 0.5}, {12.0, 12.0}, {24.0, 24.0 - 16 * ulp}, -1},
        {"a hair past straight back", {0.1, 0.3}, {0.7, 0.9}, {0.1, std::nextafter(0.3, 1.0)}, 1},
        {"far from the origin", {far, far}, {far + 1, far}, {far + 0.125, far + 0.125}, 1},
        {"tiny and far apart", {1e-300, 0}, {1e300, 1e-300}, {-1e300, 0}, 1},
    };
    for (const TurnCase& c : cases) {
        EXPECT_EQ(exact_turn(c.a, c.b, c.c), c.turn) << c.name;
        // Reversed, the ring turns the other way.
        EXPECT_EQ(exact_turn(c.c, c.b, c.a), -c.turn) << c.name;
    }
}

TEST(RingOnGrid, LostOnGrid) {
    const std::vector<Point> triangle{{0, 0}, {10, 0}, {0, 10}};
    EXPECT_FALSE(lost_on_grid(triangle, {{0, 0}, {10, 0}, {0, 10}}, true));
    // Without area or turned the wrong way on the grid.
    EXPECT_TRUE(lost_on_grid(triangle, {{0, 0}, {0, 0}, {0, 0}}, true));
    EXPECT_TRUE(lost_on_grid(triangle, {{0, 0}, {0, 10}, {10, 0}}, true));
    // A ring that is no hole, or has no area itself, has nothing to lose.
    EXPECT_FALSE(lost_on_grid(triangle, {{0, 0}, {10, 0}, {0, 10}}, false));
    const std::vector<Point> point{{2, 2}, {2, 2}, {2, 2}};
    EXPECT_FALSE(lost_on_grid(point, {{2, 2}, {2, 2}, {2, 2}}, true));
    // A sliver whose tip turns the other way round on the grid, though the image keeps an area:
    // the ring goes out to (30, 0.25) and back along a line a hair above its way out.
    const std::vector<Point> spike{{0, 0}, {30, 0.25}, {20, 0.25}, {0, 10}};
    EXPECT_FALSE(lost_on_grid(spike, {{0, 0}, {120, 1}, {80, 1}, {0, 40}}, true));
    EXPECT_TRUE(lost_on_grid(spike, {{0, 0}, {30, 2}, {20, 1}, {0, 10}}, true));
}

}  // namespace
}  // namespace morvik::geom::ops
