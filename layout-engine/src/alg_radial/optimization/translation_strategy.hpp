// The costs by which the positioning picks the best of its start angles; lower is better.
#pragma once

#include "alg_radial/radial_options.hpp"
#include "graph/ids.hpp"

namespace morvik::graph {
class RuvGraph;
}

namespace morvik::alg_radial::optimization {

// The cost of the current placement around the root. Never called with NONE (aborts).
double evaluate(options::RadialTranslationStrategy strategy, graph::RuvGraph& graph, graph::NodeId root);

}  // namespace morvik::alg_radial::optimization
