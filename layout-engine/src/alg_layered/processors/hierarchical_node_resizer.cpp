// Finishes one level of a layout that takes the children along: dissolves the layers, fits the graph
// to its minimum size and content alignment, then makes the graph's parent node as large as the
// laid-out graph, with the parent's ports where the graph's external-port dummies ended up. The
// enclosing level sees the parent with its final size and fixed ports.
#include <optional>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/lgraph_util/lgraph_util.hpp"
#include "alg_layered/processors/hierarchical_port_processors.hpp"
#include "core/duvaved/float_ops.hpp"
#include "core/options_gen/core_options.hpp"

namespace morvik::alg_layered::processors::hierarchical_node_resizer {

namespace copt = core::options_gen;
namespace ip = internal_properties;
using core::duvaved::max_ignoring_nan;
using graph::KVector;
using graph::LGraphArena;
using graph::LGraphId;
using graph::LNodeId;
using options_gen::GraphProperties;

namespace {

constexpr double DEFAULT_MINIMUM_SIZE = 20.0;

// Every node of every layer goes to the end of the layerless nodes, layer by layer.
void dissolve_layers(LGraphArena& store, LGraphId graph) {
    const std::vector<graph::LayerId> layers = store.graph(graph).layers;
    for (const graph::LayerId layer : layers) {
        const std::vector<LNodeId> nodes = store.layer(layer).nodes;
        store.layer(layer).nodes.clear();
        std::vector<LNodeId>& layerless = store.graph(graph).layerless_nodes;
        layerless.insert(layerless.end(), nodes.begin(), nodes.end());
        for (const LNodeId node : nodes) store.node(node).layer.reset();
    }
    store.graph(graph).layers.clear();
}

}  // namespace

StepResult process(LGraphArena& store, LGraphId graph) {
    dissolve_layers(store, graph);

    graph::LGraph& g = store.graph(graph);
    graph::PropertyMap& options = g.properties;
    const KVector old_size{g.size.x + g.padding.left + g.padding.right, g.size.y + g.padding.top + g.padding.bottom};
    KVector new_size = old_size;
    if (options.get(copt::NODE_SIZE_CONSTRAINTS).contains(copt::SizeConstraint::MINIMUM_SIZE)) {
        KVector minimum = options.get(copt::NODE_SIZE_MINIMUM);
        if (options.get(copt::NODE_SIZE_OPTIONS).contains(copt::SizeOptions::DEFAULT_MINIMUM_SIZE)) {
            if (minimum.x <= 0.0) minimum.x = DEFAULT_MINIMUM_SIZE;
            if (minimum.y <= 0.0) minimum.y = DEFAULT_MINIMUM_SIZE;
        }
        new_size = {max_ignoring_nan(old_size.x, minimum.x), max_ignoring_nan(old_size.y, minimum.y)};
        const auto alignment = options.get(copt::CONTENT_ALIGNMENT);
        if (new_size.x > old_size.x) {
            if (alignment.contains(copt::ContentAlignment::H_CENTER)) {
                g.offset.x += (new_size.x - old_size.x) / 2.0;
            } else if (alignment.contains(copt::ContentAlignment::H_RIGHT)) {
                g.offset.x += new_size.x - old_size.x;
            }
        }
        if (new_size.y > old_size.y) {
            if (alignment.contains(copt::ContentAlignment::V_CENTER)) {
                g.offset.y += (new_size.y - old_size.y) / 2.0;
            } else if (alignment.contains(copt::ContentAlignment::V_BOTTOM)) {
                g.offset.y += new_size.y - old_size.y;
            }
        }
    }
    const bool grown = new_size.x > old_size.x || new_size.y > old_size.y;
    const bool external_ports = options.get(ip::GRAPH_PROPERTIES).contains(GraphProperties::EXTERNAL_PORTS);

    if (grown && external_ports) {
        for (const LNodeId node : std::vector<LNodeId>(g.layerless_nodes)) {
            graph::LNode& n = store.node(node);
            if (n.node_type != graph::NodeType::EXTERNAL_PORT) continue;
            switch (n.properties.get(ip::EXT_PORT_SIDE)) {
                case copt::PortSide::EAST: n.position.x += new_size.x - old_size.x; break;
                case copt::PortSide::SOUTH: n.position.y += new_size.y - old_size.y; break;
                default: break;
            }
        }
    }
    g.size = {new_size.x - g.padding.left - g.padding.right, new_size.y - g.padding.top - g.padding.bottom};

    const std::optional<LNodeId> parent = g.parent_node;
    if (!parent) return {};

    // The parent's ports go where their dummies ended up (the dummies move onto the border).
    for (const LNodeId dummy : std::vector<LNodeId>(store.graph(graph).layerless_nodes)) {
        const std::optional<ip::Origin> origin = store.node(dummy).properties.try_get(ip::ORIGIN);
        if (!origin) continue;
        const std::optional<graph::LPortId> port = origin->as_lport();
        if (!port) continue;
        const KVector port_size = store.port(*port).size;
        const KVector position = lgraph_util::get_external_port_position(store, graph, dummy, port_size.x, port_size.y);
        store.port(*port).position = position;
        store.port_set_side(*port, store.node(dummy).properties.get(ip::EXT_PORT_SIDE));
    }

    const graph::LGraph& sized = store.graph(graph);
    const KVector parent_size{sized.size.x + sized.padding.left + sized.padding.right,
                              sized.size.y + sized.padding.top + sized.padding.bottom};
    if (external_ports) {
        store.node(*parent).properties.set(copt::PORT_CONSTRAINTS, copt::PortConstraints::FIXED_POS);
        graph::PropertyMap& outer = store.graph(store.node_owning_graph(*parent)).properties;
        auto properties = outer.get(ip::GRAPH_PROPERTIES);
        properties.add(GraphProperties::NON_FREE_PORTS);
        outer.set(ip::GRAPH_PROPERTIES, properties);
    }
    lgraph_util::resize_node(store, *parent, parent_size, !external_ports, true);
    return {};
}

}  // namespace morvik::alg_layered::processors::hierarchical_node_resizer
