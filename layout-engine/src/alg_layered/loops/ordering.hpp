// Where a node's hidden self-loop ports go back: the side each one gets when the node's sides are
// free, and its place on that side among the ports crossing minimization has ordered. A loop should
// enclose as few other ports as possible, and the loops of one side nest or follow each other.
#pragma once

#include <array>
#include <deque>
#include <cstddef>
#include <span>
#include <vector>

#include "alg_layered/loops/self_loop_holder.hpp"

namespace morvik::alg_layered::loops::ordering {

// The beginning, middle and end of a side in the node's clockwise port order.
MORVIK_RUV_ENUM(TargetArea, START, MIDDLE, END)

// One list of self-loop port indices per (side, area); the UNDEFINED side's are never filled.
using TargetAreas = PerSide<std::array<std::deque<std::size_t>, 3>>;

// Gives every hidden port a side by the node's self-loop distribution, through the side setter.
// Visible ports keep theirs.
void assign_port_sides(graph::LGraphArena& store, SelfLoopHolder& holder);

// For a node whose sides are fixed: gives each hidden port whose side is still UNDEFINED the side
// that assign_port_sides would give it on a free node; every other port and every loop's port list
// stay as they are. Without this a port imported without a side on a node of size zero would reach
// the routing with no side.
void assign_undefined_hidden_port_sides(graph::LGraphArena& store, SelfLoopHolder& holder);

// Rebuilds the node's port list with the hidden ports placed by loop kind and ordering, and un-hides
// them. Expects every loop's ports per side and kind to be computed.
void restore_ports(graph::LGraphArena& store, SelfLoopHolder& holder);

// The hidden ones among the ports, reversed, at the end of the area (append) or before its first
// element (otherwise).
void add_to_target_area(const SelfLoopHolder& holder, std::span<const std::size_t> ports, PortSide side,
                        TargetArea area, bool append, TargetAreas& areas);
// The same with the loop's ports of that side.
void add_loop_to_target_area(const SelfLoopHolder& holder, std::size_t hyper_loop, PortSide side, TargetArea area,
                             bool append, TargetAreas& areas);

// For a north or south port replaced by a dummy node: the sides of the dummy's ports that stand for
// it and carry edges. Empty for a port without a dummy.
morvik::graph::EnumSet<PortSide> north_south_port_connection_sides(const graph::LGraphArena& store,
                                                                  graph::LPortId port);

}  // namespace morvik::alg_layered::loops::ordering
