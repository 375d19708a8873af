// Operations on the layered store shared by the import, the transfer, the cycle breakers and the
// processors: ports and collector ports, port sides, imported ports, external-port dummies, edge
// reversal and node resizing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/options/layered_enums.hpp"
#include "core/options_gen/core_enums.hpp"
#include "graph/kvector.hpp"
#include "graph/property_map.hpp"

namespace morvik::alg_layered::lgraph_util {

using core::options_gen::Direction;
using core::options_gen::PortConstraints;
using core::options_gen::PortSide;
using options_gen::PortType;

// FIXED_SIDE and stricter fix a port's side; FIXED_ORDER and stricter also its order.
constexpr bool is_side_fixed(PortConstraints pc) noexcept { return pc >= PortConstraints::FIXED_SIDE; }
constexpr bool is_order_fixed(PortConstraints pc) noexcept { return pc >= PortConstraints::FIXED_ORDER; }

// The side edges leave by in a direction: RIGHT EAST, LEFT WEST, DOWN SOUTH, UP NORTH, UNDEFINED UNDEFINED.
constexpr PortSide default_side(Direction direction) noexcept {
    switch (direction) {
        case Direction::RIGHT: return PortSide::EAST;
        case Direction::LEFT: return PortSide::WEST;
        case Direction::DOWN: return PortSide::SOUTH;
        case Direction::UP: return PortSide::NORTH;
        case Direction::UNDEFINED: return PortSide::UNDEFINED;
    }
    return PortSide::UNDEFINED;
}

// EAST and WEST swapped, NORTH and SOUTH swapped.
constexpr PortSide opposite_side(PortSide side) noexcept {
    switch (side) {
        case PortSide::NORTH: return PortSide::SOUTH;
        case PortSide::EAST: return PortSide::WEST;
        case PortSide::SOUTH: return PortSide::NORTH;
        case PortSide::WEST: return PortSide::EAST;
        case PortSide::UNDEFINED: return PortSide::UNDEFINED;
    }
    return PortSide::UNDEFINED;
}

// Whether a port on the side lies across the layout direction (NORTH or SOUTH for RIGHT and LEFT,
// EAST or WEST for DOWN and UP).
constexpr bool is_north_south_port(Direction direction, PortSide side) noexcept {
    const bool horizontal = direction == Direction::RIGHT || direction == Direction::LEFT;
    const bool vertical = direction == Direction::DOWN || direction == Direction::UP;
    return (horizontal && (side == PortSide::NORTH || side == PortSide::SOUTH)) ||
           (vertical && (side == PortSide::EAST || side == PortSide::WEST));
}

// The side of its node that the port lies on, from its position (aborts without an owner).
PortSide calc_port_side(const graph::LGraphArena& store, graph::LPortId port, Direction direction);
// The port's distance outside its node's border on the side (aborts without an owner).
double calc_port_offset(const graph::LGraphArena& store, graph::LPortId port, PortSide side);

// Prepares a port taken over from the input graph: side and border offset when the constraints fix
// the side, the ratio under FIXED_RATIO, and the anchor (explicit when given).
void initialize_port(graph::LGraphArena& store, graph::LPortId port, PortConstraints port_constraints,
                     Direction direction, std::optional<graph::KVector> anchor);

// The port an imported edge ends at on the node: a collector port on merged edges and hypernodes
// with free ports, else a new port at the end point (made relative to the node and kept on it) or
// on the direction's side. Fails when an end point meets a node of negative width or height.
std::expected<graph::LPortId, std::string> create_port(graph::LGraphArena& store, graph::LNodeId node,
                                                       std::optional<graph::KVector> end_point, PortType port_type,
                                                       graph::LGraphId graph);

// The node's first INPUT (OUTPUT) collector port, or a new one in the middle of the given side.
// Other port types abort.
graph::LPortId provide_collector_port(graph::LGraphArena& store, graph::LNodeId node, PortType port_type,
                                      PortSide side);

// Turns the edge around: ends swapped (onto collector ports of the other kind when adapting ports
// and an end is a collector), head and tail label placements swapped, REVERSED toggled, bend points
// reversed. Twice without adapting ports restores the edge.
void edge_reverse(graph::LGraphArena& store, graph::LEdgeId edge, bool adapt_ports);

// Sets the node's size, moving its ports along their sides and its lower-right labels with the
// border when asked (factors rounded to single precision), and clears its size constraints.
void resize_node(graph::LGraphArena& store, graph::LNodeId node, graph::KVector new_size, bool move_ports,
                 bool move_labels);

// Where an external port's options are read and written: the option map of an input-graph port, or
// a port of the store (looked up anew on each access, since the store grows meanwhile).
using PortOptionsHolder = std::variant<morvik::graph::PropertyMap*, graph::LPortId>;

// The EXTERNAL_PORT dummy node that stands in `graph` for a port on the graph's border (not added to
// any list). `port_position` and `port_node_size` are needed only when the constraints fix the order.
graph::LNodeId create_external_port_dummy(graph::LGraphArena& store, PortOptionsHolder holder,
                                          PortConstraints port_constraints, PortSide port_side, std::int32_t net_flow,
                                          std::optional<graph::KVector> port_node_size,
                                          std::optional<graph::KVector> port_position, graph::KVector port_size,
                                          Direction direction, graph::LGraphId graph);

// The external port's final position relative to the graph's border, from its laid-out dummy;
// moves the dummy onto the border.
graph::KVector get_external_port_position(graph::LGraphArena& store, graph::LGraphId graph, graph::LNodeId dummy,
                                          double port_width, double port_height);

// Numbers the nodes by their place in the list: each node's `LNode::id` becomes its index.
void number_nodes(graph::LGraphArena& store, const std::vector<graph::LNodeId>& nodes);
// The node's index in a list numbered by number_nodes, read from its `LNode::id`; aborts when the
// node is not at that index (an edge leading out of the numbered nodes).
std::size_t numbered_position(const graph::LGraphArena& store, const std::vector<graph::LNodeId>& nodes,
                              graph::LNodeId node);

// Moves the nodes of every layer, layer by layer and top to bottom, back into the graph's
// layerless nodes and drops the layers from the graph (their records stay in the store).
void unlayer(graph::LGraphArena& store, graph::LGraphId graph);

// Whether a graph marked with a fixed graph size keeps its size in resize_graph.
enum class FixedGraphSize { HONOURED, IGNORED };

// The graph's size after its layout: content plus padding raised to its minimum size, the extra
// room distributed by the content alignment and followed by EAST and SOUTH external-port dummies;
// with a fixed graph size honoured, nothing changes when the graph has one.
void resize_graph(graph::LGraphArena& store, graph::LGraphId graph,
                  FixedGraphSize fixed = FixedGraphSize::HONOURED);

}  // namespace morvik::alg_layered::lgraph_util
