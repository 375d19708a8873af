// Spacings derived from one base value: every spacing option the map does not set takes its
// default scaled by base / 20.
#pragma once

#include "graph/property_map.hpp"

namespace morvik::alg_layered::importer {

// Nothing changes when the base lies within 0.0001 of the node spacing default 20.
void apply_spacings_with_base_value(morvik::graph::PropertyMap& map, double base);

}  // namespace morvik::alg_layered::importer
