// A box walking its ray gives, after any number of moves, the very bits that moving it one step at
// a time gives, and skips long runs of moves on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "alg_radial/compaction/pair_moves.hpp"
#include "alg_radial/compaction/radius_extension.hpp"
#include "alg_radial/compaction/ray_walk.hpp"

namespace {

using morvik::alg_radial::compaction::boxes_overlap;
using morvik::alg_radial::compaction::ray_box;
using morvik::alg_radial::compaction::RayWalk;
using morvik::alg_radial::compaction::step_along_ray;
using morvik::graph::KVector;

struct WalkCase {
    const char* what;
    double radius;   // distance of the box's centre from the origin at the start
    double width, height;
    KVector origin;
    double step;
    bool inward;
    std::uint32_t repeat;
    std::int64_t moves;
};

std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

TEST(RadialRayWalk, EveryPositionIsTheOneOfSingleMoves) {
    const WalkCase cases[] = {
        {"square boxes, far out", 2000, 20, 20, {0, 0}, 1, false, 1, 60000},
        {"square boxes, from near the root", 15, 20, 20, {0, 0}, 1, false, 1, 20000},
        {"odd sizes and origin", 300, 7.3, 0.1, {3.7, -11.1}, 1, false, 1, 20000},
        {"fractional sizes, far out", 3000, 13.7, 21.3, {0, 0}, 1, false, 1, 40000},
        {"larger steps, listed twice", 80, 20, 20, {0, 0}, 3, false, 2, 8000},
        {"inward from far out", 40000, 20, 20, {0, 0}, 1, true, 1, 30000},
        {"inward through the origin", 60, 10, 10, {0, 0}, 1, true, 1, 400},
        {"on the origin", 0, 10, 10, {0, 0}, 1, false, 1, 50},
    };
    // Angles on and between the axes (on an axis one coordinate stands still).
    const double pi = 3.141592653589793;
    const double angles[] = {0.0, pi / 2, pi, -pi / 2, 0.3, 1.0, 2.5, -2.0, 1e-9, pi / 4, 3.0};
    for (const WalkCase& c : cases) {
        for (double angle : angles) {
            const double x0 = c.origin.x + c.radius * std::cos(angle) - c.width / 2.0;
            const double y0 = c.origin.y + c.radius * std::sin(angle) - c.height / 2.0;
            RayWalk walk(x0, y0, c.width, c.height, c.origin, c.step, c.inward, c.repeat);
            double x = x0;
            double y = y0;
            // Queries at gaps that grow and shrink again, as the neighbour test makes them.
            std::int64_t next = 0;
            std::int64_t gap = 1;
            for (std::int64_t t = 0; t <= c.moves; ++t) {
                if (t == next) {
                    const KVector p = walk.at(t);
                    ASSERT_EQ(bits(p.x), bits(x)) << c.what << ", angle " << angle << ", move " << t;
                    ASSERT_EQ(bits(p.y), bits(y)) << c.what << ", angle " << angle << ", move " << t;
                    gap = gap > 4000 ? 1 : gap * 3;
                    next = t + gap;
                }
                for (std::uint32_t r = 0; r < c.repeat; ++r) {
                    if (!step_along_ray(x, y, c.width, c.height, c.origin.x, c.origin.y, c.step, c.inward)) break;
                }
            }
            const KVector last = walk.at(c.moves + 1);
            EXPECT_EQ(bits(last.x), bits(x)) << c.what << ", angle " << angle;
            EXPECT_EQ(bits(last.y), bits(y)) << c.what << ", angle " << angle;
            if (c.radius >= 2000 && !c.inward) {
                // Far from the root nearly all moves come from runs.
                EXPECT_LT(walk.single_moves(), c.moves / 50) << c.what << ", angle " << angle;
            }
        }
    }
}

// The bounds that let the loops skip tests: two boxes moving along their rays (or one of them
// standing) keep their overlap answer, and their centres stay apart, for as many moves as promised.
TEST(RadialRayWalk, PairBoundsHoldForSingleMoves) {
    std::uint64_t state = 88172645463325252ull;
    const auto next = [&] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<double>(state >> 11) * 0x1p-53;
    };
    const KVector origin{0, 0};
    int promised = 0;
    for (int c = 0; c < 400; ++c) {
        const bool inward = c % 2 == 1;
        const double step = c % 3 == 0 ? 3 : 1;
        const double spacing = c % 5 == 0 ? 0 : c % 11 == 0 ? -12 : 20;
        const bool b_moves = c % 4 != 0;
        const double radius = 200 + 3000 * next();
        const double angle = 6.283185307179586 * next();
        const double turn = (next() - 0.5) * (c % 7 == 0 ? 0.5 : 0.02);
        const double size_a = 5 + 30 * next();
        const double size_b = c % 13 == 0 ? -8 : 5 + 30 * next();  // also below zero
        double box[2][4] = {{radius * std::cos(angle) - size_a / 2, radius * std::sin(angle) - size_a / 2, size_a, size_a},
                            {(radius + 40 * (next() - 0.5)) * std::cos(angle + turn) - size_b / 2,
                             (radius + 40 * (next() - 0.5)) * std::sin(angle + turn) - size_b / 2, size_b, size_b}};
        const auto answer = [&] {
            const bool overlap = boxes_overlap(box[0][0], box[0][1], box[0][2], box[0][3], box[1][0], box[1][1],
                                               box[1][2], box[1][3], spacing);
            const bool one_centre = box[0][0] + box[0][2] / 2.0 == box[1][0] + box[1][2] / 2.0 &&
                                    box[0][1] + box[0][3] / 2.0 == box[1][1] + box[1][3] / 2.0;
            return overlap && !one_centre;
        };
        const auto ray = [&](int i, bool moves) {
            return ray_box(box[i][0], box[i][1], box[i][2], box[i][3], origin, moves ? 1.0 : 0.0, inward);
        };
        const bool before = answer();
        const std::int64_t bound = before ? morvik::alg_radial::compaction::moves_overlapping(ray(0, true), ray(1, b_moves), spacing, step)
                                          : morvik::alg_radial::compaction::moves_apart(ray(0, true), ray(1, b_moves), spacing, step);
        const std::int64_t moves = std::min<std::int64_t>(bound, static_cast<std::int64_t>(radius / step / 3));
        promised += moves > 0;
        for (std::int64_t t = 1; t <= moves; ++t) {
            step_along_ray(box[0][0], box[0][1], box[0][2], box[0][3], 0, 0, step, inward);
            if (b_moves) step_along_ray(box[1][0], box[1][1], box[1][2], box[1][3], 0, 0, step, inward);
            ASSERT_EQ(answer(), before) << "case " << c << ", move " << t << " of " << bound;
        }
    }
    EXPECT_GT(promised, 200);
}

}  // namespace
