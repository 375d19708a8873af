// The VOVaV compaction algorithm: keeps the arrangement of a level's children but pulls them
// together along a spanning tree of their Delaunay triangulation.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "core/registry/layout_provider.hpp"

namespace morvik::alg_vovav {

// The option that both VOVaV providers refuse when it is set on the laid-out node.
inline constexpr std::string_view UNDERLYING_LAYOUT_ALGORITHM = "org.vedidiz.ruv.underlyingLayoutAlgorithm";
inline constexpr std::string_view UNDERLYING_LAYOUT_ALGORITHM_UNSUPPORTED =
    "org.vedidiz.ruv.underlyingLayoutAlgorithm is not supported by this engine";

class VovavCompactionLayoutProvider final : public core::LayoutProvider {
public:
    std::expected<void, std::string> layout(morvik::graph::RuvGraph& graph, morvik::graph::NodeId parent) override;
};

}  // namespace morvik::alg_vovav
