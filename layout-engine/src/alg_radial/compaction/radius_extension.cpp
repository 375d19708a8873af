/*
 * Single tests and single moves on nodes in the graph: a pair is read directly, while a level goes
 * through a `MovingLevel` built for that one call around the root's present centre, so nothing
 * carries over between calls.
 */
#include "alg_radial/compaction/radius_extension.hpp"

#include "alg_radial/compaction/moving_level.hpp"
#include "graph/ruv_graph.hpp"

namespace morvik::alg_radial::compaction {

using graph::NodeId;

namespace {

graph::KVector centre(const graph::RuvNode& n) {
    return {n.x + n.width / 2.0, n.y + n.height / 2.0};
}

}  // namespace

bool RadiusExtension::overlap(const graph::RuvGraph& graph, NodeId a, NodeId b) const {
    const graph::RuvNode& na = graph.node(a);
    const graph::RuvNode& nb = graph.node(b);
    return boxes_overlap(na.x, na.y, na.width, na.height, nb.x, nb.y, nb.width, nb.height, spacing);
}

bool RadiusExtension::neighbours_overlap(const graph::RuvGraph& graph, std::span<const NodeId> level,
                                         bool separable_only) const {
    MovingLevel boxes(graph, level, centre(graph.node(root)));
    return boxes.neighbours_overlap(spacing, separable_only);
}

bool RadiusExtension::contract_layer(graph::RuvGraph& graph, std::span<const NodeId> level, bool inward) const {
    MovingLevel boxes(graph, level, centre(graph.node(root)));
    const bool changed = boxes.move(static_cast<double>(step), inward);
    // The move touched only copies; without this the graph would keep the old places while the
    // answer reported a change.
    boxes.write_back(graph);
    return changed;
}

}  // namespace morvik::alg_radial::compaction
