/*
 * Fits the layout node around its children and records the directions of the root's edges. The
 * sizing gathers the children's bounds, widens them by the padding and optional centring, and only
 * then shifts the children and stores the results. The edge pass uses coordinate differences
 * alone, so a common shift of the drawing leaves its angles unchanged.
 */
#include "alg_radial/intermediate/graph_size.hpp"

#include <cmath>

#include "alg_radial/radial_options.hpp"
#include "core/duvaved/float_ops.hpp"
#include "core/options_gen/core_options.hpp"
#include "graph/ruv_graph.hpp"

namespace morvik::alg_radial::intermediate {

using core::duvaved::max_ignoring_nan;
using core::duvaved::min_ignoring_nan;
using graph::KVector;
using graph::NodeId;
namespace opt = core::options_gen;

namespace {

// Centres the root's point c on one axis: the size grows on the side nearer to c.
void centre_axis(double c, double& size, double& offset) {
    // Both c and size count from offset, so d is the room beyond c: size 100 and c = 70 give d =
    // 30 and a new size of 140.
    const double d = size - c;
    if (d < size / 2.0) {
        size = size + (c - d);
    } else {
        size = size + (d - c);
        // Growth on the low side moves the offset too: size 100 and c = 30 give size 140 and an
        // offset 40 lower, from which c is 70.
        offset = offset - (d - c);
    }
}

}  // namespace

void calculate_graph_size(graph::RuvGraph& graph, NodeId layout_node, NodeId root) {
    KVector min{1.7976931348623157e308, 1.7976931348623157e308};
    KVector max{4.9e-324, 4.9e-324};
    for (NodeId child : graph.node(layout_node).children) {
        graph::RuvNode& c = graph.node(child);
        const graph::Spacing m = c.properties.get_opt(opt::MARGINS).value_or(graph::Spacing{});
        min.x = min_ignoring_nan(min.x, c.x - m.left);
        min.y = min_ignoring_nan(min.y, c.y - m.top);
        max.x = max_ignoring_nan(max.x, c.x + c.width + m.right);
        max.y = max_ignoring_nan(max.y, c.y + c.height + m.bottom);
    }
    graph::PropertyMap& props = graph.node(layout_node).properties;
    const graph::Spacing p = props.get_opt(opt::PADDING).value_or(graph::Spacing{});
    KVector size = (max - min) + KVector{p.left + p.right, p.top + p.bottom};
    KVector offset = min - KVector{p.left, p.top};

    if (props.get(options::CENTER_ON_ROOT)) {
        graph::RuvNode& r = graph.node(root);
        const graph::Spacing m = r.properties.get_opt(opt::MARGINS).value_or(graph::Spacing{});
        centre_axis(r.x + r.width / 2.0 + (m.left + m.right) / 2.0 - offset.x, size.x, offset.x);
        centre_axis(r.y + r.height / 2.0 + (m.top + m.bottom) / 2.0 - offset.y, size.y, offset.y);
    }

    // Shifting waits until centring has settled the offset. Without centring, a leftmost edge at 5
    // and a left padding of 12 give offset -7, so that edge lands at 12.
    for (NodeId child : graph.node(layout_node).children) {
        graph::RuvNode& c = graph.node(child);
        c.x = c.x - offset.x;
        c.y = c.y - offset.y;
    }
    graph::RuvNode& node = graph.node(layout_node);
    // A fixed size keeps the node's own width and height, yet the child area still follows the
    // computed size.
    if (!node.properties.get(opt::NODE_SIZE_FIXED_GRAPH_SIZE)) {
        node.width = size.x;
        node.height = size.y;
    }
    node.properties.set(opt::CHILD_AREA_WIDTH, size.x - (p.left + p.right));
    node.properties.set(opt::CHILD_AREA_HEIGHT, size.y - (p.top + p.bottom));
}

void edge_angle_calculator(graph::RuvGraph& graph, NodeId /*layout_node*/, NodeId root) {
    const std::vector<graph::EdgeId> edges = graph.node(root).outgoing_edges;
    for (graph::EdgeId e : edges) {
        const graph::RuvEdge& edge = graph.edge(e);
        // A hierarchical edge that routing skipped may have no section to read.
        if (edge.sections.empty() || edge.targets.empty()) continue;
        const graph::RuvEdgeSection& s = graph.section(edge.sections.front());
        const double angle = std::atan2(s.end.y - s.start.y, s.end.x - s.start.x);
        // When edges share a first target, the last one in the root's order sets the angle.
        graph.shape_properties(edge.targets.front()).set(options::ROTATION_TARGET_ANGLE, angle);
    }
}

}  // namespace morvik::alg_radial::intermediate
