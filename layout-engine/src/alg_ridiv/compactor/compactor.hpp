// RidIv's compaction: one cell size for all components, one polyomino per component, the packing,
// and each component's offset to its packed place.
#pragma once

#include <expected>
#include <string>

#include "alg_ridiv/graph/dc_graph.hpp"

namespace morvik::alg_ridiv::compactor {

// A number as failure messages show it: "NaN", "Infinity", "-Infinity", else the shortest text that
// reads back as the same double ("12", "0.5", "1e+308").
std::string number_text(double x);

// Why the components found no packing: the message, and whether it is that their sizes give no
// finite cell size (then the caller, who read the spacing and the edge thicknesses that went into
// those sizes, can name the value to blame).
struct CompactionFailure {
    std::string message;
    bool sizes = false;
};

// Sets every component's offset and the graph's dimensions (padding included; the padding default
// is stored in the graph's properties when absent). Returns the polyominoes' grid texts in packing
// order, "[" ... ", " ... "]"; or a failure when the sizes give no finite cell size, a component
// finds no place, or the padding or the cells stretch the packing past finite coordinates.
std::expected<std::string, CompactionFailure> compact(DCGraph& graph);

}  // namespace morvik::alg_ridiv::compactor
