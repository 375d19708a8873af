// One layer of a layered graph: its nodes from top to bottom.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "alg_layered/graph/ids.hpp"
#include "graph/kvector.hpp"
#include "graph/property_map.hpp"

namespace morvik::alg_layered::graph {

struct Layer {
    std::vector<LNodeId> nodes;
    // The graph the layer belongs to, set at creation.
    std::optional<LGraphId> graph;
    KVector size;
    PropertyMap properties;
    // Scratch number for the algorithms' own numbering; the store gives it no meaning.
    std::int32_t id = 0;
};

}  // namespace morvik::alg_layered::graph
