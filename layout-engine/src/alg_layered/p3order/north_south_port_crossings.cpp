// The crossings that edges at NORTH and SOUTH ports cause inside one layer. Each such port's edges
// hang on a north/south port dummy above or below its node; the dummies, the node and the long-edge
// dummies between them make vertical connections in the layer. A dummy's western port is numbered
// where the dummy lies, its eastern port later: at the next layout-unit change, between the NORTH and
// SOUTH ports of the next normal node, or at the end of the layer, in reverse order of the pushes.
#include <string>

#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/p3order/crossings_counter.hpp"

namespace morvik::alg_layered::p3order {

namespace ip = internal_properties;

namespace {

// A port's north/south dummy when it has one, read as a node id. In a joint layout of all levels
// the port of a compound node names its external-port dummy inside the nested graph instead; that
// one is no north/south dummy of this layer.
std::optional<LNodeId> port_dummy_of(const LGraphArena& store, LPortId port) {
    const std::optional<LNodeId> dummy = store.port(port).properties.try_get(ip::PORT_DUMMY);
    if (dummy && store.node(*dummy).node_type != NodeType::NORTH_SOUTH_PORT) return std::nullopt;
    return dummy;
}

std::string origin_text(const std::optional<ip::Origin>& origin) {
    return origin ? ip::debug_text(*origin) : std::string("None");
}

}  // namespace

void CrossingsCounter::empty_stack(const LGraphArena& store, std::int32_t& index) {
    while (!stack_.empty()) {
        const LNodeId node = stack_.back();
        stack_.pop_back();
        const std::span<const LPortId> east = side_ports(store, node, PortSide::EAST);
        if (east.empty()) fail(debug_text(node) + " on the north/south stack has no EAST port");
        slot(store, east.front()) = index++;
        ports_.push_back(east.front());
    }
}

std::int64_t CrossingsCounter::count_north_south_port_crossings_in_layer(const LGraphArena& store,
                                                                         std::span<const LNodeId> nodes) {
    ports_.clear();
    stack_.clear();
    std::int32_t index = 0;
    std::optional<LNodeId> last_layout_unit;
    for (const LNodeId node : nodes) {
        const graph::LNode& n = store.node(node);
        // One scan of the node's properties when the unit is there; a second only to tell a missing
        // unit from one that is no node.
        const LNodeId* unit_value = n.properties.find(ip::IN_LAYER_LAYOUT_UNIT);
        if (!unit_value && n.properties.has(ip::IN_LAYER_LAYOUT_UNIT)) {
            fail(debug_text(node) + " has an in-layer layout unit that is no node");
        }
        const bool has_unit_key = unit_value != nullptr;
        const std::optional<LNodeId> unit = unit_value ? std::optional<LNodeId>(*unit_value) : std::nullopt;
        if (last_layout_unit && *last_layout_unit != node && has_unit_key && *unit != *last_layout_unit) {
            empty_stack(store, index);
        }
        if (unit) last_layout_unit = unit;
        switch (n.node_type) {
            case NodeType::NORMAL:
                for (const PortSide side : {PortSide::NORTH, PortSide::SOUTH}) {
                    if (side == PortSide::SOUTH) empty_stack(store, index);
                    for (const LPortId port : side_ports(store, node, side)) {
                        if (!port_dummy_of(store, port)) continue;
                        slot(store, port) = index++;
                        ports_.push_back(port);
                    }
                }
                break;
            case NodeType::LONG_EDGE:
                for (const LPortId port : side_ports(store, node, PortSide::WEST)) {
                    slot(store, port) = index++;
                    ports_.push_back(port);
                }
                for (std::size_t k = side_ports(store, node, PortSide::EAST).size(); k > 0; --k) stack_.push_back(node);
                break;
            case NodeType::NORTH_SOUTH_PORT: {
                const std::span<const LPortId> west = side_ports(store, node, PortSide::WEST);
                if (!west.empty()) {
                    slot(store, west.front()) = index++;
                    ports_.push_back(west.front());
                }
                if (!side_ports(store, node, PortSide::EAST).empty()) stack_.push_back(node);
                break;
            }
            default:
                break;
        }
    }
    empty_stack(store, index);
    tree_.reset(static_cast<std::int32_t>(ports_.size()));
    has_tree_ = true;

    std::int64_t crossings = 0;
    for (const LPortId port : ports_) {
        const std::int32_t q = slot(store, port);
        tree_.remove_all(q);
        pairs_.clear();
        const LNodeId node = node_of_port(store, port);
        switch (store.node(node).node_type) {
            case NodeType::NORMAL: {
                const std::optional<LNodeId> dummy = port_dummy_of(store, port);
                if (!dummy) fail("port dummy expected");
                for (const LPortId r : store.node(*dummy).ports) pairs_.emplace_back(r, port_degree(store, r));
                break;
            }
            case NodeType::LONG_EDGE:
                for (const LPortId other : store.node(node).ports) {
                    if (other == port) continue;
                    pairs_.emplace_back(other, port_degree(store, other));
                    break;
                }
                break;
            case NodeType::NORTH_SOUTH_PORT: {
                const std::optional<ip::Origin> origin = store.port(port).properties.try_get(ip::ORIGIN);
                const std::optional<LPortId> origin_port = origin ? origin->as_lport() : std::nullopt;
                if (!origin_port || origin_port->value >= store.ports.size()) {
                    fail("expected LPort origin on north/south dummy port, got " + origin_text(origin));
                }
                pairs_.emplace_back(*origin_port, port_degree(store, port));
                break;
            }
            default:
                break;
        }
        for (const auto& [target, degree] : pairs_) {
            const std::int32_t e = slot(store, target);
            if (e > q) {
                crossings += std::int64_t{tree_.rank(e)} * degree;
                ends_.push_back(e);
            }
        }
        while (!ends_.empty()) {
            tree_.add(ends_.back());
            ends_.pop_back();
        }
    }
    return crossings;
}

}  // namespace morvik::alg_layered::p3order
