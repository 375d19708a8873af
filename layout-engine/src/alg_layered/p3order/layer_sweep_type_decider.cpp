/*
 * Weighs two kinds of influence on a nested graph by passing per-node counters along its edges,
 * layer by layer. The two init methods number layers and nodes and zero the entries; node_info_of
 * finds an entry through those ids, so they must still hold when use_bottom_up runs. That method
 * first answers from the options and the parent's ports, and otherwise lets transfer push each
 * node's counters to its successors while adding to the two running totals. The totals restart
 * with each weighing, but the entries are zeroed only by the init methods, so these must run
 * before each weighing.
 */
#include "alg_layered/p3order/layer_sweep_type_decider.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/p3order/counting_support.hpp"
#include "core/javacompat/int_arithmetic.hpp"
#include "core/options_gen/core_options.hpp"

namespace morvik::alg_layered::p3order {

namespace ip = internal_properties;
using core::javacompat::wrap_add;
using core::options_gen::PortConstraints;

namespace {

bool no_edges_on_side(const graph::LGraphArena& store, LNodeId node, PortSide side) {
    for (const LPortId port : store.node_port_side_view(node, side)) {
        if (port_degree(store, port) > 0) return false;
    }
    return true;
}

// Whether the node lies in a layer of the same graph as the given layer.
bool in_layers_of(const graph::LGraphArena& store, LNodeId node, std::optional<graph::LayerId> layer) {
    const std::optional<graph::LayerId> own = store.node(node).layer;
    return own && layer && store.layer(*own).graph == store.layer(*layer).graph;
}

}  // namespace

// A negative count becomes zero layers; cast directly to size_t it would ask for an enormous
// vector.
LayerSweepTypeDecider::LayerSweepTypeDecider(std::int32_t number_of_layers)
    : node_infos_(static_cast<std::size_t>(std::max(number_of_layers, 0))) {}

void LayerSweepTypeDecider::init_at_layer_level(graph::LGraphArena& store, std::int32_t layer, const NodeOrder& order) {
    const std::vector<LNodeId>& nodes = order.at(static_cast<std::size_t>(layer));
    // An empty layer (one that multi-edge wrapping added at a cut no edge crosses) has nothing to number.
    if (nodes.empty()) {
        node_infos_.at(static_cast<std::size_t>(layer)).clear();
        return;
    }
    // The layer is found through the first node alone, so the nodes of one entry of the order must
    // all lie in the same layer: node_info_of later goes from any of them to this id.
    const std::optional<graph::LayerId> holder = store.node(nodes.front()).layer;
    if (!holder) fail(debug_text(nodes.front()) + " has no layer");
    store.layer(*holder).id = layer;
    node_infos_.at(static_cast<std::size_t>(layer)).assign(nodes.size(), NodeInfo{});
}

// Needs init_at_layer_level for the same layer first, because that call creates the slot written
// here; without it the bounds check of at() throws.
void LayerSweepTypeDecider::init_at_node_level(graph::LGraphArena& store, std::int32_t layer, std::int32_t node,
                                               const NodeOrder& order) {
    store.node(order.at(static_cast<std::size_t>(layer)).at(static_cast<std::size_t>(node))).id = node;
    node_infos_.at(static_cast<std::size_t>(layer)).at(static_cast<std::size_t>(node)) = NodeInfo{};
}

// Looks up by layer id, then node id. The range check catches a layer id outside the table, but
// not an id that other code has changed to another value within range.
const LayerSweepTypeDecider::NodeInfo& LayerSweepTypeDecider::node_info_of(const graph::LGraphArena& store,
                                                                           LNodeId node) const {
    const std::optional<graph::LayerId> layer = store.node(node).layer;
    if (!layer) fail(debug_text(node) + " has no layer");
    const std::int32_t l = store.layer(*layer).id;
    if (l < 0 || static_cast<std::size_t>(l) >= node_infos_.size()) {
        fail(debug_text(*layer) + " has scratch id " + std::to_string(l) + " outside the " +
             std::to_string(node_infos_.size()) + " layers of the sweep type decider");
    }
    return node_slot(node_infos_[static_cast<std::size_t>(l)], store, node);
}

LayerSweepTypeDecider::NodeInfo& LayerSweepTypeDecider::node_info_mut(const graph::LGraphArena& store, LNodeId node) {
    return const_cast<NodeInfo&>(node_info_of(store, node));
}

// Called once per edge or port dummy, so a node with three outgoing edges adds its influences to
// the totals three times.
void LayerSweepTypeDecider::transfer(const graph::LGraphArena& store, LNodeId from, LNodeId to) {
    const NodeInfo source = node_info_of(store, from);
    random_ = wrap_add(random_, source.random_influence);
    hierarchical_ = wrap_add(hierarchical_, source.hierarchical_influence);
    NodeInfo& target = node_info_mut(store, to);
    target.random_influence = wrap_add(target.random_influence, source.random_influence);
    target.hierarchical_influence = wrap_add(target.hierarchical_influence, source.hierarchical_influence);
    // Counts the edges of the paths arriving at the target: all those that reached the source,
    // plus the connecting one. A target at 1 that receives from a source at 2 ends at 1 + 2 + 1 =
    // 4.
    target.connected_edges = wrap_add(target.connected_edges, wrap_add(source.connected_edges, 1));
}

bool LayerSweepTypeDecider::use_bottom_up(const graph::LGraphArena& store, graph::LGraphId graph,
                                          std::optional<LNodeId> parent, bool deterministic, const NodeOrder& order) {
    const double sweepiness = store.graph(graph).properties.get(options_gen::CROSSING_MINIMIZATION_HIERARCHICAL_SWEEPINESS);
    // A sweepiness below -1 lies under any normalized value that non-negative totals can give, so
    // the weighing is skipped. Exactly -1 goes on, and can still end in false for a deterministic
    // sweep.
    if (!parent || sweepiness < -1.0) return true;
    const PortConstraints constraints = store.node(*parent).properties.get(core::options_gen::PORT_CONSTRAINTS);
    if (constraints == PortConstraints::FIXED_ORDER || constraints == PortConstraints::FIXED_RATIO ||
        constraints == PortConstraints::FIXED_POS) {
        return true;
    }
    // Sweeping along with the parent can only help if some side has at least two ports whose order
    // is still open. One eastern and two western ports are enough to continue.
    if (side_ports(store, *parent, PortSide::EAST).size() < 2 && side_ports(store, *parent, PortSide::WEST).size() < 2) {
        return true;
    }
    if (deterministic) return false;

    random_ = 0;
    hierarchical_ = 0;
    std::vector<LNodeId> put_aside;
    const auto transfer_along_edges = [&](LNodeId node) {
        for (const graph::LEdgeId edge : store.node_outgoing_edges(node)) {
            transfer(store, node, node_of_port(store, store.edge_target_port(edge)));
        }
    };
    // Layers are taken in order so that a node has received the counters from earlier layers
    // before it passes its own on.
    for (const std::vector<LNodeId>& layer : order) {
        put_aside.clear();
        for (const LNodeId node : layer) {
            const graph::LNode& n = store.node(node);
            if (n.node_type == NodeType::NORTH_SOUTH_PORT) {
                // Nodes of this same layer still transfer into these dummies through their
                // northern and southern ports, so the dummies pass their counters on only after
                // the rest of the layer is done.
                put_aside.push_back(node);
                continue;
            }
            NodeInfo& info = node_info_mut(store, node);
            if (n.node_type == NodeType::EXTERNAL_PORT) {
                info.hierarchical_influence = 1;
                const ip::Origin* origin = n.properties.find(ip::ORIGIN);
                const std::optional<LPortId> port = origin ? origin->as_lport() : std::nullopt;
                if (!port) {
                    fail("expected LPort origin on external port dummy, got " +
                         (origin ? ip::debug_text(*origin) : std::string("None")));
                }
                // A path from an external port that reaches an eastern one adds its edges to the
                // hierarchical side; the count is read before this node transfers anything.
                if (store.port(*port).side == PortSide::EAST) {
                    hierarchical_ = wrap_add(hierarchical_, info.connected_edges);
                }
            } else if (no_edges_on_side(store, node, PortSide::WEST)) {
                info.random_influence = 1;
            } else if (no_edges_on_side(store, node, PortSide::EAST)) {
                random_ = wrap_add(random_, info.connected_edges);
            }
            transfer_along_edges(node);
            for (const PortSide side : {PortSide::NORTH, PortSide::SOUTH}) {
                for (const LPortId port : store.node_port_side_view(node, side)) {
                    // Only a north/south port dummy of this graph's layers takes part: in a joint
                    // layout of all levels the port of a compound node names its external-port dummy
                    // inside the nested graph instead, which may also have been taken out of its
                    // layers there.
                    const LNodeId* dummy = store.port(port).properties.find(ip::PORT_DUMMY);
                    if (dummy && in_layers_of(store, *dummy, n.layer)) transfer(store, node, *dummy);
                }
            }
        }
        for (const LNodeId node : put_aside) transfer_along_edges(node);
    }

    const std::int32_t total = wrap_add(random_, hierarchical_);
    // Avoids dividing by zero when no path was counted or the wrapped totals cancel out. The
    // answer is true for every sweepiness except NaN.
    if (total == 0) return sweepiness <= std::numeric_limits<double>::infinity();
    // Converting before subtracting keeps the difference from overflowing 32 bits. Totals of 3
    // random and 1 hierarchical give (3 - 1) / 4 = 0.5, so a sweepiness of 0.1 means bottom-up and
    // 0.6 means sweeping with the parent.
    const double normalized = (static_cast<double>(random_) - static_cast<double>(hierarchical_)) / static_cast<double>(total);
    return sweepiness <= normalized;
}

}  // namespace morvik::alg_layered::p3order
