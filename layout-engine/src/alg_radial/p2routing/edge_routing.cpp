/*
 * Draws the edges below a node as straight lines, walking depth first with an explicit stack of
 * nodes and their outgoing edges. It keeps no record of visited nodes, so the edges it follows
 * must form no cycle.
 */
#include "alg_radial/p2routing/edge_routing.hpp"

#include <vector>

#include "alg_radial/util.hpp"
#include "graph/ruv_graph.hpp"

namespace morvik::alg_radial::p2routing {

using graph::EdgeId;
using graph::NodeId;

void route_edges(graph::RuvGraph& graph, NodeId n) {
    struct Frame {
        NodeId node;
        std::vector<EdgeId> edges;
        std::size_t next;
    };
    std::vector<Frame> stack;
    stack.push_back({n, util::all_outgoing_edges(graph, n), 0});
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.edges.size()) {
            stack.pop_back();
            continue;
        }
        const EdgeId e = top.edges[top.next++];
        const NodeId source = top.node;
        graph::RuvEdge& edge = graph.edge(e);
        // A skipped edge is not followed either, so nothing below its target is reached through
        // it.
        if (edge.sources.empty() || edge.sources.front().is_port() || edge.targets.empty()) continue;
        const NodeId target = graph.shape_node(edge.targets.front());
        if (graph.is_hierarchical(e)) continue;
        const util::ClippedLine line = util::clip_centre_line(util::node_box(graph, source), util::node_box(graph, target));
        // Only the first section is kept and rewritten, so a repeated run leaves one section per
        // routed edge.
        if (edge.sections.size() > 1) edge.sections.resize(1);
        graph::RuvEdgeSection& section = graph.section(graph.first_edge_section(e, true));
        section.start = line.start;
        section.end = line.end;
        // May move the frames: top is not used after this.
        stack.push_back({target, util::all_outgoing_edges(graph, target), 0});
    }
}

}  // namespace morvik::alg_radial::p2routing
