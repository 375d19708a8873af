/*
 * Creates ports on layered nodes and settles their side, position and anchor. create_port serves
 * the end of an imported edge: it resolves the layout direction, then either hands over to
 * provide_collector_port or makes a port whose side follows from its position. initialize_port
 * completes a port that already has its geometry, and its order matters: the side is settled first
 * because the offset, the ratio and the default anchor depend on it.
 */
#include <cmath>

#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/lgraph_util/lgraph_util.hpp"
#include "core/duvaved/duvaved.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::lgraph_util {

using graph::KVector;
namespace ip = internal_properties;

namespace {

const graph::LNode& owner_of(const LGraphArena& store, LPortId port) {
    const std::optional<LNodeId> owner = store.port(port).node;
    if (!owner) fail("port without node");
    return store.node(*owner);
}

// Reads the set, adds one flag and writes it back, so flags set earlier survive.
void add_graph_property(LGraphArena& store, LGraphId graph, options_gen::GraphProperties property) {
    auto properties = store.graph(graph).properties.get(ip::GRAPH_PROPERTIES);
    properties.add(property);
    store.graph(graph).properties.set(ip::GRAPH_PROPERTIES, properties);
}

}  // namespace

PortSide calc_port_side(const LGraphArena& store, LPortId port, Direction direction) {
    const graph::LNode& owner = owner_of(store, port);
    const graph::LPort& p = store.port(port);
    return core::duvaved::port_side_from_geometry(p.position, p.size, owner.size, direction);
}

double calc_port_offset(const LGraphArena& store, LPortId port, PortSide side) {
    const graph::LNode& owner = owner_of(store, port);
    const graph::LPort& p = store.port(port);
    return core::duvaved::port_offset_from_geometry(p.position, p.size, owner.size, side);
}

void initialize_port(LGraphArena& store, LPortId port, PortConstraints port_constraints, Direction direction,
                     std::optional<KVector> anchor) {
    // A side that is already set is kept, even if the geometry would give another.
    if (is_side_fixed(port_constraints) && store.port(port).side == PortSide::UNDEFINED) {
        const PortSide side = calc_port_side(store, port, direction);
        store.port_set_side(port, side);
        const graph::LPort& p = store.port(port);
        const bool at_origin = p.position.x == 0.0 && p.position.y == 0.0;
        // A position of exactly (0, 0) records no offset here, and an offset already present is
        // not overwritten.
        if (side != PortSide::UNDEFINED && !p.properties.has(options_gen::PORT_BORDER_OFFSET) && !at_origin) {
            const double offset = calc_port_offset(store, port, side);
            store.port(port).properties.set(options_gen::PORT_BORDER_OFFSET, offset);
        }
    }

    if (port_constraints == PortConstraints::FIXED_RATIO) {
        const KVector node_size = owner_of(store, port).size;
        const graph::LPort& p = store.port(port);
        double ratio = 0.0;
        // The ratio runs along the port's side: y = 15 on the EAST side of a node 60 high gives
        // 0.25. A zero or negative extent leaves 0.0 instead of dividing.
        switch (p.side) {
            case PortSide::EAST:
            case PortSide::WEST:
                if (!(node_size.y <= 0.0)) ratio = p.position.y / node_size.y;
                break;
            case PortSide::NORTH:
            case PortSide::SOUTH:
                if (!(node_size.x <= 0.0)) ratio = p.position.x / node_size.x;
                break;
            case PortSide::UNDEFINED:
                break;
        }
        store.port(port).properties.set(ip::PORT_RATIO_OR_POSITION, ratio);
    }

    graph::LPort& p = store.port(port);
    if (anchor) {
        p.anchor = *anchor;
        p.explicit_anchor = true;
    } else if (is_side_fixed(port_constraints) && p.side != PortSide::UNDEFINED) {
        // The default anchor is the middle of the port's outer edge: a 10 x 6 port gets (10, 3) on
        // EAST and (5, 6) on SOUTH. NORTH and WEST set one coordinate and keep the other as it
        // was.
        switch (p.side) {
            case PortSide::NORTH: p.anchor.x = p.size.x / 2.0; break;
            case PortSide::EAST: p.anchor = {p.size.x, p.size.y / 2.0}; break;
            case PortSide::SOUTH: p.anchor = {p.size.x / 2.0, p.size.y}; break;
            case PortSide::WEST: p.anchor.y = p.size.y / 2.0; break;
            case PortSide::UNDEFINED: break;
        }
    } else {
        p.anchor = {p.size.x / 2.0, p.size.y / 2.0};
    }
}

std::expected<LPortId, std::string> create_port(LGraphArena& store, LNodeId node, std::optional<KVector> end_point,
                                                PortType port_type, LGraphId graph) {
    Direction direction = store.graph(graph).properties.get(options_gen::DIRECTION);
    if (direction == Direction::UNDEFINED) {
        const std::optional<double> aspect = store.graph(graph).properties.try_get(options_gen::ASPECT_RATIO);
        // An aspect ratio of 1.0 or more means RIGHT; a smaller or missing one means DOWN.
        direction = aspect && *aspect >= 1.0 ? Direction::RIGHT : Direction::DOWN;
    }
    const PortSide outward = port_type == PortType::OUTPUT ? default_side(direction)
                                                            : opposite_side(default_side(direction));

    const PortConstraints constraints = store.node(node).properties.get(core::options_gen::PORT_CONSTRAINTS);
    const bool merged = store.graph(graph).properties.get(options_gen::MERGE_EDGES) ||
                        store.node(node).properties.get(core::options_gen::HYPERNODE);
    // Once the constraints fix the side or more, the edge gets a port of its own even with merging
    // on.
    if (merged && (constraints == PortConstraints::UNDEFINED || constraints == PortConstraints::FREE)) {
        return provide_collector_port(store, node, port_type, outward);
    }

    PortSide side = outward;
    std::optional<KVector> position;
    if (end_point) {
        const graph::LNode& n = store.node(node);
        if (n.size.x < 0.0 || n.size.y < 0.0) {
            return std::unexpected("The highx must be bigger then lowx and the highy must be bigger then lowy");
        }
        // The point is made relative to the node and clamped: on a node 40 wide, x = -3 becomes 0
        // and x = 55 becomes 40.
        KVector p = *end_point - n.position;
        if (p.x < 0.0) {
            p.x = 0.0;
        } else if (p.x > n.size.x) {
            p.x = n.size.x;
        }
        if (p.y < 0.0) {
            p.y = 0.0;
        } else if (p.y > n.size.y) {
            p.y = n.size.y;
        }
        position = p;
    }
    const LPortId port = store.create_port();
    store.port_set_node(port, node);
    if (position) {
        store.port(port).position = *position;
        // calc_port_side needs both the owner and the position, so they are set before it. Without
        // an end point the outward side stands.
        side = calc_port_side(store, port, direction);
    }
    store.port_set_side(port, side);
    if (is_north_south_port(direction, side)) add_graph_property(store, graph, options_gen::GraphProperties::NORTH_SOUTH_PORTS);
    return port;
}

LPortId provide_collector_port(LGraphArena& store, LNodeId node, PortType port_type, PortSide side) {
    if (port_type != PortType::INPUT && port_type != PortType::OUTPUT) {
        fail("collector port type must be INPUT or OUTPUT");
    }
    const auto& flag = port_type == PortType::INPUT ? ip::INPUT_COLLECT : ip::OUTPUT_COLLECT;
    // An existing collector is returned where it is. The requested side has no effect on it, so
    // callers asking for different sides get the same port.
    for (LPortId p : store.node(node).ports) {
        if (store.port(p).properties.get(flag)) return p;
    }
    const LPortId port = store.create_port();
    store.port(port).properties.set(flag, true);
    store.port_set_node(port, node);
    store.port_set_side(port, side);
    const KVector size = store.node(node).size;
    KVector& position = store.port(port).position;
    switch (side) {
        case PortSide::NORTH: position = {size.x / 2.0, 0.0}; break;
        case PortSide::EAST: position = {size.x, size.y / 2.0}; break;
        case PortSide::SOUTH: position = {size.x / 2.0, size.y}; break;
        case PortSide::WEST: position = {0.0, size.y / 2.0}; break;
        case PortSide::UNDEFINED: break;
    }
    return port;
}

}  // namespace morvik::alg_layered::lgraph_util
