// An edge of the layered store, from a source port to a target port.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "alg_layered/graph/ids.hpp"
#include "graph/kvector.hpp"
#include "graph/property_map.hpp"

namespace morvik::alg_layered::graph {

struct LEdge {
    std::vector<KVector> bend_points;
    std::vector<LLabelId> labels;
    std::optional<LPortId> source;
    std::optional<LPortId> target;
    PropertyMap properties;
    // Scratch number for the algorithms' own numbering; the store gives it no meaning.
    std::int32_t id = 0;
};

}  // namespace morvik::alg_layered::graph
