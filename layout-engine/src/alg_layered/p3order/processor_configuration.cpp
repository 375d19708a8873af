// The phase-3 rule: the processors that crossing minimization needs around the pipeline.
#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/p3order/p3order.hpp"

namespace morvik::alg_layered::p3order {

// The refusal comes before the first add, so an error leaves the caller's configuration as it was.
// The graph is read only for INTERACTIVE.
StepResult processor_configuration(options_gen::CrossingMinimizationStrategy strategy,
                                   const graph::LGraphArena& store, graph::LGraphId graph,
                                   ProcessorConfiguration& configuration) {
    using options_gen::CrossingMinimizationStrategy;
    using P = IntermediateProcessorStrategy;
    if (strategy == CrossingMinimizationStrategy::MEDIAN_LAYER_SWEEP) {
        return std::unexpected("TODO: crossing minimization strategy " + morvik::graph::java_text(strategy) +
                               " is not implemented yet");
    }
    // These three additions hold for each strategy that gets past the refusal, NONE included,
    // which itself reorders nothing.
    configuration.add(ProcessorSlot::BEFORE_PHASE_3, P::LONG_EDGE_SPLITTER);
    configuration.add(ProcessorSlot::BEFORE_PHASE_4, P::IN_LAYER_CONSTRAINT_PROCESSOR);
    configuration.add(ProcessorSlot::AFTER_PHASE_5, P::LONG_EDGE_JOINER);
    // Port sorting is the default; only INTERACTIVE can switch it off. There it stays on just when
    // the graph's property set exists and holds NON_FREE_PORTS, so a graph without that property
    // counts as having none.
    bool sort_ports = true;
    if (strategy == CrossingMinimizationStrategy::INTERACTIVE) {
        const auto* properties = store.graph(graph).properties.find(internal_properties::GRAPH_PROPERTIES);
        sort_ports = properties && properties->contains(options_gen::GraphProperties::NON_FREE_PORTS);
    }
    if (sort_ports) configuration.add(ProcessorSlot::BEFORE_PHASE_3, P::PORT_LIST_SORTER);
    return {};
}

}  // namespace morvik::alg_layered::p3order
