/*
 * Runs the layout steps through one adapter on the given graph and stops early if sizing fails.
 */
#include "alg_common/nodespacing/node_micro_layout.hpp"

#include "alg_common/nodespacing/node_margin_calculator.hpp"
#include "alg_common/nodespacing/node_size_and_label_driver.hpp"
#include "core/adapters/ruv_graph_adapter.hpp"

namespace morvik::alg_common::nodespacing {

std::expected<void, std::string> execute_node_micro_layout(graph::RuvGraph& graph, graph::NodeId node) {
    core::adapters::RuvGraphAdapter adapter(graph, node);
    sort_port_lists(adapter);
    if (auto sized = calculate_label_and_node_sizes(adapter); !sized) return sized;
    // Has to come last, since it measures the sizes and positions that sizing stored; the default
    // flags include everything.
    NodeMarginCalculator{}.process(adapter);
    return {};
}

}  // namespace morvik::alg_common::nodespacing
