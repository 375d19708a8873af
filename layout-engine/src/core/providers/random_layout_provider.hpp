// The random algorithm: children at reproducible random positions in an area sized from their
// number, sizes and edges, and edges with random bend points.
#pragma once

#include <cstdint>

#include "core/options_gen/core_options.hpp"
#include "core/registry/layout_provider.hpp"
#include "graph/property.hpp"
#include "graph/spacing.hpp"

namespace morvik::core::providers {

namespace random {

inline constinit const graph::Property<std::int32_t> RANDOM_SEED{core::options_gen::RANDOM_SEED, [] { return 0; }};
// 1.6 as a 32-bit float, widened.
inline constinit const graph::Property<double> ASPECT_RATIO{core::options_gen::ASPECT_RATIO,
                                                            [] { return static_cast<double>(1.6f); }};
inline constinit const graph::Property<double> SPACING_NODE_NODE{core::options_gen::SPACING_NODE_NODE, [] { return 15.0; }};
inline constinit const graph::Property<graph::Spacing> PADDING{core::options_gen::PADDING,
                                                               [] { return graph::Spacing::uniform(15.0); }};

}  // namespace random

class RandomLayoutProvider final : public LayoutProvider {
public:
    std::expected<void, std::string> layout(graph::RuvGraph& graph, graph::NodeId node) override;
};

}  // namespace morvik::core::providers
