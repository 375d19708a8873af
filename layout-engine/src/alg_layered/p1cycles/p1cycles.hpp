// Phase 1 of the layered pipeline: makes a graph acyclic by reversing edges.
#pragma once

#include <vector>

#include "alg_layered/step.hpp"

namespace morvik::alg_layered::p1cycles {

// The strategy's row in the phase's table (strategies.cpp, where the dispatcher below is defined).
const step_table::StrategyRow<options_gen::CycleBreakingStrategy>& strategy_row(
    options_gen::CycleBreakingStrategy strategy);
// Runs the cycle breaker of the strategy on the graph; only the greedy breakers draw from the
// random state.
StepResult process(options_gen::CycleBreakingStrategy strategy, graph::LGraphArena& store, graph::LGraphId graph,
                   core::javacompat::JavaRandom& random);

// The processors every cycle breaker needs: REVERSED_EDGE_RESTORER after phase 5, and for
// INTERACTIVE also INTERACTIVE_EXTERNAL_PORT_POSITIONER before phase 1. Never fails.
StepResult processor_configuration(options_gen::CycleBreakingStrategy strategy, const graph::LGraphArena& store,
                                   graph::LGraphId graph, ProcessorConfiguration& configuration);

// The nodes without any incoming edge (a self-loop counts as one), in list order.
std::vector<graph::LNodeId> sources(const graph::LGraphArena& store, const std::vector<graph::LNodeId>& nodes);
// Reverses the edges in order with port adaptation, setting CYCLIC on the graph when there is one.
void reverse_marking_cyclic(graph::LGraphArena& store, graph::LGraphId graph,
                            const std::vector<graph::LEdgeId>& edges);

}  // namespace morvik::alg_layered::p1cycles

namespace morvik::alg_layered::p1cycles::greedy {

// Orders the nodes by removing sinks and sources, choosing a node of maximal outflow (by a draw, or
// by model order when `model_order`) whenever neither is left, and reverses every edge that points
// backwards in that order. Always succeeds.
StepResult process_impl(graph::LGraphArena& store, graph::LGraphId graph, core::javacompat::JavaRandom& random,
                        bool model_order);

}  // namespace morvik::alg_layered::p1cycles::greedy

namespace morvik::alg_layered::p1cycles::depth_first {

// Reverses the back edges of a depth-first search that starts at the sources (nodes without any
// incoming edge, self-loops included) and then at every node not reached yet. Sets CYCLIC when it
// reverses an edge. Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
// The back edges of that search over the nodes, in the order found; numbers the nodes (their
// `LNode::id` becomes their index in the list) and changes nothing else.
std::vector<graph::LEdgeId> back_edges(graph::LGraphArena& store, const std::vector<graph::LNodeId>& nodes);

}  // namespace morvik::alg_layered::p1cycles::depth_first

namespace morvik::alg_layered::p1cycles::interactive {

// Reverses the edges that point leftwards in the nodes' current positions, then the back edges of a
// depth-first search over what remains. Does not set CYCLIC. Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::p1cycles::interactive

namespace morvik::alg_layered::p1cycles::model_order {

// Reverses every edge whose target comes before its source in the adjusted model order. Nodes of
// equal value (nodes without a model order among them) can still close a cycle; the back edges of a
// depth-first search over the result are then reversed too. Sets CYCLIC when it reverses an edge.
// Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::p1cycles::model_order

namespace morvik::alg_layered::p1cycles::scc {

// Strongly-connected-component cycle breaking, pass by pass: in every component of two or more
// nodes the node of smallest model order becomes a source or the node of largest model order a sink
// of the component. Mode 1 decides by edge counts, mode 2 first by the preferred source and target
// cycle-breaking groups. Reverses without port adaptation. Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph, int mode);

}  // namespace morvik::alg_layered::p1cycles::scc

namespace morvik::alg_layered::p1cycles::dfs_node_order {

// Depth-first walk from the sources, successors in model order; reverses edges into nodes on the
// current path. Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::p1cycles::dfs_node_order

namespace morvik::alg_layered::p1cycles::bfs_node_order {

// Breadth-first walk from the sources, successors in model order; reverses edges into visited nodes
// unless they leave a source or enter a sink. Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::p1cycles::bfs_node_order
