#pragma once

#include <vector>

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/step.hpp"

namespace morvik::alg_layered::processors::graph_transformer {

// Turns the graph into a left-to-right one (pre) or back (post) for the LEFT, DOWN and UP
// directions under the graph's direction congruency. Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph, bool pre);
StepResult preprocess(graph::LGraphArena& store, graph::LGraphId graph);
StepResult postprocess(graph::LGraphArena& store, graph::LGraphId graph);
// Mirror the listed nodes (with ports, labels and outgoing edges) and then the graph's own values.
void mirror_all_x(graph::LGraphArena& store, graph::LGraphId graph, const std::vector<graph::LNodeId>& nodes);
void mirror_all_y(graph::LGraphArena& store, graph::LGraphId graph, const std::vector<graph::LNodeId>& nodes);
void transpose_all(graph::LGraphArena& store, graph::LGraphId graph, const std::vector<graph::LNodeId>& nodes);

}  // namespace morvik::alg_layered::processors::graph_transformer
