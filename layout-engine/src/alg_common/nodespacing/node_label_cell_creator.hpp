// Builds the containers and label cells for a node's labels, inside and outside the node.
#pragma once

#include "alg_common/nodespacing/node_context.hpp"

namespace morvik::alg_common::nodespacing {

namespace detail {

// slot has two readings and means nothing without the location: 2 is the end of a strip for an
// outside label, but the top right grid cell for an inside one.
struct LocationLayout {
    PortSide outside_side;  // UNDEFINED for inside locations
    int slot;               // outside: 0 begin, 1 center, 2 end; inside: row * 3 + column
    cellsystem::HorizontalLabelAlignment horizontal;
    cellsystem::VerticalLabelAlignment vertical;
};

// Where each location's cell goes and how its labels are aligned: outside labels lean towards
// the node, inside labels follow their grid position.
inline constexpr LocationLayout location_layout(NodeLabelLocation location) noexcept {
    using H = cellsystem::HorizontalLabelAlignment;
    using V = cellsystem::VerticalLabelAlignment;
    // Indexed by the ordinal of NodeLabelLocation, so the rows must keep the order of that enum:
    // three each for north, south, west and east, then the grid cells row by row.
    // OUTSIDE_LEFT_BOTTOM has ordinal 8 and reads {WEST, 2, Right, Bottom}: the lower end of the
    // west strip, with the labels pushed right against the node.
    constexpr LocationLayout table[NODE_LABEL_LOCATION_COUNT - 1] = {
        {PortSide::NORTH, 0, H::Left, V::Bottom},   {PortSide::NORTH, 1, H::Center, V::Bottom},
        {PortSide::NORTH, 2, H::Right, V::Bottom},  {PortSide::SOUTH, 0, H::Left, V::Top},
        {PortSide::SOUTH, 1, H::Center, V::Top},    {PortSide::SOUTH, 2, H::Right, V::Top},
        {PortSide::WEST, 0, H::Right, V::Top},      {PortSide::WEST, 1, H::Right, V::Center},
        {PortSide::WEST, 2, H::Right, V::Bottom},   {PortSide::EAST, 0, H::Left, V::Top},
        {PortSide::EAST, 1, H::Left, V::Center},    {PortSide::EAST, 2, H::Left, V::Bottom},
        {PortSide::UNDEFINED, 0, H::Left, V::Top},  {PortSide::UNDEFINED, 1, H::Center, V::Top},
        {PortSide::UNDEFINED, 2, H::Right, V::Top}, {PortSide::UNDEFINED, 3, H::Left, V::Center},
        {PortSide::UNDEFINED, 4, H::Center, V::Center}, {PortSide::UNDEFINED, 5, H::Right, V::Center},
        {PortSide::UNDEFINED, 6, H::Left, V::Bottom},   {PortSide::UNDEFINED, 7, H::Center, V::Bottom},
        {PortSide::UNDEFINED, 8, H::Right, V::Bottom},
    };
    // UNDEFINED has no row: its ordinal 21 lies just past the last index 20, so callers must
    // filter it out first, as create_node_label_cells does.
    return table[ordinal(location)];
}

// Adds a strip without any label cells and hands back its id, which the context keeps. Its begin,
// center and end places are filled later, when the first label for such a place turns up.
template <class LabelId>
CellId add_outside_container(cellsystem::CellSystem<LabelId>& cells, bool horizontal, double gap, bool symmetrical,
                             graph::Spacing padding) {
    typename cellsystem::CellSystem<LabelId>::Cell cell;
    cell.padding = padding;
    cell.kind = cellsystem::StripContainerCell::make(horizontal, gap, symmetrical);
    return cells.add(std::move(cell));
}

}  // namespace detail

// Builds the inside node label container, the four outside containers (unless only_inside) and
// one label cell per location in use, and sorts every node label into its cell. Labels whose
// placement maps to no location (or to an outside one with only_inside) are left alone.
template <AdapterGraph A>
void create_node_label_cells(A& adapter, NodeContext<A>& ctx, bool only_inside, bool horizontal_layout_mode) {
    using LabelId = typename A::LabelId;
    auto& cells = ctx.cell_system;
    const bool symmetrical = !ctx.size_options.contains(SizeOptions::ASYMMETRICAL);

    {
        // The grid is built even if no label lies inside, because
        // compute_inside_node_label_padding fails without it. It becomes the center of the node
        // container's middle row, so that row must exist before this call.
        typename cellsystem::CellSystem<LabelId>::Cell grid_cell;
        grid_cell.padding = ctx.node_labels_padding;
        cellsystem::GridContainerCell grid;
        grid.gap = ctx.label_cell_spacing;
        grid.tabular = ctx.size_options.contains(SizeOptions::FORCE_TABULAR_NODE_LABELS);
        grid.symmetrical = symmetrical;
        grid.only_center_cell_contributes = false;
        grid_cell.kind = grid;
        const CellId id = cells.add(std::move(grid_cell));
        ctx.inside_node_label_container = id;
        cells.strip(ctx.node_container_middle_row).center = id;
    }

    if (!only_inside) {
        const double gap = ctx.label_cell_spacing;
        const double s = ctx.node_label_spacing;
        // Spacing lists top, bottom, left, right. Only the side facing the node is padded: the
        // north strip gets s at its bottom, the west strip at its right.
        ctx.outside_node_label_containers[side_index(PortSide::NORTH)] =
            detail::add_outside_container(cells, true, gap, symmetrical, graph::Spacing{0.0, s, 0.0, 0.0});
        ctx.outside_node_label_containers[side_index(PortSide::SOUTH)] =
            detail::add_outside_container(cells, true, gap, symmetrical, graph::Spacing{s, 0.0, 0.0, 0.0});
        ctx.outside_node_label_containers[side_index(PortSide::WEST)] =
            detail::add_outside_container(cells, false, gap, symmetrical, graph::Spacing{0.0, 0.0, 0.0, s});
        ctx.outside_node_label_containers[side_index(PortSide::EAST)] =
            detail::add_outside_container(cells, false, gap, symmetrical, graph::Spacing{0.0, 0.0, s, 0.0});
    }

    for (LabelId label : adapter.node_labels(ctx.node)) {
        // The node's placement is only the fallback; a label's own set replaces it as a whole and
        // is not merged with it.
        graph::EnumSet<NodeLabelPlacement> placement = ctx.node_label_placement;
        const graph::PropertyMap& label_props = adapter.label_properties(label);
        if (label_props.has(core::options_gen::NODE_LABELS_PLACEMENT)) {
            // A label that has the property but yields no value gets the empty set. That maps to
            // no location, so the label is skipped instead of falling back to the node's
            // placement.
            const auto* own = label_props.find(core::options_gen::NODE_LABELS_PLACEMENT);
            placement = own != nullptr ? *own : graph::EnumSet<NodeLabelPlacement>{};
        }
        const NodeLabelLocation location = from_node_label_placement(placement);
        if (location == NodeLabelLocation::UNDEFINED) continue;
        // Has to come before a cell is made: with only_inside this call builds no outside
        // containers, and the lookup below relies on them.
        if (only_inside && is_outside_location(location)) continue;

        // A reference into the context, so the id stored below is found by the next label with
        // this location. Three labels at INSIDE_TOP_CENTER thus share one cell, filled in the
        // order the adapter lists them.
        auto& slot = ctx.node_label_cells[ordinal(location)];
        if (!slot) {
            const detail::LocationLayout layout = detail::location_layout(location);
            typename cellsystem::CellSystem<LabelId>::Cell cell;
            cellsystem::LabelCell<LabelId> label_cell;
            label_cell.gap = ctx.label_label_spacing;
            label_cell.horizontal_layout_mode = horizontal_layout_mode;
            label_cell.horizontal_alignment = layout.horizontal;
            label_cell.vertical_alignment = layout.vertical;
            cell.kind = std::move(label_cell);
            const CellId id = cells.add(std::move(cell));
            slot = id;
            if (is_outside_location(location)) {
                const auto container = ctx.outside_node_label_containers[side_index(layout.outside_side)];
                if (!container) fail("outside node label containers not created");
                auto& strip = cells.strip(*container);
                (layout.slot == 0 ? strip.begin : layout.slot == 1 ? strip.center : strip.end) = id;
                if (layout.outside_side == PortSide::NORTH || layout.outside_side == PortSide::SOUTH) {
                    // Cells above and below the node claim room across their strip, in height;
                    // those at the sides claim width.
                    cells.cell(id).contributes_to_min_height = true;
                } else {
                    cells.cell(id).contributes_to_min_width = true;
                }
            } else {
                if (!ctx.inside_node_label_container) fail("inside node label container must exist");
                // Slot 5 gives row 1, column 2, the cell for INSIDE_CENTER_RIGHT.
                cells.grid(*ctx.inside_node_label_container).cells[layout.slot / 3][layout.slot % 3] = id;
            }
        }
        cells.label_mut(*slot).add_label(label, adapter.get_label_size(label));
    }
}

}  // namespace morvik::alg_common::nodespacing
