// Port order for the two-sided greedy switch: on the side of each free-layer node that faces the
// fixed layer, two neighbouring ports are exchanged whenever that reduces the crossings of their
// edges, until no exchange helps. For a node with a nested graph the crossings inside it between the
// two ports' dummies count too.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "alg_layered/p3order/between_layer_edge_two_node_crossings_counter.hpp"
#include "alg_layered/p3order/crossings_counter.hpp"
#include "alg_layered/p3order/initializable.hpp"

namespace morvik::alg_layered::p3order {

class GreedyPortDistributor final : public Initializable {
public:
    GreedyPortDistributor() = default;

    // Counts the node's ports.
    void init_at_node_level(graph::LGraphArena& store, std::int32_t layer, std::int32_t node,
                            const NodeOrder& order) override;
    // The crossings counter over a new port position list.
    void init_after_traversal() override;

    // True when at least one pair of ports was exchanged.
    bool distribute_ports_while_sweeping(graph::LGraphArena& store, const NodeOrder& order,
                                         std::int32_t free_layer_index, bool forward);

    std::int32_t number_of_ports() const noexcept { return number_of_ports_; }
    // The positions its counter last gave the ports; a later count can read some of them again.
    const PortPositions& port_positions() const;

private:
    std::optional<CrossingsCounter> counter_;
    std::optional<BetweenLayerEdgeTwoNodeCrossingsCounter> hierarchical_counter_;
    std::vector<LPortId> ports_;
    NodeOrder nested_order_;
    std::int32_t number_of_ports_ = 0;
};

}  // namespace morvik::alg_layered::p3order
