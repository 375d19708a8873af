// The orders in which the self-loop steps walk their hyper loops and ports, and the sublists they
// pick. Every sort is stable: equal keys keep the order they had; a descending order puts a before b
// when a's key is larger, ties still in input order. Counts are compared as 32-bit signed values
// where a difference is taken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "alg_layered/loops/self_loop_holder.hpp"

namespace morvik::alg_layered::loops::sort_orders {

// The hyper loops that run along the side (its routing sides contain it), in holder order.
std::vector<std::size_t> loops_routed_along(const SelfLoopHolder& holder, PortSide side);

// Hyper loops by their routing slot on the side, ascending.
void sort_by_routing_slot(const SelfLoopHolder& holder, std::vector<std::size_t>& loops, PortSide side);

// The loop's ports by the id of their port, ascending (the ids hold the ports' list positions).
void sort_ports_by_port_id(SelfLoopHolder& holder, const graph::LGraphArena& store, std::size_t hyper_loop);

// Hyper loops by the id of the port of their leftmost self-loop port: ascending for NORTH, descending
// for any other side. A loop without a leftmost port aborts.
void sort_by_leftmost_port_id(const SelfLoopHolder& holder, const graph::LGraphArena& store,
                              std::vector<std::size_t>& loops, PortSide side);

// Every hyper loop of the holder, most ports first.
std::vector<std::size_t> loops_by_port_count_descending(const SelfLoopHolder& holder);

// The loop's ports by the edge balance of their port (incoming minus outgoing edges as the port's
// lists stand now), ascending; the sorted list replaces the loop's ports.
void sort_ports_by_edge_balance(SelfLoopHolder& holder, const graph::LGraphArena& store, std::size_t hyper_loop);

// Self-loop ports by their self-loop net flow (incoming minus outgoing self-loops), ascending.
void sort_by_net_flow(const SelfLoopHolder& holder, std::vector<std::size_t>& ports);
std::int32_t net_flow(const SelfLoopPort& port);

// The hidden ones among the self-loop ports, in list order.
std::vector<std::size_t> hidden_ports(const SelfLoopHolder& holder, std::span<const std::size_t> ports);

}  // namespace morvik::alg_layered::loops::sort_orders
