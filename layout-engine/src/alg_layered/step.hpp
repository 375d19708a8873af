// The vocabulary of the layered pipeline's steps: the 58 intermediate processors, the six slots
// between the five phases, one pipeline step, the result and the two signatures of a step's
// operation, and the processor configuration a pipeline is built from.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <string>

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/options/layered_enums.hpp"
#include "core/options_gen/core_enums.hpp"
#include "graph/enum_set.hpp"

namespace morvik::core::javacompat {
class JavaRandom;
}

namespace morvik::alg_layered::graph {
class LGraphArena;
}

namespace morvik::alg_layered::step_table {
// One row of a phase's strategy table (step_table.hpp).
template <class Strategy>
struct StrategyRow;
}

namespace morvik::alg_layered {

// The value is the run order inside a slot.
MORVIK_RUV_ENUM(IntermediateProcessorStrategy, DIRECTION_PREPROCESSOR, COMMENT_PREPROCESSOR,
                EDGE_AND_LAYER_CONSTRAINT_EDGE_REVERSER, INTERACTIVE_EXTERNAL_PORT_POSITIONER,
                PARTITION_PREPROCESSOR, LABEL_DUMMY_INSERTER, SELF_LOOP_PREPROCESSOR,
                LAYER_CONSTRAINT_PREPROCESSOR, PARTITION_MIDPROCESSOR, HIGH_DEGREE_NODE_LAYER_PROCESSOR,
                NODE_PROMOTION, LAYER_CONSTRAINT_POSTPROCESSOR, PARTITION_POSTPROCESSOR,
                HIERARCHICAL_PORT_CONSTRAINT_PROCESSOR, SEMI_INTERACTIVE_CROSSMIN_PROCESSOR,
                BREAKING_POINT_INSERTER, LONG_EDGE_SPLITTER, PORT_SIDE_PROCESSOR, INVERTED_PORT_PROCESSOR,
                PORT_LIST_SORTER, SORT_BY_INPUT_ORDER_OF_MODEL, NORTH_SOUTH_PORT_PREPROCESSOR,
                BREAKING_POINT_PROCESSOR, ONE_SIDED_GREEDY_SWITCH, TWO_SIDED_GREEDY_SWITCH,
                SELF_LOOP_PORT_RESTORER, ALTERNATING_LAYER_UNZIPPER, SINGLE_EDGE_GRAPH_WRAPPER,
                IN_LAYER_CONSTRAINT_PROCESSOR, END_NODE_PORT_LABEL_MANAGEMENT_PROCESSOR,
                LABEL_AND_NODE_SIZE_PROCESSOR, INNERMOST_NODE_MARGIN_CALCULATOR, SELF_LOOP_ROUTER,
                COMMENT_NODE_MARGIN_CALCULATOR, END_LABEL_PREPROCESSOR, LABEL_DUMMY_SWITCHER,
                CENTER_LABEL_MANAGEMENT_PROCESSOR, LABEL_SIDE_SELECTOR, HYPEREDGE_DUMMY_MERGER,
                HIERARCHICAL_PORT_DUMMY_SIZE_PROCESSOR, LAYER_SIZE_AND_GRAPH_HEIGHT_CALCULATOR,
                HIERARCHICAL_PORT_POSITION_PROCESSOR, CONSTRAINTS_POSTPROCESSOR, COMMENT_POSTPROCESSOR,
                HYPERNODE_PROCESSOR, HIERARCHICAL_PORT_ORTHOGONAL_EDGE_ROUTER, LONG_EDGE_JOINER,
                SELF_LOOP_POSTPROCESSOR, BREAKING_POINT_REMOVER, NORTH_SOUTH_PORT_POSTPROCESSOR,
                HORIZONTAL_COMPACTOR, LABEL_DUMMY_REMOVER, FINAL_SPLINE_BENDPOINTS_CALCULATOR, END_LABEL_SORTER,
                REVERSED_EDGE_RESTORER, END_LABEL_POSTPROCESSOR, HIERARCHICAL_NODE_RESIZER,
                DIRECTION_POSTPROCESSOR)

// Where a processor runs: before one of the five phases or after the last.
MORVIK_RUV_ENUM(ProcessorSlot, BEFORE_PHASE_1, BEFORE_PHASE_2, BEFORE_PHASE_3, BEFORE_PHASE_4, BEFORE_PHASE_5,
                AFTER_PHASE_5)

using ProcessorSet = morvik::graph::EnumSet<IntermediateProcessorStrategy>;
using SlotSet = morvik::graph::EnumSet<ProcessorSlot>;
using StepResult = std::expected<void, std::string>;

// The two signatures of a step's operation: on one graph of the store, and with the run's random
// state for the steps that draw from it.
using PlainOperation = StepResult (*)(graph::LGraphArena&, graph::LGraphId);
using RandomOperation = StepResult (*)(graph::LGraphArena&, graph::LGraphId, core::javacompat::JavaRandom&);

// One step of a pipeline: kind 0 is an intermediate processor, kinds 1 to 5 are the phases, and
// the strategy is a value of the kind's enumeration.
struct PipelineStep {
    std::uint8_t kind = 0;
    std::uint8_t strategy = 0;

    static constexpr PipelineStep processor(IntermediateProcessorStrategy p) noexcept { return {0, u8(p)}; }
    static constexpr PipelineStep cycle_breaking(options_gen::CycleBreakingStrategy s) noexcept { return {1, u8(s)}; }
    static constexpr PipelineStep layering(options_gen::LayeringStrategy s) noexcept { return {2, u8(s)}; }
    static constexpr PipelineStep crossing_minimization(options_gen::CrossingMinimizationStrategy s) noexcept {
        return {3, u8(s)};
    }
    static constexpr PipelineStep node_placement(options_gen::NodePlacementStrategy s) noexcept { return {4, u8(s)}; }
    static constexpr PipelineStep edge_routing(core::options_gen::EdgeRouting s) noexcept { return {5, u8(s)}; }

    friend constexpr bool operator==(PipelineStep, PipelineStep) noexcept = default;

private:
    template <class E>
    static constexpr std::uint8_t u8(E e) noexcept {
        return static_cast<std::uint8_t>(e);
    }
};

// Six ordered sets of processors, one per slot; each yields its processors in ascending value.
struct ProcessorConfiguration {
    std::array<ProcessorSet, 6> slots{};

    // Inserts the processor unless the slot holds it already.
    ProcessorConfiguration& add(ProcessorSlot slot, IntermediateProcessorStrategy processor) {
        slots[static_cast<std::size_t>(slot)].add(processor);
        return *this;
    }
    ProcessorConfiguration& add_all(const ProcessorConfiguration& other) {
        for (std::size_t i = 0; i < slots.size(); ++i) slots[i] = slots[i] | other.slots[i];
        return *this;
    }
    const ProcessorSet& slot(ProcessorSlot s) const { return slots[static_cast<std::size_t>(s)]; }

    friend bool operator==(const ProcessorConfiguration&, const ProcessorConfiguration&) = default;
};

}  // namespace morvik::alg_layered
