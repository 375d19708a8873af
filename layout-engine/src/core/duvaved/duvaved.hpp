// Layout utilities on the arena graph: resizing nodes with their ports and labels, port sides and
// offsets, moving content and edges, writing point chains into sections, junction points and the
// configured node scaling. Stateless free functions; every algorithm uses them to write its result.
#pragma once

#include <expected>
#include <optional>
#include <string>

#include "core/options_gen/core_enums.hpp"
#include "graph/ids.hpp"
#include "graph/kvector.hpp"
#include "graph/ruv_graph.hpp"

namespace morvik::core::duvaved {

// The size a DEFAULT_MINIMUM_SIZE minimum takes in a dimension that is 0 or less.
inline constexpr double DEFAULT_MINIMUM_SIZE = 20.0;

// Sets the node's size to the requested one, raised to its minimum size (with MINIMUM_SIZE among
// its size constraints), moving its ports along their sides and its lower-right labels along the
// borders when asked; then stores the empty set as its size constraints. Returns the ratios new
// size / old size.
graph::KVector resize_node(graph::RuvGraph& graph, graph::NodeId node, double width, double height,
                           bool move_ports, bool move_labels);

// Resizes the node to what its size constraints ask (room for its ports with PORTS, else only its
// minimum size) with ports and labels moved; nothing when it has no size constraints.
std::optional<graph::KVector> resize_node_constraints(graph::RuvGraph& graph, graph::NodeId node);

// The side of a node that a port of the given position and size lies on (UNDEFINED for a node
// without size): beyond the border across the direction, else by the diagonals through the node.
options_gen::PortSide port_side_from_geometry(graph::KVector position, graph::KVector size,
                                              graph::KVector node_size, options_gen::Direction direction);
// The distance of a port of the given position and size from the node's border on a side, positive
// outside (0 for UNDEFINED).
double port_offset_from_geometry(graph::KVector position, graph::KVector size, graph::KVector node_size,
                                 options_gen::PortSide side);

// The side of its node that a port lies on, from its position (UNDEFINED for a node without size).
options_gen::PortSide calc_port_side(const graph::RuvGraph& graph, graph::PortId port,
                                     options_gen::Direction direction);

// The port's distance from its node's border on the given side, positive outside.
double calc_port_offset(const graph::RuvGraph& graph, graph::PortId port, options_gen::PortSide side);

// Moves the node's children and the edges it contains by (dx, dy); the node itself stays.
void translate(graph::RuvGraph& graph, graph::NodeId node, double dx, double dy);

// Moves every section point, label and junction point of the edge by (dx, dy); afterwards the edge
// stores a junction-points chain (empty when it had none).
void translate_edge(graph::RuvGraph& graph, graph::EdgeId edge, double dx, double dy);

// Writes the chain into the section: first point start, last point end, the rest bend points.
// A chain of fewer than two points aborts.
void apply_vector_chain(graph::RuvGraph& graph, const graph::KVectorChain& chain, graph::SectionId section);

// The points where the edge parts from the other edges of its end ports; fails unless the edge has
// exactly one section.
std::expected<graph::KVectorChain, std::string> determine_junction_points(const graph::RuvGraph& graph,
                                                                          graph::EdgeId edge);
graph::KVectorChain determine_junction_points_at_port(const graph::RuvGraph& graph, graph::EdgeId edge,
                                                      graph::PortId port, bool at_target);

// Multiplies the node's size, its labels' and ports' positions and sizes, its ports' anchors and its
// port labels' positions and sizes by its scale factor; its own position stays.
void apply_configured_node_scaling(graph::RuvGraph& graph, graph::NodeId node);

}  // namespace morvik::core::duvaved
