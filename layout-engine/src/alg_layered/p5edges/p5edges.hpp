// Phase 5 of the layered pipeline: routes the edges.
#pragma once

#include "alg_layered/step.hpp"

namespace morvik::alg_layered::p5edges {

// The row of the strategy in the phase's table, and the dispatcher: runs the edge router of the
// strategy on the graph, lending the random state to those whose row says so. Both in strategies.cpp.
const step_table::StrategyRow<core::options_gen::EdgeRouting>& strategy_row(
    core::options_gen::EdgeRouting strategy);
StepResult process(core::options_gen::EdgeRouting strategy, graph::LGraphArena& store, graph::LGraphId graph,
                   core::javacompat::JavaRandom& random);

// The processors the edge router needs. Never fails.
StepResult processor_configuration(core::options_gen::EdgeRouting edge_routing, const graph::LGraphArena& store,
                                   graph::LGraphId graph, ProcessorConfiguration& configuration);

}  // namespace morvik::alg_layered::p5edges
