// Numbers the layers and the normal nodes within each layer, so that a later interactive run can
// reproduce them. Dummy nodes get no number, and a layer without normal nodes takes none.
#include <cstdint>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/processors/constraints_postprocessor.hpp"

namespace morvik::alg_layered::processors::constraints_postprocessor {

StepResult process(graph::LGraphArena& store, graph::LGraphId graph_id) {
    std::int32_t layer_number = 0;
    for (graph::LayerId layer : store.graph(graph_id).layers) {
        std::int32_t position = 0;
        for (graph::LNodeId n : store.layer(layer).nodes) {
            graph::LNode& node = store.node(n);
            if (node.node_type != graph::NodeType::NORMAL) continue;
            node.properties.set(options_gen::LAYERING_LAYER_ID, layer_number);
            node.properties.set(options_gen::CROSSING_MINIMIZATION_POSITION_ID, position);
            ++position;
        }
        if (position > 0) ++layer_number;
    }
    return {};
}

}  // namespace morvik::alg_layered::processors::constraints_postprocessor
