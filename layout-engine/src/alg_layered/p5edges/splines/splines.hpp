// The spline edge router, phase 5 for the edge routing SPLINES: for every gap between neighbouring
// layers (and the two outer gaps) it creates spline segments for the edges in the gap, orders them
// into routing slots, sizes the gap and places the layers horizontally. The bend points come later,
// from the final spline bend points calculator, which reads the segment store and the edge chains
// this step leaves on the graph.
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

namespace morvik::alg_layered::p5edges::splines {

// Sets every node's x and the graph's width; leaves SPLINE_SEGMENT_STORE on the graph and
// SPLINE_EDGE_CHAIN and SPLINE_ROUTE_START on the first edge of every edge chain. Draws from the
// run's random state to break ties while ordering the segments of a gap.
std::expected<void, std::string> process(graph::LGraphArena& store, graph::LGraphId graph,
                                         core::javacompat::JavaRandom& random);

}  // namespace morvik::alg_layered::p5edges::splines
