/*
 * Runs the whole radial layout of one node's children. After the optional sizing it picks a root,
 * builds the tree and settles the radius; then positioning, overlap removal, compaction and
 * rotation move the nodes, the last two only when asked for. The graph size and the edge routes
 * follow from the final places. The steps share the graph and pass results through its coordinates
 * and properties, so their order matters.
 */
#include "alg_radial/provider.hpp"

#include <cmath>

#include "alg_common/nodespacing/node_micro_layout.hpp"
#include "alg_radial/compaction/compaction.hpp"
#include "alg_radial/intermediate/graph_size.hpp"
#include "alg_radial/overlaps/overlap_removal.hpp"
#include "alg_radial/p1position/eades_radial.hpp"
#include "alg_radial/p2routing/edge_routing.hpp"
#include "alg_radial/radial_options.hpp"
#include "alg_radial/rotation/rotation.hpp"
#include "alg_radial/util.hpp"
#include "core/engine/phase_clock.hpp"
#include "core/options_gen/core_options.hpp"

namespace morvik::alg_radial {

using graph::NodeId;

namespace {

constexpr const char* NOT_FINITE = "The radial layout does not fit into finite coordinates.";

// The first child without any incoming edge (at itself or at one of its ports).
std::optional<NodeId> find_root(const graph::RuvGraph& graph, NodeId node) {
    // With several candidates the first in child order wins. No children, or a cycle through all
    // of them, gives no root, which the caller reports as not a tree.
    for (NodeId child : graph.node(node).children) {
        if (util::all_incoming_edges(graph, child).empty()) return child;
    }
    return std::nullopt;
}

// Whether the children's places, the node's size and the routed sections are all finite numbers.
bool all_finite(const graph::RuvGraph& graph, NodeId node) {
    const auto finite = [](double v) { return std::isfinite(v); };
    const graph::RuvNode& n = graph.node(node);
    if (!finite(n.width) || !finite(n.height)) return false;
    for (NodeId child : n.children) {
        const graph::RuvNode& c = graph.node(child);
        if (!finite(c.x) || !finite(c.y)) return false;
    }
    for (graph::EdgeId e : n.contained_edges) {
        const graph::RuvEdge& edge = graph.edge(e);
        // Edges that routing skipped may have no section; that is no error.
        if (edge.sections.empty()) continue;
        const graph::RuvEdgeSection& s = graph.section(edge.sections.front());
        if (!finite(s.start.x) || !finite(s.start.y) || !finite(s.end.x) || !finite(s.end.y)) return false;
    }
    return true;
}

}  // namespace

// The first failing step ends the run with its message. Changes made up to then, such as sizes,
// the stored radius or moved nodes, stay in the graph.
std::expected<void, std::string> RadialLayoutProvider::layout(graph::RuvGraph& graph, NodeId node) {
    if (!graph.node(node).properties.get(core::options_gen::OMIT_NODE_MICRO_LAYOUT)) {
        if (auto sized = alg_common::nodespacing::execute_node_micro_layout(graph, node); !sized) return sized;
    }

    // The radial steps work on the arena graph itself: everything after the sizing is theirs.
    const core::PhaseClock::Scope phases;
    const std::optional<NodeId> root = find_root(graph, node);
    if (!root) return std::unexpected(util::NOT_A_TREE);
    auto tree = util::RadialTree::build(graph, *root);
    if (!tree) return std::unexpected(tree.error());

    graph::PropertyMap& props = graph.node(node).properties;
    double radius = props.get(options::RADIUS);
    // A radius of 0, the default, stands for one derived from the children's sizes.
    if (radius == 0.0) radius = util::find_largest_node_in_graph(graph, node);
    // Stored back because the positioning phase reads the radius from the properties, not from an
    // argument.
    props.set(options::RADIUS, radius);

    if (auto placed = p1position::process(graph, node, *tree); !placed) return placed;
    if (auto separated = overlaps::process(graph, node, *tree); !separated) return separated;
    if (graph.node(node).properties.get(options::COMPACTOR) != options::CompactionStrategy::NONE) {
        if (auto compacted = compaction::process(graph, node, *tree); !compacted) return compacted;
    }
    // Rotation turns about the origin, where positioning put the root's centre.
    if (graph.node(node).properties.get(options::ROTATE)) {
        if (auto turned = rotation::process(graph, node, *root); !turned) return turned;
    }
    intermediate::calculate_graph_size(graph, node, *root);
    // The lines are clipped at the node boxes, so routing has to follow the steps that move nodes.
    p2routing::route_edges(graph, *root);
    if (graph.node(node).properties.get(options::ROTATION_OUTGOING_EDGE_ANGLES)) {
        intermediate::edge_angle_calculator(graph, node, *root);
    }
    // A radius, size or angle too large (or not a number) leaves coordinates that are no numbers.
    if (!all_finite(graph, node)) return std::unexpected(NOT_FINITE);
    return {};
}

}  // namespace morvik::alg_radial
