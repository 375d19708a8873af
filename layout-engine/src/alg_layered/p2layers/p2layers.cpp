// The phase-2 rule: the processors that layering needs around the pipeline.
#include "alg_layered/p2layers/p2layers.hpp"

namespace morvik::alg_layered::p2layers {

StepResult processor_configuration(options_gen::LayeringStrategy strategy, const graph::LGraphArena&,
                                   graph::LGraphId, ProcessorConfiguration& configuration) {
    using P = IntermediateProcessorStrategy;
    // This slot alone depends on the strategy; the graph and the arena are not read, so one
    // strategy leads to the same additions for any graph.
    configuration.add(ProcessorSlot::BEFORE_PHASE_1, strategy == options_gen::LayeringStrategy::INTERACTIVE
                                                         ? P::INTERACTIVE_EXTERNAL_PORT_POSITIONER
                                                         : P::EDGE_AND_LAYER_CONSTRAINT_EDGE_REVERSER);
    // The preprocessor runs before layering and the postprocessor between layering and phase 3, so
    // the pair encloses whichever layerer was chosen.
    configuration.add(ProcessorSlot::BEFORE_PHASE_2, P::LAYER_CONSTRAINT_PREPROCESSOR);
    configuration.add(ProcessorSlot::BEFORE_PHASE_3, P::LAYER_CONSTRAINT_POSTPROCESSOR);
    return {};
}

}  // namespace morvik::alg_layered::p2layers
