// The connected components of one level's children. An edge end at a port stands for the port's
// node; children linked through edges to the same port of the parent belong together.
#pragma once

#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "graph/ids.hpp"
#include "graph/ruv_graph.hpp"

namespace morvik::alg_ridiv::transform {

// The nodes standing for an edge's first source and first target; nothing for an edge that lacks
// either. Aborts "port without parent node" for a parentless port.
std::optional<std::pair<graph::NodeId, graph::NodeId>> edge_end_nodes(const graph::RuvGraph& graph,
                                                                      graph::EdgeId edge);

// Whether both nodes have no parent or the same parent node.
bool same_parent(const graph::RuvGraph& graph, graph::NodeId a, graph::NodeId b);

// The nodes inside the port's node that edges at the port reach: for each incoming, then outgoing
// edge with an end inside the node, the other end; each node once.
std::vector<graph::NodeId> inner_neighbors_of_port(const graph::RuvGraph& graph, graph::PortId port);

using Adjacency = std::unordered_map<graph::NodeId, std::vector<graph::NodeId>>;

// Appends to `component` (and marks in `visited`) the nodes reached from `start` in depth-first
// preorder, neighbours in list order; an explicit stack instead of recursion.
void dfs(graph::NodeId start, const Adjacency& adjacency, std::unordered_set<graph::NodeId>& visited,
         std::vector<graph::NodeId>& component);

// The components of the parent's children, each in depth-first preorder, in the order of their
// first child.
std::vector<std::vector<graph::NodeId>> split(const graph::RuvGraph& graph, graph::NodeId parent);

}  // namespace morvik::alg_ridiv::transform
