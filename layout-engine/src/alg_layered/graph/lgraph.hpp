// One laid-out graph of the layered store: the level being laid out, one of its connected
// components, or a nested level when children are laid out together.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "alg_layered/graph/ids.hpp"
#include "graph/kvector.hpp"
#include "graph/property_map.hpp"
#include "graph/spacing.hpp"

namespace morvik::alg_layered::graph {

struct LGraph {
    // The nodes not in a layer, in the order they were added.
    std::vector<LNodeId> layerless_nodes;
    // The layers from the first (leftmost) to the last.
    std::vector<LayerId> layers;
    // The node whose nested graph this is; absent for the laid-out level and for components.
    std::optional<LNodeId> parent_node;
    // Width and height of the content area.
    KVector size;
    // Between the border and the content area.
    Spacing padding;
    // Offset of the content area's origin: a content position lies at padding + offset from the border.
    KVector offset;
    PropertyMap properties;
    // Scratch number for the algorithms' own numbering; the store gives it no meaning.
    std::int32_t id = 0;
};

}  // namespace morvik::alg_layered::graph
