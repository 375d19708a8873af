#pragma once

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/step.hpp"

namespace morvik::alg_layered::processors::long_edge_joiner {

// Joins the edges through the dummy pairwise (i-th incoming with i-th outgoing) and leaves the
// dummy without edges; the caller takes it out of its layer.
void join_at(graph::LGraphArena& store, graph::LNodeId dummy, bool add_unnecessary_bendpoints);
// Whether an edge leaves the dummy on its west side or enters it on its east side: the piece of a
// chain that graph wrapping turned round to lead it back into the previous row.
bool has_turned_piece(const graph::LGraphArena& store, graph::LNodeId dummy);
// Turns such pieces back (route included), so that the chain runs west to east through the dummy
// again and `join_at` can join it.
void turn_back_pieces(graph::LGraphArena& store, graph::LNodeId dummy);
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::processors::long_edge_joiner
