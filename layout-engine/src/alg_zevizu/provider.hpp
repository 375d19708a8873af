// The tree algorithm's provider: lays out the children of one node as a forest of trees.
#pragma once

#include "alg_zevizu/graph/t_graph.hpp"
#include "core/registry/layout_provider.hpp"

namespace morvik::alg_zevizu {

// Runs every phase on one component, in order: treeification, roots, fans, levels, ordering,
// neighbours, level heights, placement, rotation, positions, compaction, level coordinates, bounds,
// untreeification and edge routing.
void layout_component(graph::TArena& arena, graph::TGraph& component);

// Sizes the children (unless omitNodeMicroLayout), imports them, splits them into components, lays
// out each, packs them and writes the result back. A node-sizing failure is returned unchanged.
class TreeLayoutProvider final : public core::LayoutProvider {
public:
    std::expected<void, std::string> layout(morvik::graph::RuvGraph& graph, morvik::graph::NodeId node) override;
};

}  // namespace morvik::alg_zevizu
