// The sweep state of one graph: its current node order, the saved orders, its crossing counter, port
// distributor and heuristic, and whether it is swept on its own (bottom-up) or inside its parent.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "alg_layered/p3order/all_crossings_counter.hpp"
#include "alg_layered/p3order/barycenter_heuristic.hpp"
#include "alg_layered/p3order/cross_min_type.hpp"
#include "alg_layered/p3order/greedy_switch_heuristic.hpp"
#include "alg_layered/p3order/layer_sweep_type_decider.hpp"
#include "alg_layered/p3order/sweep_copy.hpp"
#include "alg_layered/p3order/sweep_port_distributor.hpp"

namespace morvik::alg_layered::p3order {

struct GraphInfoHolder {
    // Copies the graph's order and numbers its layers, nodes and ports in one walk that feeds the
    // counter, the distributor (which draws once unless the type is TwoSidedGreedySwitch), the
    // heuristic and the decider. Fails for Median.
    static std::expected<std::unique_ptr<GraphInfoHolder>, std::string> create(graph::LGraphArena& store,
                                                                                graph::LGraphId graph,
                                                                                CrossMinType type,
                                                                                core::javacompat::JavaRandom& random);

    BarycenterHeuristic* barycenter() noexcept { return std::get_if<BarycenterHeuristic>(&heuristic); }
    GreedySwitchHeuristic* greedy() noexcept { return std::get_if<GreedySwitchHeuristic>(&heuristic); }

    graph::LGraphId graph;
    CrossMinType type = CrossMinType::Barycenter;
    NodeOrder current_node_order;
    std::optional<SweepCopy> currently_best_node_order;
    std::optional<SweepCopy> best_node_order;
    std::optional<graph::LNodeId> parent_node;
    std::optional<std::int32_t> parent_holder_index;
    std::vector<graph::LGraphId> child_graphs;
    std::vector<std::int32_t> port_positions;
    AllCrossingsCounter crossings_counter;
    SweepPortDistributor port_distributor;
    std::variant<BarycenterHeuristic, GreedySwitchHeuristic> heuristic;
    LayerSweepTypeDecider decider;
    bool bottom_up = true;
    bool has_external_ports = false;
    bool has_parent = false;

private:
    GraphInfoHolder(graph::LGraphId g, NodeOrder order, SweepPortDistributor distributor,
                    std::variant<BarycenterHeuristic, GreedySwitchHeuristic> h, std::int32_t layers)
        : graph(g), current_node_order(std::move(order)), crossings_counter(layers),
          port_distributor(std::move(distributor)), heuristic(std::move(h)), decider(layers) {}
};

}  // namespace morvik::alg_layered::p3order
