// The polyline edge router, phase 5 for the edge routing POLYLINE: places the layers from left to
// right, bends edges at the layer borders at their ports' heights and widens each gap by the largest
// vertical distance an edge covers in it.
#pragma once

#include <expected>
#include <string>

#include "alg_layered/graph/ids.hpp"

namespace morvik::alg_layered::graph {
class LGraphArena;
}

namespace morvik::alg_layered::p5edges::polyline {
// Sets every node's x, the graph's width, the edges' bend points and junction points. Never fails.
std::expected<void, std::string> process(graph::LGraphArena& store, graph::LGraphId graph);
// The largest vertical span of the layer's in-layer edges that leave a WEST port (NaN spans ignored).
double calculate_west_in_layer_edge_y_diff(const graph::LGraphArena& store, graph::LayerId layer);
}  // namespace morvik::alg_layered::p5edges::polyline
