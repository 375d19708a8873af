// Rotation: every child of the layout node turns about the origin by the target angle, or, with the
// additional wedge space, by the angle that puts the gap between the root's first and last edge
// targets at the target angle.
#pragma once

#include <expected>
#include <string>

#include "graph/ids.hpp"

namespace morvik::graph {
class RuvGraph;
}

namespace morvik::alg_radial::rotation {

// Fails with "root has no outgoing edges" or "expected an RuvNode edge target" when the additional
// wedge space is asked for and the root's own edges do not give two node targets.
std::expected<void, std::string> process(graph::RuvGraph& graph, graph::NodeId layout_node, graph::NodeId root);

}  // namespace morvik::alg_radial::rotation
