// Stress majorization: shortest-path distances, sweeps, fixed nodes, dimensions and stop rules.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "alg_force/force_options.hpp"
#include "alg_force/stress/stress_majorization.hpp"
#include "alg_force/stress_options.hpp"
#include "force_fixture.hpp"

namespace {

using namespace force_fixture;
using morvik::alg_force::stress::StressMajorization;
namespace fopt = morvik::alg_force::options;

struct Majorized {
    StressMajorization majorization;
    std::int64_t sweeps = 0;
};

Majorized majorize(ForceBuilder& b) {
    Majorized r;
    r.majorization.initialize(b.arena, b.graph);
    r.sweeps = r.majorization.execute(b.arena, b.graph);
    return r;
}

KVector at(const ForceBuilder& b, std::size_t i) { return b.arena.node(b.graph.nodes[i]).position; }

TEST(StressMajorization, TwoNodesEndOneDesiredLengthApart) {
    ForceBuilder b;
    const FNodeId a = b.node(0, 0);
    b.edge(a, b.node(300, 0));
    const Majorized r = majorize(b);
    EXPECT_EQ(at(b, 0), (KVector{200, 0}));  // moved along the line to distance 100
    EXPECT_EQ(at(b, 1), (KVector{300, 0}));
    EXPECT_EQ(r.sweeps, 2);  // the second finds the stress at 0 and stops
    EXPECT_EQ(r.majorization.compute_stress(b.arena, b.graph), 0.0);
}

TEST(StressMajorization, FixedNodesKeepTheirPlace) {
    ForceBuilder b;
    const FNodeId a = b.node(0, 0);
    b.edge(a, b.node(300, 0));
    b.arena.node(a).properties.set(fopt::FIXED, true);
    majorize(b);
    EXPECT_EQ(at(b, 0), (KVector{0, 0}));
    EXPECT_EQ(at(b, 1), (KVector{100, 0}));
}

TEST(StressMajorization, DimensionLimitsTheMovedCoordinate) {
    struct Case {
        fopt::Dimension dimension;
        KVector first;
        bool x_moves, y_moves;
    };
    // Centres 500 apart along (300, 400): the first node moves to distance 100 of the second.
    for (const Case c : {Case{fopt::Dimension::XY, {240, 320}, true, true}, Case{fopt::Dimension::X, {240, 0}, true, false},
                         Case{fopt::Dimension::Y, {0, 320}, false, true}}) {
        ForceBuilder b;
        b.set(fopt::DIMENSION, c.dimension);
        b.set(fopt::ITERATION_LIMIT, 0);
        const FNodeId a = b.node(0, 0);
        b.edge(a, b.node(300, 400));
        majorize(b);
        EXPECT_EQ(at(b, 0), c.first);
        if (!c.x_moves) {
            EXPECT_EQ(at(b, 1).x, 300);
        }
        if (!c.y_moves) {
            EXPECT_EQ(at(b, 1).y, 400);
        }
        if (c.x_moves && c.y_moves) {
            EXPECT_EQ(at(b, 1), (KVector{300, 400}));
        }
    }
}

// Four nodes bunched together, all joined: no placement has every distance 100.
ForceBuilder bunched_clique() {
    ForceBuilder b;
    const KVector start[] = {{0, 0}, {3, 1}, {1, 4}, {5, 2}};
    for (const KVector& p : start) b.node(p.x, p.y);
    for (std::size_t i = 0; i < 4; ++i) {
        for (std::size_t j = i + 1; j < 4; ++j) b.edge(b.graph.nodes[i], b.graph.nodes[j]);
    }
    return b;
}

std::int64_t sweeps_with(std::int32_t limit, double epsilon) {
    ForceBuilder b = bunched_clique();
    b.set(fopt::ITERATION_LIMIT, limit);
    b.set(fopt::EPSILON, epsilon);
    return majorize(b).sweeps;
}

TEST(StressMajorization, StopRules) {
    const std::int64_t by_default = sweeps_with(2147483647, 0.001);
    EXPECT_GT(by_default, 2);
    EXPECT_LT(by_default, 100);
    EXPECT_EQ(sweeps_with(0, 0.001), 1);   // an iteration limit of 0 runs one sweep
    EXPECT_EQ(sweeps_with(-3, 0.001), 1);  // so does one below 0
    EXPECT_EQ(sweeps_with(by_default + 5, 0.0), by_default + 6);  // epsilon 0: the limit ends them
    EXPECT_EQ(sweeps_with(2147483647, std::numeric_limits<double>::quiet_NaN()), by_default);  // NaN reads as 0.001
    EXPECT_EQ(sweeps_with(2147483647, -std::numeric_limits<double>::infinity()), by_default);  // and so does -inf
}

// With epsilon 0 only a rising stress or the limit ends the sweeps. Once a sweep moves no node, bit
// for bit, every later one repeats it: the sweeps end there with the count the limit would give. A
// stress that is no number (a position that is none) can never show progress and ends them at once.
TEST(StressMajorization, SweepsThatMoveNothingOrShowNoNumberEnd) {
    ForceBuilder b;
    const FNodeId a = b.node(0, 0);
    const FNodeId middle = b.node(40, 0);
    const FNodeId c = b.node(300, 0);
    b.edge(a, middle);
    b.edge(middle, c);
    b.arena.node(a).properties.set(fopt::FIXED, true);
    b.arena.node(c).properties.set(fopt::FIXED, true);
    b.set(fopt::EPSILON, 0.0);
    const Majorized r = majorize(b);  // the middle node's place no longer depends on where it is
    EXPECT_EQ(r.sweeps, 2147483648);
    EXPECT_NEAR(at(b, 1).x, 150, 1e-9);
    EXPECT_EQ(at(b, 1).y, 0);

    ForceBuilder lost;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const FNodeId free = lost.node(0, 0);
    const FNodeId nowhere = lost.node(nan, nan);
    lost.edge(free, nowhere);
    lost.arena.node(nowhere).properties.set(fopt::FIXED, true);
    EXPECT_EQ(majorize(lost).sweeps, 1);
    EXPECT_EQ(at(lost, 0), (KVector{0, 0}));  // no distance to the lost node is a number: nothing pulls
}

TEST(StressMajorization, ShortestPathsInDesiredLengths) {
    ForceBuilder b;
    const FNodeId a = b.node(0, 0);
    const FNodeId c = b.node(10, 0);
    const FNodeId d = b.node(20, 0);
    const FNodeId e = b.node(30, 0);
    b.arena.edge(b.edge(a, c)).properties.set(fopt::DESIRED_EDGE_LENGTH, 50.0);
    b.edge(d, c);
    b.edge(d, e);
    b.arena.edge(b.edge(a, e)).properties.set(fopt::DESIRED_EDGE_LENGTH, 500.0);
    StressMajorization m;
    m.initialize(b.arena, b.graph);
    EXPECT_EQ(m.distance(0, 1), 50);
    EXPECT_EQ(m.distance(0, 2), 150);
    EXPECT_EQ(m.distance(0, 3), 250);  // through c and d, not along the long edge
    EXPECT_EQ(m.distance(3, 0), 250);
    EXPECT_EQ(m.distance(2, 2), 0);
    EXPECT_EQ(m.weight(0, 1), 1.0 / 2500.0);
}

TEST(StressMajorization, UnusableLengthsFallBackAndUnreachablePairsStayFar) {
    ForceBuilder b;
    b.set(fopt::DESIRED_EDGE_LENGTH, 0.0);  // the default 100 instead
    const FNodeId a = b.node(0, 0);
    const FNodeId c = b.node(10, 0);
    b.node(20, 0);  // not connected
    b.arena.edge(b.edge(a, c)).properties.set(fopt::DESIRED_EDGE_LENGTH, std::numeric_limits<double>::infinity());
    StressMajorization m;
    m.initialize(b.arena, b.graph);
    EXPECT_EQ(m.distance(0, 1), 100);
    EXPECT_EQ(m.distance(0, 2), 2147483647.0);
    m.execute(b.arena, b.graph);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(std::isfinite(at(b, i).x) && std::isfinite(at(b, i).y));
}

// Lengths whose weight 1 / length^2 would be infinite, zero or NaN count as the default 100.
TEST(StressMajorization, LengthsWithoutAFiniteWeightReadAsTheDefault) {
    for (double length : {1e-300, -1e-170, 1e200, std::numeric_limits<double>::quiet_NaN()}) {
        ForceBuilder b;
        const FNodeId a = b.node(0, 0);
        b.arena.edge(b.edge(a, b.node(10, 0))).properties.set(fopt::DESIRED_EDGE_LENGTH, length);
        StressMajorization m;
        m.initialize(b.arena, b.graph);
        EXPECT_EQ(m.distance(0, 1), 100) << length;
        m.execute(b.arena, b.graph);
        EXPECT_TRUE(std::isfinite(at(b, 0).x) && std::isfinite(at(b, 1).x)) << length;
    }
}

TEST(StressMajorization, SingleNodeIsLeftAlone) {
    ForceBuilder b;
    b.node(4, 5);
    const Majorized r = majorize(b);
    EXPECT_EQ(r.sweeps, 0);
    EXPECT_EQ(at(b, 0), (KVector{4, 5}));
}

// One sweep as written out: each node in turn to the weighted average of its targets.
TEST(StressMajorization, SweepMatchesTheFormulaTermByTerm) {
    ForceBuilder b;
    const KVector start[] = {{0, 0}, {40, 10}, {15, 80}, {90, 45}, {60, 60}, {60, 60}};
    for (const KVector& p : start) b.node(p.x, p.y);
    for (std::size_t i = 0; i < 6; ++i) b.edge(b.graph.nodes[i], b.graph.nodes[(i * 2 + 1) % 6]);
    b.edge(b.graph.nodes[0], b.graph.nodes[5]);
    b.set(fopt::ITERATION_LIMIT, 0);
    StressMajorization m;
    m.initialize(b.arena, b.graph);
    std::vector<KVector> p(std::begin(start), std::end(start));
    for (std::size_t u = 0; u < 6; ++u) {
        double w_sum = 0, x_sum = 0, y_sum = 0;
        for (std::size_t v = 0; v < 6; ++v) {
            if (v == u) continue;
            const double w = m.weight(u, v);
            const double delta = m.distance(u, v);
            const KVector d = p[u] - p[v];
            const double e = d.length();
            w_sum += w;
            if (e > 0) {
                x_sum += w * (p[v].x + delta * d.x / e);
                y_sum += w * (p[v].y + delta * d.y / e);
            }
        }
        p[u] = {x_sum / w_sum, y_sum / w_sum};
    }
    m.execute(b.arena, b.graph);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(at(b, i), p[i]) << i;
}

}  // namespace
