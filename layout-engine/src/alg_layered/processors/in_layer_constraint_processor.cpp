// Moves the TOP nodes of each layer to its top and the BOTTOM nodes to its bottom: a stable
// partition into TOP, unconstrained and BOTTOM nodes. A leading run of TOP nodes stays in place, so
// the result equals moving each later TOP node to the insertion point and each BOTTOM node to the
// end, one by one.
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/processors/in_layer_constraint_processor.hpp"

namespace morvik::alg_layered::processors::in_layer_constraint_processor {

using options_gen::InLayerConstraint;

StepResult process(graph::LGraphArena& store, graph::LGraphId graph_id) {
    for (graph::LayerId layer : store.graph(graph_id).layers) {
        std::vector<graph::LNodeId>& nodes = store.layer(layer).nodes;
        std::vector<graph::LNodeId> top, middle, bottom;
        for (graph::LNodeId n : nodes) {
            switch (store.node(n).properties.get(internal_properties::IN_LAYER_CONSTRAINT)) {
                case InLayerConstraint::TOP: top.push_back(n); break;
                case InLayerConstraint::BOTTOM: bottom.push_back(n); break;
                case InLayerConstraint::NONE: middle.push_back(n); break;
            }
        }
        if (top.empty() && bottom.empty()) continue;
        nodes = std::move(top);
        nodes.insert(nodes.end(), middle.begin(), middle.end());
        nodes.insert(nodes.end(), bottom.begin(), bottom.end());
    }
    return {};
}

}  // namespace morvik::alg_layered::processors::in_layer_constraint_processor
