/*
 * Sorts the ports of each node so that their edges follow the order of the neighbouring layer. The
 * init methods give nodes and ports their scratch ids and size the arrays, and must all have run
 * before a sweep step. A step refreshes the node positions of the free layer, ranks the ports of
 * the fixed layer, turns these ranks into barycenters and sorts the port lists by them; it then
 * does the same backwards for the fixed layer. Ranks and barycenters persist between steps, so
 * later calls build on earlier ones.
 */
#include "alg_layered/p3order/port_distributor.hpp"

#include <algorithm>
#include <bit>
#include <string>

#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/lgraph_util/lgraph_util.hpp"
#include "core/javacompat/stable_sort.hpp"
#include "core/options_gen/core_options.hpp"

namespace morvik::alg_layered::p3order {

namespace ip = internal_properties;
using options_gen::PortType;

namespace {

// A key whose integer order is the IEEE total order of single-precision values.
std::int32_t float_order_key(float value) noexcept {
    // The shift yields 0x7fffffff for negative values and 0 for others, so only negative values
    // have their magnitude bits flipped. That puts the larger magnitude first: -2.0f becomes
    // 0xbfffffff and -1.0f 0xc07fffff, which as signed integers are in the right order.
    auto bits = std::bit_cast<std::int32_t>(value);
    bits ^= static_cast<std::int32_t>(static_cast<std::uint32_t>(bits >> 31) >> 1);
    return bits;
}

std::size_t layer_size(const graph::LGraphArena& store, LNodeId node) {
    const std::optional<graph::LayerId> layer = store.node(node).layer;
    if (!layer) fail(debug_text(node) + " has no layer");
    return store.layer(*layer).nodes.size();
}

}  // namespace

PortDistributor::PortDistributor(bool node_relative_ranks, std::int32_t number_of_layers)
    : node_positions_(static_cast<std::size_t>(std::max(number_of_layers, 0))),
      node_relative_ranks_(node_relative_ranks) {}

void PortDistributor::init_at_layer_level(graph::LGraphArena&, std::int32_t layer, const NodeOrder& order) {
    node_positions_.at(static_cast<std::size_t>(layer)).assign(order.at(static_cast<std::size_t>(layer)).size(), 0);
}

void PortDistributor::init_at_node_level(graph::LGraphArena& store, std::int32_t layer, std::int32_t node,
                                         const NodeOrder& order) {
    node_positions_.at(static_cast<std::size_t>(layer)).at(static_cast<std::size_t>(node)) = node;
    store.node(order.at(static_cast<std::size_t>(layer)).at(static_cast<std::size_t>(node))).id = node;
}

void PortDistributor::init_at_port_level(graph::LGraphArena& store, std::int32_t layer, std::int32_t node,
                                         std::int32_t port, const NodeOrder& order) {
    const LNodeId node_id = order.at(static_cast<std::size_t>(layer)).at(static_cast<std::size_t>(node));
    // One counter runs across all nodes and layers, so port ids do not repeat from layer to layer.
    store.port(store.node(node_id).ports.at(static_cast<std::size_t>(port))).id = number_of_ports_++;
}

// Must follow the last init_at_port_level call, because number_of_ports_ is final only then.
void PortDistributor::init_after_traversal() {
    port_ranks_.assign(static_cast<std::size_t>(number_of_ports_), 0.0f);
    port_barycenters_.assign(static_cast<std::size_t>(number_of_ports_), 0.0f);
}

std::int32_t PortDistributor::position_of(const graph::LGraphArena& store, LNodeId node) const {
    const std::optional<graph::LayerId> layer = store.node(node).layer;
    if (!layer) fail(debug_text(node) + " has no layer");
    // The layer's scratch id serves as the index into node_positions_. This class only reads it,
    // so it has to be set before.
    const std::int32_t l = store.layer(*layer).id;
    if (l < 0 || static_cast<std::size_t>(l) >= node_positions_.size()) {
        fail(debug_text(*layer) + " has scratch id " + std::to_string(l) + " outside the " +
             std::to_string(node_positions_.size()) + " layers of the port distributor");
    }
    return node_slot(node_positions_[static_cast<std::size_t>(l)], store, node);
}

bool PortDistributor::distribute_ports_while_sweeping(graph::LGraphArena& store, const NodeOrder& order,
                                                      std::int32_t current_index, bool forward) {
    const std::vector<LNodeId>& free_layer = order.at(static_cast<std::size_t>(current_index));
    // The free layer may have been reordered since the last step, so its positions are stored anew
    // before any barycenter reads them. The nodes keep their scratch ids; only the stored
    // positions change.
    for (std::size_t k = 0; k < free_layer.size(); ++k) {
        const LNodeId node = free_layer[k];
        position_of(store, node);  // checks the node's layer and id
        const std::int32_t l = store.layer(*store.node(node).layer).id;
        node_slot(node_positions_[static_cast<std::size_t>(l)], store, node) = static_cast<std::int32_t>(k);
    }
    const PortSide side = forward ? PortSide::WEST : PortSide::EAST;
    const bool first_layer = forward ? current_index == 0 : current_index == static_cast<std::int32_t>(order.size()) - 1;
    // The first layer of a sweep has no fixed layer before it, so its ports are distributed with
    // the ranks that are already stored.
    if (first_layer) {
        for (const LNodeId node : free_layer) distribute_ports(store, node, side);
        return false;
    }
    const std::vector<LNodeId>& fixed_layer = order.at(static_cast<std::size_t>(current_index + (forward ? -1 : 1)));
    // Going forward, edges leave the fixed layer's output ports and enter the free layer, so those
    // outputs are ranked first.
    calculate_port_ranks_layer(store, fixed_layer, forward ? PortType::OUTPUT : PortType::INPUT);
    for (const LNodeId node : free_layer) distribute_ports(store, node, side);
    // Ranks follow the order of the port lists, so the free layer can be ranked only after its
    // ports were sorted. The fixed layer's opposite side then adapts to these new ranks.
    calculate_port_ranks_layer(store, free_layer, forward ? PortType::INPUT : PortType::OUTPUT);
    const PortSide opposite = forward ? PortSide::EAST : PortSide::WEST;
    for (const LNodeId node : fixed_layer) {
        if (!store.node(node).nested_graph) distribute_ports(store, node, opposite);
    }
    return false;
}

void PortDistributor::distribute_ports(graph::LGraphArena& store, LNodeId node, PortSide side) {
    if (lgraph_util::is_order_fixed(store.node(node).properties.get(core::options_gen::PORT_CONSTRAINTS))) return;
    // The remaining side gets no new barycenters, yet sort_ports sorts the whole list and orders
    // that side by the values stored earlier.
    for (const PortSide s : {side, PortSide::SOUTH, PortSide::NORTH}) {
        side_ports_.clear();
        for (const LPortId port : store.node(node).ports) {
            if (store.port(port).side == s) side_ports_.push_back(port);
        }
        distribute_ports_list(store, node, side_ports_);
    }
    sort_ports(store, node);
}

void PortDistributor::sort_ports(graph::LGraphArena& store, LNodeId node) {
    const auto barycenter = [&](LPortId port) { return port_slot(port_barycenters_, store, port); };
    core::javacompat::stable_sort(store.node(node).ports, [&](LPortId a, LPortId b) {
        const PortSide sa = store.port(a).side;
        const PortSide sb = store.port(b).side;
        if (sa != sb) return sa < sb;
        const float ka = barycenter(a);
        const float kb = barycenter(b);
        // A barycenter of zero sorts before every other value of its side, negative ones included:
        // 0, -3 and 2 stay in that order. Two zeros compare equal, and the stable sort keeps their
        // order.
        if (ka == 0.0f) return kb != 0.0f;
        if (kb == 0.0f) return false;
        return float_order_key(ka) < float_order_key(kb);
    });
}

void PortDistributor::distribute_ports_list(const graph::LGraphArena& store, LNodeId node,
                                            std::span<const LPortId> ports) {
    min_barycenter_ = 0.0f;
    max_barycenter_ = 0.0f;
    in_layer_ports_.clear();
    if (ports.empty()) return;
    const std::size_t nodes_in_layer = layer_size(store, node);
    // Exceeds twice the number of nodes, which keeps the kinds of SOUTH ports apart. With 4 nodes
    // it is 9: outputs get 1 to 4, ports with both directions 4.5, and inputs 9 down to 6.
    const auto absurdly_large = static_cast<float>(2 * static_cast<std::int64_t>(nodes_in_layer) + 1);

    for (const LPortId port : ports) {
        const graph::LPort& p = store.port(port);
        const bool north_or_south = p.side == PortSide::NORTH || p.side == PortSide::SOUTH;
        float sum = 0.0f;
        if (north_or_south) {
            const std::optional<LNodeId> dummy = p.properties.try_get(ip::PORT_DUMMY);
            // Without a dummy the port keeps its stored barycenter.
            if (!dummy) continue;
            bool input = false;
            bool output = false;
            const ip::Origin origin = ip::Origin::lport(port);
            for (const LPortId r : store.node(*dummy).ports) {
                const graph::LPort& dummy_port = store.port(r);
                // The dummy may also hold ports of another origin, which say nothing about this
                // port's direction.
                if (dummy_port.properties.try_get(ip::ORIGIN) != origin) continue;
                if (!dummy_port.outgoing_edges.empty()) {
                    output = true;
                } else if (!dummy_port.incoming_edges.empty()) {
                    input = true;
                }
            }
            const bool north = p.side == PortSide::NORTH;
            if (input && output) {
                sum = north ? 0.0f : absurdly_large / 2.0f;
            } else if (input) {
                sum = (north ? 0.0f : absurdly_large) - static_cast<float>(position_of(store, *dummy));
            } else if (output) {
                sum = static_cast<float>(position_of(store, *dummy) + 1);
            }
        } else {
            bool in_layer = false;
            for (const LEdgeId edge : p.outgoing_edges) {
                const LPortId target = store.edge_target_port(edge);
                if (same_layer(store, node_of_port(store, target), node)) {
                    in_layer = true;
                    break;
                }
                // Outgoing edges add ranks and incoming edges subtract them, because WEST ports
                // are listed from bottom to top. Sources ranked 1 and 3 give -1 and -3, so the
                // port of the lower source comes first.
                sum += port_slot(port_ranks_, store, target);
            }
            if (!in_layer) {
                for (const LEdgeId edge : p.incoming_edges) {
                    const LPortId source = store.edge_source_port(edge);
                    if (same_layer(store, node_of_port(store, source), node)) {
                        in_layer = true;
                        break;
                    }
                    sum -= port_slot(port_ranks_, store, source);
                }
            }
            // A single in-layer edge takes the whole port out of the rank-based calculation and
            // discards its partial sum. Its barycenter has to wait until the minimum and maximum
            // of the other ports are known.
            if (in_layer) {
                in_layer_ports_.push_back(port);
                continue;
            }
        }
        const std::size_t degree = p.incoming_edges.size() + p.outgoing_edges.size();
        float& barycenter = port_slot(port_barycenters_, store, port);
        // A NORTH or SOUTH port without edges of its own takes the sum undivided and leaves the
        // minimum and maximum alone; an EAST or WEST port without edges keeps its stored value.
        if (degree > 0) {
            barycenter = sum / static_cast<float>(degree);
            min_barycenter_ = std::min(min_barycenter_, barycenter);
            max_barycenter_ = std::max(max_barycenter_, barycenter);
        } else if (north_or_south) {
            barycenter = sum;
        }
    }

    if (in_layer_ports_.empty()) return;
    // In-layer edges leading mostly upwards sort their port to the top of the side, downwards to the bottom.
    const auto node_index = static_cast<float>(position_of(store, node) + 1);
    const auto layer_size_plus_one = static_cast<float>(nodes_in_layer + 1);
    const std::optional<graph::LayerId> layer = store.node(node).layer;
    for (const LPortId port : in_layer_ports_) {
        std::int64_t sum = 0;
        std::int64_t count = 0;
        const graph::LPort& p = store.port(port);
        for (const auto* list : {&p.incoming_edges, &p.outgoing_edges}) {
            for (const LEdgeId edge : *list) {
                const LNodeId other = node_of_port(store, other_end(store, edge, port));
                if (store.node(other).layer != layer) continue;
                sum += position_of(store, other) + 1;
                ++count;
            }
        }
        // The count is at least 1, since a port enters this list only after an in-layer edge was
        // found.
        const float b = static_cast<float>(sum) / static_cast<float>(count);
        float& barycenter = port_slot(port_barycenters_, store, port);
        // The minimum is at most 0 and the maximum at least 0, so the results fall outside the
        // range of the other ports. Take 5 nodes, a node index of 3, minimum 0 and maximum 4: on
        // the EAST side means of 1 and 2 give -1 and -2, means of 4 and 5 give 6 and 5. Nearer
        // nodes thus get the outermost ports. WEST mirrors this because its list runs upwards.
        if (p.side == PortSide::EAST) {
            barycenter = b < node_index ? min_barycenter_ - b : (layer_size_plus_one - b) + max_barycenter_;
        } else if (p.side == PortSide::WEST) {
            barycenter = b < node_index ? b + max_barycenter_ : min_barycenter_ - (layer_size_plus_one - b);
        }
    }
}

// Ranks only ports that have edges of the requested direction; the others keep their old rank. The
// variable consumed is where the current node's ranks start.
void PortDistributor::calculate_port_ranks_layer(const graph::LGraphArena& store, std::span<const LNodeId> layer,
                                                 PortType port_type) {
    if (port_type != PortType::INPUT && port_type != PortType::OUTPUT) fail("Port type is undefined");
    float consumed = 0.0f;
    for (const LNodeId node : layer) {
        const std::vector<LPortId>& ports = store.node(node).ports;
        if (port_type == PortType::INPUT) {
            std::int32_t n = 0;
            std::int32_t m = 0;
            for (const LPortId port : ports) {
                if (store.port(port).incoming_edges.empty()) continue;
                ++n;
                if (store.port(port).side == PortSide::NORTH) ++m;
            }
            if (node_relative_ranks_) {
                // Dividing by n + 1 keeps the ranks between this node's start and the next one's,
                // and also works for n = 0. Three inputs, one of them NORTH, give 0.25 to the
                // NORTH port and 0.75 and 0.5 to the others in list order.
                const float incr = 1.0f / static_cast<float>(n + 1);
                float north_position = consumed + static_cast<float>(m) * incr;
                float rest_position = (consumed + 1.0f) - incr;
                for (const LPortId port : ports) {
                    if (store.port(port).incoming_edges.empty()) continue;
                    float& rank = port_slot(port_ranks_, store, port);
                    if (store.port(port).side == PortSide::NORTH) {
                        rank = north_position;
                        north_position -= incr;
                    } else {
                        rank = rest_position;
                        rest_position -= incr;
                    }
                }
                consumed += 1.0f;
            } else {
                // NORTH ports take the lowest m ranks and the rest those above, both falling in
                // list order. The same three inputs get 1 for the NORTH port, then 3 and 2, and
                // the next node starts at 3.
                float north_position = consumed + static_cast<float>(m);
                float rest_position = consumed + static_cast<float>(n);
                for (const LPortId port : ports) {
                    if (store.port(port).incoming_edges.empty()) continue;
                    float& rank = port_slot(port_ranks_, store, port);
                    if (store.port(port).side == PortSide::NORTH) {
                        rank = north_position;
                        north_position -= 1.0f;
                    } else {
                        rank = rest_position;
                        rest_position -= 1.0f;
                    }
                }
                consumed += static_cast<float>(n);
            }
        } else {
            std::int32_t n = 0;
            for (const LPortId port : ports) n += store.port(port).outgoing_edges.empty() ? 0 : 1;
            // Output ranks rise in list order: two outputs of the first node get 1/3 and 2/3 here,
            // or 1 and 2 with layer-total ranks. A node without outputs still consumes 1 here but
            // nothing in the other mode.
            if (node_relative_ranks_) {
                const float incr = 1.0f / static_cast<float>(n + 1);
                float position = consumed;
                for (const LPortId port : ports) {
                    if (store.port(port).outgoing_edges.empty()) continue;
                    position += incr;
                    port_slot(port_ranks_, store, port) = position;
                }
                consumed += 1.0f;
            } else {
                std::int32_t k = 0;
                for (const LPortId port : ports) {
                    if (store.port(port).outgoing_edges.empty()) continue;
                    port_slot(port_ranks_, store, port) = consumed + static_cast<float>(++k);
                }
                consumed += static_cast<float>(n);
            }
        }
    }
}

}  // namespace morvik::alg_layered::p3order
