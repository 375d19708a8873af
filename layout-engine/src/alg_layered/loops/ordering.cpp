/*
 * Gives hidden self-loop ports a side and puts them back into the node's port list. Both public
 * side assigners share distribute, which picks sides by the node's distribution option.
 * restore_ports works in two stages around one TargetAreas table: the loops, taken kind by kind,
 * drop their hidden ports into the start, middle or end list of a side, and then the port list is
 * rebuilt with those lists between runs of the old one. Loop kinds and ports per side must be
 * computed before it, and the hidden flags must still be set, because the area lists take hidden
 * ports only.
 */
#include "alg_layered/loops/ordering.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/loops/sort_orders.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::loops::ordering {

namespace {

using options_gen::SelfLoopDistributionStrategy;
using options_gen::SelfLoopOrderingStrategy;
namespace ip = internal_properties;

constexpr std::size_t area_index(TargetArea area) noexcept { return static_cast<std::size_t>(area); }

// The two sides of the i-th loop under the EQUALLY distribution, most ports first.
constexpr std::pair<PortSide, PortSide> EQUAL_TARGETS[8] = {
    {PortSide::NORTH, PortSide::NORTH}, {PortSide::SOUTH, PortSide::SOUTH}, {PortSide::EAST, PortSide::EAST},
    {PortSide::WEST, PortSide::WEST},   {PortSide::WEST, PortSide::NORTH},  {PortSide::NORTH, PortSide::EAST},
    {PortSide::SOUTH, PortSide::WEST},  {PortSide::EAST, PortSide::SOUTH},
};

// The distribution's sides for the hidden ports. With `only_undefined` only ports still without a
// side are given one, and the loops' port lists are left as they are.
void distribute(LGraphArena& store, SelfLoopHolder& holder, bool only_undefined) {
    // Visible ports are passed over here, so a caller may hand in a loop's full port list. With
    // only_undefined a hidden port that already has a side keeps it too.
    const auto give = [&](std::size_t p, PortSide side) {
        const SelfLoopPort& record = holder.port(p);
        if (!record.is_hidden) return;
        if (only_undefined && store.port(record.port).side != PortSide::UNDEFINED) return;
        store.port_set_side(record.port, side);
    };
    switch (store.node(holder.node).properties.get(options_gen::EDGE_ROUTING_SELF_LOOP_DISTRIBUTION)) {
        case SelfLoopDistributionStrategy::NORTH:
            for (const SelfHyperLoop& loop : holder.hyper_loops) {
                for (const std::size_t p : sort_orders::hidden_ports(holder, loop.ports)) give(p, PortSide::NORTH);
            }
            break;
        case SelfLoopDistributionStrategy::NORTH_SOUTH: {
            // Running counts of hidden ports per side; a loop goes as a whole to the side with
            // fewer. Hidden counts of 3, 2, 2 and 1 give north, south, south, north: after the
            // third loop the totals are 3 and 4, so the fourth goes north.
            std::size_t north = 0;
            std::size_t south = 0;
            for (const SelfHyperLoop& loop : holder.hyper_loops) {
                const std::vector<std::size_t> hidden = sort_orders::hidden_ports(holder, loop.ports);
                // Ties go north, so the first loop goes north.
                const bool to_south = north > south;
                for (const std::size_t p : hidden) give(p, to_south ? PortSide::SOUTH : PortSide::NORTH);
                (to_south ? south : north) += hidden.size();
            }
            break;
        }
        case SelfLoopDistributionStrategy::EQUALLY: {
            const std::vector<std::size_t> order = sort_orders::loops_by_port_count_descending(holder);
            for (std::size_t i = 0; i < order.size(); ++i) {
                const auto [first, second] = EQUAL_TARGETS[i % 8];
                // A copy, because the sort below reorders the list kept in the holder. Where both
                // target sides are the same the split has no effect, so no sort is needed.
                std::vector<std::size_t> ports = holder.hyper_loop(order[i]).ports;
                if (first != second) {
                    sort_orders::sort_ports_by_edge_balance(holder, store, order[i]);
                    if (only_undefined) {
                        // The swap puts the original order back into the holder and leaves the
                        // sorted one in ports, so the split is the same in both modes.
                        std::swap(ports, holder.hyper_loop(order[i]).ports);
                    } else {
                        ports = holder.hyper_loop(order[i]).ports;
                    }
                }
                // The split runs over all the loop's ports, hidden or not.
                const std::size_t half = ports.size() / 2;
                // The first half is rounded down: five ports under WEST, NORTH give half = 2, so
                // two go west and three go north.
                for (std::size_t j = 0; j < ports.size(); ++j) give(ports[j], j < half ? first : second);
            }
            break;
        }
    }
}

PortSide clockwise_successor(PortSide side) {
    switch (side) {
        case PortSide::NORTH: return PortSide::EAST;
        case PortSide::EAST: return PortSide::SOUTH;
        case PortSide::SOUTH: return PortSide::WEST;
        case PortSide::WEST: return PortSide::NORTH;
        default: return PortSide::UNDEFINED;
    }
}

// Puts a one-sided loop into the middle area of its side. SEQUENCED appends the whole loop, so the
// loops follow each other; the other orderings put one part before the area and the rest after it,
// so they nest. The side is read off the first port, which stands for the whole loop.
void place_one_sided(const LGraphArena& store, const SelfLoopHolder& holder, std::size_t h,
                     SelfLoopOrderingStrategy ordering, TargetAreas& areas) {
    const SelfHyperLoop& loop = holder.hyper_loop(h);
    if (loop.ports.empty()) fail("self hyper loop without ports");
    const PortSide side = store.port(holder.port(loop.ports[0]).port).side;
    std::vector<std::size_t> sorted = loop.ports;
    sort_orders::sort_by_net_flow(holder, sorted);
    const std::span<const std::size_t> all(sorted);
    if (ordering == SelfLoopOrderingStrategy::SEQUENCED) {
        add_to_target_area(holder, all, side, TargetArea::MIDDLE, true, areas);
        return;
    }
    const std::size_t n = sorted.size();
    std::size_t split = n;
    for (std::size_t i = 0; i < n; ++i) {
        if (sort_orders::net_flow(holder.port(sorted[i])) > 0) {
            split = i;
            break;
        }
    }
    // A split that leaves the first part empty, or the second with fewer than two ports, is
    // replaced by the middle. Net flows of -2, 0, 1 give split 2, and as 2 + 1 >= 3 it becomes 3 /
    // 2 = 1; with -2, 1, 1 the split of 1 stands.
    if (split == n || split == 0 || split + 1 >= n) split = n / 2;
    // The loop's first ports go before the area, the others after it: each later loop encloses the
    // earlier ones of its side.
    add_to_target_area(holder, all.first(split), side, TargetArea::MIDDLE, false, areas);
    add_to_target_area(holder, all.subspan(split), side, TargetArea::MIDDLE, true, areas);
}

}  // namespace

void assign_port_sides(LGraphArena& store, SelfLoopHolder& holder) { distribute(store, holder, false); }

void assign_undefined_hidden_port_sides(LGraphArena& store, SelfLoopHolder& holder) {
    distribute(store, holder, true);
}

// With ports 1, 2, 3 all hidden and an area holding 9, appending gives 9, 3, 2, 1 and the other
// way gives 3, 2, 1, 9. Visible ports are dropped because restore_ports takes them from the old
// port list; they would otherwise be entered twice.
void add_to_target_area(const SelfLoopHolder& holder, std::span<const std::size_t> ports, PortSide side,
                        TargetArea area, bool append, TargetAreas& areas) {
    std::vector<std::size_t> hidden = sort_orders::hidden_ports(holder, ports);
    std::reverse(hidden.begin(), hidden.end());
    std::deque<std::size_t>& list = areas[side_index(side)][area_index(area)];
    list.insert(append ? list.end() : list.begin(), hidden.begin(), hidden.end());
}

void add_loop_to_target_area(const SelfLoopHolder& holder, std::size_t h, PortSide side, TargetArea area,
                             bool append, TargetAreas& areas) {
    const SelfHyperLoop& loop = holder.hyper_loop(h);
    if (!loop.ports_by_side) fail("self hyper loop without its ports per side");
    add_to_target_area(holder, (*loop.ports_by_side)[side_index(side)], side, area, append, areas);
}

morvik::graph::EnumSet<PortSide> north_south_port_connection_sides(const LGraphArena& store, LPortId port) {
    morvik::graph::EnumSet<PortSide> sides;
    const std::optional<LNodeId> dummy = store.port(port).properties.try_get(ip::PORT_DUMMY);
    if (!dummy) return sides;
    for (const LPortId p : store.node(*dummy).ports) {
        const graph::LPort& dummy_port = store.port(p);
        // A dummy port without an origin, or with another port as its origin, says nothing about
        // this port.
        if (dummy_port.properties.try_get(ip::ORIGIN) != ip::Origin::lport(port)) continue;
        if (dummy_port.incoming_edges.empty() && dummy_port.outgoing_edges.empty()) continue;
        sides.add(dummy_port.side);
    }
    return sides;
}

void restore_ports(LGraphArena& store, SelfLoopHolder& holder) {
    // One bucket per loop kind, each in the holder's loop order. The kinds are placed in a fixed
    // sequence, and that sequence decides which loops end up inside which.
    std::array<std::vector<std::size_t>, 5> by_kind;
    for (std::size_t h = 0; h < holder.hyper_loops.size(); ++h) {
        const std::optional<LoopKind> kind = holder.hyper_loops[h].kind;
        if (!kind) fail("self hyper loop without a kind");
        by_kind[static_cast<std::size_t>(*kind)].push_back(h);
    }
    const auto of_kind = [&](LoopKind kind) -> std::vector<std::size_t>& {
        return by_kind[static_cast<std::size_t>(kind)];
    };

    TargetAreas areas;
    const SelfLoopOrderingStrategy ordering =
        store.node(holder.node).properties.get(options_gen::EDGE_ROUTING_SELF_LOOP_ORDERING);

    std::vector<std::size_t>& one_sided = of_kind(LoopKind::ONE_SIDE);
    // Each later loop encloses the earlier ones, so reversing the list turns the nesting inside
    // out.
    if (ordering == SelfLoopOrderingStrategy::REVERSE_STACKED) std::reverse(one_sided.begin(), one_sided.end());
    for (const std::size_t h : one_sided) place_one_sided(store, holder, h, ordering, areas);

    // The loop takes the end of its first side and the start of its second. Prepending on the
    // first and appending on the second moves each later loop farther out at both ends, so it
    // encloses those placed before it.
    const auto place_two_sided = [&](std::size_t h) {
        const auto [first, second] = two_sides(holder.hyper_loop(h));
        add_loop_to_target_area(holder, h, first, TargetArea::END, false, areas);
        add_loop_to_target_area(holder, h, second, TargetArea::START, true, areas);
    };
    // Corner loops go in before three-sided and opposing ones, which use the same end and start
    // areas and so land outside them.
    for (const std::size_t h : of_kind(LoopKind::CORNER)) place_two_sided(h);

    for (const std::size_t h : of_kind(LoopKind::THREE_SIDES)) {
        const SelfHyperLoop& loop = holder.hyper_loop(h);
        const auto has = [&](PortSide s) {
            return std::find(loop.occupied_sides.begin(), loop.occupied_sides.end(), s) != loop.occupied_sides.end();
        };
        // The sides in clockwise order, starting after the missing one.
        PortSide first = PortSide::NORTH;
        if (!has(PortSide::WEST)) first = PortSide::NORTH;
        else if (!has(PortSide::NORTH)) first = PortSide::EAST;
        else if (!has(PortSide::EAST)) first = PortSide::SOUTH;
        else if (!has(PortSide::SOUTH)) first = PortSide::WEST;
        // With WEST missing this gives north, east, south: the loop fills the end of north, the
        // middle of east and the start of south.
        const PortSide middle = clockwise_successor(first);
        const PortSide last = clockwise_successor(middle);
        add_loop_to_target_area(holder, h, first, TargetArea::END, false, areas);
        add_loop_to_target_area(holder, h, middle, TargetArea::MIDDLE, true, areas);
        add_loop_to_target_area(holder, h, last, TargetArea::START, true, areas);
    }

    for (const std::size_t h : of_kind(LoopKind::FOUR_SIDES)) {
        for (const PortSide s : holder.hyper_loop(h).occupied_sides) {
            add_loop_to_target_area(holder, h, s, TargetArea::MIDDLE, true, areas);
        }
    }

    for (const std::size_t h : of_kind(LoopKind::OPPOSING)) place_two_sided(h);

    // Rebuild the port list: the areas between runs of the old list, one cursor over the old list.
    const LNodeId node = holder.node;
    // The old list is moved out so that the node's own list can grow again from empty while the
    // cursor walks the old one.
    const std::vector<LPortId> old = std::move(store.node(node).ports);
    store.node(node).ports.clear();
    std::size_t cursor = 0;
    // Hidden ports are attached through port_set_node. The old ports already belong to the node,
    // so keep_while only pushes their ids back.
    const auto place = [&](PortSide side, TargetArea area) {
        for (const std::size_t p : areas[side_index(side)][area_index(area)]) {
            store.port_set_node(holder.port(p).port, node);
        }
    };
    // Stops at the first port that fails the condition, so a matching port farther on is left for
    // a later run.
    const auto keep_while = [&](auto&& condition) {
        while (cursor < old.size() && condition(old[cursor])) store.node(node).ports.push_back(old[cursor++]);
    };
    const auto on = [&](PortSide side) { return [&store, side](LPortId p) { return store.port(p).side == side; }; };
    const auto on_connected = [&](PortSide side, PortSide towards) {
        return [&store, side, towards](LPortId p) {
            return store.port(p).side == side && north_south_port_connection_sides(store, p).contains(towards);
        };
    };
    // North ports whose dummy connects to the west stay ahead of the middle area. Old ports w1,
    // w2, e1, with only the first two connected westwards, give START, w1, w2, MIDDLE, e1, END.
    place(PortSide::NORTH, TargetArea::START);
    keep_while(on_connected(PortSide::NORTH, PortSide::WEST));
    place(PortSide::NORTH, TargetArea::MIDDLE);
    keep_while(on(PortSide::NORTH));
    place(PortSide::NORTH, TargetArea::END);
    // Clockwise, east runs downwards and west upwards. Taking the middle area before the old east
    // run here, and after the old west run below, puts it at the upper end of both sides.
    place(PortSide::EAST, TargetArea::START);
    place(PortSide::EAST, TargetArea::MIDDLE);
    keep_while(on(PortSide::EAST));
    place(PortSide::EAST, TargetArea::END);
    place(PortSide::SOUTH, TargetArea::START);
    keep_while(on_connected(PortSide::SOUTH, PortSide::EAST));
    place(PortSide::SOUTH, TargetArea::MIDDLE);
    keep_while(on(PortSide::SOUTH));
    place(PortSide::SOUTH, TargetArea::END);
    place(PortSide::WEST, TargetArea::START);
    keep_while(on(PortSide::WEST));
    place(PortSide::WEST, TargetArea::MIDDLE);
    place(PortSide::WEST, TargetArea::END);
    // A list that was not grouped by side loses no port: what no run took follows in its old order.
    while (cursor < old.size()) store.node(node).ports.push_back(old[cursor++]);
    // The side ranges of a node whose ranges were cached before must cover the restored ports.
    if (store.node(node).port_sides_cached) store.node_cache_port_sides(node);

    // The flags are cleared only now because add_to_target_area selects ports by them; a port
    // un-hidden before the areas are filled would be missing from its area.
    for (const auto& side : areas) {
        for (const auto& area : side) {
            for (const std::size_t p : area) holder.port(p).is_hidden = false;
        }
    }
    holder.ports_hidden = false;
}

}  // namespace morvik::alg_layered::loops::ordering
