// Puts the west and east external-port dummies of the first and the last layer at the height their
// external ports are given, when the parent node fixes its ports' ratios or positions. Runs once the
// graph's height is known, before edge routing.
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/processors/hierarchical_port_position_processor.hpp"
#include "core/options_gen/core_options.hpp"

namespace morvik::alg_layered::processors::hierarchical_port_position_processor {

namespace ip = internal_properties;
using core::options_gen::PortConstraints;
using core::options_gen::PortSide;

void fix_coordinates(LGraphArena& store, graph::LayerId layer, graph::LGraphId graph) {
    const PortConstraints constraints = store.graph(graph).properties.get(core::options_gen::PORT_CONSTRAINTS);
    if (constraints != PortConstraints::FIXED_RATIO && constraints != PortConstraints::FIXED_POS) return;
    const graph::LGraph& g = store.graph(graph);
    const double height = g.size.y + g.padding.top + g.padding.bottom;
    const std::vector<LNodeId> nodes = store.layer(layer).nodes;
    for (LNodeId node : nodes) {
        graph::LNode& n = store.node(node);
        if (n.node_type != graph::NodeType::EXTERNAL_PORT) continue;
        const PortSide side = n.properties.get(ip::EXT_PORT_SIDE);
        if (side != PortSide::WEST && side != PortSide::EAST) continue;
        double position = n.properties.get(ip::PORT_RATIO_OR_POSITION);
        if (constraints == PortConstraints::FIXED_RATIO) position *= height;
        const graph::KVector anchor = n.properties.try_get(core::options_gen::PORT_ANCHOR).value_or(graph::KVector{});
        n.position.y = position - anchor.y;
        store.node_border_to_content_area_coordinates(node, false, true);
    }
}

StepResult process(LGraphArena& store, graph::LGraphId graph) {
    const std::vector<graph::LayerId> layers = store.graph(graph).layers;
    if (!layers.empty()) fix_coordinates(store, layers.front(), graph);
    if (layers.size() >= 2) fix_coordinates(store, layers.back(), graph);
    return {};
}

}  // namespace morvik::alg_layered::processors::hierarchical_port_position_processor
