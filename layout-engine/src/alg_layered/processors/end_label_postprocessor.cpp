// Moves the end labels to their final places: each cell is made absolute by its node's position and
// its labels are laid out in it; then the node lets go of its cells.
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/processors/end_label_cells.hpp"
#include "alg_layered/processors/end_label_postprocessor.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::processors::end_label_postprocessor {

namespace ip = internal_properties;

StepResult process(graph::LGraphArena& store, graph::LGraphId graph_id) {
    for (graph::LayerId layer : store.graph(graph_id).layers) {
        for (LNodeId node : store.layer(layer).nodes) {
            const NodeType type = store.node(node).node_type;
            if (type != NodeType::NORMAL && type != NodeType::EXTERNAL_PORT) continue;
            if (!store.node(node).properties.has(ip::END_LABELS)) continue;
            const EndLabelCells* stored = store.node(node).properties.find(ip::END_LABELS);
            if (!stored) fail("node without END_LABELS in end label postprocessing");
            EndLabelCells cells = *stored;
            const graph::KVector position = store.node(node).position;
            for (auto& [port, cell] : cells.cells) {
                cell.rect.x = cell.rect.x + position.x;
                cell.rect.y = cell.rect.y + position.y;
                cell.apply_label_layout(store);
            }
            store.node(node).properties.unset(ip::END_LABELS);
        }
    }
    return {};
}

}  // namespace morvik::alg_layered::processors::end_label_postprocessor
