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

// Turns the drawing about the origin. With the additional wedge space asked for, a root whose own
// edges do not give two node targets turns by the target angle alone; the call always succeeds.
std::expected<void, std::string> process(graph::RuvGraph& graph, graph::NodeId layout_node, graph::NodeId root);

}  // namespace morvik::alg_radial::rotation
