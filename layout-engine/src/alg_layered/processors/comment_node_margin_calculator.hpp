#pragma once

#include <vector>

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/step.hpp"

namespace morvik::alg_layered::processors::comment_node_margin_calculator {

// A row of comment boxes side by side: their widths plus the comment-comment spacing between them,
// and the tallest box's height; zero for no boxes.
struct CommentRow {
    double width = 0.0;
    double height = 0.0;
};
CommentRow row_of(const graph::LGraphArena& store, const std::vector<graph::LNodeId>& boxes, double comment_comment);
// Widens the margins of nodes with attached comment boxes by the rows of boxes. Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::processors::comment_node_margin_calculator
