/*
 * Counts how often the edges of two free-layer nodes cross towards one side, with the first node
 * above the second and with the two exchanged. The constructor numbers the facing ports of the
 * neighbour layers. The first count on a side turns the edges of the free layer's nodes into
 * position-sorted adjacency lists; later counts on that side only rewind two lists and merge them.
 * Both results add up in counts_ from call to call. Ports or edges changed after a side's lists
 * are built are not seen.
 */
#include "alg_layered/p3order/between_layer_edge_two_node_crossings_counter.hpp"

#include <string>

#include "core/javacompat/stable_sort.hpp"

namespace morvik::alg_layered::p3order {

// Only the first entry gets its cardinality back here; remove_first restores each later entry when
// it moves onto it, so a rewind costs the same for any list length.
void AdjacencyList::reset() {
    current_index = 0;
    current_size = size;
    if (size > 0 && !entries.empty()) entries.front().current_cardinality = entries.front().cardinality;
}

// Needs current_size above 0, as the entry is read unchecked. With cardinalities 2 and 1, the
// first call lowers the 2 to 1, the second moves to the next entry and the third ends the list.
void AdjacencyList::remove_first() {
    Adjacency& current = entries[current_index];
    if (current.current_cardinality == 1) {
        ++current_index;
        if (current_index < entries.size()) entries[current_index].current_cardinality = entries[current_index].cardinality;
    } else {
        --current.current_cardinality;
    }
    --current_size;
}

BetweenLayerEdgeTwoNodeCrossingsCounter::BetweenLayerEdgeTwoNodeCrossingsCounter(const LGraphArena& store,
                                                                                 const NodeOrder& order,
                                                                                 std::int32_t free_layer_index) {
    if (free_layer_index < 0 || static_cast<std::size_t>(free_layer_index) >= order.size()) {
        fail("free layer " + std::to_string(free_layer_index) + " is not one of the " + std::to_string(order.size()) +
             " layers");
    }
    const auto free = static_cast<std::size_t>(free_layer_index);
    // The index of a node in this copy also selects its adjacency list, so reordering the caller's
    // layer later does not mix up the lists.
    free_layer_ = order[free];
    index_in_free_layer_.reserve(free_layer_.size());
    for (std::size_t i = 0; i < free_layer_.size(); ++i) index_in_free_layer_.emplace(free_layer_[i], i);
    // The previous layer faces the free layer with its EAST ports, the next one with its WEST
    // ports; an outermost free layer has just one neighbour to number.
    if (free > 0) set_port_positions_for_layer(store, order[free - 1], PortSide::EAST);
    if (free + 1 < order.size()) set_port_positions_for_layer(store, order[free + 1], PortSide::WEST);
}

void BetweenLayerEdgeTwoNodeCrossingsCounter::set_port_positions_for_layer(const LGraphArena& store,
                                                                           std::span<const LNodeId> layer,
                                                                           PortSide side) {
    // Natural order: port-list order on EAST and NORTH, reversed on WEST and SOUTH, so top to bottom.
    const bool reversed = side == PortSide::WEST || side == PortSide::SOUTH;
    // Both neighbour layers start at 0, so their positions overlap; that does no harm because a
    // merge takes two lists of the same side. On WEST, a node with ports a, b followed by one with
    // port c gives b 0, a 1 and c 2.
    std::int32_t counter = 0;
    for (const LNodeId node : layer) {
        // Nodes without a port on this side are entered too, so that ensure_adjacencies can tell a
        // port on their far side from one outside the neighbouring layers.
        neighbours_.insert(node);
        const std::span<const LPortId> ports = side_ports(store, node, side);
        const std::size_t m = ports.size();
        for (std::size_t j = 0; j < m; ++j) port_positions_[reversed ? ports[m - 1 - j] : ports[j]] = counter++;
    }
}

void BetweenLayerEdgeTwoNodeCrossingsCounter::ensure_adjacencies(const LGraphArena& store, PortSide side) {
    const bool east = side == PortSide::EAST;
    const std::size_t side_index = east ? 1 : 0;
    if (built_[side_index]) return;
    built_[side_index] = true;
    std::vector<AdjacencyList>& lists = adjacencies_[side_index];
    // Nodes without edges keep an empty list, so the indices of index_in_free_layer_ fit both
    // sides.
    lists.assign(free_layer_.size(), {});
    for (std::size_t i = 0; i < free_layer_.size(); ++i) {
        const LNodeId node = free_layer_[i];
        AdjacencyList& list = lists[i];
        const std::span<const LPortId> ports = side_ports(store, node, side);
        const std::size_t m = ports.size();
        for (std::size_t j = 0; j < m; ++j) {
            const LPortId port = east ? ports[j] : ports[m - 1 - j];
            const graph::LPort& p = store.port(port);
            for (const LEdgeId edge : east ? p.outgoing_edges : p.incoming_edges) {
                const LNodeId source_node = node_of_port(store, store.edge_source_port(edge));
                const LNodeId target_node = node_of_port(store, store.edge_target_port(edge));
                if (source_node == target_node || same_layer(store, source_node, target_node)) continue;
                const LPortId adjacent = east ? store.edge_target_port(edge) : store.edge_source_port(edge);
                const auto found = port_positions_.find(adjacent);
                if (found == port_positions_.end()) {
                    // A port on the far side of a node of the neighbouring layer (a free port that
                    // took the side of its other edges) is not counted: its edge crosses nothing here.
                    if (neighbours_.contains(node_of_port(store, adjacent))) continue;
                    fail("adjacent port must be in a neighbouring layer");
                }
                const std::int32_t position = found->second;
                if (!list.entries.empty() && list.entries.back().position == position) {
                    ++list.entries.back().cardinality;
                    ++list.entries.back().current_cardinality;
                } else {
                    list.entries.push_back({position, 1, 1});
                }
                // The sizes count edges, not entries: two edges in a row to position 4 make one
                // entry but a size of 2.
                ++list.size;
                ++list.current_size;
            }
        }
        // The merge compares only the front entries and relies on everything behind them having no
        // smaller position.
        core::javacompat::stable_sort(list.entries,
                                      [](const Adjacency& a, const Adjacency& b) { return a.position < b.position; });
    }
}

// Needs ensure_adjacencies for this side first; before that the side has no lists to index.
AdjacencyList& BetweenLayerEdgeTwoNodeCrossingsCounter::list_of(std::size_t side_index, LNodeId node) {
    const auto found = index_in_free_layer_.find(node);
    if (found == index_in_free_layer_.end()) fail(debug_text(node) + " is not in the free layer");
    return adjacencies_[side_index][found->second];
}

// The two nodes must differ, since the merge uses up both lists and one node would supply the same
// list twice. The rewind is needed because an earlier count may have left either list partly used.
void BetweenLayerEdgeTwoNodeCrossingsCounter::add_crossings(const LGraphArena& store, LNodeId upper, LNodeId lower,
                                                            PortSide side) {
    ensure_adjacencies(store, side);
    const std::size_t side_index = side == PortSide::EAST ? 1 : 0;
    AdjacencyList& upper_list = list_of(side_index, upper);
    AdjacencyList& lower_list = list_of(side_index, lower);
    upper_list.reset();
    lower_list.reset();
    if (upper_list.size > 0 && lower_list.size > 0) count_crossings_by_merging_adjacency_lists(upper_list, lower_list);
}

void BetweenLayerEdgeTwoNodeCrossingsCounter::add_eastern_crossings(const LGraphArena& store, LNodeId upper,
                                                                    LNodeId lower) {
    add_crossings(store, upper, lower, PortSide::EAST);
}

void BetweenLayerEdgeTwoNodeCrossingsCounter::add_western_crossings(const LGraphArena& store, LNodeId upper,
                                                                    LNodeId lower) {
    add_crossings(store, upper, lower, PortSide::WEST);
}

// The smaller front edge crosses every edge left in the other list when its own node is the lower
// one. Upper positions 0, 2 against lower position 1: 0 < 1 adds 1 to lower_upper, then 2 > 1 adds
// 1 to upper_lower.
void BetweenLayerEdgeTwoNodeCrossingsCounter::count_crossings_by_merging_adjacency_lists(AdjacencyList& upper,
                                                                                         AdjacencyList& lower) {
    while (upper.current_size > 0 && lower.current_size > 0) {
        const Adjacency& u = upper.entries[upper.current_index];
        const Adjacency& l = lower.entries[lower.current_index];
        if (u.position > l.position) {
            counts_.upper_lower += upper.current_size;
            lower.remove_first();
        } else if (u.position < l.position) {
            counts_.lower_upper += lower.current_size;
            upper.remove_first();
        } else {
            // Edges to the same position do not cross, so the current entry's edges are left out.
            // Upper positions 1, 1, 3 against lower position 1 add 3 - 2 = 1 to upper_lower and 1
            // - 1 = 0 to lower_upper.
            counts_.upper_lower += upper.current_size - u.current_cardinality;
            counts_.lower_upper += lower.current_size - l.current_cardinality;
            upper.remove_first();
            lower.remove_first();
        }
    }
}

}  // namespace morvik::alg_layered::p3order
