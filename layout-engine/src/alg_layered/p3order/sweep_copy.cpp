/*
 * Keeps a snapshot of a graph's node order and port lists and can write it back. Saving flattens
 * the port lists into one array with two levels of start offsets, and port_order cuts a single
 * node's list out again. Writing back restores layers, positions and port lists, then flips ports
 * whose dummy changed sides, and finally re-sorts the ports of the layout units and dummies
 * involved.
 */
#include "alg_layered/p3order/sweep_copy.hpp"

#include <algorithm>
#include <string>

#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/p3order/sort_orders.hpp"
#include "core/adapters/total_order.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::p3order {

namespace ip = internal_properties;
using core::adapters::total_order_cmp;
using core::options_gen::PortConstraints;
using core::options_gen::PortSide;

// Only a's node is asked for its constraints, so both ports are expected to sit on the same node.
// Ports on different sides are decided before the node is needed.
std::weak_ordering cmp_combined(const graph::LGraphArena& store, LPortId a, LPortId b) {
    const graph::LPort& pa = store.port(a);
    const graph::LPort& pb = store.port(b);
    if (pa.side != pb.side) return pa.side <=> pb.side;
    if (!pa.node) fail(debug_text(a) + " belongs to no node");
    const PortConstraints constraints = store.node(*pa.node).properties.get(core::options_gen::PORT_CONSTRAINTS);
    switch (constraints) {
        case PortConstraints::FIXED_ORDER: {
            const std::int32_t* ia = pa.properties.find(core::options_gen::PORT_INDEX);
            const std::int32_t* ib = pb.properties.find(core::options_gen::PORT_INDEX);
            // A missing index on either port, or equal indices, leaves the decision to the
            // positions below.
            if (ia && ib && *ia != *ib) return *ia <=> *ib;
            break;
        }
        case PortConstraints::FIXED_RATIO:
        case PortConstraints::FIXED_POS: break;
        // Equivalence lets a stable sort keep such ports in their present order within a side.
        default: return std::weak_ordering::equivalent;
    }
    switch (pa.side) {
        // The four directions walk round the node clockwise, with y growing downwards. South and
        // west swap the operands: of two SOUTH ports at x 10 and 30, the one at 30 comes first.
        case PortSide::NORTH: return total_order_cmp(pa.position.x, pb.position.x);
        case PortSide::EAST: return total_order_cmp(pa.position.y, pb.position.y);
        case PortSide::SOUTH: return total_order_cmp(pb.position.x, pa.position.x);
        case PortSide::WEST: return total_order_cmp(pb.position.y, pa.position.y);
        default: fail("Port side is undefined");
    }
}

// Example: a first layer whose nodes have 1 and 2 ports and a second layer with one node without
// ports give layer_starts_ {0, 2} and port_starts_ {0, 1, 3, 3}.
void SweepCopy::assign(const graph::LGraphArena& store, const NodeOrder& order) {
    node_order_.resize(order.size());
    layer_starts_.clear();
    port_starts_.clear();
    ports_.clear();
    for (std::size_t l = 0; l < order.size(); ++l) {
        node_order_[l].assign(order[l].begin(), order[l].end());
        layer_starts_.push_back(static_cast<std::uint32_t>(port_starts_.size()));
        for (const LNodeId node : order[l]) {
            port_starts_.push_back(static_cast<std::uint32_t>(ports_.size()));
            const std::vector<LPortId>& ports = store.node(node).ports;
            ports_.insert(ports_.end(), ports.begin(), ports.end());
        }
    }
    // The closing entry lets port_order take the last node's length as a difference of neighbours,
    // like any other node's.
    port_starts_.push_back(static_cast<std::uint32_t>(ports_.size()));
}

std::span<const LPortId> SweepCopy::port_order(std::size_t layer, std::size_t position) const {
    if (layer >= node_order_.size() || position >= node_order_[layer].size()) {
        fail("the saved order has no node at layer " + std::to_string(layer) + ", position " + std::to_string(position));
    }
    // With the offsets {0, 2} and {0, 1, 3, 3}, layer 0, position 1 is entry 1 and yields 2 ports
    // from index 1; layer 1, position 0 is entry 2 and yields an empty list.
    const std::size_t entry = layer_starts_[layer] + position;
    return std::span<const LPortId>(ports_).subspan(port_starts_[entry], port_starts_[entry + 1] - port_starts_[entry]);
}

namespace {

// Moves the layout unit's port whose north/south dummy now lies on the other side of the unit.
void correct_port_side(graph::LGraphArena& store, LNodeId dummy, LNodeId unit) {
    const std::vector<LPortId>& dummy_ports = store.node(dummy).ports;
    if (dummy_ports.empty()) fail("north/south port dummy " + debug_text(dummy) + " without ports");
    // The dummy's first port leads to the real port through its ORIGIN. An origin that is absent
    // or is no port leaves everything unchanged.
    const ip::Origin* origin = store.port(dummy_ports.front()).properties.find(ip::ORIGIN);
    if (!origin) return;
    const std::optional<LPortId> port = origin->as_lport();
    if (!port) return;
    const std::vector<LPortId>& unit_ports = store.node(unit).ports;
    // A port that the unit does not own is left alone, since the positions compared below say
    // nothing about its own node.
    if (std::find(unit_ports.begin(), unit_ports.end(), *port) == unit_ports.end()) return;
    graph::LPort& p = store.port(*port);
    // The ids serve as positions within the layer here, so the caller must have numbered the whole
    // layer first.
    const std::int32_t dummy_position = store.node(dummy).id;
    const std::int32_t unit_position = store.node(unit).id;
    if (p.side == PortSide::NORTH && dummy_position > unit_position) {
        p.side = PortSide::SOUTH;
        if (p.explicit_anchor) {
            p.anchor.y = p.size.y - p.anchor.y;
        } else {
            // Without an explicit anchor the port gets the middle of its lower edge: a port 8 wide
            // and 4 high is anchored at (4, 4).
            p.anchor = {p.size.x * 0.5, p.size.y};
        }
    } else if (p.side == PortSide::SOUTH && unit_position > dummy_position) {
        p.side = PortSide::NORTH;
        if (p.explicit_anchor) {
            p.anchor.y = -(p.size.y - p.anchor.y);
        } else {
            p.anchor = {p.size.x * 0.5, 0.0};
        }
    }
}

// Appends the node unless the list has it already; `listed` marks the listed nodes by arena index
// (one mark per node of the store, which the caller has checked the node against).
void append_once(std::vector<LNodeId>& list, std::vector<char>& listed, LNodeId node) {
    char& mark = listed[to_index(node)];
    if (mark) return;
    mark = 1;
    list.push_back(node);
}

}  // namespace

// The saved order must have a node for each place in the graph's layers; port_order fails on the
// first place it lacks, by which time earlier places are already written.
void SweepCopy::transfer_node_and_port_orders_to_graph(graph::LGraphArena& store, graph::LGraphId graph,
                                                       bool set_port_constraints) const {
    const std::vector<graph::LayerId> layers = store.graph(graph).layers;
    std::vector<LNodeId> resort;
    std::vector<char> listed;
    std::vector<LNodeId> dummies;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        dummies.clear();
        const std::size_t count = store.layer(layers[i]).nodes.size();
        for (std::size_t j = 0; j < count; ++j) {
            // Called before node_order_ is indexed, because its range check covers that access
            // too.
            const std::span<const LPortId> ports = port_order(i, j);
            const LNodeId node = node_order_[i][j];
            graph::LNode& n = store.node(node);
            n.id = static_cast<std::int32_t>(j);
            if (n.node_type == graph::NodeType::NORTH_SOUTH_PORT) dummies.push_back(node);
            store.layer(layers[i]).nodes[j] = node;
            n.ports.assign(ports.begin(), ports.end());
            if (set_port_constraints) {
                const PortConstraints constraints = n.properties.get(core::options_gen::PORT_CONSTRAINTS);
                if (constraints == PortConstraints::UNDEFINED || constraints == PortConstraints::FREE ||
                    constraints == PortConstraints::FIXED_SIDE) {
                    // Set before the sort at the end, so cmp_combined already sees FIXED_ORDER and
                    // compares these nodes' ports by index and position instead of treating them
                    // as equal within a side.
                    n.properties.set(core::options_gen::PORT_CONSTRAINTS, PortConstraints::FIXED_ORDER);
                }
            }
        }
        // Waits until the layer is fully numbered, as a dummy may stand before its unit and both
        // ids are compared.
        for (const LNodeId dummy : dummies) {
            const LNodeId* unit = store.node(dummy).properties.find(ip::IN_LAYER_LAYOUT_UNIT);
            if (!unit) fail("north/south port dummy without layout unit");
            const LNodeId origin = *unit;
            correct_port_side(store, dummy, origin);
            // The marks are allocated at the first dummy, so a graph without any pays nothing for
            // them.
            if (listed.empty()) listed.assign(store.nodes.size(), 0);
            store.node(origin);  // a unit outside the store aborts here, before its mark is read
            append_once(resort, listed, origin);
            append_once(resort, listed, dummy);
        }
    }
    // Sorting waits until all sides are corrected. A unit with several dummies is listed once and
    // so sorted once.
    for (const LNodeId node : resort) {
        standard_stable_sort(store.node(node).ports, [&](LPortId a, LPortId b) { return cmp_combined(store, a, b) < 0; });
        // Sides and list order may both have changed, so the cached sides are refreshed after the
        // sort.
        store.node_cache_port_sides(node);
    }
}

}  // namespace morvik::alg_layered::p3order
