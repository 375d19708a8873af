#pragma once

#include <expected>
#include <optional>
#include <string>

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/step.hpp"

namespace morvik::alg_layered::processors::interactive_external_port_positioner {

// Places the external-port dummies around the graph's ordinary nodes for the interactive strategies.
// Fails for a node that is neither ordinary nor an external-port dummy, and for a north or south
// dummy with edges in both directions.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
// The vertical middle of the node at the first connected edge's target (source) end; none without edges.
std::optional<double> find_y_coordinate(const graph::LGraphArena& store, graph::LNodeId dummy, bool use_target);
// The left border of the leftmost node the dummy feeds, or the right border of the rightmost node
// feeding it; none without edges.
std::expected<std::optional<double>, std::string> find_north_south_port_x_coordinate(
    const graph::LGraphArena& store, graph::LNodeId dummy);

}  // namespace morvik::alg_layered::processors::interactive_external_port_positioner
