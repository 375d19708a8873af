// The radial algorithm: the children of one level as a tree on concentric circles around a root.
#pragma once

#include "core/registry/layout_provider.hpp"

namespace morvik::alg_radial {

class RadialLayoutProvider final : public core::LayoutProvider {
public:
    std::expected<void, std::string> layout(graph::RuvGraph& graph, graph::NodeId node) override;
};

}  // namespace morvik::alg_radial
