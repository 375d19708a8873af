// The configurator: the options it settles, the processors each rule adds, and the pipelines that
// result; every pipeline built here is also checked against the slots of the processor table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "alg_layered/configurator.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/p1cycles/p1cycles.hpp"
#include "alg_layered/p2layers/p2layers.hpp"
#include "alg_layered/p3order/p3order.hpp"
#include "core/options_gen/core_options.hpp"
#include "layered/lgraph_builder.hpp"
#include "layered/pipeline_fixture.hpp"

namespace {

using namespace morvik::alg_layered;
using lgraph_builder::LGraphBuilder;
using morvik::core::options_gen::Direction;
using morvik::core::options_gen::EdgeRouting;
using morvik::core::options_gen::HierarchyHandling;
using morvik::core::options_gen::PortConstraints;
using morvik::graph::EnumSet;
using morvik::graph::PropertyMap;
using options_gen::CrossingMinimizationStrategy;
using options_gen::CycleBreakingStrategy;
using options_gen::GraphProperties;
using options_gen::LayeringStrategy;
using options_gen::NodePlacementStrategy;
using P = IntermediateProcessorStrategy;
using S = ProcessorSlot;
namespace lo = options_gen;
namespace co = morvik::core::options_gen;
namespace ip = internal_properties;
using pipeline_fixture::slot_of;

// Small fixture for these tests: a builder with a top graph of plain nodes and no options set. The
// configurator writes the settled options back into the graph's own property map, so each table
// row below builds a fresh one where leftover values from an earlier run would blur the result.
struct Graph {
    LGraphBuilder b;

    // The default of two nodes is small enough for the greedy switch to be active, so tests that
    // expect it to vanish start from a graph that would have it. Zero is allowed and leaves the
    // top graph empty.
    explicit Graph(std::size_t nodes = 2) {
        for (std::size_t i = 0; i < nodes; ++i) b.node();
    }
    // Gives a reference into the store, not a copy: what a test sets here is what the configurator
    // reads, and after pipeline() the same call shows the settled values.
    PropertyMap& options() { return b.store.graph(b.graph).properties; }

    // Runs the configurator on the top graph and returns the steps. It also changes the graph, so
    // some tests call it just for the options it settles. A failed run is reported as a test
    // failure and gives an empty vector; tests that take front() or back() of the result rely on
    // success.
    std::vector<PipelineStep> pipeline() {
        auto result = configurator::prepare_graph_for_layout(b.store, b.graph);
        EXPECT_TRUE(result) << (result ? "" : result.error());
        // EXPECT_TRUE does not leave the function, so without this return a failed result would be
        // dereferenced below.
        if (!result) return {};
        pipeline_fixture::expect_slots_allowed(*result);
        return *result;
    }
};

// Compares the whole sequence, so a missing, extra or moved step fails. The phase steps divide the
// list into slots: one processor before cycle breaking, one before layering, four before crossing
// minimization, four before node placement, one before edge routing and three after it.
TEST(LayeredConfigurator, DefaultPipelineOfAFlatTwoNodeGraph) {
    Graph g;
    const std::vector<PipelineStep> expected = {
        PipelineStep::processor(P::EDGE_AND_LAYER_CONSTRAINT_EDGE_REVERSER),
        PipelineStep::cycle_breaking(CycleBreakingStrategy::GREEDY),
        PipelineStep::processor(P::LAYER_CONSTRAINT_PREPROCESSOR),
        PipelineStep::layering(LayeringStrategy::NETWORK_SIMPLEX),
        PipelineStep::processor(P::LAYER_CONSTRAINT_POSTPROCESSOR),
        PipelineStep::processor(P::LONG_EDGE_SPLITTER),
        PipelineStep::processor(P::PORT_SIDE_PROCESSOR),
        PipelineStep::processor(P::PORT_LIST_SORTER),
        PipelineStep::crossing_minimization(CrossingMinimizationStrategy::LAYER_SWEEP),
        PipelineStep::processor(P::TWO_SIDED_GREEDY_SWITCH),
        PipelineStep::processor(P::IN_LAYER_CONSTRAINT_PROCESSOR),
        PipelineStep::processor(P::LABEL_AND_NODE_SIZE_PROCESSOR),
        PipelineStep::processor(P::INNERMOST_NODE_MARGIN_CALCULATOR),
        PipelineStep::node_placement(NodePlacementStrategy::BRANDES_KOEPF),
        PipelineStep::processor(P::LAYER_SIZE_AND_GRAPH_HEIGHT_CALCULATOR),
        PipelineStep::edge_routing(EdgeRouting::ORTHOGONAL),
        PipelineStep::processor(P::LONG_EDGE_JOINER),
        PipelineStep::processor(P::END_LABEL_SORTER),
        PipelineStep::processor(P::REVERSED_EDGE_RESTORER),
    };
    const std::vector<PipelineStep> pipeline = g.pipeline();
    EXPECT_EQ(pipeline, expected) << pipeline_fixture::text(pipeline);
    // The settled options.
    EXPECT_FALSE(g.options().has(co::SPACING_EDGE_EDGE));
    EXPECT_EQ(g.options().get(lo::DIRECTION), Direction::RIGHT);
    // The option was never set, yet it has a value after the run: orthogonal routing, the default
    // here, settles it to true.
    EXPECT_EQ(g.options().try_get(lo::NODE_PLACEMENT_FAVOR_STRAIGHT_EDGES), true);
}

TEST(LayeredConfigurator, EdgeSpacingBelowTwoBecomesTwo) {
    const struct {
        double given;
        double expected;
    } cases[] = {{1.5, 2.0}, {2.0, 2.0}, {-4.0, 2.0}, {7.5, 7.5}};
    for (const auto& c : cases) {
        Graph g;
        g.options().set(co::SPACING_EDGE_EDGE, c.given);
        // The steps are not needed here; the run is made for the spacing it writes back.
        g.pipeline();
        EXPECT_EQ(g.options().get(co::SPACING_EDGE_EDGE), c.expected) << c.given;
    }
}

// With no direction set, a ratio of at least 1.0 gives RIGHT and anything else gives DOWN. The NaN
// row fixes how the comparison must be written: "ratio >= 1" is false for NaN and ends at DOWN,
// whereas testing "ratio < 1" for DOWN would send NaN to RIGHT.
TEST(LayeredConfigurator, UndefinedDirectionFollowsTheAspectRatio) {
    const struct {
        double ratio;
        Direction expected;
    } cases[] = {{1.0, Direction::RIGHT}, {0.99, Direction::DOWN}, {std::nan(""), Direction::DOWN}};
    for (const auto& c : cases) {
        Graph g;
        g.options().set(lo::ASPECT_RATIO, c.ratio);
        g.pipeline();
        EXPECT_EQ(g.options().get(lo::DIRECTION), c.expected) << c.ratio;
    }
    // A direction that is already set wins over the ratio: 5.0 alone would give RIGHT, but UP must
    // survive.
    Graph up;
    up.options().set(lo::DIRECTION, Direction::UP);
    up.options().set(lo::ASPECT_RATIO, 5.0);
    up.pipeline();
    EXPECT_EQ(up.options().get(lo::DIRECTION), Direction::UP);
}

// The routing decides the value only when the option is absent. Polyline routing would settle it
// to false, so a true that survives shows that the configurator looks at whether the option is set
// and leaves the user's choice alone.
TEST(LayeredConfigurator, FavorStraightEdgesIsAPresenceTest) {
    Graph kept;
    kept.options().set(lo::NODE_PLACEMENT_FAVOR_STRAIGHT_EDGES, true);
    kept.options().set(lo::EDGE_ROUTING, EdgeRouting::POLYLINE);
    kept.pipeline();
    EXPECT_EQ(kept.options().try_get(lo::NODE_PLACEMENT_FAVOR_STRAIGHT_EDGES), true);

    // Same routing with the option left unset: now the configurator fills it in, and polyline
    // gives false where the default routing gives true.
    Graph polyline;
    polyline.options().set(lo::EDGE_ROUTING, EdgeRouting::POLYLINE);
    polyline.pipeline();
    EXPECT_EQ(polyline.options().try_get(lo::NODE_PLACEMENT_FAVOR_STRAIGHT_EDGES), false);
}

// The switch is active when the node count is strictly below the threshold, and a threshold of 0
// means no limit. So 39 of 40 passes, 40 of 40 does not, and 500 with 0 passes.
TEST(LayeredConfigurator, GreedySwitchThreshold) {
    const struct {
        std::size_t nodes;
        int threshold;
        // The last two rows guard the edges. An empty graph with threshold 0 must pass although 0
        // < 0 is false. Three nodes with threshold -1 must not pass: if -1 were converted to the
        // unsigned type of the node count it would become huge and the comparison would turn true.
        bool expected;
    } cases[] = {{39, 40, true}, {40, 40, false}, {41, 40, false}, {500, 0, true}, {0, 0, true}, {3, -1, false}};
    for (const auto& c : cases) {
        Graph g(c.nodes);
        g.options().set(lo::CROSSING_MINIMIZATION_GREEDY_SWITCH_ACTIVATION_THRESHOLD, c.threshold);
        // The predicate and the built pipeline are checked side by side, because they must give
        // the same answer for the same graph.
        EXPECT_EQ(configurator::activate_greedy_switch_for(g.b.store, g.b.graph), c.expected) << c.nodes;
        const auto before_phase_4 = slot_of(g.pipeline(), S::BEFORE_PHASE_4);
        // Counting, rather than searching, also catches a switch that was added twice.
        EXPECT_EQ(std::count(before_phase_4.begin(), before_phase_4.end(), P::TWO_SIDED_GREEDY_SWITCH),
                  c.expected ? 1 : 0)
            << c.nodes;
    }
    Graph one_sided;
    one_sided.options().set(lo::CROSSING_MINIMIZATION_GREEDY_SWITCH_TYPE, lo::GreedySwitchType::ONE_SIDED);
    // Taking front() checks the position as well: the greedy switch has to come before the other
    // processors of this slot.
    EXPECT_EQ(slot_of(one_sided.pipeline(), S::BEFORE_PHASE_4).front(), P::ONE_SIDED_GREEDY_SWITCH);
    // Two nodes would pass the threshold, so the refusals here and for the interactive strategy
    // come from those settings alone.
    Graph off;
    off.options().set(lo::CROSSING_MINIMIZATION_GREEDY_SWITCH_TYPE, lo::GreedySwitchType::OFF);
    EXPECT_FALSE(configurator::activate_greedy_switch_for(off.b.store, off.b.graph));
    Graph interactive;
    interactive.options().set(lo::CROSSING_MINIMIZATION_STRATEGY, CrossingMinimizationStrategy::INTERACTIVE);
    EXPECT_FALSE(configurator::activate_greedy_switch_for(interactive.b.store, interactive.b.graph));
}

// The default graph of two nodes gets the two-sided switch, so its absence here is due to the
// semi-interactive option. Both variants are ruled out, since a swap to the one-sided one would be
// just as wrong.
TEST(LayeredConfigurator, SemiInteractiveGetsItsProcessorAndNoGreedySwitch) {
    Graph g;
    g.options().set(lo::CROSSING_MINIMIZATION_SEMI_INTERACTIVE, true);
    const std::vector<PipelineStep> pipeline = g.pipeline();
    const auto before_phase_3 = slot_of(pipeline, S::BEFORE_PHASE_3);
    EXPECT_NE(std::find(before_phase_3.begin(), before_phase_3.end(), P::SEMI_INTERACTIVE_CROSSMIN_PROCESSOR),
              before_phase_3.end());
    for (P p : slot_of(pipeline, S::BEFORE_PHASE_4)) {
        EXPECT_NE(p, P::ONE_SIDED_GREEDY_SWITCH);
        EXPECT_NE(p, P::TWO_SIDED_GREEDY_SWITCH);
    }
}

// With INCLUDE_CHILDREN the hierarchical type option decides, not the ordinary one. The ordinary
// type is left at its default, which would turn the switch on; the OFF round therefore shows that
// it is not consulted.
TEST(LayeredConfigurator, HierarchicalRunsGiveTheGreedySwitchToTheTopGraphOnly) {
    for (lo::GreedySwitchType type : {lo::GreedySwitchType::OFF, lo::GreedySwitchType::ONE_SIDED}) {
        Graph g;
        const auto parent = g.b.store.graph(g.b.graph).layerless_nodes[0];
        const auto nested = g.b.nested(parent);
        g.b.node({}, lgraph_builder::NodeType::NORMAL, nested);
        // Both graphs get the same options, so the different answers below can come only from
        // their place in the hierarchy and not from a setting the nested graph lacks.
        for (auto graph : {g.b.graph, nested}) {
            g.b.store.graph(graph).properties.set(co::HIERARCHY_HANDLING, HierarchyHandling::INCLUDE_CHILDREN);
            g.b.store.graph(graph).properties.set(lo::CROSSING_MINIMIZATION_GREEDY_SWITCH_HIERARCHICAL_TYPE, type);
        }
        EXPECT_EQ(configurator::activate_greedy_switch_for(g.b.store, g.b.graph), type != lo::GreedySwitchType::OFF);
        EXPECT_FALSE(configurator::activate_greedy_switch_for(g.b.store, nested));
        const auto top_phase_4 = slot_of(g.pipeline(), S::BEFORE_PHASE_4);
        // Checks both directions at once: for ONE_SIDED the switch must lead the slot, for OFF
        // something else must.
        EXPECT_EQ(top_phase_4.front() == P::ONE_SIDED_GREEDY_SWITCH, type == lo::GreedySwitchType::ONE_SIDED);
        // Hierarchical runs resize the parent nodes.
        EXPECT_EQ(slot_of(g.pipeline(), S::AFTER_PHASE_5).back(), P::HIERARCHICAL_NODE_RESIZER);
    }
}

// The compaction strategy is the same in both rounds and only the routing changes, so the
// compactor's absence under polyline is the routing's doing.
TEST(LayeredConfigurator, PostCompactionOnlyWithoutPolylineRouting) {
    for (EdgeRouting routing : {EdgeRouting::POLYLINE, EdgeRouting::ORTHOGONAL}) {
        Graph g;
        g.options().set(lo::COMPACTION_POST_COMPACTION_STRATEGY, lo::GraphCompactionStrategy::LEFT);
        g.options().set(lo::EDGE_ROUTING, routing);
        const auto after = slot_of(g.pipeline(), S::AFTER_PHASE_5);
        EXPECT_EQ(std::find(after.begin(), after.end(), P::HORIZONTAL_COMPACTOR) != after.end(),
                  routing != EdgeRouting::POLYLINE);
    }
}

// The slot must hold exactly these two processors in this order, whichever node placer is chosen:
// the layer sizes and graph height come first, then the port positions.
TEST(LayeredConfigurator, ExternalPortsGetThePortPositionProcessorWhateverTheNodePlacer) {
    // Going through the enum by index covers a newly added placer without a change here; it needs
    // enumerator values that run from 0 without gaps.
    for (std::size_t i = 0; i < morvik::graph::enum_count<NodePlacementStrategy>(); ++i) {
        Graph g;
        // The graph has no real external ports. Setting the internal flag is enough, because the
        // configurator decides by the flag.
        g.options().set(ip::GRAPH_PROPERTIES, EnumSet<GraphProperties>{GraphProperties::EXTERNAL_PORTS});
        g.options().set(lo::NODE_PLACEMENT_STRATEGY, static_cast<NodePlacementStrategy>(i));
        EXPECT_EQ(slot_of(g.pipeline(), S::BEFORE_PHASE_5),
                  (std::vector<P>{P::LAYER_SIZE_AND_GRAPH_HEIGHT_CALCULATOR, P::HIERARCHICAL_PORT_POSITION_PROCESSOR}));
    }
}

// The two direction processors enclose the whole pipeline: one runs ahead of the edge reverser,
// the other after the reversed edges are restored. The default pipeline, which flows to the right,
// has neither.
TEST(LayeredConfigurator, DirectionLeftStartsWithTheDirectionPreprocessor) {
    Graph g;
    g.options().set(lo::DIRECTION, Direction::LEFT);
    const std::vector<PipelineStep> pipeline = g.pipeline();
    EXPECT_EQ(pipeline.front(), PipelineStep::processor(P::DIRECTION_PREPROCESSOR));
    EXPECT_EQ(pipeline.back(), PipelineStep::processor(P::DIRECTION_POSTPROCESSOR));
}

// Each row turns on one option and lists what it adds to the configuration of a plain graph.
// Comparing with that base keeps the rows short and still notices side effects, since the full
// configurations must be equal.
TEST(LayeredConfigurator, PhaseIndependentRules) {
    const struct {
        const char* name;
        // Receives the option map of a fresh graph and switches on the one rule under test.
        std::function<void(PropertyMap&)> set;
        // Additions only; a rule that also takes a processor away needs extra handling in the
        // loop, as feedback edges do.
        std::vector<std::pair<S, P>> added;
    } cases[] = {
        {"feedback edges", [](PropertyMap& o) { o.set(lo::FEEDBACK_EDGES, true); },
         {{S::BEFORE_PHASE_1, P::PORT_SIDE_PROCESSOR}}},
        {"interactive layout", [](PropertyMap& o) { o.set(co::INTERACTIVE_LAYOUT, true); },
         {{S::AFTER_PHASE_5, P::CONSTRAINTS_POSTPROCESSOR}}},
        {"layer ids", [](PropertyMap& o) { o.set(lo::GENERATE_POSITION_AND_LAYER_IDS, true); },
         {{S::AFTER_PHASE_5, P::CONSTRAINTS_POSTPROCESSOR}}},
        {"comments",
         [](PropertyMap& o) { o.set(ip::GRAPH_PROPERTIES, EnumSet<GraphProperties>{GraphProperties::COMMENTS}); },
         {{S::BEFORE_PHASE_1, P::COMMENT_PREPROCESSOR},
          {S::BEFORE_PHASE_4, P::COMMENT_NODE_MARGIN_CALCULATOR},
          {S::AFTER_PHASE_5, P::COMMENT_POSTPROCESSOR}}},
        {"node promotion",
         [](PropertyMap& o) { o.set(lo::LAYERING_NODE_PROMOTION_STRATEGY, lo::NodePromotionStrategy::NIKOLOV); },
         {{S::BEFORE_PHASE_3, P::NODE_PROMOTION}}},
        {"partitions",
         [](PropertyMap& o) { o.set(ip::GRAPH_PROPERTIES, EnumSet<GraphProperties>{GraphProperties::PARTITIONS}); },
         {{S::BEFORE_PHASE_1, P::PARTITION_PREPROCESSOR},
          {S::BEFORE_PHASE_2, P::PARTITION_MIDPROCESSOR},
          {S::BEFORE_PHASE_3, P::PARTITION_POSTPROCESSOR}}},
        {"high degree nodes", [](PropertyMap& o) { o.set(lo::HIGH_DEGREE_NODES_TREATMENT, true); },
         {{S::BEFORE_PHASE_3, P::HIGH_DEGREE_NODE_LAYER_PROCESSOR}}},
        {"unzipping",
         [](PropertyMap& o) { o.set(lo::LAYER_UNZIPPING_STRATEGY, lo::LayerUnzippingStrategy::ALTERNATING); },
         {{S::BEFORE_PHASE_4, P::ALTERNATING_LAYER_UNZIPPER}}},
        {"single-edge wrapping",
         [](PropertyMap& o) { o.set(lo::WRAPPING_STRATEGY, lo::WrappingStrategy::SINGLE_EDGE); },
         {{S::BEFORE_PHASE_4, P::SINGLE_EDGE_GRAPH_WRAPPER}}},
        {"multi-edge wrapping", [](PropertyMap& o) { o.set(lo::WRAPPING_STRATEGY, lo::WrappingStrategy::MULTI_EDGE); },
         {{S::BEFORE_PHASE_3, P::BREAKING_POINT_INSERTER},
          {S::BEFORE_PHASE_4, P::BREAKING_POINT_PROCESSOR},
          {S::AFTER_PHASE_5, P::BREAKING_POINT_REMOVER}}},
        {"model order",
         [](PropertyMap& o) { o.set(lo::CONSIDER_MODEL_ORDER_STRATEGY, lo::OrderingStrategy::NODES_AND_EDGES); },
         {{S::BEFORE_PHASE_3, P::SORT_BY_INPUT_ORDER_OF_MODEL}}},
    };
    // The base is computed rather than written out, so a change to the processors common to all
    // graphs does not touch this table. Their exact list is covered by the default pipeline test.
    Graph plain;
    const ProcessorConfiguration base = configurator::phase_independent_configuration(plain.b.store, plain.b.graph);
    for (const auto& c : cases) {
        Graph g;
        c.set(g.options());
        ProcessorConfiguration expected = base;
        for (const auto& [slot, processor] : c.added) expected.add(slot, processor);
        // Feedback edges move the port side processor rather than add a second one: it goes to the
        // slot before phase 1 and must leave the slot before phase 3. The name is wrapped in
        // std::string so that the text is compared and not the pointers.
        if (std::string(c.name) == "feedback edges") {
            expected.slots[static_cast<std::size_t>(S::BEFORE_PHASE_3)].remove(P::PORT_SIDE_PROCESSOR);
        }
        EXPECT_EQ(configurator::phase_independent_configuration(g.b.store, g.b.graph), expected) << c.name;
        // Builds the complete pipeline as well, so that each rule also passes through the success
        // and slot checks of the fixture.
        g.pipeline();
    }
}

// A refusal comes after the options are settled, and nothing is rolled back. The tests of spacing,
// direction, straight edges and port constraints below all see the values of a normal run, for
// example 1.0 raised to 2.0.
TEST(LayeredConfigurator, MedianLayerSweepFailsAndKeepsTheSettledOptions) {
    Graph g;
    const auto node = g.b.store.graph(g.b.graph).layerless_nodes[0];
    g.b.store.node(node).properties.set(co::PORT_CONSTRAINTS, PortConstraints::FIXED_SIDE);
    g.options().set(co::SPACING_EDGE_EDGE, 1.0);
    g.options().set(lo::CROSSING_MINIMIZATION_STRATEGY, CrossingMinimizationStrategy::MEDIAN_LAYER_SWEEP);
    // Called directly, because the fixture's pipeline() would count the expected refusal as a test
    // failure.
    const auto result = configurator::prepare_graph_for_layout(g.b.store, g.b.graph);
    // Has to be ASSERT: reading error() below makes sense only for a failed result.
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "TODO: crossing minimization strategy MEDIAN_LAYER_SWEEP is not implemented yet");
    EXPECT_EQ(g.options().get(co::SPACING_EDGE_EDGE), 2.0);
    EXPECT_EQ(g.options().get(lo::DIRECTION), Direction::RIGHT);
    EXPECT_EQ(g.options().try_get(lo::NODE_PLACEMENT_FAVOR_STRAIGHT_EDGES), true);
    // The copy of the port constraints is also in place by then, so it too happens before the
    // strategy is refused.
    EXPECT_EQ(g.b.store.node(node).properties.try_get(ip::ORIGINAL_PORT_CONSTRAINTS), PortConstraints::FIXED_SIDE);
}

// Calls the crossing minimization rule by itself, outside a full pipeline. The rule adds to a
// configuration that the caller passes in, which is why its behaviour on a filled one is checked
// as well.
TEST(LayeredConfigurator, CrossingMinimizationRule) {
    // The largest set the rule can give in these cases. Only the port list sorter is conditional.
    const std::vector<std::pair<S, P>> all = {{S::BEFORE_PHASE_3, P::LONG_EDGE_SPLITTER},
                                              {S::BEFORE_PHASE_3, P::PORT_LIST_SORTER},
                                              {S::BEFORE_PHASE_4, P::IN_LAYER_CONSTRAINT_PROCESSOR},
                                              {S::AFTER_PHASE_5, P::LONG_EDGE_JOINER}};
    const struct {
        CrossingMinimizationStrategy strategy;
        bool non_free_ports;
        // False in one case: the interactive strategy on a graph without the NON_FREE_PORTS flag.
        // With that flag the interactive strategy sorts ports like the others.
        bool sorts_ports;
    } cases[] = {{CrossingMinimizationStrategy::LAYER_SWEEP, false, true},
                 {CrossingMinimizationStrategy::NONE, false, true},
                 {CrossingMinimizationStrategy::INTERACTIVE, false, false},
                 {CrossingMinimizationStrategy::INTERACTIVE, true, true}};
    for (const auto& c : cases) {
        Graph g;
        if (c.non_free_ports) {
            g.options().set(ip::GRAPH_PROPERTIES, EnumSet<GraphProperties>{GraphProperties::NON_FREE_PORTS});
        }
        ProcessorConfiguration expected;
        for (const auto& [slot, processor] : all) {
            if (processor != P::PORT_LIST_SORTER || c.sorts_ports) expected.add(slot, processor);
        }
        ProcessorConfiguration once;
        ASSERT_TRUE(p3order::processor_configuration(c.strategy, g.b.store, g.b.graph, once));
        EXPECT_EQ(once, expected);
        // Applying the rule again to its own result must change nothing, so a processor that is
        // already there is not entered twice.
        ProcessorConfiguration twice = once;
        ASSERT_TRUE(p3order::processor_configuration(c.strategy, g.b.store, g.b.graph, twice));
        EXPECT_EQ(twice, once);
    }
    Graph g;
    ProcessorConfiguration untouched;
    // Seeded with a processor this rule does not add, so the comparison below would notice both a
    // cleared configuration and one that was partly filled before the refusal.
    untouched.add(S::BEFORE_PHASE_1, P::DIRECTION_PREPROCESSOR);
    const ProcessorConfiguration before = untouched;
    const StepResult refused = p3order::processor_configuration(CrossingMinimizationStrategy::MEDIAN_LAYER_SWEEP,
                                                                g.b.store, g.b.graph, untouched);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "TODO: crossing minimization strategy MEDIAN_LAYER_SWEEP is not implemented yet");
    EXPECT_EQ(untouched, before);
}

// Checks the rules of the first two phases for each strategy of their enums, then how the two
// combine. All calls share one graph, but each gets an empty configuration, so nothing carries
// over between rounds.
TEST(LayeredConfigurator, CycleBreakingAndLayeringRules) {
    Graph g;
    for (std::size_t i = 0; i < morvik::graph::enum_count<CycleBreakingStrategy>(); ++i) {
        const auto strategy = static_cast<CycleBreakingStrategy>(i);
        ProcessorConfiguration c;
        ASSERT_TRUE(p1cycles::processor_configuration(strategy, g.b.store, g.b.graph, c));
        ProcessorConfiguration expected;
        // Needed whatever the strategy, since edges reversed to break cycles have to be turned
        // back at the end.
        expected.add(S::AFTER_PHASE_5, P::REVERSED_EDGE_RESTORER);
        if (strategy == CycleBreakingStrategy::INTERACTIVE) {
            expected.add(S::BEFORE_PHASE_1, P::INTERACTIVE_EXTERNAL_PORT_POSITIONER);
        }
        EXPECT_EQ(c, expected) << i;
    }
    for (std::size_t i = 0; i < morvik::graph::enum_count<LayeringStrategy>(); ++i) {
        const auto strategy = static_cast<LayeringStrategy>(i);
        ProcessorConfiguration c;
        ASSERT_TRUE(p2layers::processor_configuration(strategy, g.b.store, g.b.graph, c));
        ProcessorConfiguration expected;
        // One or the other, never both: interactive layering puts the positioner in the place of
        // the edge reverser. The two processors added below do not depend on the strategy.
        expected.add(S::BEFORE_PHASE_1, strategy == LayeringStrategy::INTERACTIVE
                                            ? P::INTERACTIVE_EXTERNAL_PORT_POSITIONER
                                            : P::EDGE_AND_LAYER_CONSTRAINT_EDGE_REVERSER);
        expected.add(S::BEFORE_PHASE_2, P::LAYER_CONSTRAINT_PREPROCESSOR);
        expected.add(S::BEFORE_PHASE_3, P::LAYER_CONSTRAINT_POSTPROCESSOR);
        EXPECT_EQ(c, expected) << i;
    }
    // Both interactive strategies together still give the positioner once.
    Graph both;
    both.options().set(lo::CYCLE_BREAKING_STRATEGY, CycleBreakingStrategy::INTERACTIVE);
    both.options().set(lo::LAYERING_STRATEGY, LayeringStrategy::INTERACTIVE);
    // Each rule adds the positioner to the same slot, and the exact one-element list shows that
    // the two requests merge. It also shows that the edge reverser is gone, because the layering
    // is interactive.
    EXPECT_EQ(slot_of(both.pipeline(), S::BEFORE_PHASE_1), std::vector<P>{P::INTERACTIVE_EXTERNAL_PORT_POSITIONER});
}

// The walk must enter the graph nested in the first node and still come back for the sibling after
// it, so the three nodes cover the parent, the nested level and the return.
TEST(LayeredConfigurator, OriginalPortConstraintsFollowTheHierarchyDepthFirst) {
    LGraphBuilder b;
    const auto a = b.node();
    const auto nested = b.nested(a);
    const auto inner = b.node({}, lgraph_builder::NodeType::NORMAL, nested);
    const auto c = b.node();
    b.store.node(a).properties.set(co::PORT_CONSTRAINTS, PortConstraints::FIXED_ORDER);
    b.store.node(inner).properties.set(co::PORT_CONSTRAINTS, PortConstraints::FREE);
    configurator::copy_port_constraints_graph(b.store, b.graph);
    EXPECT_EQ(b.store.node(a).properties.try_get(ip::ORIGINAL_PORT_CONSTRAINTS), PortConstraints::FIXED_ORDER);
    EXPECT_EQ(b.store.node(inner).properties.try_get(ip::ORIGINAL_PORT_CONSTRAINTS), PortConstraints::FREE);
    // No constraint was set on this node, so the original reads UNDEFINED; it must stay distinct
    // from the explicit FREE of the inner node.
    EXPECT_EQ(b.store.node(c).properties.try_get(ip::ORIGINAL_PORT_CONSTRAINTS), PortConstraints::UNDEFINED);
}

// A walk that called itself once per nested graph would need 10000 frames here and could exhaust
// the stack, so the copy has to keep its own list of pending work.
TEST(LayeredConfigurator, DeepNestingNeedsNoDeepCallStack) {
    LGraphBuilder b;
    auto parent = b.node();
    // Each round nests a graph in the current node and puts one new node in it, which becomes the
    // next parent. The result is a single chain, and the variable ends at the innermost node.
    for (int level = 0; level < 10000; ++level) parent = b.node({}, lgraph_builder::NodeType::NORMAL, b.nested(parent));
    // Only the innermost node carries a constraint, so finding its copy proves that the walk
    // reached the bottom.
    b.store.node(parent).properties.set(co::PORT_CONSTRAINTS, PortConstraints::FIXED_POS);
    configurator::copy_port_constraints_graph(b.store, b.graph);
    EXPECT_EQ(b.store.node(parent).properties.try_get(ip::ORIGINAL_PORT_CONSTRAINTS), PortConstraints::FIXED_POS);
}

}  // namespace
