// Row filling and compaction, the default packing: the initial rows are compacted block by block
// (blocks re-laid for the room to their right, filled from the next block, stacked, or joined by the
// first block of the next row), and further runs with a changed target width may improve the result.
#pragma once

#include <limits>
#include <utility>
#include <vector>

#include "alg_rectpacking/p1widthapproximation/width_approximation.hpp"
#include "alg_rectpacking/util/pack_arena.hpp"
#include "graph/ids.hpp"
#include "graph/spacing.hpp"

namespace morvik::graph {
class RuvGraph;
}

namespace morvik::alg_rectpacking::p2packing {

// The line written to standard error for every empty block met.
inline constexpr const char* EMPTY_BLOCK_LINE = "There should not be an empty block. Empty blocks are directly removed.\n";

// The settings and running values of one compaction run.
struct RowFillingAndCompaction {
    double aspect_ratio = 1.3;
    double node_node_spacing = 15.0;
    double min_row_decrease = std::numeric_limits<double>::infinity();
    double max_row_decrease = 0.0;
    double min_row_increase = std::numeric_limits<double>::infinity();
    double max_row_increase = 0.0;

    // Places and compacts the node's children into rows of the arena; writes the node's additional
    // height. Returns the drawing and the rows top to bottom.
    std::pair<p1widthapproximation::DrawingData, std::vector<util::RowId>> start(util::PackArena& arena,
                                                                                  graph::RuvGraph& graph,
                                                                                  graph::NodeId node,
                                                                                  const graph::Spacing& padding);
};

// Compacts the node's children, with further runs on a copy of the node when more iterations are
// asked; keeps the best run's positions, drawing size, row increase and decrease values and
// additional height, and returns its rows (in `arena`, naming the node's own children).
std::vector<util::RowId> compactor(util::PackArena& arena, graph::RuvGraph& graph, graph::NodeId node);

}  // namespace morvik::alg_rectpacking::p2packing
