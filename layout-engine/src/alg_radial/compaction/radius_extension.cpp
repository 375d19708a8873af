#include "alg_radial/compaction/radius_extension.hpp"

#include <cmath>
#include <vector>

#include "graph/ruv_graph.hpp"

namespace morvik::alg_radial::compaction {

using graph::KVector;
using graph::NodeId;

namespace {

KVector centre(const graph::RuvNode& n) {
    return {n.x + n.width / 2.0, n.y + n.height / 2.0};
}

// Moves one node by `step` along its ray from `origin`; a node on the origin stays. Answers the
// node's offset from the origin before and after the move.
struct Moved {
    KVector before, after;
    bool moved;
};

Moved move_node(graph::RuvNode& n, const KVector& origin, double step, bool inward) {
    const KVector before = centre(n) - origin;
    double x = n.x;
    double y = n.y;
    if (!step_along_ray(x, y, n.width, n.height, origin.x, origin.y, step, inward)) return {before, before, false};
    const bool moved = x != n.x || y != n.y;
    n.x = x;
    n.y = y;
    return {before, centre(n) - origin, moved};
}

}  // namespace

bool RadiusExtension::overlap(const graph::RuvGraph& graph, NodeId a, NodeId b) const {
    const graph::RuvNode& na = graph.node(a);
    const graph::RuvNode& nb = graph.node(b);
    return boxes_overlap(na.x, na.y, na.width, na.height, nb.x, nb.y, nb.width, nb.height, spacing);
}

bool RadiusExtension::neighbours_overlap(const graph::RuvGraph& graph, std::span<const NodeId> level,
                                         bool separable_only) const {
    const std::size_t n = level.size();
    if (n < 2) return false;
    for (std::size_t i = 0; i < n; ++i) {
        const NodeId a = level[i];
        const NodeId b = level[i + 1 == n ? 0 : i + 1];
        if (!overlap(graph, a, b)) continue;
        if (separable_only && centre(graph.node(a)) == centre(graph.node(b))) continue;
        return true;
    }
    return false;
}

bool RadiusExtension::contract_layer(graph::RuvGraph& graph, std::span<const NodeId> level, bool inward) const {
    const KVector origin = centre(graph.node(root));
    bool changed = false;
    for (NodeId n : level) changed |= move_node(graph.node(n), origin, static_cast<double>(step), inward).moved;
    return changed;
}

bool RadiusExtension::try_contract_inward(graph::RuvGraph& graph, std::span<const NodeId> level) const {
    const KVector origin = centre(graph.node(root));
    std::vector<KVector> saved;
    saved.reserve(level.size());
    bool changed = false;
    bool crossed = false;
    for (NodeId n : level) {
        graph::RuvNode& node = graph.node(n);
        saved.push_back({node.x, node.y});
        const Moved m = move_node(node, origin, static_cast<double>(step), true);
        if (m.before.x == 0.0 && m.before.y == 0.0) continue;
        changed |= m.moved;
        // Still strictly on the same side of the centre as before.
        if (!(m.before.x * m.after.x + m.before.y * m.after.y > 0.0)) crossed = true;
    }
    if (changed && !crossed) return true;
    for (std::size_t i = level.size(); i-- > 0;) {
        graph::RuvNode& node = graph.node(level[i]);
        node.x = saved[i].x;
        node.y = saved[i].y;
    }
    return false;
}

}  // namespace morvik::alg_radial::compaction
