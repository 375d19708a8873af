// Phase 1 of the layered pipeline: makes a graph acyclic by reversing edges.
#pragma once

#include "alg_layered/pipeline.hpp"

namespace morvik::alg_layered::p1cycles {

// Runs the cycle breaker of the strategy on the graph; only the greedy breakers draw from the
// random state.
StepResult process(options_gen::CycleBreakingStrategy strategy, graph::LGraphArena& store, graph::LGraphId graph,
                   core::javacompat::JavaRandom& random);

// The processors every cycle breaker needs: REVERSED_EDGE_RESTORER after phase 5, and for
// INTERACTIVE also INTERACTIVE_EXTERNAL_PORT_POSITIONER before phase 1. Never fails.
StepResult processor_configuration(options_gen::CycleBreakingStrategy strategy, const graph::LGraphArena& store,
                                   graph::LGraphId graph, ProcessorConfiguration& configuration);

}  // namespace morvik::alg_layered::p1cycles

namespace morvik::alg_layered::p1cycles::greedy {

// Orders the nodes by removing sinks and sources, choosing a node of maximal outflow (by a draw, or
// by model order when `model_order`) whenever neither is left, and reverses every edge that points
// backwards in that order. Always succeeds.
StepResult process_impl(graph::LGraphArena& store, graph::LGraphId graph, core::javacompat::JavaRandom& random,
                        bool model_order);

}  // namespace morvik::alg_layered::p1cycles::greedy
