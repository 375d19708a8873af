// The structure phase: the Delaunay edges between the nodes' centres.
#pragma once

#include "alg_vovav/graph/graph.hpp"

namespace morvik::alg_vovav::phases {

// Triangulates the initial_vertex points in node order; the edges become the graph's t_edges, or
// are added to the ones it holds (in the new set's order, held edges staying as they are).
void delaunay_triangulation_phase(graph::Graph& graph);

}  // namespace morvik::alg_vovav::phases
