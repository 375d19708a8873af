/*
 * Compares two ports by side, then index, then coordinate, each test running only when the ones
 * before it leave the pair undecided.
 */
#include "core/adapters/default_port_comparator.hpp"

#include "core/adapters/total_order.hpp"
#include "core/options_gen/core_options.hpp"

namespace morvik::core::adapters {

using options_gen::PortSide;

std::weak_ordering default_port_comparator(const graph::RuvGraph& graph, graph::PortId a, graph::PortId b) {
    const graph::RuvPort& pa = graph.port(a);
    const graph::RuvPort& pb = graph.port(b);
    const PortSide side_a = pa.properties.get(options_gen::PORT_SIDE);
    const PortSide side_b = pb.properties.get(options_gen::PORT_SIDE);
    if (side_a != side_b) return graph::ordinal(side_a) <=> graph::ordinal(side_b);

    // find tells a missing index from a set one, which a default would hide; equal indices fall
    // through to the coordinates.
    const std::int32_t* index_a = pa.properties.find(options_gen::PORT_INDEX);
    const std::int32_t* index_b = pb.properties.find(options_gen::PORT_INDEX);
    if (index_a != nullptr && index_b != nullptr && *index_a != *index_b) return *index_a <=> *index_b;

    switch (side_a) {
        case PortSide::NORTH: return total_order_cmp(pa.x, pb.x);
        case PortSide::EAST: return total_order_cmp(pa.y, pb.y);
        // The operands are swapped to reverse the order: with a at x = 10 and b at x = 40, 40 is
        // compared with 10, so a sorts after b.
        case PortSide::SOUTH: return total_order_cmp(pb.x, pa.x);
        case PortSide::WEST: return total_order_cmp(pb.y, pa.y);
        case PortSide::UNDEFINED: break;
    }
    return std::weak_ordering::equivalent;
}

}  // namespace morvik::core::adapters
