// The force algorithm: a spring embedder over nodes, edge labels and optional bend points, one
// connected component at a time, with the components packed into rows afterwards.
#pragma once

#include <expected>
#include <string>

#include "core/registry/layout_provider.hpp"

namespace morvik::alg_force {

class ForceLayoutProvider final : public core::LayoutProvider {
public:
    std::expected<void, std::string> layout(graph::RuvGraph& graph, graph::NodeId node) override;
};

namespace provider {

// Sizes the children of `node` and places their labels and ports, then their margins.
std::expected<void, std::string> execute_node_micro_layout(graph::RuvGraph& graph, graph::NodeId node);

// The whole force layout of one level: micro layout, import, seeding, the model's iterations per
// component, recombination and write-back.
std::expected<void, std::string> force_layout(graph::RuvGraph& graph, graph::NodeId node);

}  // namespace provider

}  // namespace morvik::alg_force
