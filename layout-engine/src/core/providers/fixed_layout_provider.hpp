// The fixed algorithm: keeps the positions the graph has or that options prescribe and sizes the
// level's node around its content.
#pragma once

#include <expected>
#include <string>
#include <vector>

#include "core/options_gen/core_options.hpp"
#include "core/registry/layout_provider.hpp"
#include "graph/kvector.hpp"
#include "graph/property.hpp"
#include "graph/spacing.hpp"

namespace morvik::core::providers {

namespace fixed {

// A prescribed position of a node, port or label.
inline constinit const graph::Property<graph::KVector> POSITION{core::options_gen::POSITION, nullptr};
// Room around the content; the fixed algorithm's default differs from the core padding.
inline constinit const graph::Property<graph::Spacing> PADDING{core::options_gen::PADDING,
                                                               [] { return graph::Spacing::uniform(15.0); }};

// The node's outgoing edges, then those of each of its ports in port order (an edge once per end).
std::vector<graph::EdgeId> all_outgoing_edges(const graph::RuvGraph& graph, graph::NodeId node);
// The same with incoming edges.
std::vector<graph::EdgeId> all_incoming_edges(const graph::RuvGraph& graph, graph::NodeId node);

// Applies the edge's prescribed route and label positions; returns the extent (largest x and y)
// that the edge adds to its level.
std::expected<graph::KVector, std::string> process_edge(graph::RuvGraph& graph, graph::EdgeId edge);

}  // namespace fixed

class FixedLayoutProvider final : public LayoutProvider {
public:
    std::expected<void, std::string> layout(graph::RuvGraph& graph, graph::NodeId node) override;
};

}  // namespace morvik::core::providers
