/*
 * Floods a graph from each of its layerless nodes in list order and turns every newly reached set
 * into a graph of its own. The node id serves as the visited mark shared by all floods, so it is
 * cleared once before the first and kept between them. Each flood also gathers the external-port
 * sides that its new graph records.
 */
#include <utility>

#include "alg_layered/components/components_processor.hpp"
#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "core/options_gen/core_options.hpp"

namespace morvik::alg_layered::components {

namespace {

using options_gen::GraphProperties;
namespace ip = internal_properties;
namespace copt = core::options_gen;
namespace lopt = options_gen;

// External ports whose order is fixed keep the graph whole.
bool is_split_requested(LGraphArena& store, LGraphId graph) {
    morvik::graph::PropertyMap& options = store.graph(graph).properties;
    if (!options.get(lopt::SEPARATE_CONNECTED_COMPONENTS)) return false;
    // Relies on the order of the enumerators: values up to FIXED_SIDE allow the split, and a later
    // one allows it only when the graph has no external ports.
    const bool free_ports = options.get(copt::PORT_CONSTRAINTS) <= copt::PortConstraints::FIXED_SIDE;
    return free_ports || !options.get(ip::GRAPH_PROPERTIES).contains(GraphProperties::EXTERNAL_PORTS);
}

LGraphId create_component(LGraphArena& store, LGraphId graph, SideSet sides, const std::vector<LNodeId>& nodes) {
    const LGraphId component = store.create_graph();
    const graph::LGraph& source = store.graph(graph);
    graph::LGraph& target = store.graph(component);
    // The copy comes first, so that it cannot overwrite the side set written next or bring back
    // the minimum size removed below.
    target.properties.copy_from(source.properties);
    target.properties.set(ip::EXT_PORT_CONNECTIONS, sides);
    target.padding = source.padding;
    target.properties.unset(copt::NODE_SIZE_MINIMUM);
    target.layerless_nodes = nodes;
    for (LNodeId n : nodes) store.node(n).graph = component;
    return component;
}

}  // namespace

void ComponentsProcessor::dfs(LGraphArena& store, LNodeId start, std::vector<LNodeId>& component, SideSet& sides) {
    // One frame per node being explored: the next port, and within it the next edge end, counting
    // the incoming edges first and the outgoing ones after them.
    struct Frame {
        LNodeId node;
        std::size_t port = 0;
        std::size_t end = 0;
    };
    const auto visit = [&](LNodeId n, std::vector<Frame>& stack) {
        graph::LNode& record = store.node(n);
        if (record.id != 0) return;
        // Marked on discovery, before its edges are followed, so cycles and self-loops cannot push
        // a node twice.
        record.id = 1;
        component.push_back(n);
        if (record.node_type == graph::NodeType::EXTERNAL_PORT) sides.add(record.properties.get(ip::EXT_PORT_SIDE));
        stack.push_back({n});
    };

    std::vector<Frame> stack;
    visit(start, stack);
    while (!stack.empty()) {
        Frame& frame = stack.back();
        const graph::LNode& record = store.node(frame.node);
        if (frame.port >= record.ports.size()) {
            stack.pop_back();
            continue;
        }
        const graph::LPort& port = store.port(record.ports[frame.port]);
        const std::size_t incoming = port.incoming_edges.size();
        // With 2 incoming and 3 outgoing edges, ends 0 and 1 are incoming, 2 to 4 map to outgoing
        // 0 to 2, and 5 moves on to the next port.
        if (frame.end >= incoming + port.outgoing_edges.size()) {
            ++frame.port;
            frame.end = 0;
            continue;
        }
        // Advanced before the visit, so the frame resumes at the next edge once the neighbour's
        // frames are popped.
        const std::size_t end = frame.end++;
        const bool from_incoming = end < incoming;
        const graph::LEdgeId edge_id = from_incoming ? port.incoming_edges[end] : port.outgoing_edges[end - incoming];
        const graph::LEdge& edge = store.edge(edge_id);
        const std::optional<graph::LPortId> other = from_incoming ? edge.source : edge.target;
        if (!other) continue;
        const std::optional<LNodeId> neighbour = store.port(*other).node;
        if (neighbour) visit(*neighbour, stack);  // may reallocate the stack: `frame` is not used after
    }
}

std::expected<std::vector<LGraphId>, std::string> ComponentsProcessor::split(LGraphArena& store, LGraphId graph) {
    std::vector<LGraphId> result;
    if (!is_split_requested(store, graph)) {
        result.push_back(graph);
    } else {
        // A copy, since new graphs are created in the store while this order is walked.
        const std::vector<LNodeId> start_order = store.graph(graph).layerless_nodes;
        for (LNodeId n : start_order) store.node(n).id = 0;
        std::vector<LNodeId> component;
        for (LNodeId n : start_order) {
            component.clear();
            SideSet sides;
            dfs(store, n, component, sides);
            // Nothing is collected when an earlier flood already reached the node: for nodes a, b,
            // c with one edge a-c, the components are {a, c} and {b}.
            if (component.empty()) continue;
            result.push_back(create_component(store, graph, sides, component));
        }
    }
    // Stands after both branches, so it applies to an unsplit graph as well.
    if (store.graph(graph).properties.get(lopt::CONSIDER_MODEL_ORDER_COMPONENTS) !=
        lopt::ComponentOrderingStrategy::NONE) {
        return std::unexpected("TODO: model-order component sorting is not implemented yet");
    }
    return result;
}

}  // namespace morvik::alg_layered::components
