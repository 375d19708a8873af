// Overlap removal: the levels of the tree move outward, one after the other, until no two
// neighbours of a level overlap; every deeper level first moves out as far as the level above did.
#pragma once

#include <expected>
#include <string>
#include <vector>

#include "graph/ids.hpp"

namespace morvik::graph {
class RuvGraph;
}

namespace morvik::alg_radial::util {
class RadialTree;
}

namespace morvik::alg_radial::overlaps {

std::expected<void, std::string> process(graph::RuvGraph& graph, graph::NodeId layout_node, util::RadialTree& tree);

}  // namespace morvik::alg_radial::overlaps
