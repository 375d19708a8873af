// Compaction: nodes move inward again in fixed steps until one more step would make something
// overlap; whole levels (RADIAL_COMPACTION) or the levels of each first-level subtree separately
// (WEDGE_COMPACTION).
#pragma once

#include <expected>
#include <string>

#include "graph/ids.hpp"

namespace morvik::graph {
class RuvGraph;
}

namespace morvik::alg_radial::util {
class RadialTree;
}

namespace morvik::alg_radial::compaction {

// Runs the compactor of the layout node; aborts when it is NONE. A step of 0 or less moves nothing.
std::expected<void, std::string> process(graph::RuvGraph& graph, graph::NodeId layout_node, util::RadialTree& tree);

}  // namespace morvik::alg_radial::compaction
