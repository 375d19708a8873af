// The interactive node placer: every node keeps the y it brings into node placement unless it
// would come too close to the node above it, margins and spacing included; then it moves down just
// far enough. Dummy nodes start at the position recorded for them when there is one, else right
// below the node above. Spacings are the graph's values only; individual overrides do not count.
#include <cmath>
#include <limits>
#include <string>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/p4nodes/p4nodes.hpp"
#include "alg_layered/spacings/spacings.hpp"
#include "core/javacompat/math_min_max.hpp"

namespace morvik::alg_layered::p4nodes::interactive {

namespace {

using core::javacompat::math_max;

// The graph's value of the within-layer spacing between a node of type `below` and one of type
// `above` right over it.
std::expected<double, std::string> graph_spacing(const morvik::graph::PropertyMap& graph_options, NodeType below,
                                                 NodeType above) {
    const morvik::graph::Property<double>* option =
        spacings::tables().within_layer[morvik::graph::ordinal(below)][morvik::graph::ordinal(above)];
    if (option == nullptr) {
        return std::unexpected("unspecified spacing between " + std::string(morvik::graph::enum_name(below)) +
                               " and " + std::string(morvik::graph::enum_name(above)));
    }
    return graph_options.get_opt(*option).value_or(0.0);
}

}  // namespace

StepResult process(graph::LGraphArena& store, graph::LGraphId graph) {
    const morvik::graph::PropertyMap& graph_options = store.graph(graph).properties;
    for (const graph::LayerId layer : store.graph(graph).layers) {
        // The bottom of the margin box of the node above.
        double low = -std::numeric_limits<double>::infinity();
        NodeType previous = NodeType::NORMAL;
        for (const graph::LNodeId id : store.layer(layer).nodes) {
            graph::LNode& v = store.node(id);
            const NodeType type = v.node_type;
            const std::expected<double, std::string> spacing = graph_spacing(graph_options, type, previous);
            if (!spacing) return std::unexpected(spacing.error());
            if (type != NodeType::NORMAL) {
                if (const double* original = v.properties.find(internal_properties::ORIGINAL_DUMMY_NODE_POSITION)) {
                    v.position.y = *original;
                } else {
                    low = math_max(low, 0.0);
                    v.position.y = *spacing + low;
                }
            }
            const double lowest = (low + *spacing) + v.margin.top;
            if (lowest > v.position.y) v.position.y = lowest;
            low = (v.position.y + v.size.y) + v.margin.bottom;
            previous = type;
        }
    }
    return {};
}

}  // namespace morvik::alg_layered::p4nodes::interactive
