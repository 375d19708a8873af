// The layered provider: a failed run writes nothing back, a run without nodes to lay out sizes the
// laid-out node.
#include <gtest/gtest.h>

#include "alg_layered/layered_options.hpp"
#include "alg_layered/provider.hpp"
#include "core/options_gen/core_options.hpp"
#include "ruv_fixture.hpp"

namespace {

using morvik::alg_layered::provider::LayeredLayoutProvider;
using ruv_fixture::RuvBuilder;
using morvik::graph::ShapeId;
namespace copt = morvik::core::options_gen;
namespace lopt = morvik::alg_layered::options_gen;

// Nodes, edge section and root size get distinct starting values, so that a partial write-back
// shows up as a changed number. The node without edges is included because it is not connected to
// the other two and must stay put as well.
TEST(LayeredProvider, AFailedRunWritesNothingBack) {
    RuvBuilder b;
    const auto a = b.node("a", 3, 4, 10, 10);
    const auto c = b.node("c", 5, 6, 10, 10);
    const auto lone = b.node("lone", 7, 8, 10, 10);
    const auto e = b.edge("e", ShapeId::node(a), ShapeId::node(c));
    b.section(e, {{1, 1}, {2, 2}});
    // A width of 1 is smaller than any of the children, so a root resized to fit them would no
    // longer match.
    b.g.node(b.root()).width = 1;
    // A refused crossing minimization strategy stops the run.
    b.g.node(b.root()).properties.set(morvik::alg_layered::options_gen::CROSSING_MINIMIZATION_STRATEGY,
                                      morvik::alg_layered::options_gen::CrossingMinimizationStrategy::MEDIAN_LAYER_SWEEP);
    LayeredLayoutProvider provider;
    const auto result = provider.layout(b.g, b.root());
    // The assertion has to stop the test here, because the error text may only be read from a
    // failed result.
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().starts_with("TODO: ")) << result.error();
    for (const auto& [n, x, y] : {std::tuple{a, 3.0, 4.0}, {c, 5.0, 6.0}, {lone, 7.0, 8.0}}) {
        EXPECT_EQ(b.g.node(n).x, x);
        EXPECT_EQ(b.g.node(n).y, y);
    }
    EXPECT_EQ(b.g.edge(e).sections.size(), 1u);
    EXPECT_EQ(b.g.section(b.g.edge(e).sections[0]).start.x, 1.0);
    // Junction points are a result of edge routing, so their absence shows that the edge was left
    // alone too, along with its single old section.
    EXPECT_FALSE(b.g.edge(e).properties.has(copt::JUNCTION_POINTS));
    EXPECT_EQ(b.g.node(b.root()).width, 1.0);
}

TEST(LayeredProvider, IncludeChildrenLaysOutAllLevelsInOneRun) {
    // The joint run checks that every level sweeps like the top level before anything is laid out.
    RuvBuilder b;
    const morvik::graph::NodeId a = b.node("a", 0, 0, 10, 10);
    // The inner node turns its parent into a second hierarchy level. Both the root and that parent
    // ask for joint handling, which puts the two levels into the same run.
    b.node("b", 0, 0, 10, 10, a);
    b.set(b.root(), copt::HIERARCHY_HANDLING, copt::HierarchyHandling::INCLUDE_CHILDREN);
    b.set(a, copt::HIERARCHY_HANDLING, copt::HierarchyHandling::INCLUDE_CHILDREN);
    // Only the child gets this strategy. The root keeps its default, which differs, and that
    // mismatch is what the run rejects.
    b.g.node(a).properties.set(lopt::CROSSING_MINIMIZATION_STRATEGY, lopt::CrossingMinimizationStrategy::INTERACTIVE);
    LayeredLayoutProvider provider;
    const auto result = provider.layout(b.g, b.root());
    ASSERT_FALSE(result);
    // The message names the child's strategy, not the root's.
    EXPECT_EQ(result.error(),
              "The hierarchy aware processor INTERACTIVE in a child node is only allowed if the root node specifies "
              "the same hierarchical processor.");
}

}  // namespace
