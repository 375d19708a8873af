/*
 * Adds up the edge crossings of a whole node order, gap by gap and layer by layer. A walk over the
 * graph must first run the node and port hooks, which set flags per layer and number the ports,
 * and then init_after_traversal, which sizes the shared port positions from that numbering. The
 * flags decide which counting method each gap gets, while the order itself is passed in anew for
 * every count.
 */
#include "alg_layered/p3order/all_crossings_counter.hpp"

#include <string>

namespace morvik::alg_layered::p3order {

namespace {

char& layer_flag(std::vector<char>& flags, std::size_t layer) {
    if (layer >= flags.size()) {
        fail("layer " + std::to_string(layer) + " outside the " + std::to_string(flags.size()) +
             " layers of the crossings counter");
    }
    return flags[layer];
}

}  // namespace

// A negative layer count gives empty flag lists; cast directly, -1 would become an enormous size.
AllCrossingsCounter::AllCrossingsCounter(std::int32_t number_of_layers)
    : has_hyperedges_east_of_index_(static_cast<std::size_t>(std::max(number_of_layers, 0)), 0),
      has_north_south_ports_(static_cast<std::size_t>(std::max(number_of_layers, 0)), 0) {}

void AllCrossingsCounter::init_at_node_level(graph::LGraphArena& store, std::int32_t layer, std::int32_t node,
                                             const NodeOrder& order) {
    const LNodeId id = order.at(static_cast<std::size_t>(layer)).at(static_cast<std::size_t>(node));
    if (store.node(id).node_type == graph::NodeType::NORTH_SOUTH_PORT) {
        layer_flag(has_north_south_ports_, static_cast<std::size_t>(layer)) = 1;
    }
}

void AllCrossingsCounter::init_at_port_level(graph::LGraphArena& store, std::int32_t layer, std::int32_t node,
                                             std::int32_t port, const NodeOrder& order) {
    const LNodeId node_id = order.at(static_cast<std::size_t>(layer)).at(static_cast<std::size_t>(node));
    const LPortId port_id = store.node(node_id).ports.at(static_cast<std::size_t>(port));
    graph::LPort& p = store.port(port_id);
    // Numbers run from 0 in walk order and replace the port's earlier id; the final value is the
    // size of the position table.
    p.id = number_of_ports_++;
    // Incoming and outgoing edges are counted together, so a port with one of each qualifies. Flag
    // i stands for the gap between layers i and i + 1: in layer 2 an EAST port sets flag 2 and a
    // WEST port flag 1. A WEST port in layer 0 faces no gap.
    if (p.incoming_edges.size() + p.outgoing_edges.size() > 1) {
        if (p.side == PortSide::EAST) {
            layer_flag(has_hyperedges_east_of_index_, static_cast<std::size_t>(layer)) = 1;
        } else if (p.side == PortSide::WEST && layer > 0) {
            layer_flag(has_hyperedges_east_of_index_, static_cast<std::size_t>(layer - 1)) = 1;
        }
    }
}

void AllCrossingsCounter::init_after_traversal() {
    positions_ = make_port_positions(static_cast<std::size_t>(number_of_ports_));
    counter_.emplace(positions_);
}

std::int64_t AllCrossingsCounter::count_all_crossings(const graph::LGraphArena& store, const NodeOrder& order) {
    if (order.empty()) return 0;
    if (!counter_) fail("crossings counted before the graph was walked");
    CrossingsCounter& counter = *counter_;
    const std::size_t n = order.size();
    // The loop below looks only at gaps between layers, so these two outer sides are added here.
    // With a single layer both terms read that same layer.
    std::int64_t crossings = counter.count_in_layer_crossings_on_side(store, order[0], PortSide::WEST) +
                             counter.count_in_layer_crossings_on_side(store, order[n - 1], PortSide::EAST);
    for (std::size_t i = 0; i < n; ++i) {
        std::int64_t c = 0;
        // The last layer has no gap after it but still goes through the loop for its north/south
        // crossings.
        if (i + 1 < n) {
            if (layer_flag(has_hyperedges_east_of_index_, i)) {
                c = count_hyperedge_crossings(store, *positions_, order[i], order[i + 1], hyperedge_work_);
                c += counter.count_in_layer_crossings_on_side(store, order[i], PortSide::EAST);
                c += counter.count_in_layer_crossings_on_side(store, order[i + 1], PortSide::WEST);
            } else {
                c = counter.count_crossings_between_layers(store, order[i], order[i + 1]);
            }
        }
        if (layer_flag(has_north_south_ports_, i)) c += counter.count_north_south_port_crossings_in_layer(store, order[i]);
        crossings += c;
    }
    return crossings;
}

}  // namespace morvik::alg_layered::p3order
