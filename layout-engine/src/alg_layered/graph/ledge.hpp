// An edge of the layered store, from a source port to a target port.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "alg_layered/graph/ids.hpp"
#include "graph/kvector.hpp"
#include "graph/property_map.hpp"

namespace morvik::alg_layered::graph {

// The two ends, read for every edge the layout phases follow, come first and share a cache line.
struct alignas(32) LEdge {
    std::optional<LPortId> source;
    std::optional<LPortId> target;
    // Scratch number for the algorithms' own numbering; the store gives it no meaning.
    std::int32_t id = 0;
    std::vector<KVector> bend_points;
    std::vector<LLabelId> labels;
    PropertyMap properties;
};

}  // namespace morvik::alg_layered::graph
