// Layer widths and heights, and the graph's height and vertical offset, once node placement has
// fixed the vertical positions. A layer's top comes from its first listed node and its bottom from
// its last, whatever their coordinates.
#include <limits>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/processors/layer_size_and_graph_height_calculator.hpp"
#include "core/duvaved/float_ops.hpp"
#include "core/options_gen/core_options.hpp"

namespace morvik::alg_layered::processors::layer_size_and_graph_height_calculator {

using core::duvaved::max_ignoring_nan;
using core::duvaved::min_ignoring_nan;
using graph::LNode;

// Folds the vertical extents of the non-empty layers into one range, so the graph's height is the
// span of their union, not the height of the tallest layer.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph_id) {
    double min_top = std::numeric_limits<double>::infinity();
    double max_bottom = -std::numeric_limits<double>::infinity();
    bool found = false;
    for (graph::LayerId layer_id : store.graph(graph_id).layers) {
        graph::Layer& layer = store.layer(layer_id);
        // An empty layer keeps this zero size and takes no part in the graph's range.
        layer.size = {0.0, 0.0};
        if (layer.nodes.empty()) continue;
        double width = 0.0;
        for (graph::LNodeId n : layer.nodes) {
            const LNode& node = store.node(n);
            width = max_ignoring_nan(width, node.size.x + node.margin.left + node.margin.right);
        }
        layer.size.x = width;

        const LNode& first = store.node(layer.nodes.front());
        double top = first.position.y - first.margin.top;
        // The surrounding port spacing counts only where an external port is listed first or,
        // below, last; one in the middle of a layer adds nothing.
        if (first.node_type == NodeType::EXTERNAL_PORT) {
            top -= store.graph(graph_id).properties.get(core::options_gen::SPACING_PORTS_SURROUNDING).top;
        }
        const LNode& last = store.node(layer.nodes.back());
        double bottom = last.position.y + last.size.y + last.margin.bottom;
        if (last.node_type == NodeType::EXTERNAL_PORT) {
            bottom += store.graph(graph_id).properties.get(core::options_gen::SPACING_PORTS_SURROUNDING).bottom;
        }
        layer.size.y = bottom - top;
        min_top = min_ignoring_nan(min_top, top);
        max_bottom = max_ignoring_nan(max_bottom, bottom);
        found = true;
    }
    if (!found) {
        // Without this reset a graph with no nodes would get an infinite height and offset.
        min_top = 0.0;
        max_bottom = 0.0;
    }
    graph::LGraph& g = store.graph(graph_id);
    g.size.y = max_bottom - min_top;
    // Shifts the topmost edge to zero on top of any offset already there. Layers spanning -10 to
    // 50 and 5 to 80 give a height of 90 and raise the offset by 10.
    g.offset.y -= min_top;
    return {};
}

}  // namespace morvik::alg_layered::processors::layer_size_and_graph_height_calculator
