// Builds the four atomic cells that reserve room inside the node for port labels.
#pragma once

#include "alg_common/nodespacing/node_context.hpp"

namespace morvik::alg_common::nodespacing {

// Sizes and pads the inside port label cell of EAST or WEST from the side's port label cells.
template <AdapterGraph A>
void setup_east_or_west_port_label_cell(NodeContext<A>& ctx, PortSide side) {
    const auto id = ctx.inside_port_label_cell(side);
    if (!id) fail("inside port label cells not created");
    auto& cells = ctx.cell_system;
    if (ctx.port_label_placement.contains(PortLabelPlacement::INSIDE)) {
        // Starts from the width already stored, so the labels can only widen the cell.
        double width = cells.atomic(*id).min_content_area_size.x;
        // Relies on port_contexts being grouped by side, because only the first unbroken run of
        // the side is returned; a side without ports gives an empty range.
        const auto [first, last] = side_run(ctx.port_contexts, side);
        for (std::size_t i = first; i < last; ++i) {
            const auto& label_cell = ctx.port_contexts[i].label_cell;
            if (label_cell) width = std::fmax(width, cells.min_width(*label_cell));
        }
        cells.atomic(*id).min_content_area_size.x = width;
        // The spacing goes on the edge facing the node border, and a cell without width gets none,
        // so it reserves no room for absent labels.
        if (width > 0.0) {
            if (side == PortSide::WEST) {
                cells.cell(*id).padding.left = ctx.port_label_spacing_horizontal;
            } else {
                cells.cell(*id).padding.right = ctx.port_label_spacing_horizontal;
            }
        }
    }
    // Applied whatever the label placement is; update_vertical_inside_port_label_cell_padding may
    // later reduce these values.
    cells.cell(*id).padding.top = ctx.surrounding_port_margins.top;
    cells.cell(*id).padding.bottom = ctx.surrounding_port_margins.bottom;
}

// Hangs north and south at the ends of the node container and west and east at the ends of its
// middle row. Port contexts must exist beforehand, since the east and west widths are taken from
// their label cells.
template <AdapterGraph A>
void create_inside_port_label_cells(NodeContext<A>& ctx) {
    using Cell = typename cellsystem::CellSystem<typename A::LabelId>::Cell;
    auto& cells = ctx.cell_system;
    const auto add_atomic = [&cells]() {
        Cell cell;
        cell.kind = cellsystem::AtomicCell{};
        return cells.add(std::move(cell));
    };
    const CellId north = add_atomic();
    cells.strip(ctx.node_container).begin = north;
    const CellId south = add_atomic();
    cells.strip(ctx.node_container).end = south;
    const CellId west = add_atomic();
    cells.strip(ctx.node_container_middle_row).begin = west;
    const CellId east = add_atomic();
    cells.strip(ctx.node_container_middle_row).end = east;
    // Must be stored before the setup calls below, which look the cells up here and fail if they
    // are empty.
    ctx.inside_port_label_cells[side_index(PortSide::NORTH)] = north;
    ctx.inside_port_label_cells[side_index(PortSide::SOUTH)] = south;
    ctx.inside_port_label_cells[side_index(PortSide::WEST)] = west;
    ctx.inside_port_label_cells[side_index(PortSide::EAST)] = east;

    const double vs = ctx.port_label_spacing_vertical;
    const graph::Spacing& margins = ctx.surrounding_port_margins;
    auto& north_pad = cells.cell(north).padding;
    // A negative vertical spacing is ignored and leaves the cell's initial padding in place.
    if (vs >= 0.0) north_pad.top = vs;
    north_pad.left = margins.left;
    north_pad.right = margins.right;
    auto& south_pad = cells.cell(south).padding;
    if (vs >= 0.0) south_pad.bottom = vs;
    south_pad.left = margins.left;
    south_pad.right = margins.right;

    setup_east_or_west_port_label_cell(ctx, PortSide::EAST);
    setup_east_or_west_port_label_cell(ctx, PortSide::WEST);
}

}  // namespace morvik::alg_common::nodespacing
