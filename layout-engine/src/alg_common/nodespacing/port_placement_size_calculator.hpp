// How much length the ports of each side need, and the margins their labels claim along the side.
// The horizontal calculator treats NORTH and SOUTH, the vertical one EAST and WEST; both share
// the code below, which is written along the side's axis.
#pragma once

#include <cmath>
#include <cstddef>
#include <utility>

#include "alg_common/nodespacing/node_context.hpp"
#include "alg_common/nodespacing/port_placement_calculator.hpp"
#include "alg_common/nodespacing/side_axis.hpp"
#include "core/adapters/label_geometry.hpp"

namespace morvik::alg_common::nodespacing {

namespace port_placement_size_detail {

// Before and after margins of the ports of one side, for their labels.
template <AdapterGraph A>
void setup_port_margins(A& adapter, NodeContext<A>& ctx, PortSide side) {
    // Plain variables rather than a structured binding, since make_uniform below captures them.
    const std::pair<std::size_t, std::size_t> run = side_run(ctx.port_contexts, side);
    const std::size_t first = run.first;
    const std::size_t last = run.second;
    // The code after the loop takes the first and last port of the run, which an empty side does
    // not have.
    if (first == last) return;
    const SideAxis axis = SideAxis::of(side);
    const auto p = ctx.port_label_placement;
    auto& cells = ctx.cell_system;
    const double label_spacing = axis.vertical ? ctx.port_label_spacing_vertical : ctx.port_label_spacing_horizontal;
    // Matches the condition under which the simple outside placer flips the first label, apart
    // from the other-side option, which is excluded here. The two have to agree, or the room
    // reserved will not fit the labels placed.
    const bool space_efficient =
        !p.contains(PortLabelPlacement::ALWAYS_SAME_SIDE) && !p.contains(PortLabelPlacement::ALWAYS_OTHER_SAME_SIDE) &&
        (p.contains(PortLabelPlacement::SPACE_EFFICIENT) || last - first == 2);

    for (std::size_t i = first; i < last; ++i) {
        auto& pc = ctx.port_contexts[i];
        const double e = axis.along(adapter.get_port_size(pc.port));
        double& before = axis.lead(pc.port_margin);
        double& after = axis.trail(pc.port_margin);
        // The label cell's length along the side: its height for EAST and WEST, its width for
        // NORTH and SOUTH.
        const double l = pc.label_cell ? (axis.vertical ? cells.min_height(*pc.label_cell) : cells.min_width(*pc.label_cell))
                                       : 0.0;
        if (pc.label_cell && l > 0.0) {
            if (pc.labels_next_to_port) {
                // A label no longer than its port fits within the port's own extent and leaves the
                // margins untouched.
                if (l > e) {
                    const auto& labels = cells.label(*pc.label_cell).labels;
                    if (!axis.vertical || ctx.port_labels_treat_as_group || labels.size() == 1) {
                        // The overhang is shared equally: a label of 30 centred on a port of 10
                        // needs 10 on either side.
                        before = after = (l - e) / 2.0;
                    } else {
                        // The first label is centred on the port and the others follow below, as
                        // centring_height arranges it. With a port of 20, a first label of 10 and
                        // a stack of 34, g is -5, so nothing is needed before the port, and 34 + 5
                        // - 20 = 19 after it.
                        const double f = adapter.get_label_size(labels.front()).y;
                        const double g = (f - e) / 2.0;
                        before = std::fmax(g, 0.0);
                        after = l - g - e;
                    }
                }
            } else {
                // A label beside its port claims its full length and the spacing after the port;
                // the outside case below clears this again where the label points away from the
                // other ports.
                after = l + label_spacing;
            }
        } else if (ctx.port_labels_fixed()) {
            // Labels with fixed positions claim just what sticks out past the port. Bounds from -4
            // with extent 20 on a port of 10 give 4 before and 20 - 4 - 10 = 6 after.
            const graph::RuvRectangle b = core::adapters::get_labels_bounds(adapter, pc.port);
            const double s = axis.start(b);
            const double extent = axis.extent(b);
            if (s < 0.0) before = -s;
            if (s + extent > e) after = s + extent - e;
        }
    }

    const bool uniform = ctx.size_options.contains(SizeOptions::UNIFORM_PORT_SPACING);
    // Raises the margins of the whole run to the largest one before and the largest one after, so
    // that ports with long and short labels are spaced alike.
    const auto make_uniform = [&] {
        double max_before = 0.0;
        double max_after = 0.0;
        for (std::size_t i = first; i < last; ++i) {
            max_before = std::fmax(max_before, axis.lead(ctx.port_contexts[i].port_margin));
            max_after = std::fmax(max_after, axis.trail(ctx.port_contexts[i].port_margin));
        }
        for (std::size_t i = first; i < last; ++i) {
            axis.lead(ctx.port_contexts[i].port_margin) = max_before;
            axis.trail(ctx.port_contexts[i].port_margin) = max_after;
        }
    };
    auto& first_pc = ctx.port_contexts[first];
    auto& last_pc = ctx.port_contexts[last - 1];
    if (p.contains(PortLabelPlacement::OUTSIDE)) {
        // Outside labels of the end ports may run past the node's corners, so their outer margins
        // take no length from the side. Inside labels keep theirs, as they must fit in the node.
        axis.lead(first_pc.port_margin) = 0.0;
        axis.trail(last_pc.port_margin) = 0.0;
        if (space_efficient && !first_pc.labels_next_to_port) axis.trail(first_pc.port_margin) = 0.0;
        if (uniform) {
            // The outer margins were cleared first so that they do not count towards the maxima.
            // Trailing margins of 0, 20 and 30 become 0, 20 and 0, then 20 for all three. This
            // also refills the outer ends, which is why they are cleared a second time.
            make_uniform();
            axis.lead(first_pc.port_margin) = 0.0;
            axis.trail(last_pc.port_margin) = 0.0;
        }
    } else if (uniform) {
        make_uniform();
    }
}

template <AdapterGraph A>
cellsystem::CellId side_cell(const NodeContext<A>& ctx, PortSide side) {
    const auto id = ctx.inside_port_label_cell(side);
    if (!id) fail("inside port label cells not created");
    return *id;
}

// Stores the length a side of free ports needs: margins, port extents and the gaps between them.
// The side's cell receives it as content length, with the surrounding margins kept apart as
// padding; place_free_ports later reads both.
template <AdapterGraph A>
void free_ports_length(A& adapter, NodeContext<A>& ctx, PortSide side) {
    const cellsystem::CellId c = side_cell(ctx, side);
    auto& cells = ctx.cell_system;
    (void)cells.atomic(c);
    const SideAxis axis = SideAxis::of(side);
    const auto [first, last] = side_run(ctx.port_contexts, side);
    graph::Spacing& padding = cells.cell(c).padding;
    if (first == last) {
        // A side without ports must not demand length through padding meant for ports.
        axis.lead(padding) = 0.0;
        axis.trail(padding) = 0.0;
        return;
    }
    axis.lead(padding) = axis.lead(ctx.surrounding_port_margins);
    axis.trail(padding) = axis.trail(ctx.surrounding_port_margins);
    // Has to come before the sum below, which reads the port margins.
    if (ctx.size_constraints.contains(SizeConstraint::PORT_LABELS)) setup_port_margins(adapter, ctx, side);
    double r = 0.0;
    for (std::size_t i = first; i < last; ++i) {
        const auto& pc = ctx.port_contexts[i];
        r += axis.lead(pc.port_margin) + axis.along(adapter.get_port_size(pc.port)) + axis.trail(pc.port_margin);
    }
    // Three ports of 10 with a spacing of 5 and no margins need 30 + 10 = 40. The early return for
    // an empty side keeps the unsigned count from wrapping round.
    r += static_cast<double>(last - first - 1) * ctx.port_port_spacing;
    // Distributed ports also have a gap before the first and after the last port, which makes 50
    // in that example.
    if (ctx.get_port_alignment(adapter, side) == PortAlignment::DISTRIBUTED) r += 2.0 * ctx.port_port_spacing;
    axis.along(cells.atomic(c).min_content_area_size) = r;
}

// For ports that keep their positions, the length needed is the furthest port end: a port at 30
// with extent 10 asks for 40. An empty side, or ports ending before the origin, give 0.
template <AdapterGraph A>
void fixed_pos_ports_length(A& adapter, NodeContext<A>& ctx, PortSide side) {
    const cellsystem::CellId c = side_cell(ctx, side);
    auto& cells = ctx.cell_system;
    (void)cells.atomic(c);
    const SideAxis axis = SideAxis::of(side);
    const auto [first, last] = side_run(ctx.port_contexts, side);
    double r = 0.0;
    for (std::size_t i = first; i < last; ++i) {
        const auto& pc = ctx.port_contexts[i];
        r = std::fmax(r, axis.along(pc.port_position) + axis.along(adapter.get_port_size(pc.port)));
    }
    // The positions already count from the node's start, so padding in front would add that
    // distance twice.
    axis.lead(cells.cell(c).padding) = 0.0;
    axis.along(cells.atomic(c).min_content_area_size) = r;
}

// A fixed-ratio port sits at ratio times the node's length, so a distance can be kept only by
// making the node long enough. Each requirement is solved for that length and the largest one is
// stored.
template <AdapterGraph A>
void fixed_ratio_ports_length(A& adapter, NodeContext<A>& ctx, PortSide side) {
    const cellsystem::CellId c = side_cell(ctx, side);
    auto& cells = ctx.cell_system;
    (void)cells.atomic(c);
    const SideAxis axis = SideAxis::of(side);
    const auto [first, last] = side_run(ctx.port_contexts, side);
    if (first == last) {
        axis.lead(cells.cell(c).padding) = 0.0;
        axis.trail(cells.cell(c).padding) = 0.0;
        return;
    }
    if (ctx.size_constraints.contains(SizeConstraint::PORT_LABELS)) setup_port_margins(adapter, ctx, side);
    const double s_lead = axis.lead(ctx.surrounding_port_margins);
    const double s_trail = axis.trail(ctx.surrounding_port_margins);
    const double p = ctx.port_port_spacing;
    using port_placement_calculator::port_ratio;

    double m = 0.0;
    const auto& first_pc = ctx.port_contexts[first];
    const double r_first = port_ratio(adapter, first_pc.port);
    // The first port must start after the margin: 10 at ratio 0.25 needs a length of 40. A ratio
    // close to 0 is skipped, since the port stays at the start however long the node is and the
    // division would explode.
    if (s_lead > 0.0 && std::fabs(r_first) > 0.01) {
        m = std::fmax((s_lead + axis.lead(first_pc.port_margin)) / r_first, 0.0);
    }
    for (std::size_t i = first + 1; i < last; ++i) {
        const auto& prev = ctx.port_contexts[i - 1];
        const auto& cur = ctx.port_contexts[i];
        const double r_prev = port_ratio(adapter, prev.port);
        const double r_cur = port_ratio(adapter, cur.port);
        double need = 0.0;
        if (!(std::fabs(r_cur - r_prev) <= 0.01)) {
            // Previous port of 10, spacing 10 and ratios 0.25 and 0.5 need 20 / 0.25 = 80: the
            // ports then start at 20 and 40, with the first ending at 30. Ratios within 0.01 of
            // each other ask for nothing, as no reasonable length separates them.
            need = (axis.along(adapter.get_port_size(prev.port)) + axis.trail(prev.port_margin) + p +
                    axis.lead(cur.port_margin)) /
                   (r_cur - r_prev);
        }
        // The maximum starts at 0 or more, so the negative result of descending ratios has no
        // effect.
        m = std::fmax(m, need);
    }
    if (s_trail > 0.0) {
        const auto& last_pc = ctx.port_contexts[last - 1];
        const double r_last = port_ratio(adapter, last_pc.port);
        double t = axis.along(adapter.get_port_size(last_pc.port)) + s_trail;
        if (ctx.port_label_placement.contains(PortLabelPlacement::INSIDE)) t += axis.trail(last_pc.port_margin);
        // What remains behind the last port's start is (1 - ratio) times the length. A port of 10
        // with a trailing margin of 10 at ratio 0.75 needs 20 / 0.25 = 80. At a ratio close to 1
        // nothing remains at any length, so nothing is asked for.
        const double need = std::fabs(r_last - 1.0) <= 0.01 ? 0.0 : t / (1.0 - r_last);
        m = std::fmax(m, need);
    }
    axis.lead(cells.cell(c).padding) = 0.0;
    axis.along(cells.atomic(c).min_content_area_size) = m;
}

// Picks the calculation by the same port constraints as place_ports does when placing, so the
// length stored here fits the way the ports are placed later. Constraints other than the two fixed
// kinds count as free.
template <AdapterGraph A>
void side_length(A& adapter, NodeContext<A>& ctx, PortSide side) {
    switch (ctx.port_constraints) {
        case PortConstraints::FIXED_RATIO: fixed_ratio_ports_length(adapter, ctx, side); break;
        case PortConstraints::FIXED_POS: fixed_pos_ports_length(adapter, ctx, side); break;
        default: free_ports_length(adapter, ctx, side); break;
    }
}

}  // namespace port_placement_size_detail

namespace horizontal_port_placement_size_calculator {

// The axis follows from the side passed in, so NORTH and SOUTH are the sides to use here; EAST or
// WEST would measure heights.
template <AdapterGraph A>
void setup_port_margins(A& adapter, NodeContext<A>& ctx, PortSide side) {
    port_placement_size_detail::setup_port_margins(adapter, ctx, side);
}
template <AdapterGraph A>
void calculate_horizontal_node_size_required_by_free_ports(A& adapter, NodeContext<A>& ctx, PortSide side) {
    port_placement_size_detail::free_ports_length(adapter, ctx, side);
}
template <AdapterGraph A>
void calculate_horizontal_node_size_required_by_fixed_pos_ports(A& adapter, NodeContext<A>& ctx, PortSide side) {
    port_placement_size_detail::fixed_pos_ports_length(adapter, ctx, side);
}
template <AdapterGraph A>
void calculate_horizontal_node_size_required_by_fixed_ratio_ports(A& adapter, NodeContext<A>& ctx, PortSide side) {
    port_placement_size_detail::fixed_ratio_ports_length(adapter, ctx, side);
}
// Width needed by the NORTH ports, then by the SOUTH ports.
template <AdapterGraph A>
void calculate_horizontal_port_placement_size(A& adapter, NodeContext<A>& ctx) {
    port_placement_size_detail::side_length(adapter, ctx, PortSide::NORTH);
    port_placement_size_detail::side_length(adapter, ctx, PortSide::SOUTH);
}

}  // namespace horizontal_port_placement_size_calculator

namespace vertical_port_placement_size_calculator {

// Same code as for the horizontal sides, but the label stack's height and the vertical label
// spacing count, and a stack that is not a group is centred by its first label.
template <AdapterGraph A>
void setup_port_margins(A& adapter, NodeContext<A>& ctx, PortSide side) {
    port_placement_size_detail::setup_port_margins(adapter, ctx, side);
}
template <AdapterGraph A>
void calculate_vertical_node_size_required_by_free_ports(A& adapter, NodeContext<A>& ctx, PortSide side) {
    port_placement_size_detail::free_ports_length(adapter, ctx, side);
}
template <AdapterGraph A>
void calculate_vertical_node_size_required_by_fixed_pos_ports(A& adapter, NodeContext<A>& ctx, PortSide side) {
    port_placement_size_detail::fixed_pos_ports_length(adapter, ctx, side);
}
template <AdapterGraph A>
void calculate_vertical_node_size_required_by_fixed_ratio_ports(A& adapter, NodeContext<A>& ctx, PortSide side) {
    port_placement_size_detail::fixed_ratio_ports_length(adapter, ctx, side);
}
// Height needed by the EAST ports, then by the WEST ports.
template <AdapterGraph A>
void calculate_vertical_port_placement_size(A& adapter, NodeContext<A>& ctx) {
    port_placement_size_detail::side_length(adapter, ctx, PortSide::EAST);
    port_placement_size_detail::side_length(adapter, ctx, PortSide::WEST);
}

}  // namespace vertical_port_placement_size_calculator

}  // namespace morvik::alg_common::nodespacing
