/*
 * Scores the current placement by one of three measures, which `evaluate` picks from the strategy.
 * Both length measures sum over the root's edge targets, while the crossing measure compares pairs
 * of the root's successors. The length measures only read the graph; the crossing measure also
 * writes the POSITION property of the successors, so the graph has to be passed as mutable.
 */
#include "alg_radial/optimization/translation_strategy.hpp"

#include <cstdint>
#include <vector>

#include "alg_radial/util.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"
#include "graph/ruv_graph.hpp"

namespace morvik::alg_radial::optimization {

using graph::EdgeId;
using graph::KVector;
using graph::NodeId;

namespace {

// The ends of the root's edges (own and port edges) that have a target, as nodes.
std::vector<NodeId> edge_targets(const graph::RuvGraph& graph, NodeId root) {
    // One entry per edge: a node reached by two edges appears twice and weighs twice in the sums.
    std::vector<NodeId> targets;
    for (EdgeId e : util::all_outgoing_edges(graph, root)) {
        const graph::RuvEdge& edge = graph.edge(e);
        if (!edge.targets.empty()) targets.push_back(graph.shape_node(edge.targets.front()));
    }
    return targets;
}

// Total length of the centre lines between the root and its edges' targets outside both boxes.
double edge_length(const graph::RuvGraph& graph, NodeId root) {
    const util::Box source = util::node_box(graph, root);
    double cost = 0.0;
    for (NodeId target : edge_targets(graph, root)) {
        const util::ClippedLine line = util::clip_centre_line(source, util::node_box(graph, target));
        cost += (line.end - line.start).length();
    }
    return cost;
}

// Total distance of the targets' centres from the root corner point shifted by their positions.
double edge_length_by_position(const graph::RuvGraph& graph, NodeId root) {
    const graph::RuvNode& r = graph.node(root);
    double cost = 0.0;
    for (NodeId target : edge_targets(graph, root)) {
        const KVector p = graph.node(target).properties.try_get(core::options_gen::POSITION).value_or(KVector{});
        // The factors put the anchor at the middle of the root's lower edge: a root at (0, 0) of
        // size 40 by 20 and a target position of (5, 0) give (25, 20).
        const KVector point{r.x + p.x + 0.5 * r.width, r.y + p.y + 1.0 * r.height};
        cost += util::node_box(graph, target).centre().distance(point);
    }
    return cost;
}

// The number of pairs of the root's successors whose lines from their centres to their shifted
// positions cross (an undefined crossing counts).
double crossings_by_position(graph::RuvGraph& graph, NodeId root) {
    const std::vector<NodeId> level = util::get_successors(graph, root);
    const graph::RuvNode& r = graph.node(root);
    const double c = r.x + 0.5 * r.width;
    const auto shifted = [&](NodeId n) {
        graph::PropertyMap& props = graph.node(n).properties;
        const KVector p = props.try_get(core::options_gen::POSITION).value_or(KVector{}) + KVector{c, c};
        props.set(core::options_gen::POSITION, p);
        return p;
    };
    std::uint32_t crossings = 0;
    for (std::size_t i = 0; i < level.size(); ++i) {
        for (std::size_t j = i + 1; j < level.size(); ++j) {
            const KVector a = util::node_box(graph, level[i]).centre();
            const KVector b = util::node_box(graph, level[j]).centre();
            const KVector pa = shifted(level[i]);
            const KVector pb = shifted(level[j]);
            // Each line is written as y = m * x + b. Centres (0, 0) and (0, 4) with shifted
            // positions (4, 4) and (4, 0) give slopes 1 and -1, intercepts 0 and 4, and x = 2,
            // which counts as a crossing.
            const double m1 = (a.y - pa.y) / (a.x - pa.x);
            const double b1 = a.y - a.x * m1;
            const double m2 = (b.y - pb.y) / (b.x - pb.x);
            const double b2 = b.y - b.x * m2;
            const double x = (b1 - b2) / (m2 - m1);
            // Testing x is enough, as the point lies on both lines; the strict comparisons make a
            // touch at an end count. Distinct lines of equal finite slope give an infinite x and
            // are apart, while a NaN x, as from one vertical line, fails every comparison and
            // counts.
            const bool apart = (x > pa.x && x > a.x) || (pa.x > x && a.x > x) || (x > pb.x && x > b.x) ||
                               (pb.x > x && b.x > x);
            if (!apart) ++crossings;
        }
    }
    return static_cast<double>(static_cast<std::int32_t>(crossings));
}

}  // namespace

double evaluate(options::RadialTranslationStrategy strategy, graph::RuvGraph& graph, NodeId root) {
    switch (strategy) {
        case options::RadialTranslationStrategy::EDGE_LENGTH:
            return edge_length(graph, root);
        case options::RadialTranslationStrategy::EDGE_LENGTH_BY_POSITION:
            return edge_length_by_position(graph, root);
        case options::RadialTranslationStrategy::CROSSING_MINIMIZATION_BY_POSITION:
            return crossings_by_position(graph, root);
        case options::RadialTranslationStrategy::NONE:
            break;
    }
    // Reached for NONE and for values outside the enumeration; no return follows, so `fail` must
    // not come back.
    fail("radial placement cost evaluated without a criterion");
}

}  // namespace morvik::alg_radial::optimization
