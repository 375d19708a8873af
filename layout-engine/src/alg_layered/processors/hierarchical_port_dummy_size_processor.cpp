// Staggers the widths of the north and south external-port dummies of every layer, each with its
// east ports on its right border, so that the dummies of one layer let their edges go at different
// horizontal offsets: north dummies grow from 0 in layer order, south dummies shrink to 0.
#include <cstddef>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/processors/hierarchical_port_dummy_size_processor.hpp"
#include "core/options_gen/core_options.hpp"

namespace morvik::alg_layered::processors::hierarchical_port_dummy_size_processor {

namespace ip = internal_properties;
using core::options_gen::PortSide;

void set_widths(LGraphArena& store, const std::vector<LNodeId>& nodes, bool top_down, double delta) {
    const double step = top_down ? delta : -delta;
    if (nodes.empty()) return;
    double width = top_down ? 0.0 : delta * static_cast<double>(nodes.size() - 1);
    for (LNodeId node : nodes) {
        graph::LNode& n = store.node(node);
        n.properties.set(core::options_gen::ALIGNMENT, core::options_gen::Alignment::CENTER);
        n.size.x = width;
        for (graph::LPortId port : n.ports) {
            if (store.port(port).side == PortSide::EAST) store.port(port).position.x = width;
        }
        width += step;
    }
}

StepResult process(LGraphArena& store, graph::LGraphId graph) {
    const double delta = 2.0 * store.graph(graph).properties.get(options_gen::SPACING_EDGE_EDGE_BETWEEN_LAYERS);
    std::vector<LNodeId> north;
    std::vector<LNodeId> south;
    for (graph::LayerId layer : store.graph(graph).layers) {
        north.clear();
        south.clear();
        for (LNodeId node : store.layer(layer).nodes) {
            const graph::LNode& n = store.node(node);
            if (n.node_type != graph::NodeType::EXTERNAL_PORT) continue;
            switch (n.properties.get(ip::EXT_PORT_SIDE)) {
                case PortSide::NORTH: north.push_back(node); break;
                case PortSide::SOUTH: south.push_back(node); break;
                default: break;
            }
        }
        set_widths(store, north, true, delta);
        set_widths(store, south, false, delta);
    }
    return {};
}

}  // namespace morvik::alg_layered::processors::hierarchical_port_dummy_size_processor
