/*
 * Applies the positions, sizes and routes that options prescribe to the children of one level, and
 * gathers from them the extent that sizes the level's node. For each child the layout places the
 * node, its labels, its ports and their labels, and then hands its edges to process_edge; whatever
 * has no prescribed position stays where it is. Junction points follow in a second pass over the
 * finished routes. An error from an edge ends the layout at once, and changes made up to then
 * remain in the graph.
 */
#include "core/providers/fixed_layout_provider.hpp"

#include "core/duvaved/duvaved.hpp"
#include "core/duvaved/float_ops.hpp"
#include "core/options_gen/core_options.hpp"

namespace morvik::core::providers {

using duvaved::max_ignoring_nan;
using graph::EdgeId;
using graph::KVector;
using graph::NodeId;

namespace fixed {

std::vector<EdgeId> all_outgoing_edges(const graph::RuvGraph& graph, NodeId node) {
    const graph::RuvNode& n = graph.node(node);
    // Works on a copy, so the caller can change edges in the graph while walking the result.
    std::vector<EdgeId> edges = n.outgoing_edges;
    for (graph::PortId port : n.ports) {
        const std::vector<EdgeId>& more = graph.port(port).outgoing_edges;
        edges.insert(edges.end(), more.begin(), more.end());
    }
    return edges;
}

std::vector<EdgeId> all_incoming_edges(const graph::RuvGraph& graph, NodeId node) {
    const graph::RuvNode& n = graph.node(node);
    std::vector<EdgeId> edges = n.incoming_edges;
    for (graph::PortId port : n.ports) {
        const std::vector<EdgeId>& more = graph.port(port).incoming_edges;
        edges.insert(edges.end(), more.begin(), more.end());
    }
    return edges;
}

std::expected<KVector, std::string> process_edge(graph::RuvGraph& graph, EdgeId edge) {
    // Stays false when an end is missing or the first source and first target have different
    // parents. Such an edge still gets its route and label positions, but the returned extent is
    // (0, 0).
    bool counts = false;
    {
        const graph::RuvEdge& e = graph.edge(edge);
        if (!e.sources.empty() && !e.targets.empty()) {
            const NodeId s = graph.shape_node(e.sources.front());
            const NodeId t = graph.shape_node(e.targets.front());
            counts = graph.node(s).parent == graph.node(t).parent;
        }
    }

    // A route of fewer than two points is ignored, and the edge keeps the sections it has.
    if (std::optional<graph::KVectorChain> route = graph.edge(edge).properties.try_get(options_gen::BEND_POINTS);
        route && route->size() >= 2) {
        if (graph.edge(edge).sections.empty()) graph.create_section(edge);
        // Checked after the creation above, so past this line there is exactly one section and
        // front() is valid.
        if (graph.edge(edge).sections.size() > 1) return std::unexpected("FixedLayoutProvider: edge with multiple sections");
        duvaved::apply_vector_chain(graph, *route, graph.edge(edge).sections.front());
    }

    // Starting from zero means that negative coordinates add nothing: a single bend point at (-5,
    // 30) gives (0, 30).
    KVector extent{0.0, 0.0};
    if (counts) {
        for (graph::SectionId section : graph.edge(edge).sections) {
            for (const KVector& p : graph.section(section).bend_points) {
                extent.x = max_ignoring_nan(extent.x, p.x);
                extent.y = max_ignoring_nan(extent.y, p.y);
            }
        }
    }
    for (graph::LabelId label : graph.edge(edge).labels) {
        graph::RuvLabel& l = graph.label(label);
        // The label is moved before it is measured, so the extent covers its new place.
        if (std::optional<KVector> position = l.properties.try_get(POSITION)) {
            l.x = position->x;
            l.y = position->y;
        }
        if (counts) {
            extent.x = max_ignoring_nan(extent.x, l.x + l.width);
            extent.y = max_ignoring_nan(extent.y, l.y + l.height);
        }
    }
    return extent;
}

}  // namespace fixed

std::expected<void, std::string> FixedLayoutProvider::layout(graph::RuvGraph& graph, NodeId level) {
    const options_gen::EdgeRouting routing = graph.node(level).properties.get(options_gen::EDGE_ROUTING);
    KVector extent{0.0, 0.0};
    auto extend = [&](double x, double y) {
        extent.x = max_ignoring_nan(extent.x, x);
        extent.y = max_ignoring_nan(extent.y, y);
    };
    auto place = [](graph::PropertyMap& props, double& x, double& y) {
        if (std::optional<KVector> position = props.try_get(fixed::POSITION)) {
            x = position->x;
            y = position->y;
        }
    };

    const std::vector<NodeId> children = graph.node(level).children;
    for (NodeId child : children) {
        {
            graph::RuvNode& c = graph.node(child);
            if (std::optional<KVector> position = c.properties.try_get(fixed::POSITION)) {
                c.x = position->x;
                c.y = position->y;
                // The minimum size matters only for a child with a prescribed position, and only
                // if both components are positive: a minimum of 40 by 0 leaves the size alone.
                if (c.properties.get(options_gen::NODE_SIZE_CONSTRAINTS).contains(options_gen::SizeConstraint::MINIMUM_SIZE)) {
                    const KVector minimum = c.properties.get(options_gen::NODE_SIZE_MINIMUM);
                    if (minimum.x > 0.0 && minimum.y > 0.0) duvaved::resize_node(graph, child, minimum.x, minimum.y, true, true);
                }
            }
        }
        // Read after the resize, so the extent uses the final size: a child at (20, 10) of 100 by
        // 50 extends the level to (120, 60).
        const graph::RuvNode& c = graph.node(child);
        extend(c.x + c.width, c.y + c.height);
        for (graph::LabelId label : c.labels) {
            graph::RuvLabel& l = graph.label(label);
            place(l.properties, l.x, l.y);
            extend(c.x + l.x + l.width, c.y + l.y + l.height);
        }
        for (graph::PortId port : c.ports) {
            graph::RuvPort& p = graph.port(port);
            place(p.properties, p.x, p.y);
            // Port coordinates are relative to the child and port label coordinates to the port,
            // so offsets add up: child x 20, port x 100 and a label at x 5 of width 30 reach 155.
            const double ax = c.x + p.x;
            const double ay = c.y + p.y;
            extend(ax + p.width, ay + p.height);
            for (graph::LabelId label : p.labels) {
                graph::RuvLabel& l = graph.label(label);
                place(l.properties, l.x, l.y);
                extend(ax + l.x + l.width, ay + l.y + l.height);
            }
        }
        for (EdgeId edge : fixed::all_outgoing_edges(graph, child)) {
            auto e = fixed::process_edge(graph, edge);
            if (!e) return std::unexpected(std::move(e.error()));
            extend(e->x, e->y);
        }
        // What remains for this loop are edges without a source and edges whose source is not a
        // child of this level, such as the level's own node.
        for (EdgeId edge : fixed::all_incoming_edges(graph, child)) {
            const graph::RuvEdge& record = graph.edge(edge);
            if (!record.sources.empty()) {
                const std::optional<NodeId> source_parent = graph.node(graph.shape_node(record.sources.front())).parent;
                // Edges from siblings are handled as outgoing edges of the sibling.
                if (source_parent && *source_parent == level) continue;
            }
            auto e = fixed::process_edge(graph, edge);
            if (!e) return std::unexpected(std::move(e.error()));
            extend(e->x, e->y);
        }
    }

    // A pass of its own, so that the routes of all children are set before junctions are looked
    // for.
    if (routing == options_gen::EdgeRouting::ORTHOGONAL) {
        for (NodeId child : children) {
            for (EdgeId edge : fixed::all_outgoing_edges(graph, child)) {
                auto junctions = duvaved::determine_junction_points(graph, edge);
                if (!junctions) return std::unexpected(std::move(junctions.error()));
                graph::PropertyMap& props = graph.edge(edge).properties;
                if (junctions->empty()) {
                    // Removes a value the edge may already carry, so no outdated junctions stay
                    // behind.
                    props.unset(options_gen::JUNCTION_POINTS);
                } else {
                    props.set(options_gen::JUNCTION_POINTS, std::move(*junctions));
                }
            }
        }
    }

    // Returns only after everything is placed: a fixed graph size keeps the node's size but not
    // its content's old positions.
    if (graph.node(level).properties.get(options_gen::NODE_SIZE_FIXED_GRAPH_SIZE)) return {};
    const graph::Spacing padding = *graph.node(level).properties.get_opt(fixed::PADDING);
    // With the default padding of 15 on each side, an extent of 120 by 60 gives a node of 150 by
    // 90.
    duvaved::resize_node(graph, level, extent.x + padding.left + padding.right, extent.y + padding.top + padding.bottom,
                         true, true);
    return {};
}

}  // namespace morvik::core::providers
