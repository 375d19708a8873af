// The radial child orders: the tolerant polar comparison, the turn chosen from a node's angle, the
// numbering of the polar sorter and the stable order by id.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "alg_radial/radial_options.hpp"
#include "alg_radial/sorting/radial_sorter.hpp"
#include "alg_radial/util.hpp"
#include "radial_fixture.hpp"
#include "ruv_fixture.hpp"

namespace {

namespace util = morvik::alg_radial::util;
namespace sorting = morvik::alg_radial::sorting;
namespace ropt = morvik::alg_radial::options;
using ruv_fixture::KVector;
using ruv_fixture::NodeId;
using ruv_fixture::RuvBuilder;

using Nodes = std::vector<NodeId>;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(RadialSorting, PolarCompareIsTolerantAndPutsNaNLast) {
    struct Case {
        KVector a, b;
        double rad;
        int expected;
    };
    const Case cases[] = {
        {{1, 0}, {0, 1}, 0.0, -1},
        {{0, 1}, {1, 0}, 0.0, 1},
        {{1, 1e-11}, {1, 0}, 0.0, 0},           // within 1e-10
        {{1, 1e-9}, {1, 0}, 0.0, 1},
        {{0, -1}, {1, 0}, 0.0, 1},              // 3pi/2 after 0
        {{0, -1}, {0, 1}, 3.141592653589793, -1},  // turned past 2pi: pi/2 against 3pi/2
        {{NaN, 0}, {1, 0}, 0.0, 1},
        {{1, 0}, {NaN, 0}, 0.0, -1},
        {{NaN, 0}, {0, NaN}, 0.0, 0},
    };
    for (const Case& c : cases) {
        RuvBuilder b;
        const NodeId a = b.node("a", 0, 0, 0, 0);
        const NodeId d = b.node("b", 0, 0, 0, 0);
        b.set(a, ruv_fixture::opt::POSITION, c.a);
        b.set(d, ruv_fixture::opt::POSITION, c.b);
        EXPECT_EQ(util::polar_compare(b.g, a, d, c.rad), c.expected) << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y;
    }
}

TEST(RadialSorting, TurnRowsAtTheBoundaryAngles) {
    struct Case {
        KVector centre;
        std::optional<double> turn;
    };
    const Case cases[] = {
        {{1, 0.5}, 3.141592653589793},  // below pi/4
        {{1, 1}, 1.5707963267948966},   // exactly pi/4
        {{-1, 1}, 1.5707963267948966},  // exactly 3pi/4
        {{-1, 0}, 0.0},
        {{-1, -1}, 0.0},                // exactly 5pi/4
        {{0, -1}, 4.71238898038469},
        {{1, -1}, 4.71238898038469},    // exactly 7pi/4
        {{1, -0.5}, 3.141592653589793},
        {{NaN, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        RuvBuilder b;
        const NodeId n = b.node("n", c.centre.x - 1, c.centre.y - 1, 2, 2);
        EXPECT_EQ(sorting::successor_turn(b.g, n), c.turn) << c.centre.x << "," << c.centre.y;
    }
}

TEST(RadialSorting, IdSortIsStable) {
    RuvBuilder b;
    Nodes list;
    for (int id : {2, 0, 1, 0, 2, -1}) {
        const NodeId n = b.node("n", 0, 0, 0, 0);
        b.set(n, ropt::ORDER_ID, id);
        list.push_back(n);
    }
    const NodeId unset = b.node("unset", 0, 0, 0, 0);  // reads as 0
    list.push_back(unset);
    Nodes sorted = list;
    sorting::id_sort(b.g, sorted);
    EXPECT_EQ(sorted, (Nodes{list[5], list[1], list[3], unset, list[2], list[0], list[4]}));
}

// The root r has children a (position angle pi/2) and c (angle 0); a has a1 and a2. Siblings get
// consecutive ids in polar order, the successors of one list one sequence from 0; the root none.
TEST(RadialSorting, PolarSorterNumbersTheTreeInPolarOrder) {
    RuvBuilder b;
    const NodeId r = b.node("r", -1, -1, 2, 2);
    const NodeId a = b.node("a", 9, -1, 2, 2);  // centre (10, 0): angle 0, successors turned by pi
    const NodeId c = b.node("c", 0, 0, 0, 0);
    const NodeId a1 = b.node("a1", 0, 0, 0, 0);
    const NodeId a2 = b.node("a2", 0, 0, 0, 0);
    const NodeId c1 = b.node("c1", 0, 0, 0, 0);
    b.set(a, ruv_fixture::opt::POSITION, {0, 1});
    b.set(c, ruv_fixture::opt::POSITION, {1, 0});
    b.set(a1, ruv_fixture::opt::POSITION, {1, 0});   // 0 + pi = pi
    b.set(a2, ruv_fixture::opt::POSITION, {0, -1});  // 3pi/2 + pi > 2pi: pi/2
    radial_fixture::edges(b, {{r, a}, {r, c}, {a, a1}, {a, a2}, {c, c1}});
    auto tree = radial_fixture::tree(b, r);
    sorting::PolarCoordinateSorter sorter(tree);
    Nodes one{a1};
    ASSERT_TRUE(sorter.sort(b.g, one).has_value());  // initialises from the top of a1's parents
    EXPECT_TRUE(sorter.initialized());
    const auto id = [&](NodeId n) { return b.g.node(n).properties.try_get(ropt::ORDER_ID); };
    EXPECT_EQ(id(c), 0);
    EXPECT_EQ(id(a), 1);
    EXPECT_EQ(id(c1), 0);
    EXPECT_EQ(id(a2), 1);
    EXPECT_EQ(id(a1), 2);
    EXPECT_EQ(id(r), std::nullopt);
    Nodes children{a1, a2};
    ASSERT_TRUE(sorter.sort(b.g, children).has_value());
    EXPECT_EQ(children, (Nodes{a2, a1}));
}

TEST(RadialSorting, UpwardWalkFailsOnACycleOfTreeParents) {
    RuvBuilder b;
    const NodeId r = b.node("r", 0, 0, 1, 1);
    const NodeId a = b.node("a", 0, 0, 1, 1);
    const NodeId c = b.node("c", 0, 0, 1, 1);
    const auto cp = b.port(c, "cp", 0, 0, 1, 1);
    b.edge("e0", c, a);                                                       // a's tree parent is c
    b.edge("e1", r, a);
    b.edge("e2", ruv_fixture::ShapeId::port(cp), ruv_fixture::ShapeId::node(c));  // c's is c itself
    auto tree = radial_fixture::tree(b, r);
    sorting::PolarCoordinateSorter sorter(tree);
    Nodes level{a};
    EXPECT_EQ(sorter.sort(b.g, level).error(), "The given graph is not a tree!");
}

}  // namespace
