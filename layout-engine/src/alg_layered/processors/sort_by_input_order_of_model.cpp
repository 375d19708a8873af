// Before crossing minimisation, sorts the nodes of every layer and the ports of those nodes by the
// order in which the input listed its elements, so that crossing minimisation starts from the model's
// order. The comparators decide; this step fixes how they are built and applied: the previous layer
// of each layer, a fresh comparator per pass, node and layer, the insertion procedure for nodes (the
// node order is not transitive, so the procedure decides the result) and the project's TimSort for
// ports.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/p3order/model_order_node_comparator.hpp"
#include "alg_layered/p3order/model_order_port_comparator.hpp"
#include "alg_layered/processors/sort_by_input_order_of_model.hpp"
#include "core/javacompat/tim_sort.hpp"
#include "core/options_gen/core_options.hpp"

namespace morvik::alg_layered::processors::sort_by_input_order_of_model {

namespace ip = internal_properties;
using core::options_gen::PortConstraints;

namespace {

// The node at the end of the chain that starts with the edge: the owner of a dummy's long-edge target
// port, else the first NORMAL node, following each dummy's first outgoing edge.
std::optional<LNodeId> chain_target(const LGraphArena& store, LEdgeId edge) {
    // The store's graphs are acyclic here, but a chain that comes back to a node it passed must not
    // loop: it ends there without a target.
    std::size_t steps = 0;
    while (true) {
        const LNodeId m = store.edge_target_node(edge);
        if (const std::optional<LPortId> target = store.node(m).properties.try_get(ip::LONG_EDGE_TARGET)) {
            return store.port(*target).node;
        }
        if (store.node(m).node_type == NodeType::NORMAL) return m;
        const std::vector<LEdgeId> outgoing = store.node_outgoing_edges(m);
        if (outgoing.empty() || ++steps > store.nodes.size()) return std::nullopt;
        edge = outgoing.front();
    }
}

}  // namespace

ip::TargetNodeModelOrder long_edge_target_node_preprocessing(LGraphArena& store, LNodeId node) {
    if (const ip::TargetNodeModelOrder* known = store.node(node).properties.find(ip::TARGET_NODE_MODEL_ORDER)) {
        return *known;
    }
    ip::TargetNodeModelOrder orders;
    const std::vector<LPortId> ports = store.node(node).ports;
    for (LPortId port : ports) {
        if (store.port(port).outgoing_edges.empty()) continue;
        const LEdgeId first = store.port(port).outgoing_edges.front();
        const std::optional<LNodeId> target = chain_target(store, first);
        if (!target) {
            store.port(port).properties.unset(ip::LONG_EDGE_TARGET_NODE);
            continue;
        }
        store.port(port).properties.set(ip::LONG_EDGE_TARGET_NODE, *target);
        const morvik::graph::PropertyMap& edge = store.edge(first).properties;
        if (edge.get(ip::REVERSED)) continue;
        const std::int32_t order = edge.try_get(ip::MODEL_ORDER).value_or(0);
        const std::int32_t stored = orders.get(*target).value_or(2147483647);
        orders.insert(*target, order < stored ? order : stored);
    }
    store.node(node).properties.set(ip::TARGET_NODE_MODEL_ORDER, orders);
    return orders;
}

StepResult process(LGraphArena& store, graph::LGraphId graph_id) {
    morvik::graph::PropertyMap& options = store.graph(graph_id).properties;
    const auto strategy = options.get(options_gen::CONSIDER_MODEL_ORDER_STRATEGY);
    const auto long_edge_strategy = options.get(options_gen::CONSIDER_MODEL_ORDER_LONG_EDGE_STRATEGY);
    const bool port_model_order = options.get(options_gen::CONSIDER_MODEL_ORDER_PORT_MODEL_ORDER);
    const std::vector<LayerId> layers = store.graph(graph_id).layers;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        store.layer(layers[i]).id = static_cast<std::int32_t>(i);
        const p3order::PreviousLayer previous(store.layer(layers[i == 0 ? 0 : i - 1]).nodes);
        auto sort_nodes = [&](bool before_ports) {
            p3order::ModelOrderNodeComparator comparator{.store = store,
                                                         .graph = graph_id,
                                                         .previous_layer = previous,
                                                         .before_ports = before_ports,
                                                         .long_edge_strategy = long_edge_strategy,
                                                         .strategy = strategy};
            std::vector<LNodeId> nodes = store.layer(layers[i]).nodes;
            comparator.sort_layer(nodes);
            store.layer(layers[i]).nodes = std::move(nodes);
        };
        sort_nodes(true);
        const std::vector<LNodeId> nodes = store.layer(layers[i]).nodes;
        for (LNodeId node : nodes) {
            const PortConstraints constraints = store.node(node).properties.get(core::options_gen::PORT_CONSTRAINTS);
            if (constraints == PortConstraints::FIXED_ORDER || constraints == PortConstraints::FIXED_POS) continue;
            const ip::TargetNodeModelOrder orders = long_edge_target_node_preprocessing(store, node);
            p3order::ModelOrderPortComparator comparator(store, graph_id, previous, strategy, &orders, port_model_order);
            std::vector<LPortId> ports = store.node(node).ports;
            comparator.sort_ports(ports);
            store.node(node).ports = std::move(ports);
        }
        sort_nodes(false);
    }
    return {};
}

}  // namespace morvik::alg_layered::processors::sort_by_input_order_of_model
