// The entry to node spacing: sizes nodes and places their ports, port labels and node labels.
#pragma once

#include <cmath>
#include <expected>
#include <ranges>
#include <string>

#include "alg_common/nodespacing/cell_system_configurator.hpp"
#include "alg_common/nodespacing/inside_port_label_cell_creator.hpp"
#include "alg_common/nodespacing/label_placer.hpp"
#include "alg_common/nodespacing/node_context.hpp"
#include "alg_common/nodespacing/node_label_and_size_utilities.hpp"
#include "alg_common/nodespacing/node_label_cell_creator.hpp"
#include "alg_common/nodespacing/port_label_placement_calculator.hpp"
#include "alg_common/nodespacing/port_placement_calculator.hpp"
#include "alg_common/nodespacing/port_placement_size_calculator.hpp"
#include "core/adapters/ruv_graph_adapter.hpp"

namespace morvik::alg_common::nodespacing {

namespace driver_detail {

using core::options_gen::Direction;

// Node labels are stacked (horizontal mode) unless the adapter graph's direction is DOWN or UP.
template <AdapterGraph A>
bool horizontal_layout_mode(A& adapter) {
    graph::PropertyMap& props = adapter.graph_properties();
    if (!props.has(core::options_gen::DIRECTION)) return true;
    const Direction d = props.get(core::options_gen::DIRECTION);
    return d == Direction::UNDEFINED || d == Direction::RIGHT || d == Direction::LEFT;
}

// Only PORT_LABELS (or nothing) among the size constraints: the node keeps its size.
inline bool keeps_size(graph::EnumSet<SizeConstraint> constraints) {
    constraints.remove(SizeConstraint::PORT_LABELS);
    return constraints.empty();
}

template <AdapterGraph A>
CellId outside_container(const NodeContext<A>& ctx, PortSide side) {
    const auto id = ctx.outside_node_label_containers[side_index(side)];
    if (!id) fail("outside node label containers not created");
    return *id;
}

template <AdapterGraph A>
CellId inside_port_cell(const NodeContext<A>& ctx, PortSide side) {
    const auto id = ctx.inside_port_label_cell(side);
    if (!id) fail("inside port label cells not created");
    return *id;
}

// Width (horizontal) or height (vertical) the node gets from its cells, constraints and minimum.
template <AdapterGraph A>
double node_extent(A& adapter, NodeContext<A>& ctx, bool horizontal) {
    const auto sc = ctx.size_constraints;
    const auto so = ctx.size_options;
    auto& cells = ctx.cell_system;
    const double current = horizontal ? ctx.node_size.x : ctx.node_size.y;
    const auto min_extent = [&](CellId id) { return horizontal ? cells.min_width(id) : cells.min_height(id); };
    double extent = current;
    if (!keeps_size(sc)) {
        extent = min_extent(ctx.node_container);
        if (ctx.topdown_layout) extent = std::fmax(current, extent);
        if (sc.contains(SizeConstraint::NODE_LABELS) && !so.contains(SizeOptions::OUTSIDE_NODE_LABELS_OVERHANG)) {
            const PortSide a = horizontal ? PortSide::NORTH : PortSide::EAST;
            const PortSide b = horizontal ? PortSide::SOUTH : PortSide::WEST;
            extent = std::fmax(extent, min_extent(outside_container(ctx, a)));
            extent = std::fmax(extent, min_extent(outside_container(ctx, b)));
        }
        if (sc.contains(SizeConstraint::MINIMUM_SIZE) && !so.contains(SizeOptions::MINIMUM_SIZE_ACCOUNTS_FOR_PADDING)) {
            const graph::KVector minimum = adapter.node_properties(ctx.node).get(core::options_gen::NODE_SIZE_MINIMUM);
            double m = horizontal ? minimum.x : minimum.y;
            if (so.contains(SizeOptions::DEFAULT_MINIMUM_SIZE) && !(m > 0.0)) m = 20.0;
            extent = std::fmax(extent, m);
        }
        if (!horizontal && sc.contains(SizeConstraint::PORTS) &&
            (ctx.port_constraints == PortConstraints::FIXED_RATIO || ctx.port_constraints == PortConstraints::FIXED_POS)) {
            extent = std::fmax(extent, cells.min_height(inside_port_cell(ctx, PortSide::EAST)));
            extent = std::fmax(extent, cells.min_height(inside_port_cell(ctx, PortSide::WEST)));
        }
    }
    const bool fixed_graph_size = adapter.graph_properties().get(core::options_gen::NODE_SIZE_FIXED_GRAPH_SIZE);
    (horizontal ? ctx.node_size.x : ctx.node_size.y) = fixed_graph_size ? std::fmax(current, extent) : extent;
    return extent;
}

}  // namespace driver_detail

// Sizes one node and places its ports and labels. With `apply` false the graph keeps its
// positions and sizes (reading options may store their defaults) and only the size is returned.
// With `ignore_inside_port_labels` inside port labels get no cells and do not count. `inherited`,
// when given, keeps the adapter graph's spacings across the nodes of one sizing pass.
template <AdapterGraph A>
std::expected<graph::KVector, std::string> process_node_size(A& adapter, typename A::NodeId node, bool apply,
                                                             bool ignore_inside_port_labels,
                                                             InheritedSpacings* inherited = nullptr) {
    // A node without labels and ports whose constraints keep its size and that computes no padding
    // keeps its size and gets nothing placed: only reading its options (which stores their defaults
    // as the full run would) has an effect. Any other node takes the full run, which reads the same
    // options again without changing a map.
    if (std::ranges::empty(adapter.node_labels(node)) && std::ranges::empty(adapter.node_ports(node))) {
        NodeContext<A> options;
        if (auto read = options.read_options(adapter, node, inherited); !read) {
            return std::unexpected(std::move(read.error()));
        }
        if (driver_detail::keeps_size(options.size_constraints) &&
            !options.size_options.contains(SizeOptions::COMPUTE_PADDING)) {
            if (apply) adapter.set_node_size(node, options.node_size);
            return options.node_size;
        }
    }
    auto created = NodeContext<A>::create(adapter, node, inherited);
    if (!created) return std::unexpected(std::move(created.error()));
    NodeContext<A>& ctx = *created;
    if (auto ports = create_port_contexts(adapter, ctx, ignore_inside_port_labels); !ports) {
        return std::unexpected(std::move(ports.error()));
    }
    const bool horizontal_mode = driver_detail::horizontal_layout_mode(adapter);
    create_node_label_cells(adapter, ctx, false, horizontal_mode);
    create_inside_port_label_cells(ctx);
    node_label_and_size_utilities::setup_minimum_client_area_size(adapter, ctx);
    node_label_and_size_utilities::setup_node_padding_for_ports_with_offset(adapter, ctx);
    horizontal_port_placement_size_calculator::calculate_horizontal_port_placement_size(adapter, ctx);
    vertical_port_placement_size_calculator::calculate_vertical_port_placement_size(adapter, ctx);
    cell_system_configurator::configure_cell_system_size_contributions(ctx);

    auto& cells = ctx.cell_system;
    const double width = driver_detail::node_extent(adapter, ctx, true);
    cells.cell(ctx.node_container).rect.x = 0.0;
    cells.cell(ctx.node_container).rect.width = width;
    cells.layout_children_horizontally(ctx.node_container);
    port_placement_calculator::place_horizontal_ports(adapter, ctx);
    port_label_placement_calculator::place_port_labels(adapter, ctx, PortSide::NORTH);
    port_label_placement_calculator::place_port_labels(adapter, ctx, PortSide::SOUTH);
    cell_system_configurator::update_vertical_inside_port_label_cell_padding(ctx);

    const double height = driver_detail::node_extent(adapter, ctx, false);
    cells.cell(ctx.node_container).rect.y = 0.0;
    cells.cell(ctx.node_container).rect.height = height;
    cells.layout_children_vertically(ctx.node_container);

    if (apply) {
        // SOUTH ports were placed relative to the bottom border before the height was known.
        for (auto& pc : ctx.port_contexts) {
            if (pc.port_side == PortSide::SOUTH) pc.port_position.y += ctx.node_size.y;
        }
        port_placement_calculator::place_vertical_ports(adapter, ctx);
        port_label_placement_calculator::place_port_labels(adapter, ctx, PortSide::EAST);
        port_label_placement_calculator::place_port_labels(adapter, ctx, PortSide::WEST);
        label_placer::place_labels(adapter, ctx);
        node_label_and_size_utilities::set_node_padding(adapter, ctx);
        adapter.set_node_size(ctx.node, ctx.node_size);
        for (const auto& pc : ctx.port_contexts) adapter.set_port_position(pc.port, pc.port_position);
    }
    return ctx.node_size;
}

// Sizes every node of the adapter graph, in order, applying the results; stops at the first
// failure and returns its message.
template <AdapterGraph A>
std::expected<void, std::string> calculate_label_and_node_sizes(A& adapter) {
    // Sizing writes no property of the adapter graph itself, so its spacings are read once.
    InheritedSpacings inherited;
    for (auto node : adapter.nodes()) {
        auto size = process_node_size(adapter, node, true, false, &inherited);
        if (!size) return std::unexpected(std::move(size.error()));
    }
    return {};
}

// Sorts the port list of every node of the adapter graph into the default port order.
void sort_port_lists(core::adapters::RuvGraphAdapter& adapter);

// The padding (top, bottom, left, right) that the node's inside labels need around its content.
template <AdapterGraph A>
std::expected<graph::Spacing, std::string> compute_inside_node_label_padding(A& adapter, typename A::NodeId node,
                                                                              core::options_gen::Direction direction) {
    using core::options_gen::Direction;
    auto created = NodeContext<A>::create(adapter, node);
    if (!created) return std::unexpected(std::move(created.error()));
    NodeContext<A>& ctx = *created;
    const bool horizontal =
        direction == Direction::UNDEFINED || direction == Direction::RIGHT || direction == Direction::LEFT;
    create_node_label_cells(adapter, ctx, true, horizontal);
    if (!ctx.inside_node_label_container) fail("inside node label container must exist");
    const CellId grid_id = *ctx.inside_node_label_container;
    const auto& cells = ctx.cell_system;
    const cellsystem::GridContainerCell& grid = cells.grid(grid_id);
    double top = 0.0, bottom = 0.0, left = 0.0, right = 0.0;
    for (int i = 0; i < 3; ++i) {
        if (grid.cells[0][i]) top = std::fmax(top, cells.min_height(*grid.cells[0][i]));
        if (grid.cells[2][i]) bottom = std::fmax(bottom, cells.min_height(*grid.cells[2][i]));
        if (grid.cells[i][0]) left = std::fmax(left, cells.min_width(*grid.cells[i][0]));
        if (grid.cells[i][2]) right = std::fmax(right, cells.min_width(*grid.cells[i][2]));
    }
    const graph::Spacing& pad = cells.cell(grid_id).padding;
    if (top > 0.0) top += pad.top + grid.gap;
    if (bottom > 0.0) bottom += pad.bottom + grid.gap;
    if (left > 0.0) left += pad.left + grid.gap;
    if (right > 0.0) right += pad.right + grid.gap;
    return graph::Spacing{top, bottom, left, right};
}

// The arena-graph instances are compiled once, in the library.
extern template std::expected<graph::KVector, std::string> process_node_size<core::adapters::RuvGraphAdapter>(
    core::adapters::RuvGraphAdapter&, graph::NodeId, bool, bool, InheritedSpacings*);
extern template std::expected<void, std::string> calculate_label_and_node_sizes<core::adapters::RuvGraphAdapter>(
    core::adapters::RuvGraphAdapter&);
extern template std::expected<graph::Spacing, std::string>
compute_inside_node_label_padding<core::adapters::RuvGraphAdapter>(core::adapters::RuvGraphAdapter&, graph::NodeId,
                                                                  core::options_gen::Direction);

}  // namespace morvik::alg_common::nodespacing
