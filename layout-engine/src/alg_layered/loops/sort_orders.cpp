/*
 * Orders and filters lists of indices into a SelfLoopHolder. Each sort collects one key per list
 * element, in list order, and passes both to sort_by_keys(), so keys are read once, before
 * anything moves. Sorts that use port ids depend on the numbering in force at the call:
 * SelfLoopHolder::create() leaves its ports at id 1, and equal ids leave the order as it was.
 */
#include "alg_layered/loops/sort_orders.hpp"

#include "alg_layered/graph/lgraph_arena.hpp"
#include "core/javacompat/stable_sort.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::loops::sort_orders {

namespace {

// Sorts the list by a precomputed key per element, stably; `descending` puts larger keys first.
template <class Key>
void sort_by_keys(std::vector<std::size_t>& list, const std::vector<Key>& keys, bool descending) {
    // Positions are sorted instead of the elements because keys[i] belongs to the i-th entry of
    // the list, not to the index stored there. For list {7, 3, 9} with keys {2, 1, 2}, ascending
    // gives {3, 7, 9} and descending {7, 9, 3}.
    std::vector<std::size_t> positions(list.size());
    for (std::size_t i = 0; i < positions.size(); ++i) positions[i] = i;
    core::javacompat::stable_sort(positions, [&](std::size_t a, std::size_t b) {
        return descending ? keys[a] > keys[b] : keys[a] < keys[b];
    });
    std::vector<std::size_t> sorted(list.size());
    for (std::size_t i = 0; i < positions.size(); ++i) sorted[i] = list[positions[i]];
    list = std::move(sorted);
}

std::int32_t difference(std::size_t a, std::size_t b) {
    // Both counts become signed before the subtraction, as unsigned values would wrap: 1 and 3
    // give -2.
    return static_cast<std::int32_t>(static_cast<std::int64_t>(a) - static_cast<std::int64_t>(b));
}

}  // namespace

std::vector<std::size_t> loops_routed_along(const SelfLoopHolder& holder, PortSide side) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < holder.hyper_loops.size(); ++i) {
        if (holder.hyper_loops[i].routing_sides.contains(side)) out.push_back(i);
    }
    return out;
}

void sort_by_routing_slot(const SelfLoopHolder& holder, std::vector<std::size_t>& loops, PortSide side) {
    std::vector<std::int32_t> keys;
    keys.reserve(loops.size());
    // The slot is read whether or not the loop runs along the side; it is 0 where none was
    // assigned.
    for (const std::size_t h : loops) keys.push_back(holder.hyper_loop(h).routing_slot[side_index(side)]);
    sort_by_keys(loops, keys, false);
}

void sort_ports_by_port_id(SelfLoopHolder& holder, const graph::LGraphArena& store, std::size_t hyper_loop) {
    // This reorders the loop's own list. Lists already stored in ports_by_side are copies and keep
    // their old order.
    std::vector<std::size_t>& ports = holder.hyper_loop(hyper_loop).ports;
    std::vector<std::int32_t> keys;
    keys.reserve(ports.size());
    for (const std::size_t p : ports) keys.push_back(store.port(holder.port(p).port).id);
    sort_by_keys(ports, keys, false);
}

void sort_by_leftmost_port_id(const SelfLoopHolder& holder, const graph::LGraphArena& store,
                              std::vector<std::size_t>& loops, PortSide side) {
    std::vector<std::int32_t> keys;
    keys.reserve(loops.size());
    for (const std::size_t h : loops) {
        const std::optional<std::size_t> leftmost = holder.hyper_loop(h).leftmost_port;
        if (!leftmost) fail("self hyper loop without a leftmost port");
        keys.push_back(store.port(holder.port(*leftmost).port).id);
    }
    // For loops whose leftmost ports have ids 2 and 5, NORTH yields 2, 5 and another side 5, 2.
    sort_by_keys(loops, keys, side != PortSide::NORTH);
}

std::vector<std::size_t> loops_by_port_count_descending(const SelfLoopHolder& holder) {
    std::vector<std::size_t> loops(holder.hyper_loops.size());
    std::vector<std::size_t> keys(loops.size());
    for (std::size_t i = 0; i < loops.size(); ++i) {
        loops[i] = i;
        keys[i] = holder.hyper_loops[i].ports.size();
    }
    sort_by_keys(loops, keys, true);
    return loops;
}

void sort_ports_by_edge_balance(SelfLoopHolder& holder, const graph::LGraphArena& store, std::size_t hyper_loop) {
    std::vector<std::size_t>& ports = holder.hyper_loop(hyper_loop).ports;
    std::vector<std::int32_t> keys;
    keys.reserve(ports.size());
    for (const std::size_t p : ports) {
        // These are the edge lists of the port in the store, so edges to other nodes count as
        // well, unlike in net_flow().
        const graph::LPort& port = store.port(holder.port(p).port);
        keys.push_back(difference(port.incoming_edges.size(), port.outgoing_edges.size()));
    }
    sort_by_keys(ports, keys, false);
}

// A self-loop from a port to itself is in both lists and cancels out.
std::int32_t net_flow(const SelfLoopPort& port) { return difference(port.incoming.size(), port.outgoing.size()); }

void sort_by_net_flow(const SelfLoopHolder& holder, std::vector<std::size_t>& ports) {
    std::vector<std::int32_t> keys;
    keys.reserve(ports.size());
    for (const std::size_t p : ports) keys.push_back(net_flow(holder.port(p)));
    sort_by_keys(ports, keys, false);
}

std::vector<std::size_t> hidden_ports(const SelfLoopHolder& holder, std::span<const std::size_t> ports) {
    std::vector<std::size_t> out;
    for (const std::size_t p : ports) {
        // The result holds indices into the holder's ports, not positions in the span.
        if (holder.port(p).is_hidden) out.push_back(p);
    }
    return out;
}

}  // namespace morvik::alg_layered::loops::sort_orders
