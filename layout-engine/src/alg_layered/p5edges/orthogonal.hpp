// The orthogonal edge router, phase 5 for the edge routings ORTHOGONAL and UNDEFINED: walks the
// layers from left to right, places each layer's nodes horizontally, routes the edges of every gap
// with one orthogonal routing generator and makes each gap as wide as its routing slots need.
#pragma once

#include <expected>
#include <string>

#include "alg_layered/graph/ids.hpp"

namespace morvik::core::javacompat {
class JavaRandom;
}

namespace morvik::alg_layered::graph {
class LGraphArena;
}

namespace morvik::alg_layered::p5edges::orthogonal {

// Sets every node's x, the graph's width, the edges' bend points and junction points. Draws from the
// run's random state only to break cycles between hyperedge segments. Never fails.
std::expected<void, std::string> process(graph::LGraphArena& store, graph::LGraphId graph,
                                         core::javacompat::JavaRandom& random);

// Sets the x of every node of the layer, whose left border lies at x_offset: by the node's alignment,
// or else by the share of its ports with outgoing edges, kept inside the layer with its margins.
void place_nodes_horizontally(graph::LGraphArena& store, graph::LayerId layer, double x_offset);

}  // namespace morvik::alg_layered::p5edges::orthogonal
