// The simple node placer: every layer is a plain stack of its nodes with the within-layer spacing
// between neighbours, and every layer is centred on the tallest one. The additions are made in a
// fixed order, which fixes the floating-point results.
#include <string>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/p4nodes/bk_aligned_layout.hpp"
#include "alg_layered/p4nodes/p4nodes.hpp"
#include "core/javacompat/math_min_max.hpp"

namespace morvik::alg_layered::p4nodes::simple {

using core::javacompat::math_max;
using graph::LNode;

StepResult process(graph::LGraphArena& store, graph::LGraphId graph) {
    const std::vector<graph::LayerId> layers = store.graph(graph).layers;

    // Layer heights: margin boxes and the spacing to the node above, summed from the top.
    double max = 0.0;
    for (const graph::LayerId layer : layers) {
        const std::vector<graph::LNodeId>& nodes = store.layer(layer).nodes;
        double height = 0.0;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const LNode& v = store.node(nodes[i]);
            const double box = (v.margin.top + v.size.y) + v.margin.bottom;
            if (i == 0) {
                height = box + 0.0;
                continue;
            }
            const std::expected<double, std::string> spacing = vertical_spacing(store, nodes[i], nodes[i - 1]);
            if (!spacing) return std::unexpected(spacing.error());
            height = box + (height + *spacing);
        }
        store.layer(layer).size.y = height;
        max = math_max(max, height);
    }

    // Positions: each layer centred on the tallest.
    for (const graph::LayerId layer : layers) {
        const std::vector<graph::LNodeId>& nodes = store.layer(layer).nodes;
        if (nodes.empty()) continue;
        LNode& first = store.node(nodes.front());
        double y = (max - store.layer(layer).size.y) * 0.5 + first.margin.top;
        first.position.y = y;
        double run = y + (first.size.y + first.margin.bottom);
        for (std::size_t i = 1; i < nodes.size(); ++i) {
            const std::expected<double, std::string> spacing = vertical_spacing(store, nodes[i], nodes[i - 1]);
            if (!spacing) return std::unexpected(spacing.error());
            LNode& v = store.node(nodes[i]);
            y = (run + *spacing) + v.margin.top;
            v.position.y = y;
            run = y + (v.size.y + v.margin.bottom);
        }
    }
    return {};
}

}  // namespace morvik::alg_layered::p4nodes::simple
