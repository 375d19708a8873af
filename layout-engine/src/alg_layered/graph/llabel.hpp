// A label of the layered store (of a node, port or edge).
#pragma once

#include <cstdint>
#include <string>

#include "graph/kvector.hpp"
#include "graph/property_map.hpp"

namespace morvik::alg_layered::graph {

struct LLabel {
    std::string text;
    KVector position;
    KVector size;
    PropertyMap properties;
    // Scratch number for the algorithms' own numbering; the store gives it no meaning.
    std::int32_t id = 0;
};

}  // namespace morvik::alg_layered::graph
