#include "alg_radial/rotation/rotation.hpp"

#include <cmath>
#include <optional>

#include "alg_radial/radial_options.hpp"
#include "graph/ruv_graph.hpp"

namespace morvik::alg_radial::rotation {

using graph::KVector;
using graph::NodeId;

namespace {

constexpr double PI = 3.141592653589793;
constexpr double TWO_PI = 6.283185307179586;

// The centre of the node at the edge's first target, when that is a node.
std::optional<KVector> target_centre(const graph::RuvGraph& graph, graph::EdgeId edge) {
    const graph::RuvEdge& e = graph.edge(edge);
    if (e.targets.empty() || !e.targets.front().is_node()) return std::nullopt;
    const graph::RuvNode& n = graph.node(e.targets.front().as_node());
    return KVector{n.x + n.width / 2.0, n.y + n.height / 2.0};
}

// The turn that centres the gap between the root's last and first edge targets on the target angle.
// A root without edges of its own, or whose first or last edge ends at no node, has no such gap:
// the drawing then turns by the target angle alone.
double wedge_turn(const graph::RuvGraph& graph, NodeId root, double target) {
    const std::vector<graph::EdgeId>& edges = graph.node(root).outgoing_edges;
    if (edges.empty()) return target;
    const std::optional<KVector> a = target_centre(graph, edges.back());
    const std::optional<KVector> b = target_centre(graph, edges.front());
    if (!a || !b) return target;
    double alpha = std::acos((a->x * b->x + a->y * b->y) / (a->length() * b->length()));
    // A target centre on the origin leaves the angle between them undefined.
    if (std::isnan(alpha)) return target;
    if (alpha == 0.0) alpha = TWO_PI;
    double beta = std::atan2(a->y, a->x);
    if (beta <= 0.0) beta = beta + TWO_PI;
    double t = target;
    if (t <= 0.0) t = t + TWO_PI;
    return PI - (alpha / 2.0 + (beta - t));
}

}  // namespace

std::expected<void, std::string> process(graph::RuvGraph& graph, NodeId layout_node, NodeId root) {
    graph::PropertyMap& props = graph.node(layout_node).properties;
    const double target = props.get(options::ROTATION_TARGET_ANGLE);
    double theta = target;
    if (props.get(options::ROTATION_COMPUTE_ADDITIONAL_WEDGE_SPACE)) theta = wedge_turn(graph, root, target);
    const double cos_t = std::cos(theta);
    const double sin_t = std::sin(theta);
    for (NodeId child : graph.node(layout_node).children) {
        graph::RuvNode& n = graph.node(child);
        const double cx = n.x + n.width / 2.0;
        const double cy = n.y + n.height / 2.0;
        const double rx = cos_t * cx - sin_t * cy;
        const double ry = cos_t * cy + sin_t * cx;
        n.x = rx - n.width / 2.0;
        n.y = ry - n.height / 2.0;
    }
    return {};
}

}  // namespace morvik::alg_radial::rotation
