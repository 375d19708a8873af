// Orders the port list of every node in a layer: grouped by side (NORTH, EAST, SOUTH, WEST) and,
// where the order is fixed, clockwise around the node; then refreshes the port-side cache. Every
// sort here is the project's own stable merge sort, which keeps every port whatever the comparator
// answers (the combined order can cycle on a FIXED_ORDER node mixing indexed and unindexed ports).
#include <algorithm>
#include <span>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/processors/port_list_sorter.hpp"
#include "core/adapters/total_order.hpp"
#include "core/javacompat/stable_sort.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::processors::port_list_sorter {

namespace ip = internal_properties;
using core::adapters::total_order_cmp;
using core::options_gen::PortConstraints;
using core::options_gen::PortSide;

namespace {

int sign(std::strong_ordering order) { return order < 0 ? -1 : (order > 0 ? 1 : 0); }

int side_ordinal(PortSide side) { return static_cast<int>(morvik::graph::ordinal(side)); }

// Edges marked REVERSED do not count towards a port's degree: a port with three edges, one of them
// marked, gets 2.
std::int32_t count_unreversed(const LGraphArena& store, const std::vector<graph::LEdgeId>& edges) {
    std::int32_t count = 0;
    for (graph::LEdgeId e : edges) {
        if (!store.edge(e).properties.get(ip::REVERSED)) ++count;
    }
    return count;
}

// Reverses the run of ports on the side in a list grouped by side.
void reverse_run(const LGraphArena& store, std::vector<LPortId>& ports, PortSide side) {
    // The ports of the side must already lie next to each other, because the run ends at the first
    // port of another side. With no port on the side both iterators are the end of the list and
    // nothing moves.
    const auto on_side = [&](LPortId p) { return store.port(p).side == side; };
    const auto begin = std::find_if(ports.begin(), ports.end(), on_side);
    const auto end = std::find_if_not(begin, ports.end(), on_side);
    std::reverse(begin, end);
}

}  // namespace

// Compares by side first, then by port index where the order is fixed, then by position clockwise.
// Only the node of `a` is asked for its constraints, so both ports have to belong to the same node
// for the answer to mean anything.
int cmp_combined(const LGraphArena& store, LPortId a, LPortId b) {
    const graph::LPort& pa = store.port(a);
    const graph::LPort& pb = store.port(b);
    if (pa.side != pb.side) return side_ordinal(pa.side) < side_ordinal(pb.side) ? -1 : 1;
    if (!pa.node) fail(debug_text(a) + " has no node");
    switch (store.node(*pa.node).properties.get(core::options_gen::PORT_CONSTRAINTS)) {
        case PortConstraints::FIXED_RATIO:
        case PortConstraints::FIXED_POS: break;
        case PortConstraints::FIXED_ORDER: {
            const std::optional<std::int32_t> ia = pa.properties.try_get(core::options_gen::PORT_INDEX);
            const std::optional<std::int32_t> ib = pb.properties.try_get(core::options_gen::PORT_INDEX);
            // The index decides only when both ports carry one and the two differ; otherwise the
            // position does. On NORTH, index 1 at x 30 comes before index 2 at x 10, but if either
            // index is absent the port at x 10 comes first.
            if (ia && ib && *ia != *ib) return *ia < *ib ? -1 : 1;
            break;
        }
        // Under looser constraints two ports of one side count as equal, so a stable sort leaves
        // them in list order.
        default: return 0;
    }
    // Clockwise means rising x on NORTH, rising y on EAST, falling x on SOUTH and falling y on
    // WEST, hence the swapped arguments in the last two. SOUTH ports at x 10 and 40 come out as
    // 40, 10.
    switch (pa.side) {
        case PortSide::NORTH: return sign(total_order_cmp(pa.position.x, pb.position.x));
        case PortSide::EAST: return sign(total_order_cmp(pa.position.y, pb.position.y));
        case PortSide::SOUTH: return sign(total_order_cmp(pb.position.x, pa.position.x));
        case PortSide::WEST: return sign(total_order_cmp(pb.position.y, pa.position.y));
        case PortSide::UNDEFINED: break;
    }
    fail("Port side is undefined");
}

// EAST ports come in falling order of outgoing edges and WEST ports in rising order of incoming
// ones. Since the list runs down the east side and up the west side, degrees 1 and 3 become 3, 1
// on EAST and 1, 3 on WEST, with the busier port uppermost both times.
int cmp_port_degree_east_west(const LGraphArena& store, LPortId a, LPortId b) {
    const graph::LPort& pa = store.port(a);
    const graph::LPort& pb = store.port(b);
    if (pa.side != pb.side) return 0;
    if (pa.side == PortSide::WEST) {
        const std::int32_t ca = count_unreversed(store, pa.incoming_edges);
        const std::int32_t cb = count_unreversed(store, pb.incoming_edges);
        return ca < cb ? -1 : (ca > cb ? 1 : 0);
    }
    if (pa.side == PortSide::EAST) {
        const std::int32_t ca = count_unreversed(store, pa.outgoing_edges);
        const std::int32_t cb = count_unreversed(store, pb.outgoing_edges);
        return ca > cb ? -1 : (ca < cb ? 1 : 0);
    }
    return 0;
}

StepResult process(LGraphArena& store, graph::LGraphId graph_id) {
    const auto strategy = store.graph(graph_id).properties.get(options_gen::PORT_SORTING_STRATEGY);
    for (graph::LayerId layer : store.graph(graph_id).layers) {
        for (LNodeId node : store.layer(layer).nodes) {
            // The sorting works on a copy, which is stored back below; for UNDEFINED and FREE
            // constraints it goes back in its old order.
            std::vector<LPortId> ports = store.node(node).ports;
            switch (store.node(node).properties.get(core::options_gen::PORT_CONSTRAINTS)) {
                case PortConstraints::FIXED_ORDER:
                case PortConstraints::FIXED_RATIO:
                case PortConstraints::FIXED_POS:
                    core::javacompat::stable_sort(std::span<LPortId>(ports), [&](LPortId a, LPortId b) {
                        return cmp_combined(store, a, b) < 0;
                    });
                    break;
                case PortConstraints::FIXED_SIDE:
                    core::javacompat::stable_sort(std::span<LPortId>(ports), [&](LPortId a, LPortId b) {
                        return side_ordinal(store.port(a).side) < side_ordinal(store.port(b).side);
                    });
                    // The stable sort kept the list order within each side; turning these two runs
                    // makes the whole list clockwise when ports were listed left to right and top
                    // to bottom. For example S1, N1, W1, S2, W2 is grouped as N1, S1, S2, W1, W2
                    // and ends as N1, S2, S1, W2, W1. A second pass over the same node would turn
                    // the runs again.
                    reverse_run(store, ports, PortSide::SOUTH);
                    reverse_run(store, ports, PortSide::WEST);
                    // Comes after the reversal, so WEST ports of equal degree keep the reversed
                    // order. NORTH and SOUTH runs are not sorted by degree.
                    if (strategy == options_gen::PortSortingStrategy::PORT_DEGREE) {
                        // Ports of different sides are equal under the degree order: sort each side's run alone.
                        for (PortSide side : {PortSide::EAST, PortSide::WEST}) {
                            const auto on_side = [&](LPortId p) { return store.port(p).side == side; };
                            const auto begin = std::find_if(ports.begin(), ports.end(), on_side);
                            const auto end = std::find_if_not(begin, ports.end(), on_side);
                            core::javacompat::stable_sort(std::span<LPortId>(begin, end), [&](LPortId a, LPortId b) {
                                return cmp_port_degree_east_west(store, a, b) < 0;
                            });
                        }
                    }
                    break;
                case PortConstraints::UNDEFINED:
                case PortConstraints::FREE: break;
            }
            store.node(node).ports = std::move(ports);
            // Has to follow the store above, so that the cache is built from the new order.
            store.node_cache_port_sides(node);
        }
    }
    return {};
}

}  // namespace morvik::alg_layered::processors::port_list_sorter
