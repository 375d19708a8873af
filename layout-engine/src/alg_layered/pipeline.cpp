// The layered algorithm at a glance. A graph runs through five phases - cycle breaking, layering,
// crossing minimization, node placement, edge routing - with intermediate processors before, between
// and after them. The configuration rules pick the processors a graph needs and put each into one of
// six slots; inside a slot processors run in the order of the table below.
//
// Every step is a lookup: the kind of a step picks its table (the processors below, or the phase's
// strategy table beside the phase's strategies), the step's value picks the row. An operation takes
// the store and one graph; the operations that draw from the run's random state take it as a third
// argument, so a step whose row says "no" cannot touch it. A row without an operation is not built
// yet: running it fails with "TODO: {what} {NAME} is not implemented yet", never a silent success.
#include "alg_layered/pipeline.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/p1cycles/p1cycles.hpp"
#include "alg_layered/p2layers/p2layers.hpp"
#include "alg_layered/p3order/p3order.hpp"
#include "alg_layered/p4nodes/p4nodes.hpp"
#include "alg_layered/p5edges/p5edges.hpp"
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
#include "alg_layered/processors/one_sided_greedy_switch.hpp"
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
#include "alg_layered/processors/two_sided_greedy_switch.hpp"
#include "alg_layered/step_table.hpp"
#include "core/javacompat/java_random.hpp"
#include "fail.hpp"

namespace morvik::alg_layered {

namespace {

using core::javacompat::JavaRandom;
using options_gen::CrossingMinimizationStrategy;
using options_gen::CycleBreakingStrategy;
using options_gen::LayeringStrategy;
using options_gen::NodePlacementStrategy;
using core::options_gen::EdgeRouting;
using P = IntermediateProcessorStrategy;
namespace pr = processors;
using namespace step_table;

constexpr SlotSet NO_SLOT{};
// The gap between two phases has one name, taken from the later phase, so a processor that must
// run after phase 2 and before phase 3 gets B3. The constants combine with |, as in B1 | B3 for
// PORT_SIDE_PROCESSOR.
constexpr SlotSet B1{ProcessorSlot::BEFORE_PHASE_1};
constexpr SlotSet B2{ProcessorSlot::BEFORE_PHASE_2};
constexpr SlotSet B3{ProcessorSlot::BEFORE_PHASE_3};
constexpr SlotSet B4{ProcessorSlot::BEFORE_PHASE_4};
constexpr SlotSet B5{ProcessorSlot::BEFORE_PHASE_5};
// The one slot with no phase behind it. In build_pipeline it is the last index, 5, where the slot
// loop has run out of phase steps to append.
constexpr SlotSet A5{ProcessorSlot::AFTER_PHASE_5};

// One line of the processor table. The columns are plain data, so the whole table is a
// compile-time constant and each query further down reads one column of one row.
struct ProcessorRow {
    // Lookups go by position and do not compare this field, so it has to name the enum value whose
    // ordinal is the row's index. A row moved without its enum value would hand its operation to
    // another processor.
    IntermediateProcessorStrategy processor;
    // Every slot that some configuration rule puts the processor in.
    SlotSet slots;
    Operation operation;
    // Answers processor_uses_random_state. The dispatch passes on only the `operation` column, so
    // this flag describes the operation and does not steer the call; change both together.
    bool random_state;
    // HIERARCHY in the two greedy switch rows and ONE_GRAPH in the others. It only informs callers
    // of step_is_hierarchy_aware; running a step here does not look at it.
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
    {P::ONE_SIDED_GREEDY_SWITCH,                     B4,       pr::one_sided_greedy_switch::process, RANDOM, HIERARCHY},
    {P::TWO_SIDED_GREEDY_SWITCH,                     B4,       pr::two_sided_greedy_switch::process, RANDOM, HIERARCHY},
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
static_assert(well_formed<ProcessorRow, IntermediateProcessorStrategy>(PROCESSORS));

// Finds a row by using the enum's ordinal as the index, with no search. DIRECTION_PREPROCESSOR,
// the first row, therefore needs ordinal 0 and LABEL_DUMMY_INSERTER, the sixth, ordinal 5. A new
// processor needs its row at the same place in the table as in the enum.
const ProcessorRow& row_of(IntermediateProcessorStrategy processor) {
    const std::size_t i = morvik::graph::ordinal(processor);
    // An enum variable can hold a value that is not one of its enumerators, for example after a
    // cast from a number, so the index is checked before the array is read.
    if (i >= std::size(PROCESSORS)) fail("unknown intermediate processor value");
    // The reference points into the constant table, which lives as long as the program, so callers
    // may keep it.
    return PROCESSORS[i];
}

// Turns the raw byte carried by a pipeline step back into the enum that the step's kind implies.
// The byte alone does not say which enum it belongs to: the same value 1 means one thing to a
// layering step and another to an edge routing step, so the caller must pick Strategy from the
// kind.
template <class Strategy>
Strategy strategy_of(std::uint8_t value) {
    // The test compares against the number of enumerators, which is enough only while the enum's
    // values run from 0 upwards without gaps. With four strategies, 3 passes and 4 is refused.
    if (value >= morvik::graph::enum_count<Strategy>()) fail("pipeline step with an unknown strategy");
    return static_cast<Strategy>(value);
}

// What a kind of step offers the queries below, each taking the step's strategy value: its text, its
// row's operation and hierarchy column, and its dispatcher.
struct StepKind {
    // Goes in front of the strategy's name in debug_text. Phase kinds end it with a space because
    // the two parts are joined with nothing between them; processors leave it empty.
    std::string_view prefix;
    // These are plain function pointers with one shared signature over the raw byte. That lets
    // kinds with different strategy enums sit in a single constexpr array, each function
    // converting the byte to its own enum.
    std::string (*text)(std::uint8_t value);
    bool (*built)(std::uint8_t value);
    // Absent for a kind none of whose strategies works on the whole hierarchy.
    bool (*hierarchy_aware)(std::uint8_t value);
    // Takes the random state for every kind, so the caller need not know which steps draw from it.
    // Whether it goes any further is settled by the operation behind the row.
    StepResult (*run)(std::uint8_t value, LGraphArena& store, LGraphId graph, JavaRandom& random);
};

// A phase as a kind of step: its strategy table's row (`strategy_row`) and its dispatcher (`process`).
template <class Strategy, const StrategyRow<Strategy>& (*ROW)(Strategy),
          StepResult (*PROCESS)(Strategy, LGraphArena&, LGraphId, JavaRandom&)>
struct Phase {
    // Each member goes through strategy_of first, so a byte outside the enum fails here, before a
    // strategy table is consulted or a dispatcher is called.
    static std::string text(std::uint8_t value) { return morvik::graph::java_text(strategy_of<Strategy>(value)); }
    static bool built(std::uint8_t value) { return ROW(strategy_of<Strategy>(value)).operation.built(); }
    // Defined for each phase, but entered in STEP_KINDS for phase 3 only. If another phase gains a
    // strategy that works on the whole hierarchy, its nullptr in that table has to be replaced by
    // this function, or step_is_hierarchy_aware keeps answering false.
    static bool hierarchy_aware(std::uint8_t value) { return ROW(strategy_of<Strategy>(value)).hierarchy_aware; }
    // PROCESS is a template argument, so every phase gets its own function with the common
    // signature, and the enum type is restored just before the phase's dispatcher is entered.
    static StepResult run(std::uint8_t value, LGraphArena& store, LGraphId graph, JavaRandom& random) {
        return PROCESS(strategy_of<Strategy>(value), store, graph, random);
    }
};

// The four functions from here on do for processors what Phase does for the phases. They are
// written out because processors have their own row type and their own row_of.
std::string processor_text(std::uint8_t value) { return std::string(morvik::graph::enum_name(strategy_of<P>(value))); }
bool processor_built(std::uint8_t value) { return row_of(strategy_of<P>(value)).operation.built(); }
bool processor_hierarchy_aware(std::uint8_t value) { return row_of(strategy_of<P>(value)).hierarchy_aware; }
// Goes through processors::process instead of calling the row's operation directly, so a processor
// run as a pipeline step and one run by its enum value take the same path and fail with the same
// message.
StepResult run_processor(std::uint8_t value, LGraphArena& store, LGraphId graph, JavaRandom& random) {
    return processors::process(strategy_of<P>(value), store, graph, random);
}

using CycleBreaking = Phase<CycleBreakingStrategy, p1cycles::strategy_row, p1cycles::process>;
using Layering = Phase<LayeringStrategy, p2layers::strategy_row, p2layers::process>;
using CrossingMinimization = Phase<CrossingMinimizationStrategy, p3order::strategy_row, p3order::process>;
using NodePlacement = Phase<NodePlacementStrategy, p4nodes::strategy_row, p4nodes::process>;
using EdgeRouter = Phase<EdgeRouting, p5edges::strategy_row, p5edges::process>;

// One row per step kind, the kind being the index. Only the processors and the phase-3 strategies
// hold steps that work on the whole hierarchy (the other phases' tables say so at compile time).
// clang-format off
constexpr StepKind STEP_KINDS[] = {
    {"",         processor_text,             processor_built,            processor_hierarchy_aware,             run_processor},
    {"phase 1 ", CycleBreaking::text,        CycleBreaking::built,        nullptr,                               CycleBreaking::run},
    {"phase 2 ", Layering::text,             Layering::built,             nullptr,                               Layering::run},
    {"phase 3 ", CrossingMinimization::text, CrossingMinimization::built, CrossingMinimization::hierarchy_aware, CrossingMinimization::run},
    {"phase 4 ", NodePlacement::text,        NodePlacement::built,        nullptr,                               NodePlacement::run},
    {"phase 5 ", EdgeRouter::text,           EdgeRouter::built,           nullptr,                               EdgeRouter::run},
};
// clang-format on

const StepKind& kind_of(PipelineStep step) {
    // The kind is a direct index: 0 for processors and 1 to 5 for the phases, so 6 is the first
    // value refused. The order of the rows in STEP_KINDS must follow that numbering.
    if (step.kind >= std::size(STEP_KINDS)) fail("pipeline step of unknown kind");
    return STEP_KINDS[step.kind];
}

}  // namespace

std::string debug_text(PipelineStep step) {
    // Fails on an unknown kind, and the text function below fails on an unknown strategy, so this
    // cannot be used to print a malformed step.
    const StepKind& kind = kind_of(step);
    // For a step of kind 2, the prefix "phase 2 " is followed by the layering strategy's name. The
    // prefix is copied into a std::string first because a string_view cannot be joined to a string
    // with +.
    return std::string(kind.prefix) + kind.text(step.strategy);
}

// Only lays out the order of steps. Nothing is run or checked for an operation here, so a pipeline
// may hold a step that fails later; step_is_built can tell beforehand.
std::vector<PipelineStep> build_pipeline(const ProcessorConfiguration& configuration, const PhaseStrategies& phases) {
    // The position in this array ties a phase to its slot: entry 0 follows slot 0, entry 4 follows
    // slot 4. Swapping two entries would run the phases in the wrong order.
    const PipelineStep phase_steps[] = {
        PipelineStep::cycle_breaking(phases.cycle_breaking),
        PipelineStep::layering(phases.layering),
        PipelineStep::crossing_minimization(phases.crossing_minimization),
        PipelineStep::node_placement(phases.node_placement),
        PipelineStep::edge_routing(phases.edge_routing),
    };
    std::vector<PipelineStep> pipeline;
    // The phases are appended from inside the slot loop, so the configuration needs at least five
    // slots for all of them to appear. An empty slot adds no processors, but its phase still
    // follows.
    for (std::size_t slot = 0; slot < configuration.slots.size(); ++slot) {
        // Processors are taken in the order the slot yields them, without sorting. One that stands
        // in two slots, such as NORTH_SOUTH_PORT_POSTPROCESSOR before and after phase 5, becomes
        // two separate steps.
        for (P processor : configuration.slots[slot]) pipeline.push_back(PipelineStep::processor(processor));
        // With six slots and five phases the test fails only at slot 5, whose processors end the
        // pipeline. With two processors in slot 0, one in slot 5 and none elsewhere, the result
        // has eight steps: two processors, five phases, one processor.
        if (slot < std::size(phase_steps)) pipeline.push_back(phase_steps[slot]);
    }
    return pipeline;
}

// Returns what the table allows over all configurations, not where a given configuration has put
// the processor; that is in ProcessorConfiguration.
SlotSet processor_slots(IntermediateProcessorStrategy processor) { return row_of(processor).slots; }

bool processor_uses_random_state(IntermediateProcessorStrategy processor) { return row_of(processor).random_state; }

bool step_is_hierarchy_aware(PipelineStep step) {
    // Unlike the other queries, this one answers false for an unknown kind instead of failing.
    if (step.kind >= std::size(STEP_KINDS)) return false;
    const StepKind& kind = STEP_KINDS[step.kind];
    // The null test must come first, since four of the phase kinds have no function here. For
    // those the strategy byte is not examined, so even an invalid one gives false; for processors
    // and phase 3 an invalid byte still fails in strategy_of.
    return kind.hierarchy_aware != nullptr && kind.hierarchy_aware(step.strategy);
}

bool step_is_built(PipelineStep step) { return kind_of(step).built(step.strategy); }

namespace processors {

// Runs a processor by its enum value, with no pipeline step needed. It does not check that the
// processor belongs to a slot, so running it at the right moment is up to the caller.
StepResult process(IntermediateProcessorStrategy strategy, LGraphArena& store, LGraphId graph, JavaRandom& random) {
    return step_table::run(row_of(strategy).operation, "intermediate processor", morvik::graph::enum_name(strategy),
                           store, graph, random);
}

}  // namespace processors

namespace ruv_layered {

StepResult run_step(LGraphArena& store, LGraphId graph, PipelineStep step, JavaRandom& random) {
    // Two lookups lead to the work: the kind picks the `run` function, which turns the byte into
    // its enum and picks the row. The steps of a pipeline share one store and one random state, so
    // their order affects both the graph and the numbers later steps draw.
    return kind_of(step).run(step.strategy, store, graph, random);
}

}  // namespace ruv_layered

}  // namespace morvik::alg_layered
