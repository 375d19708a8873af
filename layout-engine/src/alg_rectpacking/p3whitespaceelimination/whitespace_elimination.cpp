/*
 * Grows an already packed drawing so that its rows fill the drawing's width and take up the
 * additional height. The aspect-ratio variant first rewrites the drawing size stored on the node
 * and then calls the equal variant, which reads that size back from the same properties. The
 * growth itself runs in the arena, from each row down to its rectangles.
 */
#include "alg_rectpacking/p3whitespaceelimination/whitespace_elimination.hpp"

#include <cmath>

#include "alg_rectpacking/internal_properties.hpp"
#include "graph/ruv_graph.hpp"

namespace morvik::alg_rectpacking::p3whitespaceelimination {

namespace {

const char* const NO_ROWS = "The graph does not contain rows.";

}  // namespace

std::expected<void, std::string> equal_whitespace_eliminator(util::PackArena& arena, graph::RuvGraph& graph,
                                                             graph::NodeId node,
                                                             const std::optional<std::vector<util::RowId>>& rows) {
    // A missing row list is an error, while an empty list succeeds because the loop has nothing to
    // do.
    if (!rows) return std::unexpected(std::string(NO_ROWS));
    const graph::PropertyMap& props = graph.node(node).properties;
    const double width = props.get(DRAWING_WIDTH);
    const double additional_height = props.get(ADDITIONAL_HEIGHT);
    const double share = additional_height / static_cast<double>(rows->size());
    for (std::size_t i = 0; i < rows->size(); ++i) {
        const util::RowId row = (*rows)[i];
        // The rows above have each grown by one share, so row i moves down by i shares before it
        // grows itself. With 30 of additional height and 3 rows the share is 10, and the rows move
        // by 0, 10 and 20.
        arena.row_set_y(graph, row, arena.row(row).y + static_cast<double>(i) * share);
        arena.row_expand(graph, row, width, share);
    }
    return {};
}

std::expected<void, std::string> to_aspectratio_node_expander(util::PackArena& arena, graph::RuvGraph& graph,
                                                              graph::NodeId node,
                                                              const std::optional<std::vector<util::RowId>>& rows) {
    graph::PropertyMap& props = graph.node(node).properties;
    const double width = props.get(DRAWING_WIDTH);
    const double height = props.get(DRAWING_HEIGHT);
    double aspect_ratio = props.get(ASPECT_RATIO);
    // The height to reach divides by the ratio: one that is not positive and finite reads as the default.
    if (!(aspect_ratio > 0.0) || !std::isfinite(aspect_ratio)) aspect_ratio = *ASPECT_RATIO.default_value();
    if (aspect_ratio > width / height) {
        props.set(DRAWING_WIDTH, height * aspect_ratio);
    } else {
        // With width 200, height 100, a ratio of 1 and no additional height yet, 200 / 1 - 100
        // gives 100 more, and the drawing height becomes 200.
        const double additional = width / aspect_ratio - height + props.get(ADDITIONAL_HEIGHT);
        props.set(ADDITIONAL_HEIGHT, additional);
        props.set(DRAWING_HEIGHT, additional + height);
    }
    return equal_whitespace_eliminator(arena, graph, node, rows);
}

}  // namespace morvik::alg_rectpacking::p3whitespaceelimination
