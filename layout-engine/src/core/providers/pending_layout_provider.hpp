// The provider of an algorithm family whose layout is not available yet: every call fails with a
// message naming the algorithm.
#pragma once

#include <string>
#include <utility>

#include "core/registry/algorithm_registry.hpp"

namespace morvik::core::providers {

class PendingLayoutProvider final : public LayoutProvider {
public:
    explicit PendingLayoutProvider(std::string identifier) : identifier_(std::move(identifier)) {}

    // Fails with "TODO: layout algorithm <identifier> is not implemented yet".
    std::expected<void, std::string> layout(graph::RuvGraph& graph, graph::NodeId node) override;

private:
    std::string identifier_;
};

// A factory of pending providers for the algorithm identifier.
LayoutProviderFactory pending_provider_factory(std::string identifier);

}  // namespace morvik::core::providers
