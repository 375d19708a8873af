// Places the label cells of the ports of one side relative to their ports, and reserves room
// inside the node for inside labels of NORTH and SOUTH ports.
#pragma once

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "alg_common/nodespacing/node_context.hpp"
#include "alg_common/nodespacing/port_placement_calculator.hpp"
#include "alg_common/overlaps/rectangle_strip_overlap_remover.hpp"

namespace morvik::alg_common::nodespacing::port_label_placement_calculator {

namespace detail {

using cellsystem::HorizontalLabelAlignment;
using cellsystem::VerticalLabelAlignment;

// Whether the port context's label cell exists and holds at least one label.
template <AdapterGraph A>
bool has_labels(const NodeContext<A>& ctx, std::size_t i) {
    // The cell is tested before it is looked up, so an absent one counts as unlabelled. The
    // placers dereference label_cell straight after this returns true, and centring_height takes
    // the front of the label list on the same grounds.
    const auto& cell = ctx.port_contexts[i].label_cell;
    return cell && !ctx.cell_system.label(*cell).labels.empty();
}

// Port contexts of the side's run whose label cell holds at least one label.
template <AdapterGraph A>
std::vector<std::size_t> labelled_contexts(const NodeContext<A>& ctx, std::size_t first, std::size_t last) {
    std::vector<std::size_t> out;
    for (std::size_t i = first; i < last; ++i) {
        if (has_labels(ctx, i)) out.push_back(i);
    }
    return out;
}

// Gives a label cell its minimum size as its rectangle's size; returns (w, h).
template <AdapterGraph A>
std::pair<double, double> size_label_cell(NodeContext<A>& ctx, cellsystem::CellId id) {
    auto& cells = ctx.cell_system;
    const double w = cells.min_width(id);
    const double h = cells.min_height(id);
    // Writes the size alone; x and y keep their earlier values until a placer sets them.
    cells.cell(id).rect.width = w;
    cells.cell(id).rect.height = h;
    return {w, h};
}

// Height used to centre the labels of an EAST or WEST port next to it: the first label's, or the
// whole cell's when the labels are treated as a group.
template <AdapterGraph A>
double centring_height(A& adapter, const NodeContext<A>& ctx, cellsystem::CellId id, double h) {
    // With a port 10 high and two labels of 10 in a cell 22 high, a group gives y = (10 - 22) / 2
    // = -6, so the whole stack is centred on the port. Otherwise y = (10 - 10) / 2 = 0: the first
    // label is level with the port and the rest hang below it. The label list must not be empty
    // here.
    if (ctx.port_labels_treat_as_group) return h;
    return adapter.get_label_size(ctx.cell_system.label(id).labels.front()).y;
}

// Stores position and alignment together. The simple placers pass coordinates relative to the
// port's top left corner, so a negative value lies left of or above the port.
template <AdapterGraph A>
void set_cell(NodeContext<A>& ctx, cellsystem::CellId id, double x, double y, HorizontalLabelAlignment h,
              VerticalLabelAlignment v) {
    auto& cells = ctx.cell_system;
    cells.cell(id).rect.x = x;
    cells.cell(id).rect.y = y;
    cells.label_mut(id).horizontal_alignment = h;
    cells.label_mut(id).vertical_alignment = v;
}

template <AdapterGraph A>
cellsystem::CellId side_cell(const NodeContext<A>& ctx, PortSide side) {
    // The callers store a height in this cell or read their limits from it, so a missing one is an
    // error rather than a case to skip.
    const auto id = ctx.inside_port_label_cell(side);
    if (!id) fail("inside port label cells not created");
    return *id;
}

}  // namespace detail

// Places outside labels one port at a time from the port's size, the label's size and the
// spacings. Port positions are not read and labels of neighbouring ports are not compared, so this
// suits sides where the room was reserved beforehand or few ports compete for it.
template <AdapterGraph A>
void simple_outside_port_label_placement(A& adapter, NodeContext<A>& ctx, PortSide side) {
    using namespace detail;
    const auto [first, last] = side_run(ctx.port_contexts, side);
    const auto p = ctx.port_label_placement;
    const double hs = ctx.port_label_spacing_horizontal;
    const double vs = ctx.port_label_spacing_vertical;
    const std::size_t count = last - first;
    // The first label goes to the opposite side of its port, left for NORTH and SOUTH or above for
    // EAST and WEST, so that it points away from the following ports. This needs at least two
    // ports, and it happens for exactly two even without SPACE_EFFICIENT. ALWAYS_SAME_SIDE turns
    // it off.
    bool first_port = count >= 2 && !p.contains(PortLabelPlacement::ALWAYS_SAME_SIDE) &&
                      !ctx.port_contexts[first].labels_next_to_port &&
                      (p.contains(PortLabelPlacement::SPACE_EFFICIENT) || count == 2);
    const bool other_side = p.contains(PortLabelPlacement::ALWAYS_OTHER_SAME_SIDE);

    for (std::size_t i = first; i < last; ++i) {
        if (!detail::has_labels(ctx, i)) continue;
        const auto& pc = ctx.port_contexts[i];
        const cellsystem::CellId id = *pc.label_cell;
        // The size has to be known first, because the left and upper positions below subtract w or
        // h.
        const auto [w, h] = size_label_cell(ctx, id);
        const graph::KVector ps = adapter.get_port_size(pc.port);
        const bool flip = first_port || other_side;
        if (side == PortSide::NORTH || side == PortSide::SOUTH) {
            double x;
            HorizontalLabelAlignment ha;
            if (pc.labels_next_to_port) {
                // Centres the label on the port and turns negative when the label is wider: a port
                // of 10 and a label of 30 give x = -10.
                x = (ps.x - w) * 0.5;
                ha = HorizontalLabelAlignment::Center;
            } else if (flip) {
                x = -w - hs;
                ha = HorizontalLabelAlignment::Right;
            } else {
                x = ps.x + hs;
                ha = HorizontalLabelAlignment::Left;
            }
            if (side == PortSide::NORTH) {
                // The label's bottom edge ends vs above the port's top edge: a height of 12 and a
                // spacing of 2 give y = -14.
                set_cell(ctx, id, x, -h - vs, ha, VerticalLabelAlignment::Bottom);
            } else {
                set_cell(ctx, id, x, ps.y + vs, ha, VerticalLabelAlignment::Top);
            }
        } else {
            double y;
            VerticalLabelAlignment va;
            if (pc.labels_next_to_port) {
                // Uses the first label's height unless the labels form a group, so a taller stack
                // may reach further below the port than above it.
                y = (ps.y - centring_height(adapter, ctx, id, h)) * 0.5;
                va = VerticalLabelAlignment::Center;
            } else if (flip) {
                y = -h - vs;
                va = VerticalLabelAlignment::Bottom;
            } else {
                y = ps.y + vs;
                va = VerticalLabelAlignment::Top;
            }
            // On EAST and WEST the label stands outward of the port in x whatever the flip says;
            // the flip decides between above and below.
            if (side == PortSide::EAST) {
                set_cell(ctx, id, ps.x + hs, y, HorizontalLabelAlignment::Left, va);
            } else {
                set_cell(ctx, id, -w - hs, y, HorizontalLabelAlignment::Right, va);
            }
        }
        // Reached after a labelled port, so unlabelled ports at the start of the run do not use up
        // the flip.
        first_port = false;
    }
}

// Places inside labels relative to their port, past the node's border by the node padding plus the
// label spacing. For NORTH and SOUTH it also records the tallest label as the content height of
// the side's cell.
template <AdapterGraph A>
void simple_inside_port_label_placement(A& adapter, NodeContext<A>& ctx, PortSide side) {
    using namespace detail;
    const auto [first, last] = side_run(ctx.port_contexts, side);
    const double hs = ctx.port_label_spacing_horizontal;
    const double vs = ctx.port_label_spacing_vertical;
    const graph::Spacing node_padding = ctx.cell_system.cell(ctx.node_container).padding;
    // Distance from the node's border to the near edge of the label, measured inwards; WEST takes
    // the default branch.
    double inset = 0.0;
    switch (side) {
        case PortSide::NORTH: inset = node_padding.top + vs; break;
        case PortSide::SOUTH: inset = node_padding.bottom + vs; break;
        case PortSide::EAST: inset = node_padding.right + hs; break;
        default: inset = node_padding.left + hs; break;
    }
    double m = 0.0;
    for (std::size_t i = first; i < last; ++i) {
        if (!detail::has_labels(ctx, i)) continue;
        const auto& pc = ctx.port_contexts[i];
        const cellsystem::CellId id = *pc.label_cell;
        const auto [w, h] = size_label_cell(ctx, id);
        const graph::KVector ps = adapter.get_port_size(pc.port);
        // The border offset is needed to find the node's border from the port. A NORTH port of
        // height 8 with offset 2 sits at y = -10, so the border is at 8 + 2 = 10 in port
        // coordinates, and an inset of 5 puts the label at 15.
        const double b = port_placement_calculator::border_offset(adapter, pc.port);
        if (side == PortSide::NORTH || side == PortSide::SOUTH) {
            const double x = pc.labels_next_to_port ? (ps.x - w) * 0.5 : ps.x + hs;
            if (side == PortSide::NORTH) {
                set_cell(ctx, id, x, (ps.y + b) + inset, HorizontalLabelAlignment::Center, VerticalLabelAlignment::Top);
            } else {
                // A SOUTH port starts b beyond the bottom border, so the border is at -b from the
                // port. The label's lower edge stays inset above that, and h is taken off to get
                // its top.
                set_cell(ctx, id, x, ((-b) - inset) - h, HorizontalLabelAlignment::Center,
                         VerticalLabelAlignment::Bottom);
            }
            m = std::fmax(m, h);
        } else {
            const double y = pc.labels_next_to_port ? (ps.y - centring_height(adapter, ctx, id, h)) * 0.5 : ps.y + vs;
            if (side == PortSide::WEST) {
                set_cell(ctx, id, (ps.x + b) + inset, y, HorizontalLabelAlignment::Left, VerticalLabelAlignment::Center);
            } else {
                set_cell(ctx, id, ((-b) - inset) - w, y, HorizontalLabelAlignment::Right,
                         VerticalLabelAlignment::Center);
            }
        }
    }
    // The maximum grows for NORTH and SOUTH labels, so EAST, WEST and unlabelled sides leave the
    // cell's content height alone and do not look up the cell.
    if (m > 0.0) ctx.cell_system.atomic(side_cell(ctx, side)).min_content_area_size.y = m;
}

namespace detail {

// Inside labels of NORTH (SOUTH) ports hang below (stand above) the ports, centred on their port
// within the side's limits, with overlapping labels stacked in rows.
template <AdapterGraph A>
void inside_port_label_placement_with_overlap_removal(A& adapter, NodeContext<A>& ctx, PortSide side) {
    const auto [first, last] = side_run(ctx.port_contexts, side);
    const cellsystem::CellId c = side_cell(ctx, side);
    auto& cells = ctx.cell_system;
    (void)cells.atomic(c);
    const bool north = side == PortSide::NORTH;
    const double vs = ctx.port_label_spacing_vertical;
    const auto& side_cell_data = cells.cell(c);
    // The largest of the three distances wins; they are not added up.
    const double left_bound =
        std::fmax(side_cell_data.padding.left, std::fmax(ctx.surrounding_port_margins.left, ctx.node_label_spacing));
    const double right_bound =
        std::fmax(side_cell_data.padding.right, std::fmax(ctx.surrounding_port_margins.right, ctx.node_label_spacing));
    // These limits share the coordinate system of the port positions, so both the side's cell and
    // its ports must have been placed along x before this runs.
    const double left_limit = side_cell_data.rect.x + left_bound;
    const double right_limit = (side_cell_data.rect.x + side_cell_data.rect.width) - right_bound;

    overlaps::RectangleStripOverlapRemover remover;
    remover.direction = north ? overlaps::StripDirection::DOWN : overlaps::StripDirection::UP;
    remover.gap = vs;
    // A placeholder: the real start depends on the ports visited below and is set before the
    // overlaps are removed.
    remover.start_coordinate = 0.0;
    double extreme = north ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();

    const std::vector<std::size_t> labelled = labelled_contexts(ctx, first, last);
    std::vector<std::size_t> rectangle_of(labelled.size());
    for (std::size_t k = 0; k < labelled.size(); ++k) {
        const auto& pc = ctx.port_contexts[labelled[k]];
        const cellsystem::CellId id = *pc.label_cell;
        const auto [w, h] = size_label_cell(ctx, id);
        cells.label_mut(id).vertical_alignment = north ? VerticalLabelAlignment::Top : VerticalLabelAlignment::Bottom;
        cells.label_mut(id).horizontal_alignment = HorizontalLabelAlignment::Right;
        const graph::KVector ps = adapter.get_port_size(pc.port);
        const double px = pc.port_position.x;
        const double py = pc.port_position.y;
        // Port at 50, 10 wide, label 30 wide: x = 50 - 10 = 40, so label and port are both centred
        // at 55.
        double x = (w - ps.x) * (-0.5) + px;
        // The limits are widened to take in the port itself, so a port beyond them still has its
        // label next to it. With limits 5 to 95, a port at 0 of width 10 and a label of width 30,
        // the centred x of -10 is moved to 0, not to 5.
        const double lo = std::fmin(left_limit, px);
        const double hi = std::fmax(right_limit, px + ps.x);
        if (lo > x) {
            x = lo;
        } else if (x + w > hi) {
            x = hi - w;
        }
        // The rectangles are in node coordinates along x so that labels of different ports can be
        // compared. The index is kept to find the result for this label again.
        rectangle_of[k] = remover.add_rectangle({x, cells.cell(id).rect.y, w, h});
        // Tracks the port edge reaching furthest into the node, the bottom edge for NORTH and the
        // top edge for SOUTH, so that the first row clears all labelled ports.
        extreme = north ? std::fmax(extreme, ps.y + py) : std::fmin(extreme, py);
    }
    remover.start_coordinate = north ? extreme + vs : extreme - vs;
    const double strip_size = remover.remove_overlaps();

    for (std::size_t k = 0; k < labelled.size(); ++k) {
        cells.cell(*ctx.port_contexts[labelled[k]].label_cell).rect = remover.nodes[rectangle_of[k]].given_rectangle;
    }
    // A strip of zero size leaves the height already stored in the side's cell as it is.
    if (strip_size > 0.0) cells.atomic(c).min_content_area_size.y = strip_size;
    for (std::size_t i : labelled) {
        const auto& pc = ctx.port_contexts[i];
        auto& rect = cells.cell(*pc.label_cell).rect;
        // Turns the result back into an offset from the port, the form the simple placers also
        // write. This has to wait until the overlaps are removed, which needs shared coordinates.
        rect.x -= pc.port_position.x;
        rect.y -= pc.port_position.y;
    }
}

// Outside labels of NORTH (SOUTH) ports stand in rows above the topmost port (below the lowest
// one), right of their port, overlapping labels stacked.
template <AdapterGraph A>
void outside_port_label_placement_with_overlap_removal(A& adapter, NodeContext<A>& ctx, PortSide side) {
    const auto [first, last] = side_run(ctx.port_contexts, side);
    auto& cells = ctx.cell_system;
    const bool north = side == PortSide::NORTH;
    const double hs = ctx.port_label_spacing_horizontal;
    const double vs = ctx.port_label_spacing_vertical;

    overlaps::RectangleStripOverlapRemover remover;
    remover.direction = north ? overlaps::StripDirection::UP : overlaps::StripDirection::DOWN;
    remover.gap = hs;
    remover.start_coordinate = 0.0;
    double extreme = north ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
    // Here the first labelled port is flipped for SPACE_EFFICIENT alone; the case of exactly two
    // ports goes to the simple placer.
    bool first_port = ctx.port_label_placement.contains(PortLabelPlacement::SPACE_EFFICIENT);

    const std::vector<std::size_t> labelled = labelled_contexts(ctx, first, last);
    std::vector<std::size_t> rectangle_of(labelled.size());
    for (std::size_t k = 0; k < labelled.size(); ++k) {
        const auto& pc = ctx.port_contexts[labelled[k]];
        const cellsystem::CellId id = *pc.label_cell;
        const auto [w, h] = size_label_cell(ctx, id);
        const graph::KVector ps = adapter.get_port_size(pc.port);
        const double px = pc.port_position.x;
        const double py = pc.port_position.y;
        // With a port at 40, 10 wide, a label of 20 and a spacing of 2, the flipped label starts
        // at 18 and ends at 38, and an unflipped one starts at 52.
        const double x = first_port ? (px - w) - hs : (ps.x + px) + hs;
        first_port = false;
        cells.label_mut(id).vertical_alignment = north ? VerticalLabelAlignment::Bottom : VerticalLabelAlignment::Top;
        cells.label_mut(id).horizontal_alignment = HorizontalLabelAlignment::Right;
        rectangle_of[k] = remover.add_rectangle({x, cells.cell(id).rect.y, w, h});
        extreme = north ? std::fmin(extreme, py) : std::fmax(extreme, ps.y + py);
    }
    // The first row keeps vs from the outermost port edge, not from each label's own port, so
    // ports of different heights still share one row.
    remover.start_coordinate = north ? extreme - vs : extreme + vs;
    (void)remover.remove_overlaps();

    for (std::size_t k = 0; k < labelled.size(); ++k) {
        const auto& pc = ctx.port_contexts[labelled[k]];
        auto& rect = cells.cell(*pc.label_cell).rect;
        // The remover's result is in node coordinates, so the port position is subtracted after
        // copying it. The strip's size is dropped, as outside labels take no room in the node.
        rect = remover.nodes[rectangle_of[k]].given_rectangle;
        rect.x -= pc.port_position.x;
        rect.y -= pc.port_position.y;
    }
}

}  // namespace detail

// Chooses the placement for the port labels of one side and applies it.
template <AdapterGraph A>
void place_port_labels(A& adapter, NodeContext<A>& ctx, PortSide side) {
    const auto p = ctx.port_label_placement;
    const bool inside = p.contains(PortLabelPlacement::INSIDE);
    const bool outside = p.contains(PortLabelPlacement::OUTSIDE);
    const bool horizontal_side = side == PortSide::NORTH || side == PortSide::SOUTH;
    // In this case the size calculation has turned the label sizes into port margins, and free
    // ports were spread with them, so no overlap removal is run. FIXED_POS ports get no such
    // margins and go on to the choice below.
    if (ctx.size_constraints.contains(SizeConstraint::PORT_LABELS) && ctx.port_constraints != PortConstraints::FIXED_POS) {
        if (inside) {
            simple_inside_port_label_placement(adapter, ctx, side);
        } else if (outside) {
            simple_outside_port_label_placement(adapter, ctx, side);
        }
        return;
    }
    if (inside) {
        if (horizontal_side) {
            detail::inside_port_label_placement_with_overlap_removal(adapter, ctx, side);
        } else {
            simple_inside_port_label_placement(adapter, ctx, side);
        }
    } else if (outside) {
        const auto [first, last] = side_run(ctx.port_contexts, side);
        // Counts ports, labelled or not. With two, the simple placer can point the labels away
        // from each other, so rows are used from three ports on.
        if (horizontal_side && last - first >= 3) {
            detail::outside_port_label_placement_with_overlap_removal(adapter, ctx, side);
        } else {
            simple_outside_port_label_placement(adapter, ctx, side);
        }
    }
}

}  // namespace morvik::alg_common::nodespacing::port_label_placement_calculator
