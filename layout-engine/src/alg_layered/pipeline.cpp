// The layered algorithm at a glance. A graph runs through five phases - cycle breaking, layering,
// crossing minimization, node placement, edge routing - with intermediate processors before, between
// and after them. The configuration rules pick the processors a graph needs and put each into one of
// six slots; inside a slot processors run in the order of the table below.
//
// Every step is a lookup in one of the tables of this file. An operation takes the store and one
// graph; the operations that draw from the run's random state take it as a third argument, so a
// step whose row says "no" cannot touch it. A row without an operation is not built yet: running it
// fails with "TODO: {what} {NAME} is not implemented yet", never a silent success.
#include "alg_layered/pipeline.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/p1cycles/p1cycles.hpp"
#include "alg_layered/p2layers/p2layers.hpp"
#include "alg_layered/p3order/interactive_crossing_minimizer.hpp"
#include "alg_layered/p3order/layer_sweep.hpp"
#include "alg_layered/p4nodes/p4nodes.hpp"
#include "alg_layered/p5edges/orthogonal.hpp"
#include "alg_layered/p5edges/polyline.hpp"
#include "alg_layered/p5edges/splines/splines.hpp"
#include "alg_layered/processors/alternating_layer_unzipper.hpp"
#include "alg_layered/processors/breaking_point_inserter.hpp"
#include "alg_layered/processors/breaking_point_processor.hpp"
#include "alg_layered/processors/breaking_point_remover.hpp"
#include "alg_layered/processors/comment_node_margin_calculator.hpp"
#include "alg_layered/processors/comment_postprocessor.hpp"
#include "alg_layered/processors/comment_preprocessor.hpp"
#include "alg_layered/processors/constraints_postprocessor.hpp"
#include "alg_layered/processors/edge_and_layer_constraint_edge_reverser.hpp"
#include "alg_layered/processors/end_label_postprocessor.hpp"
#include "alg_layered/processors/end_label_preprocessor.hpp"
#include "alg_layered/processors/end_label_sorter.hpp"
#include "alg_layered/processors/final_spline_bendpoints_calculator.hpp"
#include "alg_layered/processors/graph_transformer.hpp"
#include "alg_layered/processors/hierarchical_node_resizer.hpp"
#include "alg_layered/processors/hierarchical_port_constraint_processor.hpp"
#include "alg_layered/processors/hierarchical_port_dummy_size_processor.hpp"
#include "alg_layered/processors/hierarchical_port_orthogonal_edge_router.hpp"
#include "alg_layered/processors/hierarchical_port_position_processor.hpp"
#include "alg_layered/processors/high_degree_node_layer_processor.hpp"
#include "alg_layered/processors/horizontal_compactor.hpp"
#include "alg_layered/processors/hyperedge_dummy_merger.hpp"
#include "alg_layered/processors/hypernode_processor.hpp"
#include "alg_layered/processors/in_layer_constraint_processor.hpp"
#include "alg_layered/processors/innermost_node_margin_calculator.hpp"
#include "alg_layered/processors/interactive_external_port_positioner.hpp"
#include "alg_layered/processors/inverted_port_processor.hpp"
#include "alg_layered/processors/label_and_node_size_processor.hpp"
#include "alg_layered/processors/label_dummy_inserter.hpp"
#include "alg_layered/processors/label_dummy_remover.hpp"
#include "alg_layered/processors/label_dummy_switcher.hpp"
#include "alg_layered/processors/label_side_selector.hpp"
#include "alg_layered/processors/layer_constraint_postprocessor.hpp"
#include "alg_layered/processors/layer_constraint_preprocessor.hpp"
#include "alg_layered/processors/layer_size_and_graph_height_calculator.hpp"
#include "alg_layered/processors/long_edge_joiner.hpp"
#include "alg_layered/processors/long_edge_splitter.hpp"
#include "alg_layered/processors/node_promotion.hpp"
#include "alg_layered/processors/north_south_port_postprocessor.hpp"
#include "alg_layered/processors/north_south_port_preprocessor.hpp"
#include "alg_layered/processors/partition_midprocessor.hpp"
#include "alg_layered/processors/partition_postprocessor.hpp"
#include "alg_layered/processors/partition_preprocessor.hpp"
#include "alg_layered/processors/port_list_sorter.hpp"
#include "alg_layered/processors/port_side_processor.hpp"
#include "alg_layered/processors/processors.hpp"
#include "alg_layered/processors/reversed_edge_restorer.hpp"
#include "alg_layered/processors/self_loop_port_restorer.hpp"
#include "alg_layered/processors/self_loop_postprocessor.hpp"
#include "alg_layered/processors/self_loop_preprocessor.hpp"
#include "alg_layered/processors/self_loop_router.hpp"
#include "alg_layered/processors/semi_interactive_crossmin_processor.hpp"
#include "alg_layered/processors/single_edge_graph_wrapper.hpp"
#include "alg_layered/processors/sort_by_input_order_of_model.hpp"
#include "core/javacompat/java_random.hpp"
#include "fail.hpp"

namespace morvik::alg_layered {

namespace {

using core::javacompat::JavaRandom;
using graph::LGraphArena;
using graph::LGraphId;
using options_gen::CrossingMinimizationStrategy;
using options_gen::CycleBreakingStrategy;
using options_gen::LayeringStrategy;
using options_gen::NodePlacementStrategy;
using core::options_gen::EdgeRouting;
using P = IntermediateProcessorStrategy;
namespace pr = processors;

using PlainOperation = StepResult (*)(LGraphArena&, LGraphId);
using RandomOperation = StepResult (*)(LGraphArena&, LGraphId, JavaRandom&);

// What a step runs: an operation with or without the random state, or nothing yet (TODO). The
// signature is recorded apart from the pointer, so that the tables can be checked at compile time.
struct Operation {
    enum class Kind : std::uint8_t { TODO, PLAIN, WITH_RANDOM };
    Kind kind = Kind::TODO;
    PlainOperation plain = nullptr;
    RandomOperation with_random = nullptr;

    constexpr Operation() = default;
    constexpr Operation(PlainOperation op) : kind(Kind::PLAIN), plain(op) {}
    constexpr Operation(RandomOperation op) : kind(Kind::WITH_RANDOM), with_random(op) {}
    constexpr bool built() const { return kind != Kind::TODO; }
};
constexpr Operation TODO{};

// Column values, named so that the tables read as tables.
constexpr bool RANDOM = true;
constexpr bool NO_RANDOM = false;
constexpr bool HIERARCHY = true;
constexpr bool ONE_GRAPH = false;
constexpr SlotSet NO_SLOT{};
constexpr SlotSet B1{ProcessorSlot::BEFORE_PHASE_1};
constexpr SlotSet B2{ProcessorSlot::BEFORE_PHASE_2};
constexpr SlotSet B3{ProcessorSlot::BEFORE_PHASE_3};
constexpr SlotSet B4{ProcessorSlot::BEFORE_PHASE_4};
constexpr SlotSet B5{ProcessorSlot::BEFORE_PHASE_5};
constexpr SlotSet A5{ProcessorSlot::AFTER_PHASE_5};

StepResult one_sided_greedy_switch(LGraphArena& store, LGraphId graph, JavaRandom& random) {
    return p3order::layer_sweep::process_with_type(store, graph, random, p3order::CrossMinType::OneSidedGreedySwitch);
}
StepResult two_sided_greedy_switch(LGraphArena& store, LGraphId graph, JavaRandom& random) {
    return p3order::layer_sweep::process_with_type(store, graph, random, p3order::CrossMinType::TwoSidedGreedySwitch);
}
StepResult barycenter_layer_sweep(LGraphArena& store, LGraphId graph, JavaRandom& random) {
    return p3order::layer_sweep::process_with_type(store, graph, random, p3order::CrossMinType::Barycenter);
}

struct ProcessorRow {
    IntermediateProcessorStrategy processor;
    // Every slot that some configuration rule puts the processor in.
    SlotSet slots;
    Operation operation;
    bool random_state;
    bool hierarchy_aware;
};

// clang-format off
constexpr ProcessorRow PROCESSORS[] = {
    // processor                                     slots     operation  random     hierarchy
    {P::DIRECTION_PREPROCESSOR,                      B1,       pr::graph_transformer::preprocess, NO_RANDOM, ONE_GRAPH},
    {P::COMMENT_PREPROCESSOR,                        B1,       pr::comment_preprocessor::process, NO_RANDOM, ONE_GRAPH},
    {P::EDGE_AND_LAYER_CONSTRAINT_EDGE_REVERSER,     B1,       pr::edge_and_layer_constraint_edge_reverser::process, NO_RANDOM, ONE_GRAPH},
    {P::INTERACTIVE_EXTERNAL_PORT_POSITIONER,        B1,       pr::interactive_external_port_positioner::process, NO_RANDOM, ONE_GRAPH},
    {P::PARTITION_PREPROCESSOR,                      B1,       pr::partition_preprocessor::process, NO_RANDOM, ONE_GRAPH},
    {P::LABEL_DUMMY_INSERTER,                        B2,       pr::label_dummy_inserter::process, NO_RANDOM, ONE_GRAPH},
    {P::SELF_LOOP_PREPROCESSOR,                      B1,       pr::self_loop_preprocessor::process, NO_RANDOM, ONE_GRAPH},
    {P::LAYER_CONSTRAINT_PREPROCESSOR,               B2,       pr::layer_constraint_preprocessor::process, NO_RANDOM, ONE_GRAPH},
    {P::PARTITION_MIDPROCESSOR,                      B2,       pr::partition_midprocessor::process, NO_RANDOM, ONE_GRAPH},
    {P::HIGH_DEGREE_NODE_LAYER_PROCESSOR,            B3,       pr::high_degree_node_layer_processor::process, NO_RANDOM, ONE_GRAPH},
    {P::NODE_PROMOTION,                              B3,       pr::node_promotion::process, NO_RANDOM, ONE_GRAPH},
    {P::LAYER_CONSTRAINT_POSTPROCESSOR,              B3,       pr::layer_constraint_postprocessor::process, NO_RANDOM, ONE_GRAPH},
    {P::PARTITION_POSTPROCESSOR,                     B3,       pr::partition_postprocessor::process, NO_RANDOM, ONE_GRAPH},
    {P::HIERARCHICAL_PORT_CONSTRAINT_PROCESSOR,      B3,       pr::hierarchical_port_constraint_processor::process, NO_RANDOM, ONE_GRAPH},
    {P::SEMI_INTERACTIVE_CROSSMIN_PROCESSOR,         B3,       pr::semi_interactive_crossmin_processor::process, NO_RANDOM, ONE_GRAPH},
    {P::BREAKING_POINT_INSERTER,                     B3,       pr::breaking_point_inserter::process, NO_RANDOM, ONE_GRAPH},
    {P::LONG_EDGE_SPLITTER,                          B3,       pr::long_edge_splitter::process, NO_RANDOM, ONE_GRAPH},
    {P::PORT_SIDE_PROCESSOR,                         B1 | B3,  pr::port_side_processor::process, NO_RANDOM, ONE_GRAPH},
    {P::INVERTED_PORT_PROCESSOR,                     B3,       pr::inverted_port_processor::process,      NO_RANDOM, ONE_GRAPH},
    {P::PORT_LIST_SORTER,                            B3,       pr::port_list_sorter::process, NO_RANDOM, ONE_GRAPH},
    {P::SORT_BY_INPUT_ORDER_OF_MODEL,                B3,       pr::sort_by_input_order_of_model::process, NO_RANDOM, ONE_GRAPH},
    {P::NORTH_SOUTH_PORT_PREPROCESSOR,               B3,       pr::north_south_port_preprocessor::process, NO_RANDOM, ONE_GRAPH},
    {P::BREAKING_POINT_PROCESSOR,                    B4,       pr::breaking_point_processor::process, NO_RANDOM, ONE_GRAPH},
    {P::ONE_SIDED_GREEDY_SWITCH,                     B4,       one_sided_greedy_switch, RANDOM, HIERARCHY},
    {P::TWO_SIDED_GREEDY_SWITCH,                     B4,       two_sided_greedy_switch, RANDOM, HIERARCHY},
    {P::SELF_LOOP_PORT_RESTORER,                     B4,       pr::self_loop_port_restorer::process, NO_RANDOM, ONE_GRAPH},
    {P::ALTERNATING_LAYER_UNZIPPER,                  B4,       pr::alternating_layer_unzipper::process, NO_RANDOM, ONE_GRAPH},
    {P::SINGLE_EDGE_GRAPH_WRAPPER,                   B4,       pr::single_edge_graph_wrapper::process, NO_RANDOM, ONE_GRAPH},
    {P::IN_LAYER_CONSTRAINT_PROCESSOR,               B4,       pr::in_layer_constraint_processor::process, NO_RANDOM, ONE_GRAPH},
    {P::END_NODE_PORT_LABEL_MANAGEMENT_PROCESSOR,    NO_SLOT,  TODO,      NO_RANDOM, ONE_GRAPH},  // refused
    {P::LABEL_AND_NODE_SIZE_PROCESSOR,               B4,       pr::label_and_node_size_processor::process, NO_RANDOM, ONE_GRAPH},
    {P::INNERMOST_NODE_MARGIN_CALCULATOR,            B4,       pr::innermost_node_margin_calculator::process, NO_RANDOM, ONE_GRAPH},
    {P::SELF_LOOP_ROUTER,                            B4,       pr::self_loop_router::process, RANDOM, ONE_GRAPH},
    {P::COMMENT_NODE_MARGIN_CALCULATOR,              B4,       pr::comment_node_margin_calculator::process, NO_RANDOM, ONE_GRAPH},
    {P::END_LABEL_PREPROCESSOR,                      B4,       pr::end_label_preprocessor::process, NO_RANDOM, ONE_GRAPH},
    {P::LABEL_DUMMY_SWITCHER,                        B4,       pr::label_dummy_switcher::process, NO_RANDOM, ONE_GRAPH},
    {P::CENTER_LABEL_MANAGEMENT_PROCESSOR,           NO_SLOT,  TODO,      NO_RANDOM, ONE_GRAPH},  // refused
    {P::LABEL_SIDE_SELECTOR,                         B4,       pr::label_side_selector::process, NO_RANDOM, ONE_GRAPH},
    {P::HYPEREDGE_DUMMY_MERGER,                      B4,       pr::hyperedge_dummy_merger::process, NO_RANDOM, ONE_GRAPH},
    {P::HIERARCHICAL_PORT_DUMMY_SIZE_PROCESSOR,      B4,       pr::hierarchical_port_dummy_size_processor::process, NO_RANDOM, ONE_GRAPH},
    {P::LAYER_SIZE_AND_GRAPH_HEIGHT_CALCULATOR,      B5,       pr::layer_size_and_graph_height_calculator::process, NO_RANDOM, ONE_GRAPH},
    {P::HIERARCHICAL_PORT_POSITION_PROCESSOR,        B5,       pr::hierarchical_port_position_processor::process, NO_RANDOM, ONE_GRAPH},
    {P::CONSTRAINTS_POSTPROCESSOR,                   A5,       pr::constraints_postprocessor::process, NO_RANDOM, ONE_GRAPH},
    {P::COMMENT_POSTPROCESSOR,                       A5,       pr::comment_postprocessor::process, NO_RANDOM, ONE_GRAPH},
    {P::HYPERNODE_PROCESSOR,                         A5,       pr::hypernode_processor::process, NO_RANDOM, ONE_GRAPH},
    {P::HIERARCHICAL_PORT_ORTHOGONAL_EDGE_ROUTER,    A5,       pr::hierarchical_port_orthogonal_edge_router::process, RANDOM, ONE_GRAPH},
    {P::LONG_EDGE_JOINER,                            A5,       pr::long_edge_joiner::process, NO_RANDOM, ONE_GRAPH},
    {P::SELF_LOOP_POSTPROCESSOR,                     A5,       pr::self_loop_postprocessor::process, NO_RANDOM, ONE_GRAPH},
    {P::BREAKING_POINT_REMOVER,                      A5,       pr::breaking_point_remover::process, NO_RANDOM, ONE_GRAPH},
    {P::NORTH_SOUTH_PORT_POSTPROCESSOR,              B5 | A5,  pr::north_south_port_postprocessor::process, NO_RANDOM, ONE_GRAPH},
    {P::HORIZONTAL_COMPACTOR,                        A5,       pr::horizontal_compactor::process, NO_RANDOM, ONE_GRAPH},
    {P::LABEL_DUMMY_REMOVER,                         A5,       pr::label_dummy_remover::process, NO_RANDOM, ONE_GRAPH},
    {P::FINAL_SPLINE_BENDPOINTS_CALCULATOR,          A5,       pr::final_spline_bendpoints_calculator::process, NO_RANDOM, ONE_GRAPH},
    {P::END_LABEL_SORTER,                            A5,       pr::end_label_sorter::process, NO_RANDOM, ONE_GRAPH},
    {P::REVERSED_EDGE_RESTORER,                      A5,       pr::reversed_edge_restorer::process, NO_RANDOM, ONE_GRAPH},
    {P::END_LABEL_POSTPROCESSOR,                     A5,       pr::end_label_postprocessor::process, NO_RANDOM, ONE_GRAPH},
    {P::HIERARCHICAL_NODE_RESIZER,                   A5,       pr::hierarchical_node_resizer::process, NO_RANDOM, ONE_GRAPH},
    {P::DIRECTION_POSTPROCESSOR,                     A5,       pr::graph_transformer::postprocess, NO_RANDOM, ONE_GRAPH},
};
// clang-format on

// The phases' strategies. Only the phase-3 step LAYER_SWEEP works on the whole hierarchy.
template <class Strategy>
struct PhaseRow {
    Strategy strategy;
    Operation operation;
    bool random_state;
    bool hierarchy_aware = ONE_GRAPH;
};

StepResult greedy_cycle_breaker(LGraphArena& store, LGraphId graph, JavaRandom& random) {
    return p1cycles::greedy::process_impl(store, graph, random, false);
}
StepResult greedy_model_order_cycle_breaker(LGraphArena& store, LGraphId graph, JavaRandom& random) {
    return p1cycles::greedy::process_impl(store, graph, random, true);
}
StepResult scc_connectivity_cycle_breaker(LGraphArena& store, LGraphId graph) {
    return p1cycles::scc::process(store, graph, 1);
}
StepResult scc_node_type_cycle_breaker(LGraphArena& store, LGraphId graph) {
    return p1cycles::scc::process(store, graph, 2);
}
StepResult no_crossing_minimization(LGraphArena&, LGraphId) { return {}; }

// clang-format off
constexpr PhaseRow<CycleBreakingStrategy> CYCLE_BREAKERS[] = {
    {CycleBreakingStrategy::GREEDY,             greedy_cycle_breaker,                RANDOM},
    {CycleBreakingStrategy::DEPTH_FIRST,        p1cycles::depth_first::process,      NO_RANDOM},
    {CycleBreakingStrategy::INTERACTIVE,        p1cycles::interactive::process,      NO_RANDOM},
    {CycleBreakingStrategy::MODEL_ORDER,        p1cycles::model_order::process,      NO_RANDOM},
    {CycleBreakingStrategy::GREEDY_MODEL_ORDER, greedy_model_order_cycle_breaker,    RANDOM},
    {CycleBreakingStrategy::SCC_CONNECTIVITY,   scc_connectivity_cycle_breaker,      NO_RANDOM},
    {CycleBreakingStrategy::SCC_NODE_TYPE,      scc_node_type_cycle_breaker,         NO_RANDOM},
    {CycleBreakingStrategy::DFS_NODE_ORDER,     p1cycles::dfs_node_order::process,   NO_RANDOM},
    {CycleBreakingStrategy::BFS_NODE_ORDER,     p1cycles::bfs_node_order::process,   NO_RANDOM},
};

constexpr PhaseRow<LayeringStrategy> LAYERERS[] = {
    {LayeringStrategy::NETWORK_SIMPLEX,     p2layers::network_simplex::process,           NO_RANDOM},
    {LayeringStrategy::LONGEST_PATH,        p2layers::longest_path::process,              NO_RANDOM},
    {LayeringStrategy::LONGEST_PATH_SOURCE, p2layers::longest_path_source::process,       NO_RANDOM},
    {LayeringStrategy::COFFMAN_GRAHAM,      p2layers::coffman_graham::process,            NO_RANDOM},
    {LayeringStrategy::INTERACTIVE,         p2layers::interactive::process,               NO_RANDOM},
    {LayeringStrategy::STRETCH_WIDTH,       p2layers::stretch_width::process,             NO_RANDOM},
    {LayeringStrategy::MIN_WIDTH,           p2layers::min_width::process,                 NO_RANDOM},
    {LayeringStrategy::BF_MODEL_ORDER,      p2layers::breadth_first_model_order::process, NO_RANDOM},
    {LayeringStrategy::DF_MODEL_ORDER,      p2layers::depth_first_model_order::process,   NO_RANDOM},
};

constexpr PhaseRow<CrossingMinimizationStrategy> CROSSING_MINIMIZERS[] = {
    {CrossingMinimizationStrategy::LAYER_SWEEP,        barycenter_layer_sweep,   RANDOM,    HIERARCHY},
    {CrossingMinimizationStrategy::MEDIAN_LAYER_SWEEP, TODO,                     NO_RANDOM},  // refused
    {CrossingMinimizationStrategy::INTERACTIVE,        p3order::interactive_crossing_minimizer::process, NO_RANDOM},
    {CrossingMinimizationStrategy::NONE,               no_crossing_minimization, NO_RANDOM},
};

constexpr PhaseRow<NodePlacementStrategy> NODE_PLACERS[] = {
    {NodePlacementStrategy::SIMPLE,          p4nodes::simple::process,                 NO_RANDOM},
    {NodePlacementStrategy::INTERACTIVE,     p4nodes::interactive::process,            NO_RANDOM},
    {NodePlacementStrategy::LINEAR_SEGMENTS, p4nodes::linear_segments::process,        NO_RANDOM},
    {NodePlacementStrategy::BRANDES_KOEPF,   p4nodes::bk::process,                     NO_RANDOM},
    {NodePlacementStrategy::NETWORK_SIMPLEX, p4nodes::network_simplex_placer::process, NO_RANDOM},
};

constexpr PhaseRow<EdgeRouting> EDGE_ROUTERS[] = {
    {EdgeRouting::UNDEFINED,  p5edges::orthogonal::process, RANDOM},  // routed orthogonally
    {EdgeRouting::POLYLINE,   p5edges::polyline::process,   NO_RANDOM},
    {EdgeRouting::ORTHOGONAL, p5edges::orthogonal::process, RANDOM},
    {EdgeRouting::SPLINES,    p5edges::splines::process,    RANDOM},
};
// clang-format on

// Every table has one row per value, in value order, and a built operation takes the random state
// exactly when its row says so.
template <class Row, class Enum>
constexpr bool well_formed(std::span<const Row> rows) {
    if (rows.size() != morvik::graph::enum_count<Enum>()) return false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        if constexpr (std::is_same_v<Row, ProcessorRow>) {
            if (morvik::graph::ordinal(row.processor) != i) return false;
        } else {
            if (morvik::graph::ordinal(row.strategy) != i) return false;
        }
        if (row.operation.kind == Operation::Kind::PLAIN && row.random_state) return false;
        if (row.operation.kind == Operation::Kind::WITH_RANDOM && !row.random_state) return false;
    }
    return true;
}
static_assert(well_formed<ProcessorRow, IntermediateProcessorStrategy>(PROCESSORS));
static_assert(well_formed<PhaseRow<CycleBreakingStrategy>, CycleBreakingStrategy>(CYCLE_BREAKERS));
static_assert(well_formed<PhaseRow<LayeringStrategy>, LayeringStrategy>(LAYERERS));
static_assert(well_formed<PhaseRow<CrossingMinimizationStrategy>, CrossingMinimizationStrategy>(CROSSING_MINIMIZERS));
static_assert(well_formed<PhaseRow<NodePlacementStrategy>, NodePlacementStrategy>(NODE_PLACERS));
static_assert(well_formed<PhaseRow<EdgeRouting>, EdgeRouting>(EDGE_ROUTERS));

StepResult run(const Operation& operation, std::string_view what, std::string_view name, LGraphArena& store,
               LGraphId graph, JavaRandom& random) {
    switch (operation.kind) {
        case Operation::Kind::WITH_RANDOM: return operation.with_random(store, graph, random);
        case Operation::Kind::PLAIN: return operation.plain(store, graph);
        case Operation::Kind::TODO: break;
    }
    return std::unexpected("TODO: " + std::string(what) + " " + std::string(name) + " is not implemented yet");
}

template <class Strategy, std::size_t N>
const PhaseRow<Strategy>& row_of(const PhaseRow<Strategy> (&rows)[N], Strategy strategy) {
    const std::size_t i = morvik::graph::ordinal(strategy);
    if (i >= N) fail("unknown " + std::string(ruv_enum_type_name(strategy)) + " value");
    return rows[i];
}

const ProcessorRow& row_of(IntermediateProcessorStrategy processor) {
    const std::size_t i = morvik::graph::ordinal(processor);
    if (i >= std::size(PROCESSORS)) fail("unknown intermediate processor value");
    return PROCESSORS[i];
}

template <class Strategy, std::size_t N>
StepResult run_phase(const PhaseRow<Strategy> (&rows)[N], std::string_view what, Strategy strategy,
                     LGraphArena& store, LGraphId graph, JavaRandom& random) {
    return run(row_of(rows, strategy).operation, what, morvik::graph::enum_name(strategy), store, graph, random);
}

constexpr std::string_view PHASE_WHAT[] = {"intermediate processor", "cycle breaking strategy", "layering strategy",
                                           "crossing minimization strategy", "node placement strategy",
                                           "edge routing"};

template <class Strategy>
Strategy strategy_of(PipelineStep step) {
    if (step.strategy >= morvik::graph::enum_count<Strategy>()) fail("pipeline step with an unknown strategy");
    return static_cast<Strategy>(step.strategy);
}

}  // namespace

std::string debug_text(PipelineStep step) {
    switch (step.kind) {
        case 0: return std::string(morvik::graph::enum_name(strategy_of<P>(step)));
        case 1: return "phase 1 " + morvik::graph::java_text(strategy_of<CycleBreakingStrategy>(step));
        case 2: return "phase 2 " + morvik::graph::java_text(strategy_of<LayeringStrategy>(step));
        case 3: return "phase 3 " + morvik::graph::java_text(strategy_of<CrossingMinimizationStrategy>(step));
        case 4: return "phase 4 " + morvik::graph::java_text(strategy_of<NodePlacementStrategy>(step));
        case 5: return "phase 5 " + morvik::graph::java_text(strategy_of<EdgeRouting>(step));
        default: fail("pipeline step of unknown kind");
    }
}

std::vector<PipelineStep> build_pipeline(const ProcessorConfiguration& configuration, const PhaseStrategies& phases) {
    const PipelineStep phase_steps[] = {
        PipelineStep::cycle_breaking(phases.cycle_breaking),
        PipelineStep::layering(phases.layering),
        PipelineStep::crossing_minimization(phases.crossing_minimization),
        PipelineStep::node_placement(phases.node_placement),
        PipelineStep::edge_routing(phases.edge_routing),
    };
    std::vector<PipelineStep> pipeline;
    for (std::size_t slot = 0; slot < configuration.slots.size(); ++slot) {
        for (P processor : configuration.slots[slot]) pipeline.push_back(PipelineStep::processor(processor));
        if (slot < std::size(phase_steps)) pipeline.push_back(phase_steps[slot]);
    }
    return pipeline;
}

SlotSet processor_slots(IntermediateProcessorStrategy processor) { return row_of(processor).slots; }

bool processor_uses_random_state(IntermediateProcessorStrategy processor) { return row_of(processor).random_state; }

bool step_is_hierarchy_aware(PipelineStep step) {
    switch (step.kind) {
        case 0: return row_of(strategy_of<P>(step)).hierarchy_aware;
        case 3: return row_of(CROSSING_MINIMIZERS, strategy_of<CrossingMinimizationStrategy>(step)).hierarchy_aware;
        default: return false;
    }
}

bool step_is_built(PipelineStep step) {
    switch (step.kind) {
        case 0: return row_of(strategy_of<P>(step)).operation.built();
        case 1: return row_of(CYCLE_BREAKERS, strategy_of<CycleBreakingStrategy>(step)).operation.built();
        case 2: return row_of(LAYERERS, strategy_of<LayeringStrategy>(step)).operation.built();
        case 3: return row_of(CROSSING_MINIMIZERS, strategy_of<CrossingMinimizationStrategy>(step)).operation.built();
        case 4: return row_of(NODE_PLACERS, strategy_of<NodePlacementStrategy>(step)).operation.built();
        case 5: return row_of(EDGE_ROUTERS, strategy_of<EdgeRouting>(step)).operation.built();
        default: fail("pipeline step of unknown kind");
    }
}

namespace processors {

StepResult process(IntermediateProcessorStrategy strategy, LGraphArena& store, LGraphId graph, JavaRandom& random) {
    return run(row_of(strategy).operation, PHASE_WHAT[0], morvik::graph::enum_name(strategy), store, graph, random);
}

}  // namespace processors

namespace p1cycles {

StepResult process(CycleBreakingStrategy strategy, LGraphArena& store, LGraphId graph, JavaRandom& random) {
    return run_phase(CYCLE_BREAKERS, PHASE_WHAT[1], strategy, store, graph, random);
}

}  // namespace p1cycles

namespace p2layers {

StepResult process(LayeringStrategy strategy, LGraphArena& store, LGraphId graph, JavaRandom& random) {
    return run_phase(LAYERERS, PHASE_WHAT[2], strategy, store, graph, random);
}

}  // namespace p2layers

namespace ruv_layered {

StepResult run_step(LGraphArena& store, LGraphId graph, PipelineStep step, JavaRandom& random) {
    switch (step.kind) {
        case 0: return processors::process(strategy_of<P>(step), store, graph, random);
        case 1: return p1cycles::process(strategy_of<CycleBreakingStrategy>(step), store, graph, random);
        case 2: return p2layers::process(strategy_of<LayeringStrategy>(step), store, graph, random);
        case 3:
            return run_phase(CROSSING_MINIMIZERS, PHASE_WHAT[3], strategy_of<CrossingMinimizationStrategy>(step),
                             store, graph, random);
        case 4:
            return run_phase(NODE_PLACERS, PHASE_WHAT[4], strategy_of<NodePlacementStrategy>(step), store, graph,
                             random);
        case 5: return run_phase(EDGE_ROUTERS, PHASE_WHAT[5], strategy_of<EdgeRouting>(step), store, graph, random);
        default: fail("pipeline step of unknown kind");
    }
}

}  // namespace ruv_layered

}  // namespace morvik::alg_layered
