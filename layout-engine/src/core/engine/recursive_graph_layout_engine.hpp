// Lays out a hierarchical arena graph by running one algorithm per hierarchy level, bottom-up.
#pragma once

#include <expected>
#include <string>
#include <vector>

#include "core/registry/algorithm_registry.hpp"
#include "graph/ids.hpp"
#include "graph/ruv_graph.hpp"

namespace morvik::core {

// Whether every source and target of the edge stands for one node (a port for its node); an edge
// without ends is no self loop.
bool is_self_loop(const graph::RuvGraph& graph, graph::EdgeId edge);

// The path of a node for messages: identifiers (or "#" and the index) from the root down, joined
// by " > ".
std::string node_path(const graph::RuvGraph& graph, graph::NodeId node);

class RecursiveGraphLayoutEngine {
public:
    explicit RecursiveGraphLayoutEngine(const AlgorithmRegistry& registry) : registry_(registry) {}

    // Resolves the algorithm of the root and every descendant, then lays out the whole graph.
    std::expected<void, std::string> layout(graph::RuvGraph& graph) const;

    // Lays out the node and everything below it that is laid out separately. Returns the node's
    // inside self loops that the level above must still move by the node's position.
    std::expected<std::vector<graph::EdgeId>, std::string> layout_recursively(graph::RuvGraph& graph,
                                                                              graph::NodeId node) const;

    // Moves each inside self loop's first section (and its junction points) by its node's position.
    static void post_process_inside_self_loops(graph::RuvGraph& graph, const std::vector<graph::EdgeId>& edges);

private:
    std::expected<void, std::string> resolve(graph::RuvGraph& graph) const;

    const AlgorithmRegistry& registry_;
};

}  // namespace morvik::core
