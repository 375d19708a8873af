// The phase-1 rule (the processors that cycle breaking needs around the pipeline) and the helpers
// the breakers share.
#include "alg_layered/p1cycles/p1cycles.hpp"

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/lgraph_util/lgraph_util.hpp"

namespace morvik::alg_layered::p1cycles {

StepResult processor_configuration(options_gen::CycleBreakingStrategy strategy, const graph::LGraphArena&,
                                   graph::LGraphId, ProcessorConfiguration& configuration) {
    using P = IntermediateProcessorStrategy;
    // Adds to the configuration passed in; the graph is not consulted, so the choice rests on the
    // strategy alone.
    if (strategy == options_gen::CycleBreakingStrategy::INTERACTIVE) {
        configuration.add(ProcessorSlot::BEFORE_PHASE_1, P::INTERACTIVE_EXTERNAL_PORT_POSITIONER);
    }
    configuration.add(ProcessorSlot::AFTER_PHASE_5, P::REVERSED_EDGE_RESTORER);
    return {};
}

std::vector<graph::LNodeId> sources(const graph::LGraphArena& store, const std::vector<graph::LNodeId>& nodes) {
    std::vector<graph::LNodeId> out;
    for (graph::LNodeId node : nodes) {
        // The result is empty when every node has an incoming edge, so a walk that starts here
        // needs a second pass over the full list.
        if (store.node_incoming_edges(node).empty()) out.push_back(node);
    }
    return out;
}

void reverse_marking_cyclic(graph::LGraphArena& store, graph::LGraphId graph,
                            const std::vector<graph::LEdgeId>& edges) {
    // The list must be separate from the ports' own edge lists, which reversal changes during the
    // loop. An empty list leaves CYCLIC as it was; the flag is never cleared here, so a second
    // call cannot undo the first.
    for (graph::LEdgeId edge : edges) {
        lgraph_util::edge_reverse(store, edge, true);
        store.graph(graph).properties.set(internal_properties::CYCLIC, true);
    }
}

}  // namespace morvik::alg_layered::p1cycles
