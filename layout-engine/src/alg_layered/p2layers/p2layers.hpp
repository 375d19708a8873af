// Phase 2 of the layered pipeline: puts every layerless node of a graph into a layer.
#pragma once

#include <cstdint>
#include <vector>

#include "alg_layered/step.hpp"

namespace morvik::alg_layered::p2layers {

// The strategy's row in the phase's table (strategies.cpp, where the dispatcher below is defined).
const step_table::StrategyRow<options_gen::LayeringStrategy>& strategy_row(
    options_gen::LayeringStrategy strategy);
// Runs the layerer of the strategy on the graph. The random state is passed through; no layerer
// draws from it.
StepResult process(options_gen::LayeringStrategy strategy, graph::LGraphArena& store, graph::LGraphId graph,
                   core::javacompat::JavaRandom& random);

// The processors every layerer needs: the layer-constraint pre- and postprocessors, and before
// phase 1 the interactive external-port positioner (INTERACTIVE) or the edge and layer constraint
// edge reverser (every other strategy). Never fails.
StepResult processor_configuration(options_gen::LayeringStrategy strategy, const graph::LGraphArena& store,
                                   graph::LGraphId graph, ProcessorConfiguration& configuration);

}  // namespace morvik::alg_layered::p2layers

namespace morvik::alg_layered::p2layers::network_simplex {

// Layers each connected component with the network simplex solver (every edge spans at least one
// layer, the weighted spans are minimised, nodes are balanced over the layers); all components share
// the graph's layers from the first one on. Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

// The connected component of `node` in depth-first order, over edges of either direction: the node,
// then for each port in order and each of its incoming then outgoing edges, the component of the
// other end when not yet visited. `visited` is indexed by `LNode::id`. Uses an explicit stack.
void connected_components_dfs(const graph::LGraphArena& store, graph::LNodeId node, std::vector<bool>& visited,
                              std::vector<graph::LNodeId>& component);

}  // namespace morvik::alg_layered::p2layers::network_simplex

namespace morvik::alg_layered::p2layers::longest_path {

// Each node's height is 1 plus the largest height among the targets of its outgoing edges (1 for a
// sink); a node of height h goes into the h-th layer from the end, so all sinks share the last layer.
// New layers are put in front; inside a layer nodes stand in the order their visits finished.
// Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::p2layers::longest_path

namespace morvik::alg_layered::p2layers::longest_path_source {

// The mirror of longest_path along incoming edges: all sources share the first layer. Always
// succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::p2layers::longest_path_source

namespace morvik::alg_layered::p2layers::interactive {

// Layers from the nodes' current horizontal extents (overlapping extents share a layer, layers from
// left to right), then moves edge targets rightwards until every edge points forwards. Always
// succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::p2layers::interactive

namespace morvik::alg_layered::p2layers::coffman_graham {

// Transitive reduction, a topological numbering that prefers nodes whose numbered predecessors are
// lexicographically smallest, then layers filled from the sink side with at most the layer bound
// nodes each. Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::p2layers::coffman_graham

namespace morvik::alg_layered::p2layers::stretch_width {

// Layers from the sink side that close early when an estimate of their width (node heights and the
// dummies of long edges) would pass a bound; the bound grows by one at each restart. Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::p2layers::stretch_width

namespace morvik::alg_layered::p2layers::min_width {

// One or more trials, each a layering from the sink side under a pair of width bounds; the trial of
// smallest estimated width (then fewest layers) becomes the layering. Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::p2layers::min_width

namespace morvik::alg_layered::p2layers::breadth_first_model_order {

// Real nodes in model order fill the newest layer until one depends on a node of it; a label layer
// stands in front of each new layer. Fails when a real node has no model order.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::p2layers::breadth_first_model_order

namespace morvik::alg_layered::p2layers::depth_first_model_order {

// Real nodes in model order go two layers behind the deepest layer of their predecessors; chains
// that start at nodes without predecessors wait until their depth is known. Fails when a real node
// has no model order.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::p2layers::depth_first_model_order
