// Phase 4 of the layered pipeline: gives every node its coordinate along its layer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "alg_layered/step.hpp"

namespace morvik::alg_layered::p4nodes {

// The row of the strategy in the phase's table, and the dispatcher: runs the node placer of the
// strategy on the graph, lending the random state to those whose row says so. Both in strategies.cpp.
const step_table::StrategyRow<options_gen::NodePlacementStrategy>& strategy_row(
    options_gen::NodePlacementStrategy strategy);
StepResult process(options_gen::NodePlacementStrategy strategy, graph::LGraphArena& store, graph::LGraphId graph,
                   core::javacompat::JavaRandom& random);

}  // namespace morvik::alg_layered::p4nodes

namespace morvik::alg_layered::p4nodes::bk {

// The block placer (the default node placement): aligns nodes into blocks along median neighbours for
// the four combinations of sweep directions, packs the blocks of each, and keeps the smallest valid
// candidate or their balanced combination. Sets every node's y and renumbers the graph's layers and
// nodes (id = position of the layer, running number of the node). Fails only when two neighbouring
// nodes of a layer have node types without a within-layer spacing.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::p4nodes::bk

namespace morvik::alg_layered::p4nodes::simple {

// Stacks every layer's nodes from the top with the within-layer spacing between neighbours and
// centres each layer on the tallest; writes every node's y and every layer's height. Fails only
// when two neighbouring nodes have node types without a within-layer spacing.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::p4nodes::simple

namespace morvik::alg_layered::p4nodes::interactive {

// Keeps each node's y unless it comes too close to the node above (margins and the graph's
// within-layer spacing included), then just below it; a dummy starts at its recorded original
// position, else right below the node above. Fails only on a node-type pair without a spacing.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::p4nodes::interactive

namespace morvik::alg_layered::p4nodes::linear_segments {

// Groups each node with the chain of dummies that continues it into a segment, stacks the segments
// in an order that agrees with every layer, then balances them towards their neighbours and
// straightens an edge per segment where there is room. Writes every node's y and id (its segment's
// rank), every layer's height and the nodes' edge priorities. Fails only on a node-type pair
// without a within-layer spacing.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::p4nodes::linear_segments

namespace morvik::alg_layered::p4nodes::network_simplex_placer {

// Places the nodes by an integer optimisation: node heights, margins, spacings and port offsets
// become minimum distances in an auxiliary graph whose weighted edge lengths measure how far edges
// are from straight; its solution is every node's y (flexible nodes may also get new port
// positions and a new height). Fails on a node-type pair without a within-layer spacing and on a
// layout that cannot fit the 32-bit coordinate range.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

// The size of the auxiliary graph of the first solution and the tree edge exchanges of both.
struct Statistics {
    std::size_t nodes = 0;
    std::size_t edges = 0;
    std::int64_t exchanges = 0;
};

// The same placement, telling its statistics (for benchmarks).
StepResult process_measured(graph::LGraphArena& store, graph::LGraphId graph, Statistics& statistics);

}  // namespace morvik::alg_layered::p4nodes::network_simplex_placer
