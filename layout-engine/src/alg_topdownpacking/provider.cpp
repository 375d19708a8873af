#include "alg_topdownpacking/provider.hpp"

#include <cmath>
#include <limits>

#include "alg_topdownpacking/topdownpacking_options.hpp"
#include "core/engine/phase_clock.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_topdownpacking::provider {

namespace {

using graph::NodeId;
using graph::RuvGraph;

// The larger of the current and the required size; a NaN requirement keeps the current one.
void grow_to(double& current, double required) {
    if (required > current) current = required;
}

// Step 4: every child gets the cell size and the cursor's position, rows filled left to right.
Grid place_in_cells(RuvGraph& graph, const std::vector<NodeId>& children, const GridShape& shape,
                    const graph::Spacing& padding, double spacing, double cell_width, double cell_height) {
    Grid grid;
    grid.columns = shape.columns;
    grid.rows.resize(static_cast<std::size_t>(shape.rows));
    std::size_t row = 0;
    std::int32_t column = 0;
    double x = padding.left;
    double y = padding.top;
    for (NodeId child : children) {
        graph::RuvNode& c = graph.node(child);
        c.width = cell_width;
        c.height = cell_height;
        c.x = x;
        c.y = y;
        if (row >= grid.rows.size()) fail("cells up to lastIndex hold nodes");
        grid.rows[row].push_back(child);
        ++column;
        if (column == shape.columns) {
            y += spacing + cell_height;
            x = padding.left;
            column = 0;
            ++row;
        } else {
            x += c.width + spacing;
        }
    }
    for (const std::vector<NodeId>& cells : grid.rows) {
        if (cells.empty()) fail("every grid row holds at least one node");
    }
    return grid;
}

// Step 5: each row that ends short of the right padding widens its cells equally to reach it.
void spread_row_widths(RuvGraph& graph, const Grid& grid, double parent_width, double right) {
    for (const std::vector<NodeId>& cells : grid.rows) {
        const graph::RuvNode& last = graph.node(cells.back());
        const double end = (last.x + last.width) + right;
        if (!(parent_width > end)) continue;
        const double extra = (parent_width - end) / static_cast<double>(cells.size());
        double shift = 0.0;
        for (NodeId cell : cells) {
            graph::RuvNode& c = graph.node(cell);
            c.width += extra;
            c.x += shift;
            shift += extra;
        }
    }
}

// Step 6: a grid that ends above the bottom padding gives every row an equal share of the rest in
// height, each row moving down by the shares of the rows above it.
void spread_row_heights(RuvGraph& graph, const Grid& grid, double parent_height, double bottom) {
    const graph::RuvNode& first_of_last = graph.node(grid.rows.back().front());
    const double end = bottom + (first_of_last.y + first_of_last.height);
    if (!(parent_height > end)) return;
    const double extra = (parent_height - end) / static_cast<double>(grid.rows.size());
    double shift = 0.0;
    for (const std::vector<NodeId>& cells : grid.rows) {
        for (NodeId cell : cells) {
            graph::RuvNode& c = graph.node(cell);
            c.height += extra;
            c.y += shift;
        }
        shift += extra;
    }
}

}  // namespace

GridShape grid_shape(std::size_t child_count) {
    const double root = std::ceil(std::sqrt(static_cast<double>(child_count)));
    GridShape shape;
    if (!(root > 0.0)) return shape;
    shape.columns = root >= static_cast<double>(std::numeric_limits<std::int32_t>::max())
                        ? std::numeric_limits<std::int32_t>::max()
                        : static_cast<std::int32_t>(root);
    const std::int64_t cols = shape.columns;
    shape.rows = (cols - 1) * cols >= static_cast<std::int64_t>(child_count) ? cols - 1 : cols;
    return shape;
}

std::expected<void, std::string> TopdownpackingLayoutProvider::layout(RuvGraph& graph, NodeId parent) {
    namespace core_opt = core::options_gen;
    // The packing works on the arena graph itself: all of it is the family's own.
    const core::PhaseClock::Scope phases;
    graph::PropertyMap& props = graph.node(parent).properties;
    // Each option has a single strategy, the one below.
    (void)props.get(options::NODE_ARRANGEMENT_STRATEGY);
    (void)props.get(options::WHITESPACE_ELIMINATION_STRATEGY);
    const graph::Spacing padding = props.get(options::PADDING);
    const double spacing = props.get(options::SPACING_NODE_NODE);
    const double cell_width = props.get(core_opt::TOPDOWN_HIERARCHICAL_NODE_WIDTH);
    double aspect_ratio = props.get(core_opt::TOPDOWN_HIERARCHICAL_NODE_ASPECT_RATIO);

    const std::vector<NodeId> children = graph.node(parent).children;
    const GridShape shape = grid_shape(children.size());
    const double cols = shape.columns;
    const double rows = static_cast<double>(shape.rows);

    // Every child is as high as its width divided by the ratio: a ratio that is not positive and
    // finite, or so small that a finite width gives the grid no finite height, reads as the default.
    if (!(aspect_ratio > 0.0) || !std::isfinite(aspect_ratio) ||
        (std::isfinite(cell_width) && !std::isfinite((rows * cell_width) / aspect_ratio))) {
        aspect_ratio = *core_opt::TOPDOWN_HIERARCHICAL_NODE_ASPECT_RATIO.default_value();
    }
    const double cell_height = cell_width / aspect_ratio;

    graph::RuvNode& p = graph.node(parent);
    grow_to(p.width, spacing * (cols - 1) + (padding.right + (cols * cell_width + padding.left)));
    grow_to(p.height, spacing * (rows - 1) + (padding.bottom + ((rows * cell_width) / aspect_ratio + padding.top)));

    const Grid grid = place_in_cells(graph, children, shape, padding, spacing, cell_width, cell_height);
    if (grid.rows.empty()) return {};
    const double parent_width = graph.node(parent).width;
    const double parent_height = graph.node(parent).height;
    if (parent_width == 0.0) return {};
    spread_row_widths(graph, grid, parent_width, padding.right);
    spread_row_heights(graph, grid, parent_height, padding.bottom);
    return {};
}

}  // namespace morvik::alg_topdownpacking::provider
