// The layered pipeline: building a graph's steps from its processor configuration and phase
// strategies, what the table says of each step, and running one step. The tables behind it are
// pipeline.cpp (the processors) and each phase's strategies.cpp.
#pragma once

#include <string>
#include <vector>

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/step.hpp"

namespace morvik::alg_layered {

// "DIRECTION_PREPROCESSOR" for a processor step, "phase 2 NETWORK_SIMPLEX" for a phase step.
std::string debug_text(PipelineStep step);

// The five phase strategies of one graph.
struct PhaseStrategies {
    options_gen::CycleBreakingStrategy cycle_breaking = options_gen::CycleBreakingStrategy::GREEDY;
    options_gen::LayeringStrategy layering = options_gen::LayeringStrategy::NETWORK_SIMPLEX;
    options_gen::CrossingMinimizationStrategy crossing_minimization =
        options_gen::CrossingMinimizationStrategy::LAYER_SWEEP;
    options_gen::NodePlacementStrategy node_placement = options_gen::NodePlacementStrategy::BRANDES_KOEPF;
    core::options_gen::EdgeRouting edge_routing = core::options_gen::EdgeRouting::ORTHOGONAL;
};

// The slot before phase 1, phase 1, the slot before phase 2, ..., phase 5, the slot after phase 5.
std::vector<PipelineStep> build_pipeline(const ProcessorConfiguration& configuration, const PhaseStrategies& phases);

// What the table says of a processor: the slots the configuration rules may put it in, whether it
// borrows the run's random state, and whether it works on the whole hierarchy of a joint run.
SlotSet processor_slots(IntermediateProcessorStrategy processor);
bool processor_uses_random_state(IntermediateProcessorStrategy processor);
// Whether the step works on the whole hierarchy when children are laid out together (the phase-3
// LAYER_SWEEP step and the two greedy switches); every other step works on one graph.
bool step_is_hierarchy_aware(PipelineStep step);
// Whether the step has an operation; running a step without one fails with "TODO: ... is not
// implemented yet".
bool step_is_built(PipelineStep step);

}  // namespace morvik::alg_layered

namespace morvik::alg_layered::ruv_layered {

// Runs one pipeline step on one graph, lending the random state to the steps that draw from it.
StepResult run_step(graph::LGraphArena& store, graph::LGraphId graph, PipelineStep step,
                    core::javacompat::JavaRandom& random);

}  // namespace morvik::alg_layered::ruv_layered
