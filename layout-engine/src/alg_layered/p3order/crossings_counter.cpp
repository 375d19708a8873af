/*
 * Counts crossings by giving ports consecutive positions and sweeping them in ascending order,
 * with a tree holding the far positions of edges already opened. Whole-layer counts number the
 * ports themselves; the counts in both orders rely on a numbering the caller has prepared. Those
 * collect just the ports around the two candidates, sweep them, exchange positions in the shared
 * list, sort and sweep again, then exchange back. The port list, the stack of ends and the
 * collected entries are scratch members that successive calls overwrite.
 */
#include "alg_layered/p3order/crossings_counter.hpp"

#include <algorithm>
#include <string>


namespace morvik::alg_layered::p3order {

// The check reads the member because the parameter has already been moved from; all position reads
// and writes go through this list.
CrossingsCounter::CrossingsCounter(PortPositions port_positions) : positions_(std::move(port_positions)) {
    if (!positions_) fail("crossings counter without a port position list");
}

void CrossingsCounter::require_tree() const {
    if (!has_tree_) fail("crossings counted in both orders before the counter was prepared");
}

void CrossingsCounter::init_positions(const LGraphArena& store, std::span<const LNodeId> nodes,
                                      std::vector<LPortId>& ports, PortSide side, bool top_down,
                                      bool get_cardinalities) {
    // Without the flag the cardinalities of the last in-layer numbering stay as they were;
    // switch_nodes reads them later.
    if (get_cardinalities) node_cardinalities_.assign(nodes.size(), 0);
    // EAST ports in side order run top down; every other side's run the other way.
    const bool reversed = side == PortSide::EAST ? !top_down : top_down;
    const std::size_t n = nodes.size();
    for (std::size_t k = 0; k < n; ++k) {
        const LNodeId node = top_down ? nodes[k] : nodes[n - 1 - k];
        const std::span<const LPortId> side_list = side_ports(store, node, side);
        if (get_cardinalities) {
            node_slot(node_cardinalities_, store, node) = static_cast<std::int32_t>(side_list.size());
        }
        const std::size_t m = side_list.size();
        for (std::size_t j = 0; j < m; ++j) {
            const LPortId port = reversed ? side_list[m - 1 - j] : side_list[j];
            // Taken before the push, so a port's position is its index in the list.
            slot(store, port) = static_cast<std::int32_t>(ports.size());
            ports.push_back(port);
        }
    }
}

std::int64_t CrossingsCounter::count_crossings_between_layers(const LGraphArena& store,
                                                              std::span<const LNodeId> left,
                                                              std::span<const LNodeId> right) {
    init_for_counting_between(store, left, right);
    return count_crossings_on_ports(store, ports_);
}

// Example with left ports a = 0, b = 1 and right ports d = 2 (lower), c = 3 (upper), edges a-d and
// b-c: at a the tree is empty and 2 is added; at b, rank(3) finds the open end 2, giving one
// crossing. With edges a-c and b-d, rank(2) finds nothing below it and the count is 0.
std::int64_t CrossingsCounter::count_crossings_on_ports(const LGraphArena& store, std::span<const LPortId> ports) {
    std::int64_t crossings = 0;
    // The bound comes from the last numbering, not from the length of the list passed in, which
    // may be a small selection of the numbered ports.
    const std::int32_t positions = tree_.max_number();
    for (const LPortId port : ports) {
        const std::int32_t q = slot(store, port);
        // A listed port outside this count's positions (the far end of an edge that leaves the gap,
        // such as a port of a north/south port dummy in the layer, keeping an earlier count's position)
        // is not one of the ports counted here.
        if (q < 0 || q >= positions) continue;
        // Edges that end at this port are closed before its own edges are ranked, since they no
        // longer enclose anything that follows.
        tree_.remove_all(q);
        const graph::LPort& p = store.port(port);
        for (const auto* list : {&p.incoming_edges, &p.outgoing_edges}) {
            for (const LEdgeId edge : *list) {
                // An edge whose other end is not among the counted ports (a port on the far side
                // of its node, which keeps the position an earlier count gave it) adds nothing
                // when that position lies beyond the positions of this count.
                const std::int32_t e = slot(store, other_end(store, edge, port));
                // Requiring e > q counts an edge once, from its end with the smaller position, and
                // leaves out an edge that returns to the same port.
                if (e > q && e < positions) {
                    crossings += tree_.rank(e);
                    ends_.push_back(e);
                }
            }
        }
        // The ends enter the tree only after all edges of the port are ranked, because edges
        // sharing a port do not cross. With ends 2 and 3 at one port, adding 2 early would make
        // rank(3) report a crossing.
        while (!ends_.empty()) {
            tree_.add(ends_.back());
            ends_.pop_back();
        }
    }
    return crossings;
}

std::int64_t CrossingsCounter::count_in_layer_crossings_on_side(const LGraphArena& store,
                                                                std::span<const LNodeId> nodes, PortSide side) {
    init_port_positions_for_in_layer_crossings(store, nodes, side);
    return count_in_layer_crossings_on_ports(store, ports_);
}

// There is no range check on positions here, so the listed ports must carry positions from the
// numbering the tree was sized for.
std::int64_t CrossingsCounter::count_in_layer_crossings_on_ports(const LGraphArena& store,
                                                                 std::span<const LPortId> ports) {
    std::int64_t crossings = 0;
    for (const LPortId port : ports) {
        const std::int32_t q = slot(store, port);
        tree_.remove_all(q);
        // Example: an in-layer edge joins positions 0 and 2, and the port at 1 has one
        // between-layer edge. At 1 the tree holds one open end, so one crossing is added.
        std::int64_t between_layer_edges = 0;
        const graph::LPort& p = store.port(port);
        for (const auto* list : {&p.incoming_edges, &p.outgoing_edges}) {
            for (const LEdgeId edge : *list) {
                if (ends_in_same_layer(store, edge)) {
                    const std::int32_t e = slot(store, other_end(store, edge, port));
                    if (e > q) {
                        crossings += tree_.rank(e);
                        ends_.push_back(e);
                    }
                } else {
                    ++between_layer_edges;
                }
            }
        }
        // Every between-layer edge of the port crosses every in-layer edge passing its position.
        crossings += std::int64_t{tree_.size()} * between_layer_edges;
        // Delayed until after the multiplication, so the port's own in-layer edges are not counted
        // as crossing each other or its between-layer edges.
        while (!ends_.empty()) {
            tree_.add(ends_.back());
            ends_.pop_back();
        }
    }
    return crossings;
}

void CrossingsCounter::init_for_counting_between(const LGraphArena& store, std::span<const LNodeId> left,
                                                 std::span<const LNodeId> right) {
    // Counter-clockwise around the gap: the left EAST ports top down, then the right WEST ports bottom up.
    ports_.clear();
    // Both calls append to one list, so the right layer's positions continue where the left
    // layer's stop: two left ports take 0 and 1, and the lowest right port takes 2.
    init_positions(store, left, ports_, PortSide::EAST, true, false);
    init_positions(store, right, ports_, PortSide::WEST, false, false);
    tree_.reset(static_cast<std::int32_t>(ports_.size()));
    has_tree_ = true;
}

const std::vector<LPortId>& CrossingsCounter::init_port_positions_for_in_layer_crossings(
    const LGraphArena& store, std::span<const LNodeId> nodes, PortSide side) {
    ports_.clear();
    // Cardinalities are requested here because switch_nodes shifts positions by them.
    init_positions(store, nodes, ports_, side, true, true);
    tree_.reset(static_cast<std::int32_t>(ports_.size()));
    has_tree_ = true;
    return ports_;
}

void CrossingsCounter::sort_collected() {
    // Ascending positions, ties in insertion order: a stable sort without a buffer of its own.
    for (std::size_t i = 0; i < collected_.size(); ++i) collected_[i].order = static_cast<std::uint32_t>(i);
    std::sort(collected_.begin(), collected_.end(), [](const Collected& a, const Collected& b) {
        return a.position != b.position ? a.position < b.position : a.order < b.order;
    });
}

void CrossingsCounter::collect_list() {
    sort_collected();
    ports_.clear();
    for (std::size_t i = 0; i < collected_.size(); ++i) {
        // A port is collected again for further edges and as the far end of others; sweeping it
        // twice would count its edges twice. Positions 0, 2, 1, 2 leave the ports at 0, 1 and 2.
        if (i > 0 && collected_[i].position == collected_[i - 1].position) continue;
        ports_.push_back(collected_[i].port);
    }
}

// After an exchange the same ports hold other positions, and the sweeps need them ascending, so
// positions are read afresh.
void CrossingsCounter::sort_list_by_position(const LGraphArena& store) {
    collected_.clear();
    for (const LPortId port : ports_) collected_.push_back({slot(store, port), 0, port});
    sort_collected();
    for (std::size_t i = 0; i < collected_.size(); ++i) ports_[i] = collected_[i].port;
}

TwoOrderCounts CrossingsCounter::count_crossings_between_ports_in_both_orders(const LGraphArena& store,
                                                                              LPortId upper, LPortId lower) {
    require_tree();
    collected_.clear();
    for (const LPortId port : {upper, lower}) {
        collected_.push_back({slot(store, port), 0, port});
        const graph::LPort& p = store.port(port);
        for (const auto* list : {&p.incoming_edges, &p.outgoing_edges}) {
            for (const LEdgeId edge : *list) {
                // A loop on one port has no other end to collect.
                if (store.edge_source_port(edge) == store.edge_target_port(edge)) continue;
                const LPortId other = other_end(store, edge, port);
                collected_.push_back({slot(store, other), 0, other});
            }
        }
    }
    collect_list();
    TwoOrderCounts counts;
    counts.upper_lower = count_crossings_on_ports(store, ports_);
    // Ends left from the first sweep would otherwise be ranked in the second.
    tree_.clear();
    switch_ports(store, upper, lower);
    sort_list_by_position(store);
    counts.lower_upper = count_crossings_on_ports(store, ports_);
    tree_.clear();
    // A second swap restores the shared position list, which other holders read too.
    switch_ports(store, lower, upper);
    return counts;
}

TwoOrderCounts CrossingsCounter::count_in_layer_crossings_between_nodes_in_both_orders(const LGraphArena& store,
                                                                                       LNodeId upper,
                                                                                       LNodeId lower,
                                                                                       PortSide side) {
    require_tree();
    collected_.clear();
    const bool known_side =
        side == PortSide::NORTH || side == PortSide::EAST || side == PortSide::SOUTH || side == PortSide::WEST;
    // The list is sorted by position afterwards, so this direction decides only which of two ports
    // with equal positions is kept.
    const bool reversed = side == PortSide::SOUTH || side == PortSide::WEST;
    for (const LNodeId node : {upper, lower}) {
        // For any other side nothing is collected and switch_nodes returns at once, so both counts
        // are 0.
        if (!known_side) break;
        const std::span<const LPortId> side_list = side_ports(store, node, side);
        const std::size_t m = side_list.size();
        for (std::size_t j = 0; j < m; ++j) {
            const LPortId port = reversed ? side_list[m - 1 - j] : side_list[j];
            const graph::LPort& p = store.port(port);
            for (const auto* list : {&p.incoming_edges, &p.outgoing_edges}) {
                for (const LEdgeId edge : *list) {
                    const LNodeId source_node = node_of_port(store, store.edge_source_port(edge));
                    const LNodeId target_node = node_of_port(store, store.edge_target_port(edge));
                    if (source_node == target_node) continue;
                    collected_.push_back({slot(store, port), 0, port});
                    // The far end of an in-layer edge must be swept too, so that reaching it
                    // closes the edge. A between-layer edge enters the count only by its number at
                    // this port.
                    if (same_layer(store, source_node, target_node)) {
                        const LPortId other = other_end(store, edge, port);
                        collected_.push_back({slot(store, other), 0, other});
                    }
                }
            }
        }
    }
    collect_list();
    TwoOrderCounts counts;
    counts.upper_lower = count_in_layer_crossings_on_ports(store, ports_);
    // The positions must move before the list is sorted again, as the sort reads them.
    switch_nodes(store, upper, lower, side);
    tree_.clear();
    sort_list_by_position(store);
    counts.lower_upper = count_in_layer_crossings_on_ports(store, ports_);
    // With the arguments exchanged the shifts are reversed, which puts the original positions
    // back.
    switch_nodes(store, lower, upper, side);
    tree_.clear();
    return counts;
}

void CrossingsCounter::switch_ports(const LGraphArena& store, LPortId top, LPortId bottom) {
    std::swap(slot(store, top), slot(store, bottom));
}

// Each node's ports move as a block by the other's port count. With upper ports at 3, 4 and lower
// ports at 5, 6, 7, the upper ones go to 6, 7 and the lower ones to 3, 4, 5. If ports of a third
// node lay between the blocks, positions would collide.
void CrossingsCounter::switch_nodes(const LGraphArena& store, LNodeId was_upper, LNodeId was_lower, PortSide side) {
    if (side != PortSide::NORTH && side != PortSide::EAST && side != PortSide::SOUTH && side != PortSide::WEST) return;
    const std::int32_t lower_count = node_slot(node_cardinalities_, store, was_lower);
    const std::int32_t upper_count = node_slot(node_cardinalities_, store, was_upper);
    for (const LPortId port : side_ports(store, was_upper, side)) slot(store, port) += lower_count;
    for (const LPortId port : side_ports(store, was_lower, side)) slot(store, port) -= upper_count;
}

}  // namespace morvik::alg_layered::p3order
