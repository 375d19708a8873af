// Phase 2 of the layered pipeline: puts every layerless node of a graph into a layer.
#pragma once

#include <cstdint>
#include <vector>

#include "alg_layered/pipeline.hpp"

namespace morvik::alg_layered::p2layers {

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
