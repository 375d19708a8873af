// Phase 4 of the layered pipeline: gives every node its coordinate along its layer.
#pragma once

#include "alg_layered/pipeline.hpp"

namespace morvik::alg_layered::p4nodes::bk {

// The block placer (the default node placement): aligns nodes into blocks along median neighbours for
// the four combinations of sweep directions, packs the blocks of each, and keeps the smallest valid
// candidate or their balanced combination. Sets every node's y and renumbers the graph's layers and
// nodes (id = position of the layer, running number of the node). Fails only when two neighbouring
// nodes of a layer have node types without a within-layer spacing.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::p4nodes::bk
