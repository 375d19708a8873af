#include "alg_layered/p3order/greedy_switch_heuristic.hpp"

#include <utility>
#include <vector>

#include "alg_layered/p3order/repeat_watch.hpp"
#include "alg_layered/p3order/switch_decider.hpp"

namespace morvik::alg_layered::p3order {

GreedySwitchHeuristic::GreedySwitchHeuristic(CrossMinType type) : type_(type) {}

void GreedySwitchHeuristic::init_at_layer_level(graph::LGraphArena& store, std::int32_t layer, const NodeOrder& order) {
    const std::vector<LNodeId>& nodes = order.at(static_cast<std::size_t>(layer));
    // An empty layer (one that multi-edge wrapping added at a cut no edge crosses) has nothing to number.
    if (nodes.empty()) return;
    const std::optional<graph::LayerId> holder = store.node(nodes.front()).layer;
    if (!holder) fail(debug_text(nodes.front()) + " has no layer");
    store.layer(*holder).id = layer;
}

void GreedySwitchHeuristic::init_at_port_level(graph::LGraphArena&, std::int32_t, std::int32_t, std::int32_t,
                                               const NodeOrder&) {
    ++port_count_;
}

void GreedySwitchHeuristic::init_after_traversal() {
    port_positions_ = make_port_positions(static_cast<std::size_t>(port_count_));
}

std::expected<bool, std::string> GreedySwitchHeuristic::set_first_layer_order(graph::LGraphArena& store,
                                                                              NodeOrder& order, bool forward) {
    const std::int32_t free_layer = forward ? 0 : static_cast<std::int32_t>(order.size()) - 1;
    return run(store, order, free_layer, forward, false);
}

std::expected<bool, std::string> GreedySwitchHeuristic::minimize_crossings(graph::LGraphArena& store,
                                                                           NodeOrder& order,
                                                                           std::int32_t free_layer_index,
                                                                           bool forward) {
    return run(store, order, free_layer_index, forward, true);
}

std::expected<bool, std::string> GreedySwitchHeuristic::run(graph::LGraphArena& store, NodeOrder& order,
                                                            std::int32_t free_layer_index, bool forward,
                                                            bool until_stable) {
    if (free_layer_index < 0 || static_cast<std::size_t>(free_layer_index) >= order.size()) {
        return std::unexpected("Greedy SwitchDecider: Free layer not in graph.");
    }
    CrossingMatrixFiller filler(store, type_, order, free_layer_index, forward ? PortSide::WEST : PortSide::EAST);
    std::expected<SwitchDecider, std::string> decider =
        SwitchDecider::create(store, free_layer_index, order, std::move(filler), port_positions_, has_parent_,
                              do_not_sweep_into_, type_ == CrossMinType::OneSidedGreedySwitch);
    if (!decider) return std::unexpected(std::move(decider.error()));
    bool changed = false;
    bool pass_changed = true;
    // A pass reads nothing that changes during the call but the free layer's order (the in-layer port
    // positions move with the nodes), so an order met again would repeat for ever. That happens when
    // the layering left an edge whose two ends the counts do not see as one edge, such as an edge into
    // its own layer that leaves the other side: the exchanges then need not lower any crossing number.
    RepeatWatch<std::vector<LNodeId>> watch;
    while (pass_changed) {
        pass_changed = sweep_downward_in_layer(store, order, *decider, free_layer_index);
        changed = changed || pass_changed;
        if (!until_stable) break;
        if (pass_changed && watch.seen_before(order[static_cast<std::size_t>(free_layer_index)])) break;
    }
    return changed;
}

bool GreedySwitchHeuristic::sweep_downward_in_layer(const graph::LGraphArena& store, NodeOrder& order,
                                                    SwitchDecider& decider, std::int32_t free_layer_index) {
    std::vector<LNodeId>& layer = order.at(static_cast<std::size_t>(free_layer_index));
    if (layer.size() < 2) return false;
    bool changed = false;
    for (std::size_t i = 0; i + 1 < layer.size(); ++i) {
        if (!decider.does_switch_reduce_crossings(store, layer, i, i + 1)) continue;
        decider.left_in_layer_counter().switch_nodes(store, layer[i], layer[i + 1], PortSide::WEST);
        decider.right_in_layer_counter().switch_nodes(store, layer[i], layer[i + 1], PortSide::EAST);
        std::swap(layer[i], layer[i + 1]);
        changed = true;
    }
    return changed;
}

}  // namespace morvik::alg_layered::p3order
