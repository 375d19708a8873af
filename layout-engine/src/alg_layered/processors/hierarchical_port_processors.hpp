// The processors that carry a nested graph's external ports through the layered pipeline: port order
// and north/south replacement before crossing minimisation, dummy widths before node placement,
// west/east heights before edge routing, the north/south routes after it, and the parent node's size
// and ports when the children are laid out together.
#pragma once

#include <vector>

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/pipeline.hpp"
#include "core/options_gen/core_enums.hpp"

namespace morvik::core::javacompat {
class JavaRandom;
}

namespace morvik::alg_layered::processors {

namespace hierarchical_port_constraint_processor {
// Chains the west/east dummies of the first and last layer under a fixed port order; under fixed
// sides replaces every north/south dummy by dummies in the layer gaps next to its nodes and lists the
// replaced ones in the graph's EXT_PORT_REPLACED_DUMMIES. Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
// Appends each west/east external-port dummy of the layer, in its port's order, to the successor
// constraints of the previous one. The layer's own order does not change.
void process_ew_layer(graph::LGraphArena& store, graph::LayerId layer);
// A replacement for the north/south dummy: a copy of its properties, FIXED_POS, centred, a WEST input
// and an EAST output port; owned by the graph and in no layer.
graph::LNodeId create_dummy(graph::LGraphArena& store, graph::LGraphId graph, graph::LNodeId replaced);
}  // namespace hierarchical_port_constraint_processor

namespace hierarchical_port_dummy_size_processor {
// Staggers the widths of each layer's north and south dummies. Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
// Widths 0, delta, 2 delta, ... top-down, else the reverse ending at 0; the east ports on the right
// border; the dummies centred.
void set_widths(graph::LGraphArena& store, const std::vector<graph::LNodeId>& nodes, bool top_down, double delta);
}  // namespace hierarchical_port_dummy_size_processor

namespace hierarchical_port_position_processor {
// Under FIXED_RATIO or FIXED_POS gives the west/east dummies of the first and last layer their ports'
// heights. Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
void fix_coordinates(graph::LGraphArena& store, graph::LayerId layer, graph::LGraphId graph);
}  // namespace hierarchical_port_position_processor

namespace hierarchical_port_orthogonal_edge_router {
// Restores the replaced north/south dummies, routes their edges around the graph, drops the
// replacements and puts the west/east dummies on the border. Fails with "TODO: hierarchical
// north/south port dummy label margins (PORT_LABELS) not implemented yet" when there are replaced
// dummies and the graph's size constraints hold PORT_LABELS.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph, core::javacompat::JavaRandom& random);
// Sorted by x (by PORT_RATIO_OR_POSITION), then pushed apart by the port spacing.
void ensure_unique_positions(graph::LGraphArena& store, const std::vector<graph::LNodeId>& dummies,
                             graph::LGraphId graph);
void restore_proper_order(graph::LGraphArena& store, const std::vector<graph::LNodeId>& dummies,
                          graph::LGraphId graph);
// Pushes each dummy right of the one before it (margins and port spacing apart), widening the graph.
void assign_ascending_coordinates(graph::LGraphArena& store, const std::vector<graph::LNodeId>& dummies,
                                  graph::LGraphId graph);
}  // namespace hierarchical_port_orthogonal_edge_router

namespace hierarchical_node_resizer {
// Dissolves the layers, fits the graph to its minimum size, and resizes the parent node with its
// ports where the external-port dummies ended up. Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
}

}  // namespace morvik::alg_layered::processors
