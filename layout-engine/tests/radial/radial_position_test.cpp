// Radial positioning: wedges by leaf number and node size, the tau rule, duplicates, and the search
// for the best start angle under the three costs.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "alg_radial/optimization/translation_strategy.hpp"
#include "alg_radial/p1position/eades_radial.hpp"
#include "alg_radial/radial_options.hpp"
#include "alg_radial/util.hpp"
#include "radial_fixture.hpp"
#include "ruv_fixture.hpp"

namespace {

namespace util = morvik::alg_radial::util;
namespace ropt = morvik::alg_radial::options;
using ropt::AnnulusWedgeCriteria;
using ropt::RadialTranslationStrategy;
using ruv_fixture::KVector;
using ruv_fixture::NodeId;
using ruv_fixture::RuvBuilder;
using radial_fixture::centre;
using radial_fixture::node_at;

constexpr double PI = 3.141592653589793;

void expect_polar(const RuvBuilder& b, NodeId n, double radius, double angle) {
    const KVector c = centre(b, n);
    EXPECT_NEAR(c.x, radius * std::cos(angle), 1e-9) << *b.g.node(n).identifier;
    EXPECT_NEAR(c.y, radius * std::sin(angle), 1e-9) << *b.g.node(n).identifier;
}

void position(RuvBuilder& b, NodeId root, double radius, AnnulusWedgeCriteria criterion,
              RadialTranslationStrategy cost = RadialTranslationStrategy::NONE) {
    b.set(b.root(), ropt::RADIUS, radius);
    b.set(b.root(), ropt::WEDGE_CRITERIA, criterion);
    b.set(b.root(), ropt::OPTIMIZATION_CRITERIA, cost);
    auto tree = radial_fixture::tree(b, root);
    ASSERT_TRUE(morvik::alg_radial::p1position::process(b.g, b.root(), tree).has_value());
}

TEST(RadialPosition, FourLeavesAtTheDiagonals) {
    RuvBuilder b;
    const NodeId r = b.node("r", 100, 100, 30, 40);
    std::vector<NodeId> leaves;
    for (const char* id : {"a", "b", "c", "d"}) {
        leaves.push_back(b.node(id, 0, 0, 10, 10));
        b.edge(std::string("e") + id, r, leaves.back());
    }
    position(b, r, 50, AnnulusWedgeCriteria::LEAF_NUMBER);
    EXPECT_EQ(b.g.node(r).x, -15.0);
    EXPECT_EQ(b.g.node(r).y, -20.0);
    for (int i = 0; i < 4; ++i) expect_polar(b, leaves[static_cast<std::size_t>(i)], 50, PI / 4 + i * PI / 2);
}

// r -> a -> {a1, a2}: with -2 <= R < 0 the children of a share only tau = 2 acos(r/r + R) of its
// wedge, centred in it; with any other R the whole wedge from its lower end.
TEST(RadialPosition, TauNarrowsTheWedgeOnlyForSmallNegativeRadii) {
    struct Case {
        double radius;
        double a1_angle, a2_angle;
    };
    const Case cases[] = {{-1.0, 3 * PI / 4, 5 * PI / 4}, {10.0, PI / 2, 3 * PI / 2}};
    for (const Case& c : cases) {
        RuvBuilder b;
        const NodeId r = b.node("r", 0, 0, 0, 0);
        const NodeId a = b.node("a", 0, 0, 0, 0);
        const NodeId a1 = b.node("a1", 0, 0, 0, 0);
        const NodeId a2 = b.node("a2", 0, 0, 0, 0);
        radial_fixture::edges(b, {{r, a}, {a, a1}, {a, a2}});
        position(b, r, c.radius, AnnulusWedgeCriteria::LEAF_NUMBER);
        expect_polar(b, a, c.radius, PI);
        expect_polar(b, a1, 2 * c.radius, c.a1_angle);
        expect_polar(b, a2, 2 * c.radius, c.a2_angle);
    }
}

// The root's diagonal 50 outweighs its children's 5 + 5: they fill the first fifth of the circle.
TEST(RadialPosition, NodeSizeLeavesPartOfTheWedgeEmpty) {
    RuvBuilder b;
    const NodeId r = b.node("r", 0, 0, 30, 40);
    const NodeId c1 = b.node("c1", 0, 0, 3, 4);
    const NodeId c2 = b.node("c2", 0, 0, 3, 4);
    radial_fixture::edges(b, {{r, c1}, {r, c2}});
    position(b, r, 20, AnnulusWedgeCriteria::NODE_SIZE);
    expect_polar(b, c1, 20, 0.1 * PI);
    expect_polar(b, c2, 20, 0.3 * PI);
}

// Size-less nodes have wedge space 0: their sub-wedges are empty and end where they start, with
// finite coordinates.
TEST(RadialPosition, SizeLessSubtreesGetEmptyWedges) {
    RuvBuilder b;
    const NodeId r = b.node("r", 0, 0, 0, 0);
    const NodeId a = b.node("a", 0, 0, 0, 0);
    const NodeId c = b.node("c", 0, 0, 0, 0);
    radial_fixture::edges(b, {{r, a}, {a, c}});
    position(b, r, 10, AnnulusWedgeCriteria::NODE_SIZE);
    EXPECT_EQ(centre(b, a), (KVector{10, 0}));
    EXPECT_EQ(centre(b, c), (KVector{20, 0}));
}

TEST(RadialPosition, ASuccessorListedTwiceKeepsItsSecondPlace) {
    RuvBuilder b;
    const NodeId r = b.node("r", 0, 0, 0, 0);
    const NodeId a = b.node("a", 0, 0, 0, 0);
    radial_fixture::edges(b, {{r, a}, {r, a}});
    position(b, r, 10, AnnulusWedgeCriteria::LEAF_NUMBER);
    expect_polar(b, a, 10, 3 * PI / 2);
}

// A 10 x 60 root and a point-like child at distance 50: the edge is shortest when it leaves the root
// just past a corner (at 80.5 degrees from the x axis): the first best start angle is 81 degrees,
// which puts the child at 180 + 81 degrees.
TEST(RadialPosition, EdgeLengthTurnsToTheBestAngle) {
    RuvBuilder b;
    const NodeId r = b.node("r", 0, 0, 10, 60);
    const NodeId a = b.node("a", 0, 0, 0, 0);
    b.edge("e", r, a);
    position(b, r, 50, AnnulusWedgeCriteria::LEAF_NUMBER, RadialTranslationStrategy::EDGE_LENGTH);
    expect_polar(b, a, 50, PI + 81 * 0.017453292519943295);
}

// Equal costs (one successor: no pairs to cross) and NaN costs (an edge to a NaN-sized node) keep
// the start angle 0.
TEST(RadialPosition, EqualAndNaNCostsKeepTheSmallestAngle) {
    struct Case {
        RadialTranslationStrategy cost;
        bool nan_target;
        double a_angle;
    };
    const Case cases[] = {
        {RadialTranslationStrategy::CROSSING_MINIMIZATION_BY_POSITION, false, PI},
        {RadialTranslationStrategy::EDGE_LENGTH, true, PI / 2},
        {RadialTranslationStrategy::EDGE_LENGTH_BY_POSITION, true, PI / 2},
    };
    for (const Case& c : cases) {
        RuvBuilder b;
        const NodeId r = b.node("r", 0, 0, 10, 10);
        const NodeId a = b.node("a", 0, 0, 10, 10);
        b.edge("e1", r, a);
        if (c.nan_target) {
            b.edge("e2", r, b.node("c", 0, 0, std::numeric_limits<double>::quiet_NaN(), 10));
        } else {
            b.edge("e2", a, b.node("c", 0, 0, 10, 10));
        }
        position(b, r, 50, AnnulusWedgeCriteria::LEAF_NUMBER, c.cost);
        expect_polar(b, a, 50, c.a_angle);
    }
}

TEST(RadialPosition, TheThreeCosts) {
    namespace opt = morvik::alg_radial::optimization;
    RuvBuilder b;
    const NodeId r = b.node("r", -5, -5, 10, 10);
    const NodeId t = b.node("t", 15, -10, 10, 20);
    const NodeId s = b.node("s", -30, -5, 10, 10);
    b.edge("e1", r, t);
    b.edge("e2", ruv_fixture::ShapeId::port(b.port(r, "p", 0, 0, 0, 0)), ruv_fixture::ShapeId::node(s));
    EXPECT_EQ(opt::evaluate(RadialTranslationStrategy::EDGE_LENGTH, b.g, r), 10.0 + 15.0);
    b.set(t, ruv_fixture::opt::POSITION, {1, 2});
    // t's centre (20, 0) against (-5 + 1 + 5, -5 + 2 + 10); s's (-25, 0) against (0, 5).
    EXPECT_EQ(opt::evaluate(RadialTranslationStrategy::EDGE_LENGTH_BY_POSITION, b.g, r),
              std::sqrt(19.0 * 19.0 + 7.0 * 7.0) + std::sqrt(25.0 * 25.0 + 5.0 * 5.0));

    struct Case {
        KVector a_centre, a_position, b_centre, b_position;
        double crossings;
    };
    const Case cases[] = {
        {{10, 0}, {-10, 10}, {10, 10}, {-10, 0}, 1.0},  // the lines cross at x = 0
        {{10, 0}, {-10, 10}, {10, 10}, {5, 10}, 0.0},   // they would meet at x = -10, beyond both
        {{10, 0}, {10, 10}, {10, 10}, {10, 0}, 1.0},    // vertical lines: an undefined crossing counts
    };
    for (const Case& c : cases) {
        RuvBuilder g;
        const NodeId root = g.node("r", -5, -5, 10, 10);
        const NodeId a = g.node("a", c.a_centre.x - 1, c.a_centre.y - 1, 2, 2);
        const NodeId d = g.node("b", c.b_centre.x - 1, c.b_centre.y - 1, 2, 2);
        g.set(a, ruv_fixture::opt::POSITION, c.a_position);
        g.set(d, ruv_fixture::opt::POSITION, c.b_position);
        g.edge("e1", root, a);
        g.edge("e2", root, d);
        EXPECT_EQ(opt::evaluate(RadialTranslationStrategy::CROSSING_MINIMIZATION_BY_POSITION, g.g, root), c.crossings);
    }
    RuvBuilder g;
    const NodeId root = g.node("r", -5, -5, 10, 10);
    const NodeId a = g.node("a", 0, 0, 2, 2);
    const NodeId d = g.node("b", 0, 0, 2, 2);
    g.edge("e1", root, a);
    g.edge("e2", root, d);
    opt::evaluate(RadialTranslationStrategy::CROSSING_MINIMIZATION_BY_POSITION, g.g, root);
    EXPECT_EQ(g.g.node(a).properties.try_get(ruv_fixture::opt::POSITION), (KVector{0, 0}));
    EXPECT_EQ(g.g.node(d).properties.try_get(ruv_fixture::opt::POSITION), (KVector{0, 0}));
}

}  // namespace
