// Makes the layout of a nested graph respect its parent node's port constraints for the external
// ports. With a fixed port order, the west and east external-port dummies of the first and of the
// last layer are chained by successor constraints in the order of their ports, so that crossing
// minimisation keeps that order. With fixed port sides, every north or south external-port dummy
// leaves the layering: small replacement dummies stand in the layer gaps next to the nodes it is
// connected to (one per dummy and gap), and the dummy is remembered in the graph so that the
// hierarchical port edge router puts it back above or below the graph after routing.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/lgraph_util/lgraph_util.hpp"
#include "alg_layered/processors/hierarchical_port_constraint_processor.hpp"
#include "core/adapters/total_order.hpp"
#include "core/javacompat/tim_sort.hpp"
#include "core/options_gen/core_options.hpp"

namespace morvik::alg_layered::processors::hierarchical_port_constraint_processor {

namespace ip = internal_properties;
using core::options_gen::PortConstraints;
using core::options_gen::PortSide;

namespace {

bool is_north_south_dummy(const LGraphArena& store, LNodeId node) {
    const graph::LNode& n = store.node(node);
    if (n.node_type != NodeType::EXTERNAL_PORT) return false;
    const PortSide side = n.properties.get(ip::EXT_PORT_SIDE);
    return side == PortSide::NORTH || side == PortSide::SOUTH;
}

// The replacement dummies of one layer gap, in the order they were made, and which replaced dummy
// each one stands for. The index is only looked up, never walked.
struct ReplacementList {
    std::vector<LNodeId> dummies;
    std::unordered_map<std::uint32_t, LNodeId> by_replaced;
};

LNodeId replacement(LGraphArena& store, LGraphId graph, ReplacementList& list, LNodeId replaced) {
    const auto [it, inserted] = list.by_replaced.try_emplace(replaced.value, replaced);
    if (inserted) {
        it->second = create_dummy(store, graph, replaced);
        list.dummies.push_back(it->second);
    }
    return it->second;
}

void process_north_south(LGraphArena& store, LGraphId graph) {
    const std::vector<LayerId> layers = store.graph(graph).layers;
    const std::size_t count = layers.size();
    // List k stands before the layer that had index k - 1 when the job started: 0 before the first
    // layer (a new first layer), count + 1 after the last one (a new last layer).
    std::vector<ReplacementList> lists(count + 2);
    std::vector<LNodeId> replaced;

    for (std::size_t i = 0; i < count; ++i) {
        const std::vector<LNodeId> nodes = store.layer(layers[i]).nodes;
        for (LNodeId node : nodes) {
            if (is_north_south_dummy(store, node)) {
                replaced.push_back(node);
                continue;
            }
            for (LEdgeId edge : store.node_incoming_edges(node)) {
                const LNodeId source = store.edge_source_node(edge);
                if (!is_north_south_dummy(store, source)) continue;
                const LNodeId dummy = replacement(store, graph, lists[i], source);
                store.edge_set_source(edge, store.node(dummy).ports[1]);
            }
            for (LEdgeId edge : store.node_outgoing_edges(node)) {
                const LNodeId target = store.edge_target_node(edge);
                if (!is_north_south_dummy(store, target)) continue;
                const LNodeId dummy = replacement(store, graph, lists[i + 2], target);
                store.edge_set_target(edge, store.node(dummy).ports[0]);
            }
        }
    }

    // Each list's layer is fixed from the layers as they were before any new layer is added.
    for (std::size_t k = 0; k < lists.size(); ++k) {
        if (lists[k].dummies.empty()) continue;
        LayerId target;
        if (k == 0) {
            target = store.create_layer(graph);
            std::vector<LayerId>& graph_layers = store.graph(graph).layers;
            graph_layers.insert(graph_layers.begin(), target);
        } else if (k == count + 1) {
            target = store.create_layer(graph);
            store.graph(graph).layers.push_back(target);
        } else {
            target = layers[k - 1];
        }
        for (LNodeId dummy : lists[k].dummies) store.node_set_layer(dummy, target);
    }

    for (LNodeId dummy : replaced) store.node_set_layer(dummy, std::nullopt);
    store.graph(graph).properties.set(ip::EXT_PORT_REPLACED_DUMMIES, std::move(replaced));
}

}  // namespace

void process_ew_layer(LGraphArena& store, LayerId layer) {
    std::vector<LNodeId> nodes = store.layer(layer).nodes;
    // External-port dummies first, by their ports' positions; the other nodes are all equal.
    core::javacompat::tim_sort(nodes, [&](LNodeId a, LNodeId b) {
        const graph::LNode& na = store.node(a);
        const graph::LNode& nb = store.node(b);
        const bool ea = na.node_type == NodeType::EXTERNAL_PORT;
        const bool eb = nb.node_type == NodeType::EXTERNAL_PORT;
        if (ea && eb) {
            const auto order = core::adapters::total_order_cmp(na.properties.get(ip::PORT_RATIO_OR_POSITION),
                                                               nb.properties.get(ip::PORT_RATIO_OR_POSITION));
            return order < 0 ? -1 : (order > 0 ? 1 : 0);
        }
        if (ea) return -1;
        if (eb) return 1;
        return 0;
    });
    std::optional<LNodeId> previous;
    for (LNodeId node : nodes) {
        if (store.node(node).node_type != NodeType::EXTERNAL_PORT) break;
        const PortSide side = store.node(node).properties.get(ip::EXT_PORT_SIDE);
        if (side != PortSide::WEST && side != PortSide::EAST) continue;
        if (previous) {
            graph::PropertyMap& options = store.node(*previous).properties;
            ip::LNodeIds successors = options.get(ip::IN_LAYER_SUCCESSOR_CONSTRAINTS);
            successors.push_back(node);
            options.set(ip::IN_LAYER_SUCCESSOR_CONSTRAINTS, std::move(successors));
        }
        previous = node;
    }
}

LNodeId create_dummy(LGraphArena& store, LGraphId graph, LNodeId replaced) {
    const LNodeId dummy = store.create_node(graph);
    graph::PropertyMap properties = store.node(replaced).properties;
    properties.set(ip::EXT_PORT_REPLACED_DUMMY, replaced);
    properties.set(core::options_gen::PORT_CONSTRAINTS, PortConstraints::FIXED_POS);
    properties.set(core::options_gen::ALIGNMENT, core::options_gen::Alignment::CENTER);
    store.node(dummy).properties = std::move(properties);
    store.node(dummy).node_type = NodeType::EXTERNAL_PORT;
    const LPortId input = store.create_port();
    store.port_set_node(input, dummy);
    store.port_set_side(input, PortSide::WEST);
    const LPortId output = store.create_port();
    store.port_set_node(output, dummy);
    store.port_set_side(output, PortSide::EAST);
    return dummy;
}

StepResult process(LGraphArena& store, LGraphId graph) {
    const PortConstraints constraints = store.graph(graph).properties.get(core::options_gen::PORT_CONSTRAINTS);
    if (lgraph_util::is_order_fixed(constraints)) {
        const std::vector<LayerId>& layers = store.graph(graph).layers;
        if (!layers.empty()) {
            const LayerId first = layers.front();
            const LayerId last = layers.back();
            process_ew_layer(store, first);
            process_ew_layer(store, last);
        }
    }
    if (constraints == PortConstraints::UNDEFINED || constraints == PortConstraints::FREE) return {};
    process_north_south(store, graph);
    return {};
}

}  // namespace morvik::alg_layered::processors::hierarchical_port_constraint_processor
