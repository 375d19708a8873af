// The network simplex solver's own graph: nodes and edges in two arenas plus the node list that
// decides every traversal order of the solver.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "graph/id.hpp"

namespace morvik::alg_common::networksimplex {

struct NNodeTag { static constexpr const char* name = "NNodeId"; };
struct NEdgeTag { static constexpr const char* name = "NEdgeId"; };
using NNodeId = graph::Id<NNodeTag>;  // debug text "NNodeId(7)"
using NEdgeId = graph::Id<NEdgeTag>;

constexpr std::size_t index_of(NNodeId id) noexcept { return id.value; }
constexpr std::size_t index_of(NEdgeId id) noexcept { return id.value; }
using graph::debug_text;

inline constexpr std::uint32_t NO_ORIGIN = 0xFFFFFFFFu;

struct NEdge {
    NNodeId source{};
    NNodeId target{};
    // Minimum of layer(target) - layer(source).
    std::int32_t delta = 0;
    double weight = 0.0;
    // Solver-owned: whether the edge is in the spanning tree, and its position in the solver's edge list.
    bool tree_edge = false;
    std::size_t internal_id = 0;
    // Only used to name the edge in abort messages.
    std::int32_t id = 0;
    // Free for the caller; the solver never reads it.
    std::uint32_t origin = NO_ORIGIN;
};

struct NNode {
    std::vector<NEdgeId> incoming;
    std::vector<NEdgeId> outgoing;
    // Solver-owned: tree edges whose cut value is not known yet.
    std::vector<NEdgeId> unknown_cut_values;
    // Solver-owned: position in the node list.
    std::size_t internal_id = 0;
    std::int32_t id = 0;
    // Free for the caller; the solver never reads it.
    std::uint32_t origin = NO_ORIGIN;
    // The result.
    std::int32_t layer = 0;
    // Solver-owned: member of the tight tree being grown.
    bool tree_node = false;

    // The incoming edges followed by the outgoing edges.
    std::vector<NEdgeId> connected_edges() const;
    std::size_t degree() const noexcept { return incoming.size() + outgoing.size(); }
    // The i-th entry of connected_edges() without building the list.
    NEdgeId connected_edge(std::size_t i) const noexcept {
        return i < incoming.size() ? incoming[i] : outgoing[i - incoming.size()];
    }
};

class NGraph {
public:
    // The nodes that take part, in the order that drives the solver's traversals.
    std::vector<NNodeId> nodes;
    std::vector<NNode> node_arena;
    std::vector<NEdge> edge_arena;

    NNodeId add_node();
    // Aborts on a self-loop or an unknown node.
    NEdgeId add_edge(NNodeId source, NNodeId target, std::int32_t delta, double weight);

    // Joins the components of the node list through one new node with an edge (delta 0, weight 0)
    // to the first node of every component; returns that node, or nothing for fewer than two components.
    std::optional<NNodeId> make_connected();

    NNode& node(NNodeId id);
    const NNode& node(NNodeId id) const;
    NEdge& edge(NEdgeId id);
    const NEdge& edge(NEdgeId id) const;

    // The end of the edge that is not the given node; aborts when the node is neither end.
    NNodeId other_end(NEdgeId edge, NNodeId node) const;
};

}  // namespace morvik::alg_common::networksimplex
