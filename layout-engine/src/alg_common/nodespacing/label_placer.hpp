// Places the outside node label containers around the node and writes the positions of all node
// labels and port labels into the graph.
#pragma once

#include <cmath>

#include "alg_common/nodespacing/node_context.hpp"

namespace morvik::alg_common::nodespacing::label_placer {

namespace detail {

template <AdapterGraph A>
CellId outside_container(const NodeContext<A>& ctx, PortSide side) {
    const auto id = ctx.outside_node_label_containers[side_index(side)];
    if (!id) fail("outside node label containers not created");
    return *id;
}

}  // namespace detail

// NORTH or SOUTH container: as wide as the node (wider with overhang), centred on it, ending at
// the top border or starting at the bottom border.
template <AdapterGraph A>
void place_horizontal_outer_node_label_container(NodeContext<A>& ctx, bool overhang, PortSide side) {
    const CellId id = detail::outside_container(ctx, side);
    auto& cells = ctx.cell_system;
    const double w = ctx.node_size.x;
    const double h = ctx.node_size.y;
    graph::RuvRectangle rect = cells.cell(id).rect;
    rect.height = cells.min_height(id);
    rect.width = overhang ? std::fmax(w, cells.min_width(id)) : w;
    rect.x = (rect.width - w) * (-0.5);
    rect.y = side == PortSide::NORTH ? -rect.height : h;
    cells.cell(id).rect = rect;
    cells.layout_children_horizontally(id);
    cells.layout_children_vertically(id);
}

// EAST or WEST container: as high as the node (higher with overhang), centred on it, beside it.
template <AdapterGraph A>
void place_vertical_outer_node_label_container(NodeContext<A>& ctx, bool overhang, PortSide side) {
    const CellId id = detail::outside_container(ctx, side);
    auto& cells = ctx.cell_system;
    const double w = ctx.node_size.x;
    const double h = ctx.node_size.y;
    graph::RuvRectangle rect = cells.cell(id).rect;
    rect.width = cells.min_width(id);
    rect.height = overhang ? std::fmax(h, cells.min_height(id)) : h;
    rect.y = (rect.height - h) * (-0.5);
    rect.x = side == PortSide::EAST ? w : -rect.width;
    cells.cell(id).rect = rect;
    cells.layout_children_horizontally(id);
    cells.layout_children_vertically(id);
}

// Node label positions come out relative to the node, port label positions relative to their port.
template <AdapterGraph A>
void place_labels(A& adapter, NodeContext<A>& ctx) {
    const bool overhang = ctx.size_options.contains(SizeOptions::OUTSIDE_NODE_LABELS_OVERHANG);
    place_horizontal_outer_node_label_container(ctx, overhang, PortSide::NORTH);
    place_horizontal_outer_node_label_container(ctx, overhang, PortSide::SOUTH);
    place_vertical_outer_node_label_container(ctx, overhang, PortSide::EAST);
    place_vertical_outer_node_label_container(ctx, overhang, PortSide::WEST);
    for (const auto& cell : ctx.node_label_cells) {
        if (cell) cellsystem::apply_label_layout(ctx.cell_system, *cell, adapter);
    }
    for (const auto& pc : ctx.port_contexts) {
        if (pc.label_cell) cellsystem::apply_label_layout(ctx.cell_system, *pc.label_cell, adapter);
    }
}

}  // namespace morvik::alg_common::nodespacing::label_placer
