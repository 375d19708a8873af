// The pipeline's vocabulary: slots, configurations, pipelines built from them, and the dispatch of
// one step, including the steps that are not built yet.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "alg_layered/pipeline.hpp"
#include "alg_layered/processors/processors.hpp"
#include "core/javacompat/java_random.hpp"
#include "layered/lgraph_builder.hpp"
#include "layered/pipeline_fixture.hpp"

namespace {

using namespace morvik::alg_layered;
using lgraph_builder::LGraphBuilder;
using morvik::core::javacompat::JavaRandom;
using morvik::core::options_gen::EdgeRouting;
using options_gen::CrossingMinimizationStrategy;
using options_gen::CycleBreakingStrategy;
using options_gen::LayeringStrategy;
using options_gen::NodePlacementStrategy;
using P = IntermediateProcessorStrategy;
using S = ProcessorSlot;

// Compares pipelines built from slot configurations with exact step lists, then runs single steps
// on a tiny graph to see which succeed and which are refused. Configurations go through
// build_pipeline with the default phases, and the results are held against PHASE_STEPS, the shared
// expectation. For the run tests a fresh Probe supplies store, graph and random state, so no test
// sees what another step did. Refused steps must return their exact message and leave the probe as
// it was; step_is_built decides which steps the loops expect to be refused.
const PhaseStrategies DEFAULT_PHASES{};
// Index i holds phase i + 1, and the tests below pick phases by that index. The strategies are
// written out, so a changed default in PhaseStrategies shows up as a mismatch.
const std::vector<PipelineStep> PHASE_STEPS = {
    PipelineStep::cycle_breaking(CycleBreakingStrategy::GREEDY),
    PipelineStep::layering(LayeringStrategy::NETWORK_SIMPLEX),
    PipelineStep::crossing_minimization(CrossingMinimizationStrategy::LAYER_SWEEP),
    PipelineStep::node_placement(NodePlacementStrategy::BRANDES_KOEPF),
    PipelineStep::edge_routing(EdgeRouting::ORTHOGONAL),
};

TEST(LayeredPipeline, EmptyConfigurationGivesTheFivePhases) {
    EXPECT_EQ(build_pipeline(ProcessorConfiguration{}, DEFAULT_PHASES), PHASE_STEPS);
}

// The router is added first but must come second, because order inside a slot follows the enum
// value. The table allows LABEL_DUMMY_INSERTER before phase 2 alone, yet it is accepted before
// phase 4 here: building a pipeline does not consult the table, so this one is not passed to
// expect_slots_allowed.
TEST(LayeredPipeline, SlotsYieldAscendingValuesWhateverTheInsertionOrder) {
    ProcessorConfiguration c;
    c.add(S::BEFORE_PHASE_4, P::SELF_LOOP_ROUTER).add(S::BEFORE_PHASE_4, P::LABEL_DUMMY_INSERTER);
    // A repeated add must not give a third processor step: five phases and two distinct processors
    // make 7.
    c.add(S::BEFORE_PHASE_4, P::SELF_LOOP_ROUTER);
    const std::vector<PipelineStep> pipeline = build_pipeline(c, DEFAULT_PHASES);
    ASSERT_EQ(pipeline.size(), 7u);
    EXPECT_EQ(pipeline[3], PipelineStep::processor(P::LABEL_DUMMY_INSERTER));
    EXPECT_EQ(pipeline[4], PipelineStep::processor(P::SELF_LOOP_ROUTER));
    EXPECT_EQ(pipeline[5], PHASE_STEPS[3]);
}

// Sameness is judged per slot, so the same processor in two slots is kept twice.
TEST(LayeredPipeline, OneProcessorInTwoSlotsIsTwoSteps) {
    ProcessorConfiguration c;
    c.add(S::BEFORE_PHASE_5, P::NORTH_SOUTH_PORT_POSTPROCESSOR).add(S::AFTER_PHASE_5, P::NORTH_SOUTH_PORT_POSTPROCESSOR);
    const std::vector<PipelineStep> pipeline = build_pipeline(c, DEFAULT_PHASES);
    const std::vector<PipelineStep> expected = {
        PHASE_STEPS[0], PHASE_STEPS[1], PHASE_STEPS[2], PHASE_STEPS[3],
        PipelineStep::processor(P::NORTH_SOUTH_PORT_POSTPROCESSOR), PHASE_STEPS[4],
        PipelineStep::processor(P::NORTH_SOUTH_PORT_POSTPROCESSOR)};
    EXPECT_EQ(pipeline, expected);
    // The table row of this processor lists both slots. The helper counts phases as it walks: it
    // meets the first copy after four phases, in slot 4, and the second in slot 5.
    pipeline_fixture::expect_slots_allowed(pipeline);
}

TEST(LayeredPipeline, AddAllMergesSlotBySlotAndIntoItselfChangesNothing) {
    ProcessorConfiguration a;
    a.add(S::BEFORE_PHASE_1, P::DIRECTION_PREPROCESSOR).add(S::AFTER_PHASE_5, P::END_LABEL_SORTER);
    ProcessorConfiguration b;
    b.add(S::BEFORE_PHASE_1, P::DIRECTION_PREPROCESSOR).add(S::BEFORE_PHASE_3, P::PORT_LIST_SORTER);
    // A copy, since merging a into itself makes it source and target at once and needs an
    // independent value to compare with.
    const ProcessorConfiguration before = a;
    a.add_all(a);
    EXPECT_EQ(a, before);
    a.add_all(b);
    // Both configurations hold DIRECTION_PREPROCESSOR in this slot; the merge must keep one.
    EXPECT_EQ(a.slot(S::BEFORE_PHASE_1).size(), 1u);
    EXPECT_TRUE(a.slot(S::BEFORE_PHASE_3).contains(P::PORT_LIST_SORTER));
    EXPECT_TRUE(a.slot(S::AFTER_PHASE_5).contains(P::END_LABEL_SORTER));
}

TEST(LayeredPipeline, TableColumns) {
    EXPECT_EQ(processor_slots(P::PORT_SIDE_PROCESSOR), (SlotSet{S::BEFORE_PHASE_1, S::BEFORE_PHASE_3}));
    EXPECT_EQ(processor_slots(P::NORTH_SOUTH_PORT_POSTPROCESSOR), (SlotSet{S::BEFORE_PHASE_5, S::AFTER_PHASE_5}));
    // An empty slot set means the processor fits nowhere, so expect_slots_allowed would fail for
    // it in any slot. These are the two processors the refusal test below uses.
    EXPECT_TRUE(processor_slots(P::END_NODE_PORT_LABEL_MANAGEMENT_PROCESSOR).empty());
    EXPECT_TRUE(processor_slots(P::CENTER_LABEL_MANAGEMENT_PROCESSOR).empty());
    EXPECT_EQ(processor_slots(P::LABEL_DUMMY_INSERTER), SlotSet{S::BEFORE_PHASE_2});
    EXPECT_EQ(processor_slots(P::SELF_LOOP_PREPROCESSOR), SlotSet{S::BEFORE_PHASE_1});

    // Walking the whole enum also catches a processor that is wrongly marked as random, and the
    // expected list must therefore be in enum order.
    std::vector<P> random_users;
    for (std::size_t i = 0; i < morvik::graph::enum_count<P>(); ++i) {
        if (processor_uses_random_state(static_cast<P>(i))) random_users.push_back(static_cast<P>(i));
    }
    EXPECT_EQ(random_users, (std::vector<P>{P::ONE_SIDED_GREEDY_SWITCH, P::TWO_SIDED_GREEDY_SWITCH,
                                            P::SELF_LOOP_ROUTER, P::HIERARCHICAL_PORT_ORTHOGONAL_EDGE_ROUTER}));

    EXPECT_TRUE(step_is_hierarchy_aware(PipelineStep::crossing_minimization(CrossingMinimizationStrategy::LAYER_SWEEP)));
    EXPECT_TRUE(step_is_hierarchy_aware(PipelineStep::processor(P::ONE_SIDED_GREEDY_SWITCH)));
    EXPECT_TRUE(step_is_hierarchy_aware(PipelineStep::processor(P::TWO_SIDED_GREEDY_SWITCH)));
    // Awareness hangs on the strategy as well as the phase: the same phase 3 step is aware with
    // LAYER_SWEEP and not with NONE.
    EXPECT_FALSE(step_is_hierarchy_aware(PipelineStep::crossing_minimization(CrossingMinimizationStrategy::NONE)));
    EXPECT_FALSE(step_is_hierarchy_aware(PipelineStep::processor(P::SELF_LOOP_ROUTER)));
    EXPECT_FALSE(step_is_hierarchy_aware(PHASE_STEPS[0]));
}

// A small graph whose store and random state must come out of a refused step unchanged.
struct Probe {
    LGraphBuilder b;
    // The fixed seed lets a test compare the state with a fresh JavaRandom(42); equal states mean
    // nothing was drawn.
    JavaRandom random{42};

    // Both nodes start without a layer, which the layering test needs.
    Probe() { b.connect(b.node(), b.node()); }

    // A sum of element counts plus the graph's own properties, so it shows growth or loss in the
    // store rather than changed values.
    std::size_t store_size() const {
        return b.store.graphs.size() + b.store.nodes.size() + b.store.ports.size() + b.store.edges.size() +
               b.store.labels.size() + b.store.layers.size() + b.store.graph(b.graph).properties.size();
    }
};

TEST(LayeredPipeline, RefusedProcessorsFailAndLeaveStoreAndRandomStateAlone) {
    for (P refused : {P::END_NODE_PORT_LABEL_MANAGEMENT_PROCESSOR, P::CENTER_LABEL_MANAGEMENT_PROCESSOR}) {
        Probe probe;
        const std::size_t size = probe.store_size();
        const StepResult result = processors::process(refused, probe.b.store, probe.b.graph, probe.random);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), "TODO: intermediate processor " + std::string(morvik::graph::enum_name(refused)) +
                                      " is not implemented yet");
        EXPECT_EQ(probe.store_size(), size);
        EXPECT_EQ(probe.random.state(), JavaRandom(42).state());
        EXPECT_FALSE(step_is_built(PipelineStep::processor(refused)));
    }
}

TEST(LayeredPipeline, EveryUnbuiltProcessorFailsWithItsMessage) {
    for (std::size_t i = 0; i < morvik::graph::enum_count<P>(); ++i) {
        const auto processor = static_cast<P>(i);
        // The loop covers whatever step_is_built denies, so a newly built processor leaves it
        // without an edit here, provided both sides change together.
        if (step_is_built(PipelineStep::processor(processor))) continue;
        Probe probe;
        const StepResult result =
            ruv_layered::run_step(probe.b.store, probe.b.graph, PipelineStep::processor(processor), probe.random);
        ASSERT_FALSE(result) << i;
        EXPECT_EQ(result.error(), "TODO: intermediate processor " + std::string(morvik::graph::enum_name(processor)) +
                                      " is not implemented yet");
        EXPECT_EQ(probe.random.state(), JavaRandom(42).state());
    }
}

// E must be the strategy enum of the phase numbered kind, because the loop index is stored as the
// raw strategy value: kind 2 goes with LayeringStrategy.
template <class E>
void expect_unbuilt_phases_fail(std::uint8_t kind, const std::string& what) {
    for (std::size_t i = 0; i < morvik::graph::enum_count<E>(); ++i) {
        const PipelineStep step{kind, static_cast<std::uint8_t>(i)};
        if (step_is_built(step)) continue;
        Probe probe;
        const std::size_t size = probe.store_size();
        const StepResult result = ruv_layered::run_step(probe.b.store, probe.b.graph, step, probe.random);
        // A failed ASSERT returns from this helper alone; the calling test still goes on to the
        // next enum.
        ASSERT_FALSE(result) << what << " " << i;
        EXPECT_EQ(result.error(), "TODO: " + what + " " + std::string(morvik::graph::enum_name(static_cast<E>(i))) +
                                      " is not implemented yet");
        EXPECT_EQ(probe.store_size(), size);
        EXPECT_EQ(probe.random.state(), JavaRandom(42).state());
    }
}

TEST(LayeredPipeline, EveryUnbuiltPhaseStrategyFailsWithItsMessage) {
    expect_unbuilt_phases_fail<CycleBreakingStrategy>(1, "cycle breaking strategy");
    expect_unbuilt_phases_fail<LayeringStrategy>(2, "layering strategy");
    expect_unbuilt_phases_fail<CrossingMinimizationStrategy>(3, "crossing minimization strategy");
    expect_unbuilt_phases_fail<NodePlacementStrategy>(4, "node placement strategy");
    expect_unbuilt_phases_fail<EdgeRouting>(5, "edge routing");
    // The refusal that stays.
    EXPECT_FALSE(step_is_built(PipelineStep::crossing_minimization(CrossingMinimizationStrategy::MEDIAN_LAYER_SWEEP)));
}

TEST(LayeredPipeline, BuiltPhaseStrategies) {
    EXPECT_TRUE(step_is_built(PipelineStep::cycle_breaking(CycleBreakingStrategy::GREEDY)));
    EXPECT_TRUE(step_is_built(PipelineStep::cycle_breaking(CycleBreakingStrategy::GREEDY_MODEL_ORDER)));
    EXPECT_TRUE(step_is_built(PipelineStep::layering(LayeringStrategy::NETWORK_SIMPLEX)));
    EXPECT_TRUE(step_is_built(PipelineStep::node_placement(NodePlacementStrategy::BRANDES_KOEPF)));
}

// Unlike a refused step, which also changes nothing, NONE must report success.
TEST(LayeredPipeline, CrossingMinimizationNoneDoesNothing) {
    Probe probe;
    const std::size_t size = probe.store_size();
    const StepResult result = ruv_layered::run_step(
        probe.b.store, probe.b.graph, PipelineStep::crossing_minimization(CrossingMinimizationStrategy::NONE),
        probe.random);
    EXPECT_TRUE(result);
    EXPECT_EQ(probe.store_size(), size);
    EXPECT_EQ(probe.random.state(), JavaRandom(42).state());
}

TEST(LayeredPipeline, PhaseOneAndTwoStepsRunTheirStrategies) {
    Probe probe;
    ASSERT_TRUE(ruv_layered::run_step(probe.b.store, probe.b.graph, PHASE_STEPS[0], probe.random));
    ASSERT_TRUE(ruv_layered::run_step(probe.b.store, probe.b.graph, PHASE_STEPS[1], probe.random));
    EXPECT_TRUE(probe.b.store.graph(probe.b.graph).layerless_nodes.empty());
    // The two nodes are joined by an edge, so layering has to put them in different layers.
    EXPECT_EQ(probe.b.store.graph(probe.b.graph).layers.size(), 2u);
}

TEST(LayeredPipeline, DebugText) {
    // A processor prints its bare name, while a phase carries its number in front.
    EXPECT_EQ(debug_text(PipelineStep::processor(P::LONG_EDGE_SPLITTER)), "LONG_EDGE_SPLITTER");
    EXPECT_EQ(debug_text(PHASE_STEPS[1]), "phase 2 NETWORK_SIMPLEX");
}

}  // namespace
