// Edge routing: every tree edge becomes one straight segment between the boxes of its end nodes.
#pragma once

#include "graph/ids.hpp"

namespace morvik::graph {
class RuvGraph;
}

namespace morvik::alg_radial::p2routing {

// Routes the edges leaving n (own and port edges, except those whose first source is a port and
// hierarchical ones) and, depth first, those below their targets.
void route_edges(graph::RuvGraph& graph, graph::NodeId n);

}  // namespace morvik::alg_radial::p2routing
