// The end-label cells of one node: per labelled port, the head and tail labels of the edge ends at
// that port, stacked in a rectangle just outside the node. The end-label preprocessor builds and
// places them, the sorter reorders their labels, the postprocessor lays the labels out in them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "alg_common/nodespacing/label_alignment.hpp"
#include "alg_layered/graph/ids.hpp"
#include "graph/kvector.hpp"
#include "graph/ruv_rectangle.hpp"

namespace morvik::alg_layered::graph {
class LGraphArena;
}

namespace morvik::alg_layered::processors {

using alg_common::nodespacing::cellsystem::HorizontalLabelAlignment;
using alg_common::nodespacing::cellsystem::VerticalLabelAlignment;

struct LabelCell {
    // True: the labels stand one per row, top to bottom; false: side by side, left to right.
    bool horizontal_layout_mode = true;
    HorizontalLabelAlignment horizontal_alignment = HorizontalLabelAlignment::Center;
    VerticalLabelAlignment vertical_alignment = VerticalLabelAlignment::Center;
    // Space between two consecutive labels.
    double gap = 0.0;
    std::vector<graph::LLabelId> labels;
    // The space the labels need.
    graph::KVector min_content_area_size;
    // The cell's area, relative to its node's position until the postprocessor makes it absolute.
    graph::RuvRectangle rect;

    // An empty cell with both alignments centred.
    static LabelCell make(double gap, bool horizontal_layout_mode);

    // Appends the label and grows the minimum content size by it (and the gap after the first).
    void add_label(const graph::LGraphArena& store, graph::LLabelId label);

    // Places the labels inside `rect` by the alignments: stacked from the top (horizontal layout
    // mode) or from the left, the stack itself aligned across the cell.
    void apply_label_layout(graph::LGraphArena& store) const;

    // Field by field; floats by value.
    friend bool operator==(const LabelCell&, const LabelCell&) = default;
};

struct EndLabelCells {
    // One (port, cell) pair per labelled port, in the order of the node's port list.
    std::vector<std::pair<graph::LPortId, LabelCell>> cells;
    friend bool operator==(const EndLabelCells&, const EndLabelCells&) = default;
};

std::string debug_text(const LabelCell& cell);
std::string debug_text(const EndLabelCells& cells);

}  // namespace morvik::alg_layered::processors
