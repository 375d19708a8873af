// Finishes one level of a layout that takes the children along: dissolves the layers, fits the graph
// to its minimum size and content alignment, then makes the graph's parent node as large as the
// laid-out graph, with the parent's ports where the graph's external-port dummies ended up. The
// enclosing level sees the parent with its final size and fixed ports.
#include <optional>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/lgraph_util/lgraph_util.hpp"
#include "alg_layered/processors/hierarchical_node_resizer.hpp"
#include "core/options_gen/core_options.hpp"

namespace morvik::alg_layered::processors::hierarchical_node_resizer {

namespace copt = core::options_gen;
namespace ip = internal_properties;
using graph::KVector;
using options_gen::GraphProperties;

StepResult process(LGraphArena& store, LGraphId graph) {
    // The graph is sized as a graph laid out on its own; a fixed graph size has no say here.
    lgraph_util::unlayer(store, graph);
    lgraph_util::resize_graph(store, graph, lgraph_util::FixedGraphSize::IGNORED);

    graph::LGraph& g = store.graph(graph);
    const bool external_ports = g.properties.get(ip::GRAPH_PROPERTIES).contains(GraphProperties::EXTERNAL_PORTS);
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
