/*
 * Checks that sums of products stay exact until they are read and are then rounded once, to
 * nearest with ties to even. A table of products with known results tests add_product first; the
 * ring test then uses product-by-product sums as the reference for add_twice_area. Terms
 * accumulate in a Sum, so each case starts with a new one. The last test checks the sign that
 * orientation gives for three points, including nearly collinear ones.
 */
#include "geom/ops/exact_sum.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace morvik::geom::ops::exact_sum {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double MAX = std::numeric_limits<double>::max();

struct ProductCase {
    const char* name;
    std::vector<std::pair<double, double>> products;  // summed: a * b each
    double rounded;
    // Sign of the exact sum, not of the rounded value: 2^-600 * 2^-500 = 2^-1100 rounds to 0.0 but
    // still has sign 1.
    int sign;
};

TEST(ExactSum, RoundsTheSumOfProductsOnce) {
    const double tiny = 0x1p-500;
    // Expected values follow from the spacing of doubles. 2^53 + 1 lies halfway between 2^53 and
    // 2^53 + 2, so it goes to the even 2^53 unless a further term, however small, tips it. The
    // double nearest 1/3, times 3, is exactly 1 - 2^-54, a tie that goes to 1. At the top the
    // spacing is 2^971, so MAX + 2^970 is a tie and becomes infinite, while 2^969 + 2^968 is only
    // three quarters of that half step and leaves MAX.
    const ProductCase cases[] = {
        {"a tie rounds to even", {{0x1p53, 1.0}, {1.0, 1.0}}, 0x1p53, 1},
        {"a tie broken by a term 2^1053 below", {{0x1p53, 1.0}, {1.0, 1.0}, {tiny, tiny}}, 0x1p53 + 2.0, 1},
        {"a tie broken downwards", {{0x1p53, 1.0}, {1.0, 1.0}, {-tiny, tiny}}, 0x1p53, 1},
        {"a tie broken by a bit three words below", {{0x1p53, 1.0}, {1.0, 1.0}, {0x1p-100, 0x1p-100}}, 0x1p53 + 2.0, 1},
        {"rounding up into the next binary order", {{0x1.fffffffffffffp52, 1.0}, {0.5, 1.0}, {0x1p-60, 0x1p-60}}, 0x1p53, 1},
        {"huge products cancel, a tiny one stays", {{1e300, 1e300}, {-1e300, 1e300}, {0x1p-1000, 0x1p-74}}, 0x1p-1074, 1},
        {"a product that doubles round", {{1.0 / 3.0, 3.0}}, 1.0, 1},
        {"below the smallest double", {{0x1p-600, 0x1p-500}}, 0.0, 1},
        {"half the smallest double ties to 0", {{0x1p-1000, 0x1p-75}}, 0.0, 1},
        {"three quarters of it round up", {{0x1p-1000, 0x1p-76}, {0x1p-1000, 0x1p-75}}, 0x1p-1074, 1},
        {"one and a half of it tie to 2", {{0x1p-1000, 0x1p-74}, {0x1p-1000, 0x1p-75}}, 0x1p-1073, 1},
        {"beyond the largest double", {{1e308, 10.0}}, INF, 1},
        {"the largest double", {{MAX, 1.0}}, MAX, 1},
        {"half its last bit more ties to an infinity", {{MAX, 1.0}, {0x1p970, 1.0}}, INF, 1},
        {"less than half its last bit more", {{MAX, 1.0}, {0x1p969, 1.0}, {0x1p968, 1.0}}, MAX, 1},
        {"subnormals rounding up to the smallest normal double",
         {{0x0.fffffffffffffp-1022, 1.0}, {0x1p-1000, 0x1p-75}, {0x1p-600, 0x1p-600}}, 0x1p-1022, 1},
        {"negative", {{-3.0, 7.0}, {0x1p-900, 0x1p-100}}, -21.0, -1},
        {"cancelling to 0", {{1e300, 3.0}, {-3.0, 1e300}, {0.1, 0.2}, {-0.2, 0.1}}, 0.0, 0},
        {"nothing", {}, 0.0, 0},
    };
    for (const ProductCase& c : cases) {
        Sum sum;
        for (const auto& [a, b] : c.products) sum.add_product(a, b);
        EXPECT_EQ(sum.rounded(), c.rounded) << c.name;
        EXPECT_EQ(sum.sign(), c.sign) << c.name;
    }
    Sum halved;
    // The argument of rounded is a power of two applied to the exact sum: 3 * 2^-1074 halved is
    // 1.5 * 2^-1074, a tie between one and two smallest doubles, and two is the even one.
    halved.add_product(3.0, 0x1p-1074);
    EXPECT_EQ(halved.rounded(-1), 0x1p-1073) << "1.5 times the smallest double, halved after the sum";
    Sum not_finite;
    not_finite.add_product(std::nan(""), 1.0);
    // A finite term added after a NaN must not bring the sum back to a number.
    not_finite.add_product(1.0, 1.0);
    EXPECT_TRUE(std::isnan(not_finite.rounded()));
    EXPECT_EQ(not_finite.sign(), 0);
}

// Adds twice the ring's area by the definition, product by product.
void add_by_products(Sum& sum, const Ring& ring) {
    // Starting prev at the last point includes the closing edge. For an empty ring size() - 1
    // wraps round, but the loop body doesn't run, so prev is not used as an index. The unit square
    // gets 1 from each of the edges (1,0)-(1,1) and (1,1)-(0,1) and 0 from the other two, hence 2.
    for (std::size_t i = 0, prev = ring.size() - 1; i < ring.size(); prev = i++) {
        sum.add_product(ring[prev].x, ring[i].y);
        sum.subtract_product(ring[i].x, ring[prev].y);
    }
}

double twice_area_by_products(const Ring& ring) {
    Sum sum;
    add_by_products(sum, ring);
    return sum.rounded();
}

Ring moved(Ring ring, double dx, double dy) {
    // The additions round in double, so a move can change the shape. At 2^52 a step of 1 is still
    // exact and the unit square keeps its area; at 1e300 it is lost, all four corners coincide and
    // the area is 0.
    for (Point& p : ring) p = {p.x + dx, p.y + dy};
    return ring;
}

TEST(ExactSum, TwiceAreaOfRingsOfEveryKind) {
    const Ring unit{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Ring grid_circle;  // on a grid of 2^-25, as the library's outputs are
    Ring big_circle;   // more points than one 128-bit total takes
    for (int k = 0; k < 64; ++k) {
        const double a = k * 6.283185307179586 / 64;
        grid_circle.push_back({std::round(std::cos(a) * 0x1p25) * 0x1p-25, std::round(std::sin(a) * 0x1p25) * 0x1p-25});
    }
    for (int k = 0; k < 300000; ++k) {
        const double a = k * 6.283185307179586 / 300000;
        big_circle.push_back({std::round(std::cos(a) * 0x1p40), std::round(std::sin(a) * 0x1p40)});
    }
    const Ring circle = circle_polygon(0.0, 0.0, 1e-3, 16);  // coordinates near 1e-20 among 1e-3
    // Twice the area of a square 2^-51 wide, 1024 times over: more than 2^128 on the finest step.
    Ring winding{{1.0, 0.0}};
    const double a = 0x1.0000000000001p-52;
    for (int k = 0; k < 1024; ++k) winding.insert(winding.end(), {{a, -a}, {a, a}, {-a, a}, {-a, -a}});
    Ring tiny_circle;  // on a grid near 2^-970, then with a bit far below it
    for (const Point& p : grid_circle) tiny_circle.push_back({p.x * 0x1p-970, p.y * 0x1p-970});
    Ring tiny_circle_off_grid = tiny_circle;
    tiny_circle_off_grid.push_back({0x1p-1060, 0.0});
    const struct {
        const char* name;
        Ring ring;
        double twice_area;  // NaN: compare with the definition only
    } cases[] = {
        {"unit square", unit, 2.0},
        {"unit square at 1e15", moved(unit, 1e15, -1e15), 2.0},
        {"unit square at 2^52", moved(unit, 0x1p52, 0x1p52), 2.0},
        {"unit square at 1e300", moved(unit, 1e300, 1e300), 0.0},
        {"clockwise", {{0, 0}, {0, 2}, {3, 0}}, -6.0},
        {"a small triangle at 1e9", {{1e9, 1e9}, {1e9 + 0.5, 1e9 + 0.1}, {1e9 + 0.2, 1e9 + 0.7}}, NAN},
        {"grid circle", grid_circle, NAN},
        {"grid circle moved by 0.1", moved(grid_circle, 0.1, 0.1), NAN},
        {"circle with coordinates near 1e-20", circle, NAN},
        {"a subnormal coordinate beside large ones", {{1e30, 1e-310}, {-1e30, 5e-324}, {0, 1e30}}, NAN},
        {"bits 110 binary orders below the largest coordinate", {{1.5, 0}, {0x1p-110, 1.25}, {-0.75, 0x1.8p-100}}, NAN},
        {"bits 111 binary orders below it", {{1.5, 0}, {0x1p-111, 1.25}, {-0.75, 0x1.8p-100}}, NAN},
        {"1024 turns round a small square", winding, NAN},
        {"a grid circle near 2^-970", tiny_circle, NAN},
        {"the same with a bit at 2^-1060", tiny_circle_off_grid, NAN},
        {"300000 points", big_circle, NAN},
        {"two points", {{1, 2}, {3, 5}}, 0.0},
    };
    for (const auto& c : cases) {
        Sum sum;
        sum.add_twice_area(c.ring);
        const double exact = twice_area_by_products(c.ring);
        // Exact equality is right here, without a tolerance: both sides round the same exact sum
        // once.
        EXPECT_EQ(sum.rounded(), exact) << c.name;
        // NaN compares unequal even to itself, so it can mark the cases without a hand-worked area
        // but can't be passed to EXPECT_EQ.
        if (!std::isnan(c.twice_area)) {
            EXPECT_EQ(sum.rounded(), c.twice_area) << c.name;
        }
    }
    // A thin annulus: the two rings' areas cancel to their difference, exactly; and rings of
    // every size and kind in one sum.
    Ring inner = circle_polygon(0.0, 0.0, 1.0, 16);
    // Reversing the order of the points negates the area, so adding this ring subtracts the hole.
    std::reverse(inner.begin(), inner.end());
    const std::vector<Ring> annulus{circle_polygon(0.0, 0.0, 1.0 + 0x1p-40, 16), inner};
    const std::vector<Ring> assorted{tiny_circle, unit, moved(unit, 3.0, 0.0), grid_circle, inner,
                                     moved(unit, 1e300, -1e300), winding, tiny_circle_off_grid, circle};
    // The same nine rings in the opposite order, so that large and tiny coordinates also meet the
    // running sum the other way round.
    const std::vector<Ring> reversed(assorted.rbegin(), assorted.rend());
    for (const auto& rings : {annulus, assorted, reversed}) {
        Sum sum;
        Sum by_products;
        for (const Ring& ring : rings) {
            sum.add_twice_area(ring);
            add_by_products(by_products, ring);
        }
        EXPECT_EQ(sum.rounded(), by_products.rounded()) << rings.size() << " rings";
        // The sum holds twice the area, so scaling by 2^-1 yields the area itself with a single
        // rounding.
        EXPECT_EQ(sum.rounded(-1), by_products.rounded(-1)) << rings.size() << " rings";
    }
    Sum thin;
    for (const Ring& ring : annulus) thin.add_twice_area(ring);
    EXPECT_GT(thin.rounded(), 0.0);
    Sum not_finite;
    not_finite.add_twice_area(Ring{{0, 0}, {INF, 0}, {0, 1}});
    EXPECT_TRUE(std::isnan(not_finite.rounded()));
}

TEST(ExactSum, OrientationIsExact) {
    const double x = 0.1;
    // The next double above 0.1; with it the third point can sit a single step off the diagonal y
    // = x.
    const double next = std::nextafter(x, 1.0);
    const struct {
        const char* name;
        Point a, b, c;
        // 1 for a left turn, -1 for a right turn, and 0 for collinear, repeated or non-finite
        // points. In the case far from the origin the exact determinant is 1 * 2.125 - 1 * 2 =
        // 0.125, whereas products of the raw coordinates are near 1e30, where neighbouring doubles
        // are 2^47 apart.
        int turn;
    } cases[] = {
        {"counter-clockwise", {0, 0}, {1, 0}, {0, 1}, 1},
        {"clockwise", {0, 0}, {0, 1}, {1, 0}, -1},
        {"on a diagonal of doubles", {x, x}, {2 * x, 2 * x}, {3 * x, 3 * x}, 0},
        {"one ulp above it", {x, x}, {2 * x, 2 * x}, {next, std::nextafter(next, 1.0)}, 1},
        {"one ulp below it", {x, x}, {2 * x, 2 * x}, {std::nextafter(next, 1.0), next}, -1},
        {"far from the origin", {1e15, 1e15}, {1e15 + 1, 1e15 + 1}, {1e15 + 2, 1e15 + 2.125}, 1},
        {"repeated point", {3, 4}, {3, 4}, {5, 6}, 0},
        {"not finite", {0, 0}, {INF, 0}, {0, 1}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(orientation(c.a, c.b, c.c), c.turn) << c.name;
        // Rotating the three points cyclically leaves the determinant unchanged, so the answer may
        // not depend on which point comes first.
        EXPECT_EQ(orientation(c.b, c.c, c.a), c.turn) << c.name << " (rotated)";
    }
}

}  // namespace
}  // namespace morvik::geom::ops::exact_sum
