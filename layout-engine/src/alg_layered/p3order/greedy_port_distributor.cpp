/*
 * Reorders the ports on one side of each node in a layer by switching neighbouring ports whenever
 * that lowers the number of crossings. The initialization walk first adds up the ports of the
 * nodes, and its end creates the crossings counter with that many position slots, so distributing
 * ports or reading positions earlier fails. Each sweep step then prepares the counter for the free
 * layer and the layer swept before it, and works through the nodes whose port order is not fixed.
 * For a node with a nested graph, crossings inside that graph count as well.
 */
#include "alg_layered/p3order/greedy_port_distributor.hpp"

#include <utility>

#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/lgraph_util/lgraph_util.hpp"
#include "core/options_gen/core_options.hpp"

namespace morvik::alg_layered::p3order {

namespace ip = internal_properties;

void GreedyPortDistributor::init_at_node_level(graph::LGraphArena& store, std::int32_t layer, std::int32_t node,
                                               const NodeOrder& order) {
    const LNodeId id = order.at(static_cast<std::size_t>(layer)).at(static_cast<std::size_t>(node));
    number_of_ports_ += static_cast<std::int32_t>(store.node(id).ports.size());
}

// The counter can only be made now, as its position array needs the final port total.
void GreedyPortDistributor::init_after_traversal() {
    counter_.emplace(make_port_positions(static_cast<std::size_t>(number_of_ports_)));
}

const PortPositions& GreedyPortDistributor::port_positions() const {
    if (!counter_) fail("port positions read before the graph was walked");
    return counter_->port_positions();
}

bool GreedyPortDistributor::distribute_ports_while_sweeping(graph::LGraphArena& store, const NodeOrder& order,
                                                            std::int32_t free_layer_index, bool forward) {
    if (!counter_) fail("ports distributed before the graph was walked");
    CrossingsCounter& counter = *counter_;
    const auto i = static_cast<std::size_t>(free_layer_index);
    const std::vector<LNodeId>& free_layer = order.at(i);
    // The fixed neighbour is the previous layer going forward and the next one going backward. The
    // first layer of a sweep has none, for example index 0 going forward, so only the port
    // positions are set up there.
    if (forward && i > 0) {
        counter.init_for_counting_between(store, order[i - 1], free_layer);
    } else if (!forward && i + 1 < order.size()) {
        counter.init_for_counting_between(store, free_layer, order[i + 1]);
    } else {
        counter.init_port_positions_for_in_layer_crossings(store, free_layer, forward ? PortSide::WEST : PortSide::EAST);
    }

    const PortSide side = forward ? PortSide::WEST : PortSide::EAST;
    bool improved = false;
    for (const LNodeId node : free_layer) {
        if (lgraph_util::is_order_fixed(store.node(node).properties.get(core::options_gen::PORT_CONSTRAINTS))) continue;
        // The side as a range of the port list; both sides are worked on from top to bottom, so WEST
        // (whose port-list order runs bottom to top) is walked backwards.
        const graph::PortSideRange range = store.node_port_side_range(node, side);
        bool hierarchical = false;
        // Nested crossings matter only in the layer touching this side: the first nested layer for
        // WEST, the last for EAST. With four nested layers, a backward sweep uses index 3. The
        // order is read afresh from the arena for each node.
        if (range.end > range.start && store.node(node).nested_graph) {
            const graph::LGraph& nested = store.graph(*store.node(node).nested_graph);
            nested_order_.clear();
            for (const graph::LayerId layer : nested.layers) nested_order_.push_back(store.layer(layer).nodes);
            hierarchical_counter_.emplace(store, nested_order_,
                                          forward ? 0 : static_cast<std::int32_t>(nested_order_.size()) - 1);
            hierarchical = true;
        }
        const std::size_t count = range.end - range.start;
        const bool reversed = side == PortSide::WEST;
        // The port-list index of the k-th port from the top.
        const auto list_index = [&](std::size_t k) { return reversed ? range.end - 1 - k : range.start + k; };
        // Holds the side's ports from top to bottom. For a WEST range from 2 up to but excluding
        // 5, list_index yields 4, 3 and 2; on EAST it would yield 2, 3 and 4.
        ports_.clear();
        for (std::size_t k = 0; k < count; ++k) ports_.push_back(store.node(node).ports[list_index(k)]);
        if (count < 2) continue;
        // Passes over neighbouring pairs repeat until one makes no switch, because a switch can
        // make an earlier pair worth switching too.
        bool exchanged = true;
        while (exchanged) {
            exchanged = false;
            for (std::size_t k = 0; k + 1 < count; ++k) {
                const LPortId upper = ports_[k];
                const LPortId lower = ports_[k + 1];
                TwoOrderCounts counts = counter.count_crossings_between_ports_in_both_orders(store, upper, lower);
                if (hierarchical) {
                    const std::optional<LNodeId> upper_dummy = store.port(upper).properties.try_get(ip::PORT_DUMMY);
                    const std::optional<LNodeId> lower_dummy = store.port(lower).properties.try_get(ip::PORT_DUMMY);
                    // Nested crossings are added only if both ports have a dummy node in the
                    // nested graph. The counter's totals are cleared first so that the previous
                    // pair does not leak in, and two ports sharing one dummy add zero.
                    if (upper_dummy && lower_dummy) {
                        TwoOrderCounts& nested_counts = hierarchical_counter_->counts();
                        nested_counts = {};
                        if (*upper_dummy != *lower_dummy) {
                            hierarchical_counter_->add_western_crossings(store, *upper_dummy, *lower_dummy);
                            hierarchical_counter_->add_eastern_crossings(store, *upper_dummy, *lower_dummy);
                        }
                        counts.upper_lower += nested_counts.upper_lower;
                        counts.lower_upper += nested_counts.lower_upper;
                    }
                }
                // Strictly greater, so a tie keeps the present order; switching on ties could
                // exchange the same two ports forever.
                if (counts.upper_lower > counts.lower_upper) {
                    // The counter's positions, the node's port list and ports_ must change
                    // together, or later counts would describe another order. Both entries lie
                    // within the same side, so the range and list_index stay valid.
                    counter.switch_ports(store, upper, lower);
                    std::vector<LPortId>& node_ports = store.node(node).ports;
                    std::swap(node_ports[list_index(k)], node_ports[list_index(k + 1)]);
                    std::swap(ports_[k], ports_[k + 1]);
                    improved = true;
                    exchanged = true;
                }
            }
        }
    }
    // True if at least one pair was switched on any node, even when the layer had no fixed
    // neighbour.
    return improved;
}

}  // namespace morvik::alg_layered::p3order
