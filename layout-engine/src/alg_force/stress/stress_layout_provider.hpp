// The stress algorithm: node distances approach shortest-path lengths by stress majorization,
// starting from the force layout (or, interactive, from the input positions); edges stay straight.
#pragma once

#include <expected>
#include <string>

#include "core/registry/layout_provider.hpp"

namespace morvik::alg_force::stress {

class StressLayoutProvider final : public core::LayoutProvider {
public:
    std::expected<void, std::string> layout(graph::RuvGraph& graph, graph::NodeId node) override;
};

}  // namespace morvik::alg_force::stress
