// Overlap removal and the two compactions: the strict overlap test, levels moving out together,
// compaction stopping one step before an overlap, and the loops that must end on any input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "alg_radial/compaction/compaction.hpp"
#include "alg_radial/compaction/radius_extension.hpp"
#include "alg_radial/overlaps/overlap_removal.hpp"
#include "alg_radial/radial_options.hpp"
#include "alg_radial/util.hpp"
#include "radial_fixture.hpp"
#include "ruv_fixture.hpp"

namespace {

namespace util = morvik::alg_radial::util;
namespace ropt = morvik::alg_radial::options;
using morvik::alg_radial::compaction::RadiusExtension;
using ropt::CompactionStrategy;
using ruv_fixture::KVector;
using ruv_fixture::NodeId;
using ruv_fixture::RuvBuilder;
using radial_fixture::centre;
using radial_fixture::node_at;

TEST(RadialOverlap, StrictTestOnBoxesGrownByHalfTheSpacing) {
    struct Case {
        double ax, ay, bx, by, spacing;
        bool overlaps;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {0, 0, 5, 5, 0, true},
        {0, 0, 10, 0, 0, false},     // touching edges
        {0, 0, 10, 5, 2, true},      // within the spacing
        {0, 0, 0, 5, 0, false},      // equal left edges never overlap
        {0, 0, 5, 0, 0, false},      // nor equal top edges
        {0, 0, 0, 0, 0, false},      // a node and its copy
        {nan, 0, 5, 5, 0, false},
    };
    for (const Case& c : cases) {
        RuvBuilder b;
        const NodeId a = b.node("a", c.ax, c.ay, 10, 10);
        const NodeId d = b.node("b", c.bx, c.by, 10, 10);
        const RadiusExtension ext{c.spacing, 1, b.root()};
        EXPECT_EQ(ext.overlap(b.g, a, d), c.overlaps) << c.bx << "," << c.by;
        EXPECT_EQ(ext.overlap(b.g, d, a), c.overlaps);
    }
}

// Two overlapping first-level nodes move out together by whole steps until they no longer
// overlap; the single node below them starts out pushed by the same distance.
TEST(RadialOverlap, LevelsMoveOutTogetherAndPushTheNextLevel) {
    RuvBuilder b;
    const NodeId r = node_at(b, "r", {0, 0});
    const NodeId a = node_at(b, "a", {20, 5});
    const NodeId c = node_at(b, "c", {21, -5});
    const NodeId a1 = node_at(b, "a1", {40, 10});
    radial_fixture::edges(b, {{r, a}, {r, c}, {a, a1}});
    auto tree = radial_fixture::tree(b, r);
    ASSERT_TRUE(morvik::alg_radial::overlaps::process(b.g, b.root(), tree).has_value());
    const RadiusExtension ext{20.0, 1, r};
    EXPECT_FALSE(ext.overlap(b.g, a, c));
    const double d = std::hypot(centre(b, a).x - 20, centre(b, a).y - 5);
    EXPECT_NEAR(d, std::round(d), 1e-9);
    EXPECT_GT(d, 0.0);
    EXPECT_NEAR(std::hypot(centre(b, c).x - 21, centre(b, c).y + 5), d, 1e-9);
    const double pushed = std::hypot(40, 10) + d;
    EXPECT_NEAR(std::hypot(centre(b, a1).x, centre(b, a1).y), pushed, 1e-9);
    // One step less and they would still overlap.
    const std::vector<NodeId> level{a, c};
    ext.contract_layer(b.g, level, true);
    EXPECT_TRUE(ext.overlap(b.g, a, c));
}

// Nodes of different sizes on one centre cannot be separated by moving along their (common) ray:
// the level stays where it is.
TEST(RadialOverlap, PairsOnOneCentreDoNotKeepTheLoopGoing) {
    RuvBuilder b;
    const NodeId r = node_at(b, "r", {0, 0});
    const NodeId a = node_at(b, "a", {30, 0}, 10);
    const NodeId c = node_at(b, "c", {30, 0}, 4);
    radial_fixture::edges(b, {{r, a}, {r, c}});
    auto tree = radial_fixture::tree(b, r);
    ASSERT_TRUE(morvik::alg_radial::overlaps::process(b.g, b.root(), tree).has_value());
    EXPECT_EQ(centre(b, a), (KVector{30, 0}));
    EXPECT_EQ(centre(b, c), (KVector{30, 0}));
}

struct CompactionCase {
    CompactionStrategy strategy;
    double spacing;
    int step;
    double size;
    double a_after;
};

// A 12 x 12 root at the origin, 10 x 10 nodes a at (100, 0) and c at (-100, 0). With spacing 0 the
// root blocks a at a distance below 11: the level ends at 11, one step before. Steps of 0 or less
// move nothing; size-less nodes, which never overlap, stop one step before the root's centre.
TEST(RadialCompaction, FirstLevelStopsOneStepBeforeAnOverlap) {
    const CompactionCase cases[] = {
        {CompactionStrategy::RADIAL_COMPACTION, 0, 1, 10, 11},
        {CompactionStrategy::WEDGE_COMPACTION, 0, 1, 10, 11},
        {CompactionStrategy::RADIAL_COMPACTION, 10, 1, 10, 21},
        {CompactionStrategy::WEDGE_COMPACTION, 10, 1, 10, 21},
        {CompactionStrategy::RADIAL_COMPACTION, 0, 3, 10, 13},
        {CompactionStrategy::RADIAL_COMPACTION, 0, 0, 10, 100},
        {CompactionStrategy::WEDGE_COMPACTION, 0, -1, 10, 100},
        {CompactionStrategy::RADIAL_COMPACTION, 0, 1, 0, 1},
        {CompactionStrategy::WEDGE_COMPACTION, 0, 1, 0, 1},
        {CompactionStrategy::WEDGE_COMPACTION, 0, 7, 0, 2},
    };
    for (const CompactionCase& c : cases) {
        RuvBuilder b;
        const NodeId r = node_at(b, "r", {0, 0}, c.size == 0 ? 0 : 12);
        const NodeId a = node_at(b, "a", {100, 0}, c.size);
        const NodeId d = node_at(b, "c", {-100, 0}, c.size);
        radial_fixture::edges(b, {{r, a}, {r, d}});
        b.set(b.root(), ruv_fixture::opt::SPACING_NODE_NODE, c.spacing);
        b.set(b.root(), ropt::COMPACTION_STEP_SIZE, c.step);
        b.set(b.root(), ropt::COMPACTOR, c.strategy);
        auto tree = radial_fixture::tree(b, r);
        ASSERT_TRUE(morvik::alg_radial::compaction::process(b.g, b.root(), tree).has_value());
        const std::string what = std::to_string(static_cast<int>(c.strategy)) + " spacing " + std::to_string(c.spacing) +
                                 " step " + std::to_string(c.step) + " size " + std::to_string(c.size);
        EXPECT_EQ(centre(b, a), (KVector{c.a_after, 0})) << what;
        EXPECT_EQ(centre(b, d), (KVector{-c.a_after, 0})) << what;
    }
}

// A deeper level moves as a whole and stops at the first of: a node overlapping its tree parent,
// or a node's corner coming within the last radius (plus the spacing, 0 here) of the root's corner.
TEST(RadialCompaction, DeeperLevelsStopAtTheirParentOrTheLastRadius) {
    struct Case {
        double c1_start;
        KVector a1_after, c1_after;
    };
    const Case cases[] = {
        {300, {20, 0}, {0, 120}},  // a1 reaches its parent a (at 11) first
        {150, {60, 0}, {0, 10}},   // c1's corner (-4, y - 4) comes within the last radius |(12, 1)| first
    };
    for (const Case& k : cases) {
        RuvBuilder b;
        const NodeId r = node_at(b, "r", {0, 0}, 12);
        const NodeId a = node_at(b, "a", {100, 0});
        const NodeId c = node_at(b, "c", {-100, 0});
        const NodeId a1 = node_at(b, "a1", {200, 0}, 8);
        const NodeId c1 = node_at(b, "c1", {0, k.c1_start}, 8);
        radial_fixture::edges(b, {{r, a}, {r, c}, {a, a1}, {c, c1}});
        b.set(b.root(), ruv_fixture::opt::SPACING_NODE_NODE, 0.0);
        b.set(b.root(), ropt::COMPACTOR, CompactionStrategy::RADIAL_COMPACTION);
        auto tree = radial_fixture::tree(b, r);
        ASSERT_TRUE(morvik::alg_radial::compaction::process(b.g, b.root(), tree).has_value());
        EXPECT_EQ(centre(b, a), (KVector{11, 0}));
        EXPECT_EQ(centre(b, a1), k.a1_after);
        EXPECT_EQ(centre(b, c1), k.c1_after);
    }
}

}  // namespace

namespace morvik_radial_far_out {

using morvik::alg_radial::compaction::boxes_overlap;
using morvik::alg_radial::compaction::step_along_ray;

// Two first-level nodes thousands of steps out close in on each other and on the root; the level
// ends exactly where moving it one step at a time (and back out once) puts it, to the bit.
TEST(RadialCompaction, FarOutLevelEndsWhereSingleStepsEnd) {
    struct Case {
        double distance, angle_a, angle_c, spacing;
        int step;
    };
    const Case cases[] = {
        {3000, 0.3, 0.5, 0, 1},     // the pair meets first
        {4100.5, 0.3, 2.9, 20, 1},  // the root stops them
        {2500, 1.0, 1.02, 7, 3},
        {3000, 0.0, 3.141592653589793 / 2, 0, 2},  // on the axes
    };
    for (const Case& k : cases) {
        RuvBuilder b;
        const NodeId r = node_at(b, "r", {0, 0}, 12);
        const NodeId a = node_at(b, "a", {k.distance * std::cos(k.angle_a), k.distance * std::sin(k.angle_a)});
        const NodeId c = node_at(b, "c", {k.distance * std::cos(k.angle_c), k.distance * std::sin(k.angle_c)});
        radial_fixture::edges(b, {{r, a}, {r, c}});
        b.set(b.root(), ruv_fixture::opt::SPACING_NODE_NODE, k.spacing);
        b.set(b.root(), ropt::COMPACTION_STEP_SIZE, k.step);
        b.set(b.root(), ropt::COMPACTOR, CompactionStrategy::RADIAL_COMPACTION);
        // One step at a time: both nodes in, until they overlap each other or the root (the corner
        // distances stay far above the spacing here), then both out once.
        const auto& nr = b.g.node(r);
        double box[2][4] = {{b.g.node(a).x, b.g.node(a).y, 10, 10}, {b.g.node(c).x, b.g.node(c).y, 10, 10}};
        const auto overlapping = [&] {
            for (auto& p : box) {
                if (boxes_overlap(p[0], p[1], p[2], p[3], nr.x, nr.y, nr.width, nr.height, k.spacing)) return true;
            }
            return boxes_overlap(box[0][0], box[0][1], 10, 10, box[1][0], box[1][1], 10, 10, k.spacing);
        };
        const double step = k.step;
        while (true) {
            for (auto& p : box) step_along_ray(p[0], p[1], 10, 10, 0, 0, step, true);
            if (overlapping()) break;
        }
        for (auto& p : box) step_along_ray(p[0], p[1], 10, 10, 0, 0, step, false);

        auto tree = radial_fixture::tree(b, r);
        ASSERT_TRUE(morvik::alg_radial::compaction::process(b.g, b.root(), tree).has_value());
        EXPECT_EQ(b.g.node(a).x, box[0][0]) << k.distance << " " << k.angle_a;
        EXPECT_EQ(b.g.node(a).y, box[0][1]) << k.distance << " " << k.angle_a;
        EXPECT_EQ(b.g.node(c).x, box[1][0]) << k.distance << " " << k.angle_c;
        EXPECT_EQ(b.g.node(c).y, box[1][1]) << k.distance << " " << k.angle_c;
    }
}

}  // namespace morvik_radial_far_out
