// The RidIv algorithm: keeps every connected component of a level rigid and packs the components
// as polyominoes.
#pragma once

#include "core/registry/layout_provider.hpp"

namespace morvik::alg_ridiv {

class RidIvLayoutProvider final : public core::LayoutProvider {
public:
    std::expected<void, std::string> layout(graph::RuvGraph& graph, graph::NodeId parent) override;
};

}  // namespace morvik::alg_ridiv
