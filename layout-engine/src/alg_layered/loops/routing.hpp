// The routes of one node's self-loops: where each hyper loop starts and ends going clockwise, the
// side and alignment of its label block, its routing slot on every side it runs along, and the bend
// points of its edges relative to the node's upper-left corner.
//
// The self-loop router calls, per node: determine_loop_routes, place_labels, assign_routing_slots,
// route_self_loops. Only the slot assignment draws random numbers, and only when the loops'
// dependencies contain a cycle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "alg_layered/loops/self_loop_holder.hpp"

namespace morvik::core::javacompat {
class JavaRandom;
}

namespace morvik::alg_layered::loops::routing {

MORVIK_RUV_ENUM(LoopRoutingStyle, ORTHOGONAL, POLYLINE, SPLINES)

// The side after (before) the given one going clockwise around the node: NORTH, EAST, SOUTH, WEST.
PortSide clockwise(PortSide side);
PortSide counter_clockwise(PortSide side);

// Cumulative port weights for the edge penalty, built on first use and shared by a node's loops.
struct PenaltyTable {
    std::optional<std::vector<std::int32_t>> cumulative;
};

// Numbers the node's ports by list position (their id), sorts each loop's ports by it, and picks
// every loop's leftmost and rightmost port and its routing sides.
void determine_loop_routes(graph::LGraphArena& store, SelfLoopHolder& holder);

// The self-loop port of the loop on the side with the smallest (largest) port id; a loop without
// ports on that side aborts.
std::size_t lowest_port_on_side(const graph::LGraphArena& store, const SelfLoopHolder& holder, std::size_t hyper_loop,
                                PortSide side);
std::size_t highest_port_on_side(const graph::LGraphArena& store, const SelfLoopHolder& holder,
                                 std::size_t hyper_loop, PortSide side);

// The weight of the node's ports passed strictly between the two going clockwise: 3 for a port with
// edges, 1 for one without.
std::int32_t compute_edge_penalty(const graph::LGraphArena& store, const SelfLoopHolder& holder,
                                  PenaltyTable& table, std::size_t from, std::size_t to);

// Whether a loop from leftmost port id l clockwise to rightmost port id r covers the port id:
// l, l + 1, ..., r modulo the port count, nothing when l - 1 = r.
bool covers(std::int32_t l, std::int32_t r, std::int32_t id);

// Routing slots of every loop on every side it runs along, and the slot counts per side.
void assign_routing_slots(graph::LGraphArena& store, SelfLoopHolder& holder, core::javacompat::JavaRandom& random);

// The side, alignment and position along the side of every label block.
void place_labels(graph::LGraphArena& store, SelfLoopHolder& holder);
// Spreads the label blocks of one-sided sequenced loops of the side, from the outside in.
void assign_one_sided_sequenced_side_and_alignment(graph::LGraphArena& store, SelfLoopHolder& holder,
                                                   std::vector<std::size_t> loops, PortSide side);

// Bend points of every self-loop relative to the node, label block distances, and node margins wide
// enough for both.
void route_self_loops(graph::LGraphArena& store, SelfLoopHolder& holder, LoopRoutingStyle style);

}  // namespace morvik::alg_layered::loops::routing
