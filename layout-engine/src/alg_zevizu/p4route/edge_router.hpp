// Phase 4: edge routes, stored as each tree edge's bend-point list (start point to end point).
#pragma once

#include <vector>

#include "alg_zevizu/graph/t_graph.hpp"
#include "core/options_gen/core_enums.hpp"

namespace morvik::alg_zevizu::p4route {

using graph::TArena;
using graph::TEdgeId;
using graph::TGraph;
using graph::TNodeId;

// Routes every edge of the component by its routing mode: NONE leaves every list as it is,
// MIDDLE_TO_MIDDLE draws straight lines between the node centres, AVOID_OVERLAP (the default) runs
// edges orthogonally between levels, through gaps of skipped levels and around the drawing.
void process(TArena& arena, const TGraph& graph);

// Puts the source's centre in front of the edge's list and the target's centre behind it, then
// cuts the two end points at the node borders.
void middle_to_middle_edge_route(TArena& arena, TEdgeId edge);

// The edge collections of the overlap-avoiding router: a node's edges to (from) other tree levels,
// one per pair of end nodes, sorted by their other end's x. Built once per component.
class EdgeCollector {
public:
    EdgeCollector(const TArena& arena, const TGraph& graph);
    // Edges leaving the node (none for the node that root processing put above several roots).
    std::vector<TEdgeId> outgoing(TNodeId node);
    std::vector<TEdgeId> incoming(TNodeId node);

private:
    std::vector<TEdgeId> collect(TNodeId node, bool out);

    const TArena& arena_;
    std::size_t count_;
    std::vector<TEdgeId> edges_;
    // Per position in the component's edge list: the numbers of the edge's source and target,
    // whether both lie on one tree level, and their x (neither changes while edges are routed).
    std::vector<std::uint32_t> source_;
    std::vector<std::uint32_t> target_;
    std::vector<std::uint8_t> same_level_;
    std::vector<double> source_x_;
    std::vector<double> target_x_;
    // Positions in the edge list of each node's edges, by source and by target: node k's run is
    // [first[k], first[k + 1]) of the list, in edge-list order.
    std::vector<std::uint32_t> source_first_;
    std::vector<std::uint32_t> by_source_;
    std::vector<std::uint32_t> target_first_;
    std::vector<std::uint32_t> by_target_;
    std::vector<std::uint8_t> seen_;
};

// The middle step of overlap-avoiding routing: edges that skip levels pass gaps of the levels
// between, edges within a level run straight, edges back to an earlier level run around the drawing.
void avoid_overlap_special_edges(TArena& arena, const TGraph& graph);

}  // namespace morvik::alg_zevizu::p4route
