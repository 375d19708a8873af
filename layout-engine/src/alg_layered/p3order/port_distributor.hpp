// Orders each node's ports on a side by the barycenter of the ranks of the ports they connect to,
// while the layer sweep reorders the layers. Port ranks number the ports of a layer in their current
// order, either relative to each node (every node consumes 1) or over the whole layer (1, 2, 3, ...).
// Ranks and barycenters are single-precision floats.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/options/layered_enums.hpp"
#include "alg_layered/p3order/counting_support.hpp"
#include "alg_layered/p3order/initializable.hpp"

namespace morvik::alg_layered::p3order {

class PortDistributor final : public Initializable {
public:
    // node_relative_ranks false gives layer-total ranks.
    PortDistributor(bool node_relative_ranks, std::int32_t number_of_layers);
    // Node-relative ranks, chosen without a draw: the interactive crossing minimizer's distributor.
    static PortDistributor node_relative(std::int32_t number_of_layers) {
        return PortDistributor(true, number_of_layers);
    }

    // Node positions of the layer: one zero per node.
    void init_at_layer_level(graph::LGraphArena& store, std::int32_t layer, const NodeOrder& order) override;
    // The node's position is its index, and so is its scratch id.
    void init_at_node_level(graph::LGraphArena& store, std::int32_t layer, std::int32_t node,
                            const NodeOrder& order) override;
    // Numbers the port.
    void init_at_port_level(graph::LGraphArena& store, std::int32_t layer, std::int32_t node, std::int32_t port,
                            const NodeOrder& order) override;
    // Ranks and barycenters: one zero per port.
    void init_after_traversal() override;

    // Distributes the ports of the free layer and, but for the first layer of the sweep, those of the
    // fixed layer's opposite side. Reports no change.
    bool distribute_ports_while_sweeping(graph::LGraphArena& store, const NodeOrder& order,
                                         std::int32_t current_index, bool forward);
    // Barycenters of the node's ports on the side, then of its SOUTH and NORTH ports, and the port
    // list sorted by them; nodes with a fixed port order are left alone.
    void distribute_ports(graph::LGraphArena& store, LNodeId node, PortSide side);
    void distribute_ports_list(const graph::LGraphArena& store, LNodeId node, std::span<const LPortId> ports);
    void sort_ports(graph::LGraphArena& store, LNodeId node);
    void calculate_port_ranks_layer(const graph::LGraphArena& store, std::span<const LNodeId> layer,
                                    options_gen::PortType port_type);
    // The node's current position in its layer.
    std::int32_t position_of(const graph::LGraphArena& store, LNodeId node) const;

    std::span<const float> port_ranks() const noexcept { return port_ranks_; }
    std::span<const float> port_barycenters() const noexcept { return port_barycenters_; }
    bool layer_total_ranks() const noexcept { return !node_relative_ranks_; }

private:
    std::vector<float> port_ranks_;
    std::vector<std::vector<std::int32_t>> node_positions_;
    std::vector<float> port_barycenters_;
    std::vector<LPortId> in_layer_ports_;
    std::vector<LPortId> side_ports_;
    float min_barycenter_ = 0.0f;
    float max_barycenter_ = 0.0f;
    std::int32_t number_of_ports_ = 0;
    bool node_relative_ranks_ = true;
};

}  // namespace morvik::alg_layered::p3order
