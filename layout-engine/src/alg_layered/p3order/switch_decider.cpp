/*
 * Weighs a pair of free-layer nodes by adding up four crossing counts for the present order and
 * for the exchanged one. Building goes through create, which checks the layer index and then sets
 * up one in-layer counter per side, the north/south counter and the matrix filler. A query runs
 * its vetoes on node data first and reaches the counters only for pairs that may be exchanged.
 */
#include "alg_layered/p3order/switch_decider.hpp"

#include <algorithm>

#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"

namespace morvik::alg_layered::p3order {

namespace ip = internal_properties;

namespace {

constexpr const char* FREE_LAYER_NOT_IN_GRAPH = "Greedy SwitchDecider: Free layer not in graph.";

}  // namespace

SwitchDecider::SwitchDecider(const LGraphArena& store, std::span<const LNodeId> free_layer,
                             CrossingMatrixFiller filler, const PortPositions& port_positions)
    : left_(port_positions), right_(port_positions), filler_(std::move(filler)), north_south_(store, free_layer) {
    // Each counter is initialised for one side only, so the query has to ask left_ about WEST and
    // right_ about EAST.
    left_.init_port_positions_for_in_layer_crossings(store, free_layer, PortSide::WEST);
    right_.init_port_positions_for_in_layer_crossings(store, free_layer, PortSide::EAST);
}

std::expected<SwitchDecider, std::string> SwitchDecider::create(const LGraphArena& store,
                                                                std::int32_t free_layer_index,
                                                                const NodeOrder& order, CrossingMatrixFiller filler,
                                                                const PortPositions& port_positions,
                                                                bool has_parent, bool do_not_sweep_into,
                                                                bool one_sided) {
    // With three layers the indices 0 to 2 pass, while -1 and 3 return the failure text.
    if (free_layer_index < 0 || static_cast<std::size_t>(free_layer_index) >= order.size()) {
        return std::unexpected(FREE_LAYER_NOT_IN_GRAPH);
    }
    const std::vector<LNodeId>& free_layer = order[static_cast<std::size_t>(free_layer_index)];
    SwitchDecider decider(store, free_layer, std::move(filler), port_positions);
    if (!one_sided && has_parent && !do_not_sweep_into && !free_layer.empty() &&
        store.node(free_layer.front()).node_type == NodeType::EXTERNAL_PORT) {
        return std::unexpected("TODO: hierarchical greedy switch (crossings caused by port switches) not implemented yet");
    }
    return decider;
}

// A port marked PORT_DUMMY counts even when it has no edges of its own; a node without ports on
// the side gives false.
bool SwitchDecider::has_edges_on_side(const LGraphArena& store, LNodeId node, PortSide side) {
    for (const LPortId port : side_ports(store, node, side)) {
        const graph::LPort& p = store.port(port);
        if (p.properties.has(ip::PORT_DUMMY) || !p.incoming_edges.empty() || !p.outgoing_edges.empty()) return true;
    }
    return false;
}

bool SwitchDecider::does_switch_reduce_crossings(const LGraphArena& store, std::span<const LNodeId> free_layer,
                                                 std::size_t upper_index, std::size_t lower_index) {
    const LNodeId upper = free_layer[upper_index];
    const LNodeId lower = free_layer[lower_index];
    const graph::LNode& u = store.node(upper);
    const graph::LNode& l = store.node(lower);

    // Vetoes first: successor constraints, layout units, and normal nodes next to north/south dummies.
    if (const ip::LNodeIds* successors = u.properties.find(ip::IN_LAYER_SUCCESSOR_CONSTRAINTS)) {
        // Only the upper node's list matters: exchanging the pair puts lower first, which breaks a
        // constraint naming lower as a successor of upper.
        if (std::find(successors->begin(), successors->end(), lower) != successors->end()) return false;
    }
    const bool both_real = u.node_type != NodeType::LONG_EDGE && l.node_type != NodeType::LONG_EDGE;
    const std::optional<LNodeId> upper_unit = u.properties.try_get(ip::IN_LAYER_LAYOUT_UNIT);
    const std::optional<LNodeId> lower_unit = l.properties.try_get(ip::IN_LAYER_LAYOUT_UNIT);
    // Two absent units compare equal; an absent and a present one differ.
    const bool units_differ = upper_unit != lower_unit;
    if (both_real) {
        // Holds when a node belongs to the unit of another node, or when either node has edges on
        // the side facing the other.
        const bool extended = (upper_unit && *upper_unit != upper) || (lower_unit && *lower_unit != lower) ||
                              has_edges_on_side(store, upper, PortSide::SOUTH) ||
                              has_edges_on_side(store, lower, PortSide::NORTH);
        // Edges on the outer sides (north of upper, south of lower) veto by themselves, while
        // edges on the facing sides veto only across different units. Two nodes without units and
        // with only facing edges therefore go on to the counting.
        if (has_edges_on_side(store, upper, PortSide::NORTH) || has_edges_on_side(store, lower, PortSide::SOUTH) ||
            (units_differ && extended)) {
            return false;
        }
    }
    if ((u.node_type == NodeType::NORTH_SOUTH_PORT && l.node_type == NodeType::NORMAL) ||
        (u.node_type == NodeType::NORMAL && l.node_type == NodeType::NORTH_SOUTH_PORT)) {
        return false;
    }

    const TwoOrderCounts west =
        left_.count_in_layer_crossings_between_nodes_in_both_orders(store, upper, lower, PortSide::WEST);
    const TwoOrderCounts east =
        right_.count_in_layer_crossings_between_nodes_in_both_orders(store, upper, lower, PortSide::EAST);
    // Leaves the results for both orders in north_south_, so they must be read before the next
    // pair is counted.
    north_south_.count_crossings(store, upper, lower);
    const std::int64_t matrix_upper_lower = filler_.get_crossing_matrix_entry(store, upper, lower);
    const std::int64_t matrix_lower_upper = filler_.get_crossing_matrix_entry(store, lower, upper);
    const std::int64_t current = east.upper_lower + west.upper_lower + matrix_upper_lower + north_south_.upper_lower();
    const std::int64_t switched = east.lower_upper + west.lower_upper + matrix_lower_upper + north_south_.lower_upper();
    // A tie keeps the present order: 4 against 3 gives true, 3 against 3 gives false. An exchange
    // that does not lower the sum is thus never proposed.
    return current > switched;
}

}  // namespace morvik::alg_layered::p3order
