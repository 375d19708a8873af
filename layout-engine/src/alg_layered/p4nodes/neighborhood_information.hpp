// The index structure of the block placer: every node of a graph's layers gets a running number
// (layer by layer, top to bottom), and each node lists its left neighbours (sources of its incoming
// edges) and right neighbours (targets of its outgoing edges) of the highest straightness priority,
// sorted by their position in their layer. Every per-node array of the placer is indexed by the
// running number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "alg_layered/graph/ids.hpp"

namespace morvik::alg_layered::graph {
class LGraphArena;
}

namespace morvik::alg_layered::p4nodes {

// The running number of a node in the layers of the graph being placed; it equals the node's `id`
// once the numbering is done.
struct BkNodeTag { static constexpr const char* name = "BkNodeId"; };
using BkNodeId = morvik::graph::Id<BkNodeTag>;

// One entry of a neighbour list: the node at the far end of the edge, its running number, the edge.
struct Neighbor {
    BkNodeId number;
    graph::LNodeId node;
    graph::LEdgeId edge;

    friend constexpr bool operator==(const Neighbor&, const Neighbor&) = default;
};

// An array with one entry per numbered node.
template <class T>
struct PerNode {
    std::vector<T> values;

    PerNode() = default;
    PerNode(std::size_t n, const T& initial) : values(n, initial) {}
    decltype(auto) operator[](BkNodeId v) { return values[morvik::graph::to_index(v)]; }
    decltype(auto) operator[](BkNodeId v) const { return values[morvik::graph::to_index(v)]; }
    std::size_t size() const noexcept { return values.size(); }
};

struct NeighborhoodInformation {
    // Entry k: the position of the layer whose id is k (so k itself).
    std::vector<std::int32_t> layer_index;
    // The position of each node inside its layer.
    PerNode<std::int32_t> node_index;
    // The neighbour lists, one range per node: entries [start[v], start[v + 1]).
    std::vector<std::uint32_t> left_start;
    std::vector<Neighbor> left_entries;
    std::vector<std::uint32_t> right_start;
    std::vector<Neighbor> right_entries;
    std::size_t node_count = 0;
    // The node of each running number, the layer position of each node, and the first running
    // number of each layer (one more entry than layers, the last being the node count).
    PerNode<graph::LNodeId> nodes;
    PerNode<std::uint32_t> layer_of;
    std::vector<std::uint32_t> layer_start;

    // Numbers the graph's layers (id = position) and the nodes of its layers (id = running number),
    // then builds the neighbour lists. A neighbour outside the graph's layers aborts.
    static NeighborhoodInformation build_for(graph::LGraphArena& store, graph::LGraphId graph);

    std::span<const Neighbor> left_neighbors(BkNodeId v) const;
    std::span<const Neighbor> right_neighbors(BkNodeId v) const;

    graph::LNodeId node(BkNodeId v) const { return nodes[v]; }
    // The number of a node of the graph's layers; another node aborts.
    BkNodeId number_of(const graph::LGraphArena& store, graph::LNodeId node) const;
    // The same, or nothing for a node outside the graph's layers.
    std::optional<BkNodeId> find_number(const graph::LGraphArena& store, graph::LNodeId node) const;

    std::size_t layer_count() const noexcept { return layer_index.size(); }
    // The running numbers of the layer at the position, in node order.
    std::uint32_t layer_begin(std::size_t layer) const { return layer_start[layer]; }
    std::uint32_t layer_end(std::size_t layer) const { return layer_start[layer + 1]; }
    std::size_t layer_size(std::size_t layer) const { return layer_start[layer + 1] - layer_start[layer]; }
    bool is_first_in_layer(BkNodeId v) const { return node_index[v] == 0; }
    bool is_last_in_layer(BkNodeId v) const { return v.value + 1 == layer_start[layer_of[v] + 1]; }
    // The node just above (below) in the same layer; only for a node that has one.
    static BkNodeId above(BkNodeId v) { return BkNodeId{v.value - 1}; }
    static BkNodeId below(BkNodeId v) { return BkNodeId{v.value + 1}; }
};

}  // namespace morvik::alg_layered::p4nodes
