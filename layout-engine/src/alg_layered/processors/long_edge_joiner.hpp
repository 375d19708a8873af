#pragma once

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/step.hpp"

namespace morvik::alg_layered::processors::long_edge_joiner {

// Joins the edges through the dummy pairwise (i-th incoming with i-th outgoing) and leaves the
// dummy without edges; the caller takes it out of its layer.
void join_at(graph::LGraphArena& store, graph::LNodeId dummy, bool add_unnecessary_bendpoints);
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::processors::long_edge_joiner
