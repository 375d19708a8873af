// RidIv's compaction: one cell size for all components, one polyomino per component, the packing,
// and each component's offset to its packed place.
#pragma once

#include <expected>
#include <string>

#include "alg_ridiv/graph/dc_graph.hpp"

namespace morvik::alg_ridiv::compactor {

// Sets every component's offset and the graph's dimensions (padding included; the padding default
// is stored in the graph's properties when absent). Returns the polyominoes' grid texts in packing
// order, "[" ... ", " ... "]"; or a message when the sizes give no finite cell size or a component
// finds no place.
std::expected<std::string, std::string> compact(DCGraph& graph);

}  // namespace morvik::alg_ridiv::compactor
