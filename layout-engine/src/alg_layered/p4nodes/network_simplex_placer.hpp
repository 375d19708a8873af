// The working state of the network simplex node placer, shared by its two files: the auxiliary
// graph whose layers are y coordinates, the auxiliary nodes and edges that stand for the layered
// nodes, ports and edges, and the state of the straight-edge steps.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "alg_common/networksimplex/n_graph.hpp"
#include "alg_layered/graph/ids.hpp"
#include "alg_layered/options/layered_enums.hpp"
#include "alg_layered/step.hpp"

namespace morvik::alg_layered::p4nodes::network_simplex_placer {

using alg_common::networksimplex::NEdgeId;
using alg_common::networksimplex::NGraph;
using alg_common::networksimplex::NNodeId;

struct NodeRep {
    graph::LNodeId node;
    // Layer = the node's top y; for a flexible node the tail's layer is its bottom, else tail = head.
    NNodeId head;
    NNodeId tail;
    bool is_flexible = false;
};

// The two auxiliary edges of a layered edge between layers, from its auxiliary node to the
// auxiliary nodes of its source and of its target port.
struct EdgeRep {
    NEdgeId left;
    NEdgeId right;
};

struct Placer {
    NGraph graph;
    // By the node numbers and edge numbers of the placement.
    std::vector<std::optional<NodeRep>> node_reps;
    std::vector<std::optional<EdgeRep>> edge_reps;
    std::vector<std::int32_t> path_state;
    std::vector<std::vector<graph::LEdgeId>> two_paths;
    std::vector<std::uint8_t> crossing;
    std::vector<NEdgeId> space_permits_edges;
    // By port index: the auxiliary node that stands for the port.
    std::vector<std::optional<NNodeId>> port_nodes;
    // By auxiliary node index: the layered node a head or tail stands for.
    std::vector<std::optional<graph::LNodeId>> node_of;
    // By node number: the node's place in its layer.
    std::vector<std::int32_t> position;

    NNodeId add_node(std::optional<graph::LNodeId> of = std::nullopt);
    NNodeId port_node(graph::LPortId port) const;
    const NodeRep& rep(const graph::LGraphArena& store, graph::LNodeId node) const;
    const EdgeRep& edge_rep(const graph::LGraphArena& store, graph::LEdgeId edge) const;
    std::int32_t layer(NNodeId node) const { return graph.node(node).layer; }
};

// Both ports exist, both have a node, and it is the same node.
bool is_self_loop(const graph::LGraphArena& store, graph::LEdgeId edge);

options_gen::NodeFlexibility get_node_flexibility(const graph::LGraphArena& store, graph::LNodeId node);
bool is_flexible_node(graph::LGraphArena& store, graph::LNodeId node);

// Layer(target of left) - delta(left) - (layer(target of right) - delta(right)): the source
// attachment's y minus the target attachment's; 0 for a straight edge.
std::int64_t not_straight_by(const EdgeRep& rep, const NGraph& graph);

// Steps 1 to 7 of the placement: numbers the nodes and edges, makes port coordinates whole and
// fills the placer with the auxiliary graph (before it is made connected and solved). Fails on a
// node-type pair without a within-layer spacing.
StepResult build_auxiliary_graph(graph::LGraphArena& store, graph::LGraphId graph, Placer& placer);

// Path states, crossing marks, path collection and weights of long paths (before solving).
void prepare_straight_edges(graph::LGraphArena& store, graph::LGraphId graph, Placer& placer);
// Moves the middle node of each two-edge path where there is room (after solving).
StepResult improve_two_paths(graph::LGraphArena& store, Placer& placer);

}  // namespace morvik::alg_layered::p4nodes::network_simplex_placer
