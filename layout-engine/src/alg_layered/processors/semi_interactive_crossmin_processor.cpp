// Chains the positioned normal nodes of each layer from top to bottom by the y of their POSITION, as
// successor constraints for crossing minimization.
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/processors/semi_interactive_crossmin_processor.hpp"
#include "core/adapters/total_order.hpp"
#include "core/javacompat/tim_sort.hpp"
#include "core/options_gen/core_options.hpp"

namespace morvik::alg_layered::processors::semi_interactive_crossmin_processor {

namespace ip = internal_properties;

StepResult process(graph::LGraphArena& store, graph::LGraphId graph_id) {
    // Becomes true as soon as one layer has a positioned node, even a single one that yields no
    // constraint; the graph's flag depends on it.
    bool any = false;
    struct Positioned {
        graph::LNodeId node;
        double y;
    };
    for (graph::LayerId layer : store.graph(graph_id).layers) {
        std::vector<Positioned> positioned;
        for (graph::LNodeId n : store.layer(layer).nodes) {
            const graph::LNode& node = store.node(n);
            if (node.node_type != graph::NodeType::NORMAL) continue;
            if (const auto* position = node.properties.find(core::options_gen::POSITION)) {
                positioned.push_back({n, position->y});
            }
        }
        if (positioned.empty()) continue;
        any = true;
        // TimSort is stable, so nodes with equal y keep their order within the layer.
        core::javacompat::tim_sort(positioned, [](const Positioned& a, const Positioned& b) {
            const auto order = core::adapters::total_order_cmp(a.y, b.y);
            return order < 0 ? -1 : (order > 0 ? 1 : 0);
        });
        // Each node names only the next one below it: A, B and C at y 30, 10 and 20 sort to B, C,
        // A and give B before C and C before A. A layer with one positioned node gets no
        // constraint.
        for (std::size_t i = 1; i < positioned.size(); ++i) {
            graph::PropertyMap& options = store.node(positioned[i - 1].node).properties;
            // The list is copied, extended and set again, so successors that were already there
            // are kept.
            ip::LNodeIds successors = options.get(ip::IN_LAYER_SUCCESSOR_CONSTRAINTS);
            successors.push_back(positioned[i].node);
            options.set(ip::IN_LAYER_SUCCESSOR_CONSTRAINTS, std::move(successors));
        }
    }
    if (any) store.graph(graph_id).properties.set(ip::IN_LAYER_SUCCESSOR_CONSTRAINTS_BETWEEN_NON_DUMMIES, true);
    return {};
}

}  // namespace morvik::alg_layered::processors::semi_interactive_crossmin_processor
