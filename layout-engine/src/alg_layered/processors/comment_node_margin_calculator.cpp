// Makes room around every node that has comment boxes attached: its top (bottom) margin grows by the
// height of its row of top (bottom) boxes and the comment-node spacing, and its side margins widen
// when a row is wider than the node.
#include <algorithm>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/processors/comment_node_margin_calculator.hpp"
#include "alg_layered/spacings/spacings.hpp"
#include "core/options_gen/core_options.hpp"

namespace morvik::alg_layered::processors::comment_node_margin_calculator {

namespace ip = internal_properties;
namespace copt = core::options_gen;

CommentRow row_of(const LGraphArena& store, const ip::LNodeIds& boxes, double comment_comment) {
    CommentRow row;
    // The early return also protects the gap count below: `size() - 1` is unsigned and would wrap
    // to a huge number for an empty list.
    if (boxes.empty()) return row;
    for (LNodeId box : boxes) {
        row.width += store.node(box).size.x;
        row.height = std::max(row.height, store.node(box).size.y);
    }
    // Gaps lie only between neighbours, so widths 30 and 50 with a spacing of 10 give 30 + 50 + 10
    // = 90.
    row.width += static_cast<double>(boxes.size() - 1) * comment_comment;
    return row;
}

StepResult process(LGraphArena& store, graph::LGraphId graph_id) {
    for (graph::LayerId layer : store.graph(graph_id).layers) {
        for (LNodeId node : store.layer(layer).nodes) {
            const ip::LNodeIds* top = store.node(node).properties.find(ip::TOP_COMMENTS);
            const ip::LNodeIds* bottom = store.node(node).properties.find(ip::BOTTOM_COMMENTS);
            if (top == nullptr && bottom == nullptr) continue;
            const double cc = spacings::get_individual_or_default(store, node, copt::SPACING_COMMENT_COMMENT).value_or(0.0);
            const double cn = spacings::get_individual_or_default(store, node, copt::SPACING_COMMENT_NODE).value_or(0.0);
            graph::LNode& n = store.node(node);
            CommentRow top_row;
            CommentRow bottom_row;
            if (top != nullptr) {
                top_row = row_of(store, *top, cc);
                // Added to the existing margin, not maxed with it, so a second run would grow it
                // again. The comment postprocessor places the row at the outer edge of this
                // margin, which leaves the earlier margin and `cn` between boxes and node. A
                // present but empty list still adds `cn`.
                n.margin.top += top_row.height + cn;
            }
            if (bottom != nullptr) {
                bottom_row = row_of(store, *bottom, cc);
                n.margin.bottom += bottom_row.height + cn;
            }
            // A side without boxes keeps its zero-width row and cannot win here.
            const double widest = std::max(top_row.width, bottom_row.width);
            if (widest > n.size.x) {
                // The row is centred on the node, so each side takes half the overhang: a row of
                // 90 over a node 60 wide needs 15 left and right. A side margin already at 20
                // stays 20.
                const double d = (widest - n.size.x) * 0.5;
                n.margin.left = std::max(n.margin.left, d);
                n.margin.right = std::max(n.margin.right, d);
            }
        }
    }
    return {};
}

}  // namespace morvik::alg_layered::processors::comment_node_margin_calculator
