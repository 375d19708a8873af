// Phase 3 INTERACTIVE: keeps the vertical order the nodes already have. Each layer is sorted by the
// nodes' previous vertical positions: long-edge dummies take the height at which their edge crossed
// the layer, north/south port dummies the top or bottom of their node, in-layer successor
// constraints break ties. Ports are then distributed by barycenters with node-relative ranks. No
// random number is drawn and no hash order is read.
#pragma once

#include <cstdint>
#include <span>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/step.hpp"

namespace morvik::alg_layered::p3order::interactive_crossing_minimizer {

// Numbers layers, nodes and ports, writes ORIGINAL_DUMMY_NODE_POSITION on every long-edge dummy and
// reorders every layer and the ports of its nodes. Always succeeds when it returns; broken
// invariants abort ("LONG_EDGE dummy without LEdge origin", "NORTH_SOUTH_PORT dummy port without
// LPort origin").
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

// The previous vertical position of a node of a layer whose horizontal reference is h.
double position(const graph::LGraphArena& store, graph::LNodeId node, double h);

}  // namespace morvik::alg_layered::p3order::interactive_crossing_minimizer
