/*
 * Compares two nodes for the interactive order, first by computed position and then by the
 * in-layer successor constraints stored on the first node.
 */
#include "alg_layered/p3order/sort_orders.hpp"

#include <algorithm>

#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/p3order/counting_support.hpp"
#include "core/adapters/total_order.hpp"

namespace morvik::alg_layered::p3order {

bool interactive_node_less(const graph::LGraphArena& store, std::span<const double> positions, graph::LNodeId a,
                           graph::LNodeId b) {
    // Integer keys leave a tie only at equal bits: -0.0 and 0.0 differ here, so the constraints
    // are not consulted for them.
    const std::int64_t ka = core::adapters::total_order_key(node_slot(positions, store, a));
    const std::int64_t kb = core::adapters::total_order_key(node_slot(positions, store, b));
    if (ka != kb) return ka < kb;
    const auto lists = [&](graph::LNodeId first, graph::LNodeId second) {
        const auto* successors = store.node(first).properties.find(internal_properties::IN_LAYER_SUCCESSOR_CONSTRAINTS);
        return successors && std::find(successors->begin(), successors->end(), second) != successors->end();
    };
    // Only a's list is searched. If b lists a instead, this call gives false and the swapped call
    // gives true.
    return lists(a, b);
}

}  // namespace morvik::alg_layered::p3order
