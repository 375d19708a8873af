// The joint layout of all hierarchy levels: the order of the graphs, the interleaved passes of
// their pipelines, the strategy check, and deep hierarchies.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/ruv_layered.hpp"
#include "core/options_gen/core_options.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace lgraph_builder;
using namespace morvik::alg_layered::ruv_layered;
using morvik::alg_layered::PipelineStep;
using morvik::alg_layered::StepResult;
using morvik::alg_layered::step_is_hierarchy_aware;
using morvik::core::javacompat::JavaRandom;
using Strategy = morvik::alg_layered::options_gen::CrossingMinimizationStrategy;
namespace lopt = morvik::alg_layered::options_gen;
namespace copt = morvik::core::options_gen;

std::vector<std::pair<LGraphId, PipelineStep>> recorded;

StepResult record(LGraphArena&, LGraphId graph, PipelineStep step, JavaRandom& random) {
    recorded.emplace_back(graph, step);
    random.next_int();
    return {};
}

// A top graph R with nodes a and b holding nested graphs A and B, where A holds a node with
// nested graph C; every level lays out children together.
struct Nest {
    LGraphBuilder b;
    LGraphId r = b.graph;
    LGraphId a;
    LGraphId bb;
    LGraphId c;

    Nest() {
        a = b.nested(b.node({20, 20}));
        bb = b.nested(b.node({20, 20}));
        c = b.nested(b.node({20, 20}, NodeType::NORMAL, a));
        for (const LGraphId g : {r, a, bb, c}) {
            b.node({10, 10}, NodeType::NORMAL, g);
            b.store.graph(g).properties.set(copt::HIERARCHY_HANDLING, copt::HierarchyHandling::INCLUDE_CHILDREN);
        }
    }
    void strategy(std::initializer_list<LGraphId> graphs, Strategy s) {
        for (const LGraphId g : graphs) b.store.graph(g).properties.set(lopt::CROSSING_MINIMIZATION_STRATEGY, s);
    }
    // The graphs of the recorded steps with repeats collapsed: one entry per stretch of one graph.
    std::vector<LGraphId> stretches() {
        std::vector<LGraphId> out;
        for (const auto& [g, step] : recorded) {
            if (out.empty() || out.back() != g) out.push_back(g);
        }
        return out;
    }
};

TEST(CompoundLayout, GraphsInnerAndLatestFoundFirstTopLast) {
    Nest n;
    EXPECT_EQ(hierarchy_graphs(n.b.store, n.r), (std::vector<LGraphId>{n.c, n.bb, n.a, n.r}));
}

TEST(CompoundLayout, PassesStopAtTheHierarchyAwareStepsWhichOnlyTheTopGraphRuns) {
    const struct {
        Strategy strategy;
        lopt::GreedySwitchType greedy_switch;
        std::size_t passes;
        std::size_t aware_steps;
    } cases[] = {
        // Sweep, then the rest.
        {Strategy::LAYER_SWEEP, lopt::GreedySwitchType::OFF, 2, 1},
        // Sweep, then the inner graphs to their end and the top graph to its greedy switch, then
        // the top graph alone (its stretch joins the one before).
        {Strategy::LAYER_SWEEP, lopt::GreedySwitchType::TWO_SIDED, 2, 2},
        // Graph by graph in one pass.
        {Strategy::NONE, lopt::GreedySwitchType::OFF, 1, 0},
    };
    for (const auto& c : cases) {
        Nest n;
        n.strategy({n.r, n.a, n.bb, n.c}, c.strategy);
        n.b.store.graph(n.r).properties.set(lopt::CROSSING_MINIMIZATION_GREEDY_SWITCH_HIERARCHICAL_TYPE, c.greedy_switch);
        recorded.clear();
        ASSERT_TRUE(do_compound_layout(n.b.store, n.r, record));

        std::vector<LGraphId> expected;
        for (std::size_t pass = 0; pass < c.passes; ++pass) expected.insert(expected.end(), {n.c, n.bb, n.a, n.r});
        EXPECT_EQ(n.stretches(), expected) << morvik::graph::enum_name(c.strategy);
        std::size_t top_aware = 0;
        for (const auto& [g, step] : recorded) {
            if (!step_is_hierarchy_aware(step)) continue;
            EXPECT_EQ(g, n.r) << debug_text(step);
            ++top_aware;
        }
        EXPECT_EQ(top_aware, c.aware_steps);
        // Every graph got the top graph's greedy-switch type.
        for (const LGraphId g : {n.a, n.bb, n.c}) {
            EXPECT_EQ(n.b.store.graph(g).properties.get(lopt::CROSSING_MINIMIZATION_GREEDY_SWITCH_HIERARCHICAL_TYPE),
                      c.greedy_switch);
        }
    }
}

TEST(CompoundLayout, EveryGraphTurnsIntoTheLayoutDirectionBeforeAnyInnerGraphFinishes) {
    // With NONE the inner graphs finish (and resize their parent nodes) before their parents run:
    // every graph turns first, inner graphs first, then the one pass runs graph by graph.
    Nest n;
    n.strategy({n.r, n.a, n.bb, n.c}, Strategy::NONE);
    for (const LGraphId g : {n.r, n.a, n.bb, n.c}) {
        n.b.store.graph(g).properties.set(lopt::DIRECTION, copt::Direction::DOWN);
    }
    recorded.clear();
    ASSERT_TRUE(do_compound_layout(n.b.store, n.r, record));
    const PipelineStep turn =
        PipelineStep::processor(morvik::alg_layered::IntermediateProcessorStrategy::DIRECTION_PREPROCESSOR);
    ASSERT_GT(recorded.size(), 4U);
    const std::vector<LGraphId> order{n.c, n.bb, n.a, n.r};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(recorded[i], (std::pair{order[i], turn}));
    for (std::size_t i = 4; i < recorded.size(); ++i) EXPECT_NE(recorded[i].second, turn);
    EXPECT_EQ(n.stretches(), (std::vector<LGraphId>{n.c, n.bb, n.a, n.r, n.c, n.bb, n.a, n.r}));
}

TEST(CompoundLayout, TheTopGraphSweepsAfterEveryInnerGraphIsReadyForIt) {
    Nest n;
    recorded.clear();
    ASSERT_TRUE(do_compound_layout(n.b.store, n.r, record));
    std::size_t sweep = recorded.size();
    for (std::size_t i = 0; i < recorded.size(); ++i) {
        if (recorded[i].second == PipelineStep::crossing_minimization(Strategy::LAYER_SWEEP)) sweep = i;
    }
    ASSERT_LT(sweep, recorded.size());
    EXPECT_EQ(recorded[sweep].first, n.r);
    // Before the sweep every graph ran exactly its steps up to phase 3.
    for (std::size_t i = 0; i < sweep; ++i) EXPECT_LT(recorded[i].second.kind == 0 ? 0 : recorded[i].second.kind, 3);
    for (std::size_t i = sweep + 1; i < recorded.size(); ++i) EXPECT_NE(recorded[i].second.kind, 1);
}

TEST(CompoundLayout, TheFirstMismatchingStrategyInListOrderIsNamed) {
    Nest n;
    n.strategy({n.a}, Strategy::INTERACTIVE);
    n.strategy({n.c}, Strategy::NONE);
    recorded.clear();
    const auto result = do_compound_layout(n.b.store, n.r, record);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(),
              "The hierarchy aware processor NONE in a child node is only allowed if the root node specifies the "
              "same hierarchical processor.");
    EXPECT_TRUE(recorded.empty());

    Nest median;
    median.strategy({median.r, median.a, median.bb, median.c}, Strategy::MEDIAN_LAYER_SWEEP);
    const auto refused = do_compound_layout(median.b.store, median.r, record);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "TODO: crossing minimization strategy MEDIAN_LAYER_SWEEP is not implemented yet");
}

TEST(CompoundLayout, TenThousandNestedLevelsRunWithoutDeepRecursion) {
    // Each level holds one compound node; the innermost holds two connected nodes.
    LGraphBuilder b;
    LGraphId level = b.graph;
    for (int i = 0; i < 10000; ++i) level = b.nested(b.node({}, NodeType::NORMAL, level));
    b.connect(b.node({10, 10}, NodeType::NORMAL, level), b.node({10, 10}, NodeType::NORMAL, level));
    const auto result = do_compound_layout(b.store, b.graph);
    ASSERT_TRUE(result) << result.error();
    ASSERT_EQ(b.store.graph(level).layers.size(), 2U);
}

}  // namespace
