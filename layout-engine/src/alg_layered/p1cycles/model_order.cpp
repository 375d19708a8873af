// Model-order cycle breaking: an edge whose target comes before its source in the adjusted model
// order is reversed.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/lgraph_util/lgraph_util.hpp"
#include "alg_layered/p1cycles/group_model_order_calculator.hpp"
#include "alg_layered/p1cycles/p1cycles.hpp"

namespace morvik::alg_layered::p1cycles::model_order {

namespace ip = internal_properties;

StepResult process(LGraphArena& store, graph::LGraphId graph) {
    const std::vector<LNodeId> nodes = store.graph(graph).layerless_nodes;
    const ModelOrderSettings settings = ModelOrderSettings::of(store, graph);
    std::vector<LEdgeId> reversed;
    for (LNodeId source : nodes) {
        // One calculator per source, shared with its targets: the separate-layer counters go on
        // counting, so a self-loop's target never comes before its source.
        GroupModelOrderCalculator calculator;
        const std::int32_t source_value = settings.value(calculator, store, source);
        for (LEdgeId edge : store.node_outgoing_edges(source)) {
            const LNodeId target = store.edge_target_node(edge);
            if (settings.value(calculator, store, target) < source_value) reversed.push_back(edge);
        }
    }
    reverse_marking_cyclic(store, graph, reversed);
    // Ties in the adjusted order (two nodes without a model order, or one without next to the
    // first node) never reverse an edge, so a cycle through them survives and the layering could
    // not put every edge forwards. The back edges of a depth-first search over what remains close
    // those cycles, in node-list order; the search finds none when the graph is already acyclic.
    // The node numbers it writes are put back, so an acyclic result is left exactly as it was.
    std::vector<std::int32_t> ids;
    ids.reserve(nodes.size());
    for (LNodeId node : nodes) ids.push_back(store.node(node).id);
    const std::vector<LEdgeId> remaining = depth_first::back_edges(store, nodes);
    for (std::size_t i = 0; i < nodes.size(); ++i) store.node(nodes[i]).id = ids[i];
    reverse_marking_cyclic(store, graph, remaining);
    return {};
}

}  // namespace morvik::alg_layered::p1cycles::model_order
