// The radial provider on arena graphs: a deep path without deep recursion, a doubled chain within
// and beyond the walk budget, and the failures it reports.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "alg_radial/provider.hpp"
#include "alg_radial/radial_options.hpp"
#include "ruv_fixture.hpp"

namespace {

namespace ropt = morvik::alg_radial::options;
using morvik::alg_radial::RadialLayoutProvider;
using ruv_fixture::NodeId;
using ruv_fixture::RuvBuilder;

TEST(RadialProvider, APathOf200000NodesLiesOnOneRay) {
    RuvBuilder b;
    constexpr int n = 200'000;
    NodeId last = b.node("n0", 0, 0, 1, 1);
    const NodeId first = last;
    for (int i = 1; i < n; ++i) {
        const NodeId next = b.node("n" + std::to_string(i), 0, 0, 1, 1);
        b.edge("e" + std::to_string(i), last, next);
        last = next;
    }
    b.set(b.root(), ruv_fixture::opt::OMIT_NODE_MICRO_LAYOUT, true);
    ASSERT_TRUE(RadialLayoutProvider{}.layout(b.g, b.root()).has_value());
    // The only child of each node lies at angle pi from it: the path runs to the left.
    EXPECT_EQ(b.g.node(last).x, 12.0);
    EXPECT_NEAR(b.g.node(first).x - b.g.node(last).x, (n - 1) * std::sqrt(2.0), 1e-6 * n);
    EXPECT_NEAR(b.g.node(last).y, b.g.node(first).y, 1e-6);
}

// r -> n1 -> ... with every edge doubled: 2^k paths to the k-th node. Short chains are laid out
// (a node reached twice keeps its last place), long ones exceed the walk budget.
TEST(RadialProvider, DoubledChainsWithinAndBeyondTheBudget) {
    for (int length : {4, 30}) {
        RuvBuilder b;
        NodeId last = b.node("r", 0, 0, 10, 10);
        for (int i = 0; i < length; ++i) {
            const NodeId next = b.node("n" + std::to_string(i), 0, 0, 10, 10);
            b.edge("a" + std::to_string(i), last, next);
            b.edge("b" + std::to_string(i), last, next);
            last = next;
        }
        auto result = RadialLayoutProvider{}.layout(b.g, b.root());
        if (length == 4) {
            ASSERT_TRUE(result.has_value());
            EXPECT_TRUE(std::isfinite(b.g.node(last).x));
        } else {
            EXPECT_EQ(result.error(), "The given graph is not a tree!");
        }
    }
}

// Every child has an incoming edge, or a port of it has: no root, and nothing but the micro layout
// has changed (the radius is not stored).
TEST(RadialProvider, NoRootIsNoTree) {
    RuvBuilder b;
    const NodeId a = b.node("a", 0, 0, 10, 10);
    const NodeId c = b.node("c", 0, 0, 10, 10);
    b.edge("e1", a, c);
    b.edge("e2", ruv_fixture::ShapeId::node(c), ruv_fixture::ShapeId::port(b.port(a, "p", 0, 0, 1, 1)));
    b.set(b.root(), ruv_fixture::opt::OMIT_NODE_MICRO_LAYOUT, true);
    EXPECT_EQ(RadialLayoutProvider{}.layout(b.g, b.root()).error(), "The given graph is not a tree!");
    EXPECT_FALSE(b.g.node(b.root()).properties.has(ropt::RADIUS));
}

}  // namespace
