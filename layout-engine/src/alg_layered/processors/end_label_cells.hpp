// The end-label cells of one node, per port, gathered by the end-label preprocessor: the labels of
// the edge ends at each port, in their order in the cell.
#pragma once

#include <vector>

#include "alg_layered/graph/ids.hpp"

namespace morvik::alg_layered::processors {

struct EndLabelCell {
    graph::LPortId port;
    std::vector<graph::LLabelId> labels;
    friend bool operator==(const EndLabelCell&, const EndLabelCell&) = default;
};

struct EndLabelCells {
    // One cell per port, in the order the ports were met.
    std::vector<EndLabelCell> cells;
    friend bool operator==(const EndLabelCells&, const EndLabelCells&) = default;
};

}  // namespace morvik::alg_layered::processors
