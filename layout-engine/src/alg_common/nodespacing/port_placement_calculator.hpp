// Places a node's ports along its sides once the node's width (NORTH, SOUTH) or height (EAST,
// WEST) is fixed. Positions go into the port contexts; the driver writes them to the ports.
#pragma once

#include <cmath>
#include <vector>

#include "alg_common/nodespacing/node_context.hpp"
#include "alg_common/nodespacing/side_axis.hpp"

namespace morvik::alg_common::nodespacing::port_placement_calculator {

// A port's position along its side divided by the node's extent on that axis; the layered
// algorithm stores it for ports of FIXED_RATIO nodes.
inline constinit const graph::Property<double> PORT_RATIO_OR_POSITION{"portRatioOrPosition", [] { return 0.0; }};

// The port's `org.vedidiz.ruv.port.borderOffset` when it holds a 64-bit float, else 0.
template <AdapterGraph A>
double border_offset(A& adapter, typename A::PortId port) {
    const double* off = adapter.port_properties(port).find(core::options_gen::PORT_BORDER_OFFSET);
    return off != nullptr ? *off : 0.0;
}

template <AdapterGraph A>
double port_ratio(A& adapter, typename A::PortId port) {
    return adapter.port_properties(port).get(PORT_RATIO_OR_POSITION);
}

// y of a NORTH port (ends at the top border) or a SOUTH port (measured from the bottom border).
template <AdapterGraph A>
double calculate_horizontal_port_y_coordinate(A& adapter, const std::vector<PortContext<typename A::PortId>>& contexts,
                                              std::size_t index) {
    const auto& pc = contexts[index];
    const double off = border_offset(adapter, pc.port);
    if (pc.port_side == PortSide::NORTH) return -adapter.get_port_size(pc.port).y - off;
    return off;
}

// x of a WEST port (ends at the left border) or an EAST port (starts at the right border).
template <AdapterGraph A>
double calculate_vertical_port_x_coordinate(A& adapter, const std::vector<PortContext<typename A::PortId>>& contexts,
                                            std::size_t index, double node_width) {
    const auto& pc = contexts[index];
    const double off = border_offset(adapter, pc.port);
    if (pc.port_side == PortSide::WEST) return -adapter.get_port_size(pc.port).x - off;
    return node_width + off;
}

namespace detail {

template <AdapterGraph A>
double across_coordinate(A& adapter, NodeContext<A>& ctx, std::size_t index) {
    const PortSide side = ctx.port_contexts[index].port_side;
    if (side == PortSide::EAST || side == PortSide::WEST) {
        return calculate_vertical_port_x_coordinate(adapter, ctx.port_contexts, index, ctx.node_size.x);
    }
    return calculate_horizontal_port_y_coordinate(adapter, ctx.port_contexts, index);
}

template <AdapterGraph A>
void set_across(NodeContext<A>& ctx, std::size_t index, double value) {
    auto& pc = ctx.port_contexts[index];
    if (pc.port_side == PortSide::EAST || pc.port_side == PortSide::WEST) {
        pc.port_position.x = value;
    } else {
        pc.port_position.y = value;
    }
}

// Free ports of one side, spread over the free length of the side's inside port label cell as
// the side's alignment says.
template <AdapterGraph A>
void place_free_ports(A& adapter, NodeContext<A>& ctx, PortSide side) {
    const auto [first, last] = side_run(ctx.port_contexts, side);
    if (first == last) return;
    const auto cell_id = ctx.inside_port_label_cell(side);
    if (!cell_id) fail("inside port label cells not created");
    auto& cells = ctx.cell_system;
    const SideAxis axis = SideAxis::of(side);
    const double content_length = axis.along(cells.atomic(*cell_id).min_content_area_size);
    const auto& cell = cells.cell(*cell_id);

    const double v = axis.start(cell.rect) + axis.lead(cell.padding);
    const double u = axis.extent(cell.rect) - axis.lead(cell.padding) - axis.trail(cell.padding);
    double l = content_length;
    PortAlignment a = ctx.get_port_alignment(adapter, side);
    const double n = static_cast<double>(last - first);
    const double p = ctx.port_port_spacing;
    double s = p;
    double w = v;

    if (last - first == 1 && (a == PortAlignment::DISTRIBUTED || a == PortAlignment::JUSTIFIED)) {
        if (a == PortAlignment::DISTRIBUTED) l -= 2.0 * p;
        a = PortAlignment::CENTER;
    }
    if (l > u) {
        if (ctx.size_options.contains(SizeOptions::PORTS_OVERHANG)) {
            if (a == PortAlignment::DISTRIBUTED) l -= 2.0 * p;
            w = v + (u - l) / 2.0;
        } else if (a == PortAlignment::DISTRIBUTED) {
            s = p + (u - l) / (n + 1.0);
            w = v + s;
        } else {
            w = v;
            if (last - first >= 2) s = p + (u - l) / (n - 1.0);
        }
    } else {
        switch (a) {
            case PortAlignment::DISTRIBUTED:
                s = p + std::fmax((u - l) / (n + 1.0), 0.0);
                w = v + s;
                break;
            case PortAlignment::JUSTIFIED:
                s = p + std::fmax((u - l) / (n - 1.0), 0.0);
                w = v;
                break;
            case PortAlignment::BEGIN: w = v; break;
            case PortAlignment::CENTER: w = v + (u - l) / 2.0; break;
            case PortAlignment::END: w = v + (u - l); break;
        }
    }

    for (std::size_t i = first; i < last; ++i) {
        auto& pc = ctx.port_contexts[i];
        set_across(ctx, i, across_coordinate(adapter, ctx, i));
        const double before = axis.lead(pc.port_margin);
        const double after = axis.trail(pc.port_margin);
        const double extent = axis.along(adapter.get_port_size(pc.port));
        axis.along(pc.port_position) = w + before;
        w += before + extent + after + s;
    }
}

// Fixed-ratio ports: along the side at ratio × the node's extent.
template <AdapterGraph A>
void place_fixed_ratio_ports(A& adapter, NodeContext<A>& ctx, PortSide side) {
    const auto [first, last] = side_run(ctx.port_contexts, side);
    const SideAxis axis = SideAxis::of(side);
    for (std::size_t i = first; i < last; ++i) {
        auto& pc = ctx.port_contexts[i];
        const double r = port_ratio(adapter, pc.port);
        set_across(ctx, i, across_coordinate(adapter, ctx, i));
        axis.along(pc.port_position) = r * axis.along(ctx.node_size);
    }
}

template <AdapterGraph A>
void place_ports(A& adapter, NodeContext<A>& ctx, PortSide first_side, PortSide second_side) {
    switch (ctx.port_constraints) {
        case PortConstraints::FIXED_RATIO:
            place_fixed_ratio_ports(adapter, ctx, first_side);
            place_fixed_ratio_ports(adapter, ctx, second_side);
            break;
        case PortConstraints::FIXED_POS:
            for (PortSide side : {first_side, second_side}) {
                const auto [first, last] = side_run(ctx.port_contexts, side);
                for (std::size_t i = first; i < last; ++i) set_across(ctx, i, across_coordinate(adapter, ctx, i));
            }
            break;
        default:
            place_free_ports(adapter, ctx, first_side);
            place_free_ports(adapter, ctx, second_side);
            break;
    }
}

}  // namespace detail

template <AdapterGraph A>
void place_horizontal_free_ports(A& adapter, NodeContext<A>& ctx, PortSide side) {
    detail::place_free_ports(adapter, ctx, side);
}
template <AdapterGraph A>
void place_vertical_free_ports(A& adapter, NodeContext<A>& ctx, PortSide side) {
    detail::place_free_ports(adapter, ctx, side);
}
template <AdapterGraph A>
void place_horizontal_fixed_ratio_ports(A& adapter, NodeContext<A>& ctx, PortSide side) {
    detail::place_fixed_ratio_ports(adapter, ctx, side);
}
template <AdapterGraph A>
void place_vertical_fixed_ratio_ports(A& adapter, NodeContext<A>& ctx, PortSide side) {
    detail::place_fixed_ratio_ports(adapter, ctx, side);
}

// NORTH then SOUTH ports; needs the node width and the horizontal cell layout.
template <AdapterGraph A>
void place_horizontal_ports(A& adapter, NodeContext<A>& ctx) {
    detail::place_ports(adapter, ctx, PortSide::NORTH, PortSide::SOUTH);
}

// EAST then WEST ports; needs the node height and the vertical cell layout.
template <AdapterGraph A>
void place_vertical_ports(A& adapter, NodeContext<A>& ctx) {
    detail::place_ports(adapter, ctx, PortSide::EAST, PortSide::WEST);
}

}  // namespace morvik::alg_common::nodespacing::port_placement_calculator
