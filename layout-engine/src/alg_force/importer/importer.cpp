/*
 * Turns the children of one node into force nodes, edges and labels, and later carries the moved
 * positions back. The path out is one call to import_graph, which fills an arena and a graph
 * listing its records; the path back is apply_layout, which reads those records once their
 * positions are final. The origin ids stored on import are the only link between the two, so
 * apply_layout fails on a record that lacks one. Force nodes are placed by their centre, layout
 * nodes by their top-left corner, and both functions convert between the two.
 */
#include "alg_force/importer/importer.hpp"

#include <algorithm>
#include <unordered_map>

#include "alg_force/force_options.hpp"
#include "core/duvaved/duvaved.hpp"
#include "core/options_gen/core_options.hpp"
#include "core/providers/fixed_layout_provider.hpp"
#include "fail.hpp"
#include "graph/ruv_graph.hpp"

namespace morvik::alg_force::importer {

using graph::KVector;
using graph::NodeId;
namespace core_options = core::options_gen;

// Works in two passes, nodes first and edges second, because an edge may point to a child that
// comes later in the list. An error drops the partly filled result.
std::expected<ImportedGraph, std::string> import_graph(graph::RuvGraph& graph, NodeId node) {
    ImportedGraph result;
    FArena& arena = result.arena;
    FGraph& fgraph = result.graph;
    fgraph.properties.copy_from(graph.node(node).properties);
    fgraph.origin = node;

    const std::vector<NodeId> children = graph.node(node).children;
    std::unordered_map<NodeId, FNodeId> imported;  // only looked up, never iterated
    imported.reserve(children.size());
    for (std::size_t j = 0; j < children.size(); ++j) {
        const graph::RuvNode& child = graph.node(children[j]);
        std::string text = child.labels.empty() ? std::string() : graph.label(child.labels.front()).text;
        const FNodeId id = arena.create_node(std::move(text));
        FNode& f = arena.node(id);
        f.properties.copy_from(child.properties);
        f.origin = children[j];
        // The id has to match the node's place in fgraph.nodes, since the adjacency rows are kept
        // by this id.
        f.id = static_cast<std::int32_t>(j);
        // The centre comes from the real size, not the raised one: a child at x = 10 with width 0
        // gets centre 10 and a box from 9.5 to 10.5.
        f.position = {child.x + child.width / 2.0, child.y + child.height / 2.0};
        f.size = {std::max(child.width, 1.0), std::max(child.height, 1.0)};
        fgraph.nodes.push_back(id);
        imported.emplace(children[j], id);
    }

    for (NodeId child : children) {
        const auto found = imported.find(child);
        if (found == imported.end()) fail("source not imported");
        const FNodeId source = found->second;
        for (graph::EdgeId e : core::providers::fixed::all_outgoing_edges(graph, child)) {
            const graph::RuvEdge& edge = graph.edge(e);
            // Tested before any edge is skipped, so even a self loop or an edge leaving the level
            // fails the import when it has several ends.
            if (edge.sources.size() > 1 || edge.targets.size() > 1) {
                return std::unexpected("Graph must not contain hyperedges.");
            }
            // An edge without a target has no far end to attract; it is left alone like an edge
            // that leaves the level.
            if (edge.targets.empty()) continue;
            const NodeId target_node = graph.shape_node(edge.targets.front());
            // Hierarchical edges have to go before the lookup below, which treats a target outside
            // this level as a failure.
            if (target_node == child || graph.is_hierarchical(e)) continue;
            const auto target = imported.find(target_node);
            if (target == imported.end()) fail("target not imported");

            const FEdgeId f = arena.create_edge(source, target->second);
            arena.edge(f).properties.copy_from(edge.properties);
            arena.edge(f).origin = e;
            fgraph.edges.push_back(f);
            for (graph::LabelId l : edge.labels) {
                const graph::RuvLabel& label = graph.label(l);
                const FLabelId fl = arena.create_label(f, label.text);
                FLabel& flabel = arena.label(fl);
                flabel.properties.copy_from(label.properties);
                flabel.origin = l;
                flabel.size = {std::max(label.width, 1.0), std::max(label.height, 1.0)};
                // Comes after the properties and the size are set, because the placement beside or
                // on the edge's middle depends on them.
                arena.refresh_label_position(fl);
                fgraph.labels.push_back(fl);
            }
        }
    }
    return result;
}

void apply_layout(FArena& arena, const FGraph& fgraph, graph::RuvGraph& graph) {
    if (!fgraph.origin) fail("force graph without origin");
    const NodeId parent = *fgraph.origin;

    FBounds bounds;
    // Labels are left out of the bounds, so they affect neither the shift nor the parent's size.
    for (FNodeId n : fgraph.nodes) bounds.add(arena.node(n).position, arena.node(n).size);
    for (FBendpointId b : fgraph.bendpoints) bounds.add(arena.bendpoint(b).position, arena.bendpoint(b).size);
    const KVector min = bounds.min;
    const KVector max = bounds.max;

    const graph::Spacing padding = *graph.node(parent).properties.get_opt(options::PADDING);
    // Moves the top-left corner of the bounds to the padding: with min.x = -30 and a left padding
    // of 12 the offset is 42, and the leftmost box edge lands at 12.
    const KVector offset{padding.left - min.x, padding.top - min.y};

    for (FNodeId n : fgraph.nodes) {
        const FNode& f = arena.node(n);
        if (!f.origin) fail("force node without origin");
        graph::RuvNode& r = graph.node(*f.origin);
        // Subtracts half of the layout node's own width, the same value the import added, not half
        // of the force node's size, which may have been raised to 1.
        r.x = f.position.x + offset.x - r.width / 2.0;
        r.y = f.position.y + offset.y - r.height / 2.0;
    }

    for (FEdgeId e : fgraph.edges) {
        const FEdge& f = arena.edge(e);
        if (!f.origin) fail("force edge without origin");
        const graph::SectionId s = graph.first_edge_section(*f.origin, true);
        // Leaves the edge with a single section, which then holds the whole route.
        graph.edge(*f.origin).sections.resize(1);
        graph::RuvEdgeSection& section = graph.section(s);
        // The end points are computed from the unshifted arena positions, so the offset is added
        // to each result.
        section.start = arena.edge_source_point(e) + offset;
        for (FBendpointId b : f.bendpoints) section.bend_points.push_back(arena.bendpoint(b).position + offset);
        section.end = arena.edge_target_point(e) + offset;
    }

    for (FLabelId l : fgraph.labels) {
        const FLabel& f = arena.label(l);
        if (!f.origin) fail("force label without origin");
        graph::RuvLabel& r = graph.label(*f.origin);
        // Label positions are top-left corners on both sides, so no half size is taken off here.
        r.x = f.position.x + offset.x;
        r.y = f.position.y + offset.y;
    }

    // Bounds from -30 to 170 with 12 of padding on each side give a width of 224.
    const double width = (max.x - min.x) + padding.left + padding.right;
    const double height = (max.y - min.y) + padding.top + padding.bottom;
    graph::PropertyMap& props = graph.node(parent).properties;
    if (!props.get(core_options::NODE_SIZE_FIXED_GRAPH_SIZE)) {
        core::duvaved::resize_node(graph, parent, width, height, false, true);
    }
    // Written even when the node's size is fixed; in the example above the child area is 224 - 24
    // = 200 wide, the extent of the bounds.
    graph.node(parent).properties.set(core_options::CHILD_AREA_WIDTH, width - (padding.left + padding.right));
    graph.node(parent).properties.set(core_options::CHILD_AREA_HEIGHT, height - (padding.top + padding.bottom));
}

}  // namespace morvik::alg_force::importer
