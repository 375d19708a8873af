// The layered algorithm's entry, made fresh for every layout call.
#pragma once

#include <expected>
#include <string>

#include "core/registry/layout_provider.hpp"
#include "graph/ids.hpp"

namespace morvik::alg_layered::provider {

class LayeredLayoutProvider final : public core::LayoutProvider {
public:
    std::expected<void, std::string> layout(morvik::graph::RuvGraph& graph, morvik::graph::NodeId node) override;
};

}  // namespace morvik::alg_layered::provider
