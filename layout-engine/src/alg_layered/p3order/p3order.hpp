// Phase 3 of the layered pipeline: orders the nodes and ports of every layer.
#pragma once

#include "alg_layered/step.hpp"

namespace morvik::alg_layered::p3order {

// The row of the strategy in the phase's table, and the dispatcher: runs the crossing minimizer of the
// strategy on the graph, lending the random state to those whose row says so. Both in strategies.cpp.
const step_table::StrategyRow<options_gen::CrossingMinimizationStrategy>& strategy_row(
    options_gen::CrossingMinimizationStrategy strategy);
StepResult process(options_gen::CrossingMinimizationStrategy strategy, graph::LGraphArena& store, graph::LGraphId graph,
                   core::javacompat::JavaRandom& random);

// The processors crossing minimization needs: the long-edge splitter and the port list sorter
// before phase 3 (INTERACTIVE sorts ports only with non-free ports), the in-layer constraint
// processor before phase 4 and the long-edge joiner after phase 5. MEDIAN_LAYER_SWEEP is refused
// and leaves the configuration unchanged.
StepResult processor_configuration(options_gen::CrossingMinimizationStrategy strategy,
                                   const graph::LGraphArena& store, graph::LGraphId graph,
                                   ProcessorConfiguration& configuration);

}  // namespace morvik::alg_layered::p3order
