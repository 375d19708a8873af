// Decides which cells count towards a node's minimum width and height, and adjusts the vertical
// padding of the east and west inside port label cells once the north and south rows are known.
#pragma once

#include <cmath>

#include "alg_common/nodespacing/node_context.hpp"

namespace morvik::alg_common::nodespacing::cell_system_configurator {

namespace detail {

// Marks cells as counting or not counting towards the node's minimum size, based on its size
// constraints, and separately trims the padding of the east and west inside port label cells. Both
// steps find the four side cells through one helper that fails if a cell is missing, so those
// cells must be created first. The trimming reads the minimum heights of the north and south
// cells, so it gives the right result only once these are final.
struct SideCells {
    CellId north, south, east, west;
};

template <AdapterGraph A>
SideCells inside_port_label_cells(const NodeContext<A>& ctx) {
    const auto n = ctx.inside_port_label_cell(PortSide::NORTH);
    const auto s = ctx.inside_port_label_cell(PortSide::SOUTH);
    const auto e = ctx.inside_port_label_cell(PortSide::EAST);
    const auto w = ctx.inside_port_label_cell(PortSide::WEST);
    if (!n || !s || !e || !w) fail("inside port label cells not created");
    // The values fill SideCells by position and share one type, so the compiler would not notice a
    // swapped pair.
    return {*n, *s, *e, *w};
}

}  // namespace detail

template <AdapterGraph A>
void configure_cell_system_size_contributions(NodeContext<A>& ctx) {
    const auto sc = ctx.size_constraints;
    if (sc.empty()) return;
    auto& cells = ctx.cell_system;
    const auto set_both = [&cells](CellId id, bool value) {
        cells.cell(id).contributes_to_min_width = value;
        cells.cell(id).contributes_to_min_height = value;
    };

    if (sc.contains(SizeConstraint::PORTS)) {
        const detail::SideCells c = detail::inside_port_label_cells(ctx);
        cells.cell(c.north).contributes_to_min_width = true;
        cells.cell(c.south).contributes_to_min_width = true;
        // With FIXED_RATIO or FIXED_POS this is false, and the flags below are then actively
        // cleared, not left as they were.
        const bool vertical_counts =
            ctx.port_constraints != PortConstraints::FIXED_RATIO && ctx.port_constraints != PortConstraints::FIXED_POS;
        cells.cell(c.east).contributes_to_min_height = vertical_counts;
        cells.cell(c.west).contributes_to_min_height = vertical_counts;
        cells.cell(ctx.node_container_middle_row).contributes_to_min_height = vertical_counts;
        if (sc.contains(SizeConstraint::PORT_LABELS)) {
            cells.cell(c.north).contributes_to_min_height = true;
            cells.cell(c.south).contributes_to_min_height = true;
            cells.cell(c.east).contributes_to_min_width = true;
            cells.cell(c.west).contributes_to_min_width = true;
            cells.cell(ctx.node_container_middle_row).contributes_to_min_width = true;
        }
    }

    if (sc.contains(SizeConstraint::NODE_LABELS)) {
        if (!ctx.inside_node_label_container) fail("inside node label container must exist");
        set_both(*ctx.inside_node_label_container, true);
        // Runs after the PORTS block on purpose: with FIXED_POS that block clears the middle row's
        // height flag, and this sets it again while the east and west cells stay cleared.
        set_both(ctx.node_container_middle_row, true);
        const bool overhang = ctx.size_options.contains(SizeOptions::OUTSIDE_NODE_LABELS_OVERHANG);
        for (std::size_t i = 0; i + 1 < NODE_LABEL_LOCATION_COUNT; ++i) {
            const auto& cell = ctx.node_label_cells[i];
            if (!cell) continue;
            const bool inside = is_inside_location(static_cast<NodeLabelLocation>(i));
            // Outside labels count only without overhang, since with it their containers may grow
            // larger than the node.
            set_both(*cell, inside || !overhang);
        }
    }

    if (sc.contains(SizeConstraint::MINIMUM_SIZE) &&
        ctx.size_options.contains(SizeOptions::MINIMUM_SIZE_ACCOUNTS_FOR_PADDING)) {
        cells.cell(ctx.node_container_middle_row).contributes_to_min_height = true;
        if (!ctx.inside_node_label_container) fail("inside node label container must exist");
        const CellId grid = *ctx.inside_node_label_container;
        // If the grid's height already counts, as after the NODE_LABELS block, the whole grid
        // keeps counting; otherwise only its center cell does.
        if (!cells.cell(grid).contributes_to_min_height) {
            set_both(grid, true);
            cells.grid(grid).only_center_cell_contributes = true;
        }
    }
}

template <AdapterGraph A>
void update_vertical_inside_port_label_cell_padding(NodeContext<A>& ctx) {
    if (ctx.port_constraints == PortConstraints::FIXED_RATIO || ctx.port_constraints == PortConstraints::FIXED_POS) {
        return;
    }
    const detail::SideCells c = detail::inside_port_label_cells(ctx);
    auto& cells = ctx.cell_system;
    const graph::Spacing& node_padding = cells.cell(ctx.node_container).padding;
    // Space already taken above the middle row. With top padding 5, north height 10 and spacing 4,
    // t is 19; top paddings of 25 and 12 leave 6 and -7, so both cells get 6.
    const double t = node_padding.top + cells.min_height(c.north) + ctx.label_cell_spacing;
    const double b = node_padding.bottom + cells.min_height(c.south) + ctx.label_cell_spacing;
    graph::Spacing& east = cells.cell(c.east).padding;
    graph::Spacing& west = cells.cell(c.west).padding;
    const double top = std::fmax(0.0, std::fmax(east.top - t, west.top - t));
    const double bottom = std::fmax(0.0, std::fmax(east.bottom - b, west.bottom - b));
    // The result overwrites its own input, so a second call would subtract t and b again.
    east.top = west.top = top;
    east.bottom = west.bottom = bottom;
}

}  // namespace morvik::alg_common::nodespacing::cell_system_configurator
