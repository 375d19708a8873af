/*
 * Counts the crossings that vertical connections cause between two neighbouring nodes of a layer,
 * for the given order and for the exchanged one. The constructor numbers the NORTH and SOUTH
 * ports; count_crossings then picks a rule from the two node types and leaves both results in
 * counts_ until the next call. Two dummies are compared through the numbers of their origin ports.
 * These numbers are never refreshed, so a change in the nodes' port order calls for a new counter.
 */
#include "alg_layered/p3order/north_south_edge_neighbouring_node_crossings_counter.hpp"

#include <string>

#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"

namespace morvik::alg_layered::p3order {

namespace ip = internal_properties;

namespace {

// The degree of the first port of the node's side in port-list order; 0 for a side without ports.
std::int64_t first_port_degree(const LGraphArena& store, LNodeId node, PortSide side) {
    const std::span<const LPortId> ports = side_ports(store, node, side);
    return ports.empty() ? 0 : port_degree(store, ports.front());
}

}  // namespace

NorthSouthEdgeNeighbouringNodeCrossingsCounter::NorthSouthEdgeNeighbouringNodeCrossingsCounter(
    const LGraphArena& store, std::span<const LNodeId> free_layer) {
    for (const LNodeId node : free_layer) {
        const std::span<const LPortId> south = side_ports(store, node, PortSide::SOUTH);
        std::int32_t position = 0;
        // The SOUTH list runs right to left, so it is walked from its end: of three ports the last
        // gets 0 and the first 2.
        for (std::size_t j = south.size(); j > 0; --j) port_positions_[south[j - 1]] = position++;
        position = 0;
        for (const LPortId port : side_ports(store, node, PortSide::NORTH)) port_positions_[port] = position++;
    }
}

// Takes the origin of the dummy's first port. The id is checked against the arena's port count
// because callers look the port up straight away.
LPortId NorthSouthEdgeNeighbouringNodeCrossingsCounter::origin_port_of(const LGraphArena& store,
                                                                        LNodeId dummy) const {
    const std::vector<LPortId>& ports = store.node(dummy).ports;
    if (ports.empty()) fail("north/south port dummy " + debug_text(dummy) + " has no port");
    const std::optional<ip::Origin> origin = store.port(ports.front()).properties.try_get(ip::ORIGIN);
    const std::optional<LPortId> port = origin ? origin->as_lport() : std::nullopt;
    if (!port || port->value >= store.ports.size()) {
        fail("expected LPort origin on north/south port dummy, got " +
             (origin ? ip::debug_text(*origin) : std::string("None")));
    }
    return *port;
}

std::int32_t NorthSouthEdgeNeighbouringNodeCrossingsCounter::number_of_north_south_edges(const LGraphArena& store,
                                                                                        LNodeId node,
                                                                                        PortSide side) const {
    std::int32_t count = 0;
    for (const LPortId port : side_ports(store, node, side)) {
        if (store.port(port).properties.has(ip::PORT_DUMMY)) ++count;
    }
    return count;
}

// Only NORTH and SOUTH ports of the nodes given to the constructor have a number; any other origin
// port fails here.
std::int32_t NorthSouthEdgeNeighbouringNodeCrossingsCounter::position_of_origin(LPortId port) const {
    const auto found = port_positions_.find(port);
    if (found == port_positions_.end()) fail("origin port must have a position");
    return found->second;
}

void NorthSouthEdgeNeighbouringNodeCrossingsCounter::count_crossings(const LGraphArena& store, LNodeId upper,
                                                                     LNodeId lower) {
    counts_ = {};
    const NodeType upper_type = store.node(upper).node_type;
    const NodeType lower_type = store.node(lower).node_type;
    if (upper_type == NodeType::NORTH_SOUTH_PORT && lower_type == NodeType::NORTH_SOUTH_PORT &&
        store.node(upper).properties.try_get(ip::ORIGIN) == store.node(lower).properties.try_get(ip::ORIGIN)) {
        // With a NORTH origin the node lies below, so the upper dummy is the further one;
        // otherwise it is the lower. Choosing the arguments this way keeps upper_lower the count
        // for the current order.
        if (store.port(origin_port_of(store, upper)).side == PortSide::NORTH) {
            count_crossings_of_two_north_south_dummies(store, upper, lower);
        } else {
            count_crossings_of_two_north_south_dummies(store, lower, upper);
        }
    }
    // A dummy's connection to its node crosses the long edge only when the long edge lies between
    // them. With a NORTH origin, a dummy above the long edge gives 1 and the exchanged order 0.
    if (upper_type == NodeType::NORTH_SOUTH_PORT && lower_type == NodeType::LONG_EDGE) {
        if (store.port(origin_port_of(store, upper)).side == PortSide::NORTH) {
            counts_.upper_lower = 1;
        } else {
            counts_.lower_upper = 1;
        }
    } else if (upper_type == NodeType::LONG_EDGE && lower_type == NodeType::NORTH_SOUTH_PORT) {
        if (store.port(origin_port_of(store, lower)).side == PortSide::NORTH) {
            counts_.lower_upper = 1;
        } else {
            counts_.upper_lower = 1;
        }
    }
    // A long edge below the node is crossed by the connections at its SOUTH ports, one above it by
    // those at its NORTH ports.
    if (upper_type == NodeType::NORMAL && lower_type == NodeType::LONG_EDGE) {
        counts_.upper_lower = number_of_north_south_edges(store, upper, PortSide::SOUTH);
        counts_.lower_upper = number_of_north_south_edges(store, upper, PortSide::NORTH);
    }
    if (lower_type == NodeType::NORMAL && upper_type == NodeType::LONG_EDGE) {
        counts_.upper_lower = number_of_north_south_edges(store, lower, PortSide::NORTH);
        counts_.lower_upper = number_of_north_south_edges(store, lower, PortSide::SOUTH);
    }
}

void NorthSouthEdgeNeighbouringNodeCrossingsCounter::count_crossings_of_two_north_south_dummies(
    const LGraphArena& store, LNodeId further, LNodeId closer) {
    const std::int32_t further_position = position_of_origin(origin_port_of(store, further));
    const std::int32_t closer_position = position_of_origin(origin_port_of(store, closer));
    // The further dummy's connection runs past the closer dummy. Passing on the right, it cuts the
    // closer one's EAST edges; after the exchange, the closer one's connection cuts the other's
    // WEST edges. Equal positions take the else branch.
    if (further_position > closer_position) {
        counts_.upper_lower = first_port_degree(store, closer, PortSide::EAST);
        counts_.lower_upper = first_port_degree(store, further, PortSide::WEST);
    } else {
        counts_.upper_lower = first_port_degree(store, closer, PortSide::WEST);
        counts_.lower_upper = first_port_degree(store, further, PortSide::EAST);
    }
}

}  // namespace morvik::alg_layered::p3order
