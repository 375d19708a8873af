#pragma once

#include <vector>

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/step.hpp"

namespace morvik::core::javacompat {
class JavaRandom;
}

namespace morvik::alg_layered::processors::hierarchical_port_orthogonal_edge_router {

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

}  // namespace morvik::alg_layered::processors::hierarchical_port_orthogonal_edge_router
