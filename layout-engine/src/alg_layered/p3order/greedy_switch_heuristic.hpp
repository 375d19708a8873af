// The greedy switch: walks a free layer from top to bottom and exchanges two neighbouring nodes
// whenever the exchanged order has strictly fewer crossings around the pair. The one-sided switch
// counts the between-layer crossings towards the fixed neighbour layer only, the two-sided one towards
// both. It draws no random numbers.
#pragma once

#include <cstdint>
#include <expected>
#include <string>

#include "alg_layered/p3order/counting_support.hpp"
#include "alg_layered/p3order/cross_min_type.hpp"
#include "alg_layered/p3order/initializable.hpp"

namespace morvik::alg_layered::p3order {

class SwitchDecider;

class GreedySwitchHeuristic final : public Initializable {
public:
    // type is OneSidedGreedySwitch or TwoSidedGreedySwitch.
    explicit GreedySwitchHeuristic(CrossMinType type);

    // The layer holding the first node of order[layer] gets the layer's index as scratch id.
    void init_at_layer_level(graph::LGraphArena& store, std::int32_t layer, const NodeOrder& order) override;
    // Counts the port.
    void init_at_port_level(graph::LGraphArena& store, std::int32_t layer, std::int32_t node, std::int32_t port,
                            const NodeOrder& order) override;
    // The port positions: one zero per port.
    void init_after_traversal() override;
    // Whether the graph is nested in a node, and whether it is swept on its own (not swept into).
    void set_hierarchy(bool has_parent, bool do_not_sweep_into) noexcept {
        has_parent_ = has_parent;
        do_not_sweep_into_ = do_not_sweep_into;
    }

    // One downward pass on the first layer of the sweep; whether it exchanged a pair.
    std::expected<bool, std::string> set_first_layer_order(graph::LGraphArena& store, NodeOrder& order, bool forward);
    // Downward passes on the free layer until one exchanges nothing; whether any exchanged a pair.
    std::expected<bool, std::string> minimize_crossings(graph::LGraphArena& store, NodeOrder& order,
                                                        std::int32_t free_layer_index, bool forward);
    bool sweep_downward_in_layer(const graph::LGraphArena& store, NodeOrder& order, SwitchDecider& decider,
                                 std::int32_t free_layer_index);

    CrossMinType type() const noexcept { return type_; }
    const PortPositions& port_positions() const noexcept { return port_positions_; }

private:
    std::expected<bool, std::string> run(graph::LGraphArena& store, NodeOrder& order, std::int32_t free_layer_index,
                                         bool forward, bool until_stable);

    PortPositions port_positions_ = make_port_positions(0);
    std::int32_t port_count_ = 0;
    CrossMinType type_;
    bool has_parent_ = false;
    bool do_not_sweep_into_ = false;
};

}  // namespace morvik::alg_layered::p3order
