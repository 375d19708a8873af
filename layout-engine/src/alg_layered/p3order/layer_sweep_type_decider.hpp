// Decides once per graph whether a nested graph is ordered on its own before its parent (bottom-up)
// or inside its parent's sweep: paths through the graph that start at its external ports
// (hierarchical influence) are weighed against paths that start at nodes without western
// connections (random influence), and the normalized difference is compared with the graph's
// hierarchical sweepiness.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "alg_layered/p3order/initializable.hpp"

namespace morvik::alg_layered::p3order {

class LayerSweepTypeDecider final : public Initializable {
public:
    // Counters of one node; 32-bit and wrapping, as deep graphs make them overflow.
    struct NodeInfo {
        std::int32_t connected_edges = 0;
        std::int32_t hierarchical_influence = 0;
        std::int32_t random_influence = 0;
    };

    explicit LayerSweepTypeDecider(std::int32_t number_of_layers);

    // The layer holding the first node of order[layer] gets the index as its id; one zero entry per node.
    void init_at_layer_level(graph::LGraphArena& store, std::int32_t layer, const NodeOrder& order) override;
    // The node's id becomes its index, and its entry is reset.
    void init_at_node_level(graph::LGraphArena& store, std::int32_t layer, std::int32_t node,
                            const NodeOrder& order) override;

    // deterministic is true for the greedy-switch sweeps.
    bool use_bottom_up(const graph::LGraphArena& store, graph::LGraphId graph, std::optional<graph::LNodeId> parent,
                       bool deterministic, const NodeOrder& order);

    const NodeInfo& node_info_of(const graph::LGraphArena& store, graph::LNodeId node) const;

private:
    NodeInfo& node_info_mut(const graph::LGraphArena& store, graph::LNodeId node);
    void transfer(const graph::LGraphArena& store, graph::LNodeId from, graph::LNodeId to);

    std::vector<std::vector<NodeInfo>> node_infos_;
    std::int32_t random_ = 0;
    std::int32_t hierarchical_ = 0;
};

}  // namespace morvik::alg_layered::p3order
