// The polyomino of one RidIv component: the cells of a common cell size that its outlines cover,
// and its extension strips.
#pragma once

#include <cstdint>

#include "alg_common/polyomino/polyomino.hpp"
#include "alg_ridiv/graph/dc_graph.hpp"
#include "graph/kvector.hpp"

namespace morvik::alg_ridiv::compactor {

struct DCPolyomino {
    alg_common::polyomino::Polyomino polyomino;
    DCComponentId component;
    graph::KVector cell_size;          // cell width and height
    alg_common::polyomino::CellPosition cell_count;  // columns and rows

    // Draws the component on cells of cw x ch centred on its bounds: a cell is BLOCKED when an
    // outline segment crosses it, runs along its border or has an end on its border, or when a
    // whole element lies inside it; each extension weakly blocks its strip to the polyomino's
    // border. The graph is only read.
    static DCPolyomino make(const DCGraph& graph, DCComponentId component, double cw, double ch);
};

}  // namespace morvik::alg_ridiv::compactor
