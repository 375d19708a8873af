// Minimum client area, node padding for ports with offsets, and writing the node's padding.
#pragma once

#include <cmath>

#include "alg_common/nodespacing/node_context.hpp"
#include "alg_common/nodespacing/port_placement_calculator.hpp"
#include "core/adapters/label_geometry.hpp"

namespace morvik::alg_common::nodespacing::node_label_and_size_utilities {

namespace detail {

template <AdapterGraph A>
cellsystem::GridContainerCell& inside_grid(NodeContext<A>& ctx) {
    if (!ctx.inside_node_label_container) fail("inside node label container must exist");
    return ctx.cell_system.grid(*ctx.inside_node_label_container);
}

// The node container padding that faces a side, and the one opposite to it.
inline double& padding_of_side(graph::Spacing& s, PortSide side) {
    switch (side) {
        case PortSide::NORTH: return s.top;
        case PortSide::EAST: return s.right;
        case PortSide::SOUTH: return s.bottom;
        default: return s.left;
    }
}
inline double& padding_opposite_side(graph::Spacing& s, PortSide side) {
    switch (side) {
        case PortSide::NORTH: return s.bottom;
        case PortSide::EAST: return s.left;
        case PortSide::SOUTH: return s.top;
        default: return s.right;
    }
}

}  // namespace detail

// With MINIMUM_SIZE and MINIMUM_SIZE_ACCOUNTS_FOR_PADDING the node's minimum size becomes the
// inside label grid's minimum client area.
template <AdapterGraph A>
void setup_minimum_client_area_size(A& adapter, NodeContext<A>& ctx) {
    if (!ctx.size_constraints.contains(SizeConstraint::MINIMUM_SIZE) ||
        !ctx.size_options.contains(SizeOptions::MINIMUM_SIZE_ACCOUNTS_FOR_PADDING)) {
        return;
    }
    graph::KVector m = adapter.node_properties(ctx.node).get(core::options_gen::NODE_SIZE_MINIMUM);
    if (ctx.size_options.contains(SizeOptions::DEFAULT_MINIMUM_SIZE)) {
        if (m.x <= 0.0) m.x = 20.0;
        if (m.y <= 0.0) m.y = 20.0;
    }
    detail::inside_grid(ctx).min_client_area_size = m;
}

// Ports that sit inside the node border, and fixed port labels that reach into the node, widen
// the node container's padding on their side.
template <AdapterGraph A>
void setup_node_padding_for_ports_with_offset(A& adapter, NodeContext<A>& ctx) {
    graph::Spacing& n = ctx.cell_system.cell(ctx.node_container).padding;
    const bool fixed_labels = ctx.port_labels_fixed();
    // The node's own size options decide whether the padding is mirrored; the map does not change
    // during the loop, so one read serves every port.
    bool asymmetrical = false;
    if (fixed_labels && !ctx.port_contexts.empty()) {
        asymmetrical =
            adapter.node_properties(ctx.node).get(core::options_gen::NODE_SIZE_OPTIONS).contains(SizeOptions::ASYMMETRICAL);
    }
    for (const auto& pc : ctx.port_contexts) {
        const PortSide side = pc.port_side;
        if (side == PortSide::UNDEFINED) continue;
        const double off = port_placement_calculator::border_offset(adapter, pc.port);
        double& here = detail::padding_of_side(n, side);
        double& opposite = detail::padding_opposite_side(n, side);
        if (off < 0.0) here = std::fmax(here, -off);
        if (fixed_labels) {
            const double inside = core::adapters::compute_inside_part(adapter, pc.port, off);
            const double before = here;
            here = std::fmax(here, inside);
            if (!asymmetrical && inside > before) {
                here = std::fmax(here, opposite);
                opposite = off + here;
            }
        }
    }
}

// With COMPUTE_PADDING: the distance between the node container's rectangle and the inside
// label grid's client area becomes the node's padding.
template <AdapterGraph A>
void set_node_padding(A& adapter, NodeContext<A>& ctx) {
    if (!ctx.size_options.contains(SizeOptions::COMPUTE_PADDING)) return;
    const graph::RuvRectangle client = detail::inside_grid(ctx).client_area;
    const graph::RuvRectangle rect = ctx.cell_system.cell(ctx.node_container).rect;
    const graph::Spacing padding{client.y - rect.y, (rect.y + rect.height) - (client.y + client.height),
                                 client.x - rect.x, (rect.x + rect.width) - (client.x + client.width)};
    adapter.store_node_padding(ctx.node, padding);
}

}  // namespace morvik::alg_common::nodespacing::node_label_and_size_utilities
