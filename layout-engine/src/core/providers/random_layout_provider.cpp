/*
 * Scatters the children of a level over a computed drawing area, then gives each non-hierarchical
 * edge with both ends a section with one to five random bends. All randomness comes from one
 * generator seeded per call, so the order of draws is part of the result: two numbers per child,
 * then for each routed edge the bend count and two numbers per bend. Adding, dropping or
 * reordering a draw changes what follows it. Edges come after all nodes are placed, because their
 * ends are computed from the final boxes.
 */
#include "core/providers/random_layout_provider.hpp"

#include <cmath>
#include <vector>

#include "core/duvaved/duvaved.hpp"
#include "core/duvaved/float_ops.hpp"
#include "core/javacompat/java_random.hpp"
#include "core/providers/fixed_layout_provider.hpp"

namespace morvik::core::providers {

using duvaved::max_ignoring_nan;
using graph::KVector;
using graph::NodeId;

namespace {

// The box of an edge end in the level's coordinates: a node's, or a port's on its node.
struct Box {
    double x, y, width, height;
    KVector centre() const { return {x + width / 2.0, y + height / 2.0}; }
};

Box shape_box(const graph::RuvGraph& graph, graph::ShapeId shape) {
    if (shape.is_port()) {
        // Port coordinates are relative to the node: a port at (100, 20) on a node at (30, 40)
        // yields a box at (130, 60).
        const graph::RuvPort& p = graph.port(shape.as_port());
        const graph::RuvNode& n = graph.node(graph.shape_node(shape));
        return {n.x + p.x, n.y + p.y, p.width, p.height};
    }
    const graph::RuvNode& n = graph.node(shape.as_node());
    return {n.x, n.y, n.width, n.height};
}

double clamp_into(double v, double low, double high) {
    if (v < low) return low;
    if (v > high) return high;
    return v;
}

// The point of the box nearest to `towards`; a point strictly inside the box is moved onto its
// right border (`right`) or its bottom border.
KVector border_point(const Box& box, const KVector& towards, bool right) {
    // For a box from (0, 0) to (10, 10), the point (25, 5) is clamped to (10, 5), which is on the
    // border and stays. The point (4, 5) is strictly inside and becomes (10, 5) with `right`,
    // otherwise (4, 10).
    KVector p{clamp_into(towards.x, box.x, box.x + box.width), clamp_into(towards.y, box.y, box.y + box.height)};
    const bool inside = p.x > box.x && p.x < box.x + box.width && p.y > box.y && p.y < box.y + box.height;
    if (inside) {
        if (right) {
            p.x = box.x + box.width;
        } else {
            p.y = box.y + box.height;
        }
    }
    return p;
}

// A value outside the range lands one unit inside it, not on its limit: with a total of 200, -3
// becomes 1 and 205 becomes 199, while 0 and 200 stay.
double bounded(double v, double total) {
    if (v < 0.0) return 1.0;
    if (v > total) return total - 1.0;
    return v;
}

}  // namespace

std::expected<void, std::string> RandomLayoutProvider::layout(graph::RuvGraph& graph, NodeId level) {
    const std::vector<NodeId> children = graph.node(level).children;
    if (children.empty()) return {};

    graph::PropertyMap& props = graph.node(level).properties;
    std::int32_t seed = *props.get_opt(random::RANDOM_SEED);
    // Zero is also the default, so a graph without a seed gets the same layout on each run.
    if (seed == 0) seed = 1;
    javacompat::JavaRandom rng(seed);
    double aspect = duvaved::rounded_to_float(*props.get_opt(random::ASPECT_RATIO));
    // A ratio that is not a positive finite number (also after the float rounding) would make the
    // area infinite or undefined; the default ratio is used instead, as the box algorithm does.
    if (!(aspect > 0.0) || !std::isfinite(aspect)) aspect = random::ASPECT_RATIO.make_default();
    const double spacing = duvaved::rounded_to_float(*props.get_opt(random::SPACING_NODE_NODE));
    const graph::Spacing padding = *props.get_opt(random::PADDING);

    // Starts at one, so the spacing term below does not vanish when there are no edges.
    double m = 1.0;
    double max_width = 0.0;
    double max_height = 0.0;
    double area = 0.0;
    for (NodeId child : children) {
        m += static_cast<double>(fixed::all_outgoing_edges(graph, child).size());
        const graph::RuvNode& c = graph.node(child);
        max_width = max_ignoring_nan(max_width, c.width);
        max_height = max_ignoring_nan(max_height, c.height);
        area += c.width * c.height;
    }
    const double n = static_cast<double>(children.size());
    // Two children of 30 by 20 with one edge and spacing 15 give 2 * (30 * 15 * 2) + 1200 = 3000,
    // so the root is about 54.8. With a ratio of 1.6 the area is about 87.6 wide and 34.2 high.
    const double root = std::sqrt(n * (((spacing + spacing) * spacing) * m) + area);
    // At least as wide as the widest child, and below as high as the highest, so the free room
    // that scales the random numbers is not negative.
    const double draw_width = max_ignoring_nan(aspect * root, max_width);
    const double draw_height = max_ignoring_nan(root / aspect, max_height);

    for (NodeId child : children) {
        graph::RuvNode& c = graph.node(child);
        c.x = padding.left + rng.next_double() * (draw_width - c.width);
        c.y = padding.top + rng.next_double() * (draw_height - c.height);
    }

    const double total_width = (padding.right + padding.left) + draw_width;
    const double total_height = (padding.top + padding.bottom) + draw_height;

    for (NodeId child : children) {
        for (graph::EdgeId edge : fixed::all_outgoing_edges(graph, child)) {
            // Skipped edges keep their sections and draw no random numbers.
            if (graph.is_hierarchical(edge)) continue;
            const graph::RuvEdge& e = graph.edge(edge);
            if (e.sources.empty() || e.targets.empty()) continue;
            const Box source = shape_box(graph, e.sources.front());
            const Box target = shape_box(graph, e.targets.front());
            // Each end aims at the centre of the other box. When that centre lies inside the box,
            // the source leaves through its right border and the target is entered through its
            // bottom one.
            const KVector s = border_point(source, target.centre(), true);
            const KVector t = border_point(target, source.centre(), false);

            if (graph.edge(edge).sections.empty()) graph.create_section(edge);
            if (graph.edge(edge).sections.size() > 1) return std::unexpected("RandomLayoutProvider: edge with multiple sections");
            graph::RuvEdgeSection& section = graph.section(graph.edge(edge).sections.front());
            section.start = s;
            section.end = t;

            // next_int(5) yields 0 to 4, so there are one to five bends.
            const int k = rng.next_int(5) + 1;
            const double dx = t.x - s.x;
            const double dy = t.y - s.y;
            // The bends divide the line into k + 1 equal steps: from x 0 to x 90 with two bends
            // the step is 30 and the base points lie at 30 and 60.
            const KVector step{dx / static_cast<double>(k + 1), dy / static_cast<double>(k + 1)};
            double length = std::sqrt(dy * dy + dx * dx);
            // Ends more than about 1e154 apart overflow the squares; the length itself is finite.
            if (!std::isfinite(length)) length = std::hypot(dx, dy);
            // Width of the random offset, centred on the base point: a length of 100 gives about
            // 20, so a bend moves by up to 10 either way on each axis. The factor is a widened
            // 32-bit float, which differs slightly from the double 0.2.
            const double r = length * static_cast<double>(0.2f);
            std::vector<KVector> bends;
            bends.reserve(static_cast<std::size_t>(k));
            for (int i = 1; i <= k; ++i) {
                const double px = s.x + static_cast<double>(i) * step.x;
                const double py = s.y + static_cast<double>(i) * step.y;
                const double bx = px + static_cast<double>(rng.next_float()) * r - r / 2.0;
                const double by = py + static_cast<double>(rng.next_float()) * r - r / 2.0;
                bends.push_back({bounded(bx, total_width), bounded(by, total_height)});
            }
            section.bend_points = std::move(bends);
        }
    }

    duvaved::resize_node(graph, level, total_width + padding.left + padding.right, total_height + padding.top + padding.bottom,
                         false, true);
    return {};
}

}  // namespace morvik::core::providers
