// The import of one hierarchy level into a force graph and the write-back of the laid-out result.
#pragma once

#include <expected>
#include <string>

#include "alg_force/graph/f_graph.hpp"

namespace morvik::graph {
class RuvGraph;
}

namespace morvik::alg_force::importer {

struct ImportedGraph {
    FArena arena;
    FGraph graph;
};

// The children of `node` as force nodes (centres and sizes of at least 1 x 1), the edges between
// them (self loops and edges leaving the level skipped) with their labels. Fails with "Graph must
// not contain hyperedges." when an edge of a child has several sources or targets.
std::expected<ImportedGraph, std::string> import_graph(graph::RuvGraph& graph, graph::NodeId node);

// Writes node positions, straight edge sections through the bend points, label positions and the
// layout node's size (unless it is fixed) and child area back, shifted by the padding.
void apply_layout(FArena& arena, const FGraph& fgraph, graph::RuvGraph& graph);

}  // namespace morvik::alg_force::importer
