/*
 * Sizes a stack of labels as it is filled and later turns the cell's rectangle into label
 * positions. add_label keeps a running content size, which apply_label_layout reads back to align
 * the stack, so mode, gap and label sizes must stay the same between the two. Positions come out
 * in the coordinates of the rectangle, which therefore has to be final before the layout runs.
 */
#include "alg_layered/processors/end_label_cells.hpp"

#include <algorithm>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "core/util/java_text.hpp"

namespace morvik::alg_layered::processors {

LabelCell LabelCell::make(double gap, bool horizontal_layout_mode) {
    LabelCell cell;
    cell.gap = gap;
    cell.horizontal_layout_mode = horizontal_layout_mode;
    return cell;
}

// In horizontal layout mode with gap 2, labels of 30 by 10 and 50 by 12 need 50 by 24: the widest
// width, and 10 + 2 + 12 in height. Side by side they need 82 by 12.
void LabelCell::add_label(const graph::LGraphArena& store, graph::LLabelId label) {
    const graph::KVector size = store.label(label).size;
    // Taken before the push, since afterwards the list is never empty and even a single label
    // would be charged a gap.
    const bool first = labels.empty();
    labels.push_back(label);
    if (horizontal_layout_mode) {
        min_content_area_size.x = std::max(min_content_area_size.x, size.x);
        min_content_area_size.y = min_content_area_size.y + size.y;
        if (!first) min_content_area_size.y = min_content_area_size.y + gap;
    } else {
        min_content_area_size.x = min_content_area_size.x + size.x;
        if (!first) min_content_area_size.x = min_content_area_size.x + gap;
        min_content_area_size.y = std::max(min_content_area_size.y, size.y);
    }
}

void LabelCell::apply_label_layout(graph::LGraphArena& store) const {
    if (horizontal_layout_mode) {
        double y = rect.y;
        if (vertical_alignment == VerticalLabelAlignment::Center) {
            // Content of height 24 in a cell of height 40 starts 8 below the cell's top when
            // centred and 16 below it at the bottom. The preprocessor makes the cell exactly as
            // large as its content, which leaves this shift at 0.
            y = y + (rect.height - min_content_area_size.y) * 0.5;
        } else if (vertical_alignment == VerticalLabelAlignment::Bottom) {
            y = y + (rect.height - min_content_area_size.y);
        }
        for (graph::LLabelId label : labels) {
            graph::LLabel& l = store.label(label);
            // Each label is aligned by its own width: one of 30 in a cell of 50 is set in by 0, 10
            // or 20.
            switch (horizontal_alignment) {
                case HorizontalLabelAlignment::Left: l.position.x = rect.x; break;
                case HorizontalLabelAlignment::Center: l.position.x = rect.x + (rect.width - l.size.x) * 0.5; break;
                case HorizontalLabelAlignment::Right: l.position.x = rect.x + rect.width - l.size.x; break;
            }
            l.position.y = y;
            // The list order is the order from top to bottom, so reordering the labels before this
            // call is enough to change their places.
            y = y + l.size.y + gap;
        }
    } else {
        double x = rect.x;
        // The axes swap roles here: the horizontal alignment shifts the whole row, the vertical
        // one each label by its own height.
        if (horizontal_alignment == HorizontalLabelAlignment::Center) {
            x = x + (rect.width - min_content_area_size.x) * 0.5;
        } else if (horizontal_alignment == HorizontalLabelAlignment::Right) {
            x = x + (rect.width - min_content_area_size.x);
        }
        for (graph::LLabelId label : labels) {
            graph::LLabel& l = store.label(label);
            l.position.x = x;
            switch (vertical_alignment) {
                case VerticalLabelAlignment::Top: l.position.y = rect.y; break;
                case VerticalLabelAlignment::Center: l.position.y = rect.y + (rect.height - l.size.y) * 0.5; break;
                case VerticalLabelAlignment::Bottom: l.position.y = rect.y + rect.height - l.size.y; break;
            }
            x = x + l.size.x + gap;
        }
    }
}

std::string debug_text(const LabelCell& cell) {
    std::string out = "LabelCell { horizontal_layout_mode: ";
    out += cell.horizontal_layout_mode ? "true" : "false";
    out += ", horizontal_alignment: ";
    out += name_of(cell.horizontal_alignment);
    out += ", vertical_alignment: ";
    out += name_of(cell.vertical_alignment);
    out += ", gap: ";
    core::util::append_double_text(out, cell.gap);
    out += ", labels: [";
    // Labels are written in layout order, so a changed order shows in the text.
    for (std::size_t i = 0; i < cell.labels.size(); ++i) {
        if (i) out += ", ";
        out += debug_text(cell.labels[i]);
    }
    out += "], min_content_area_size: " + debug_text(cell.min_content_area_size);
    out += ", rect: " + debug_text(cell.rect) + " }";
    return out;
}

std::string debug_text(const EndLabelCells& cells) {
    std::string out = "EndLabelCells([";
    for (std::size_t i = 0; i < cells.cells.size(); ++i) {
        if (i) out += ", ";
        out += "(" + debug_text(cells.cells[i].first) + ", " + debug_text(cells.cells[i].second) + ")";
    }
    return out + "])";
}

}  // namespace morvik::alg_layered::processors
