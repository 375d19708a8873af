// The phase-1 rule: the processors that cycle breaking needs around the pipeline.
#include "alg_layered/p1cycles/p1cycles.hpp"

namespace morvik::alg_layered::p1cycles {

StepResult processor_configuration(options_gen::CycleBreakingStrategy strategy, const graph::LGraphArena&,
                                   graph::LGraphId, ProcessorConfiguration& configuration) {
    using P = IntermediateProcessorStrategy;
    if (strategy == options_gen::CycleBreakingStrategy::INTERACTIVE) {
        configuration.add(ProcessorSlot::BEFORE_PHASE_1, P::INTERACTIVE_EXTERNAL_PORT_POSITIONER);
    }
    configuration.add(ProcessorSlot::AFTER_PHASE_5, P::REVERSED_EDGE_RESTORER);
    return {};
}

}  // namespace morvik::alg_layered::p1cycles
