// The per-node snapshot of options, spacings and cells that node spacing works on.
#pragma once

#include <array>
#include <expected>
#include <optional>
#include <ranges>
#include <string>
#include <vector>

#include "alg_common/nodespacing/cell_system.hpp"
#include "alg_common/nodespacing/node_label_location.hpp"
#include "alg_common/nodespacing/port_context.hpp"
#include "core/adapters/adapter_graph.hpp"
#include "core/options_gen/core_options.hpp"
#include "graph/enum_set.hpp"
#include "graph/individual_spacings.hpp"

namespace morvik::alg_common::nodespacing {

using core::adapters::AdapterGraph;
using core::options_gen::NodeLabelPlacement;
using core::options_gen::PortAlignment;
using core::options_gen::PortConstraints;
using core::options_gen::PortLabelPlacement;
using core::options_gen::PortSide;
using core::options_gen::SizeConstraint;
using core::options_gen::SizeOptions;
using cellsystem::CellId;

constexpr std::size_t side_index(PortSide side) noexcept { return graph::ordinal(side); }

// A spacing option of a node: the node's `org.vedidiz.ruv.spacing.individual` override when it
// holds a value of the option's type, else the adapter graph's value or the option's default
// (0 when the option has none). The node's own value of the option is not consulted.
template <AdapterGraph A, class T>
T individual_or_inherited(A& adapter, typename A::NodeId node, const graph::Property<T>& option) {
    const graph::PropertyMap& node_props = adapter.node_properties(node);
    if (const graph::IndividualSpacings* individual = node_props.find(core::options_gen::SPACING_INDIVIDUAL)) {
        if (const T* value = individual->properties.find(option)) return *value;
    }
    std::optional<T> inherited = adapter.graph_properties().get_opt(option);
    return inherited ? *inherited : T{};
}

// The adapter graph's values of the spacing options that node contexts inherit. Each is read from
// the graph the first time a node needs it (that read stores the default of a storing kind, as a
// node's own read would) and reused for the following nodes. Valid while the graph's own
// properties change only by such reads, as during one sizing pass over the adapter graph's nodes.
struct InheritedSpacings {
    std::optional<graph::Spacing> node_labels_padding;
    std::optional<double> label_node;
    std::optional<double> label_label;
    std::optional<double> port_port;
    std::optional<double> label_port_horizontal;
    std::optional<double> label_port_vertical;
    std::optional<graph::Spacing> ports_surrounding;
};

namespace detail {

// individual_or_inherited with the node's individual spacings already looked up and the graph's
// value kept in `inherited` once read.
template <AdapterGraph A, class T>
T individual_or_kept(A& adapter, const graph::IndividualSpacings* individual, const graph::Property<T>& option,
                     std::optional<T>& inherited) {
    if (individual != nullptr) {
        if (const T* value = individual->properties.find(option)) return *value;
    }
    if (!inherited) {
        const std::optional<T> read = adapter.graph_properties().get_opt(option);
        inherited = read ? *read : T{};
    }
    return *inherited;
}

}  // namespace detail

template <AdapterGraph A>
struct NodeContext {
    using NodeId = typename A::NodeId;
    using PortId = typename A::PortId;
    using LabelId = typename A::LabelId;

    NodeId node{};
    cellsystem::CellSystem<LabelId> cell_system;
    // Cell 0: a column whose slots are the area above the content, the middle row and the area below.
    CellId node_container{0};
    // Cell 1: a row in the center of the node container: west area, inside labels, east area.
    CellId node_container_middle_row{1};
    std::optional<CellId> inside_node_label_container;
    // Indexed by PortSide ordinal; the UNDEFINED entry stays empty.
    std::array<std::optional<CellId>, 5> inside_port_label_cells{};
    std::array<std::optional<CellId>, 5> outside_node_label_containers{};
    // Indexed by NodeLabelLocation ordinal; the UNDEFINED entry stays empty.
    std::array<std::optional<CellId>, NODE_LABEL_LOCATION_COUNT> node_label_cells{};
    // Grouped by side in PortSide order after create_port_contexts.
    std::vector<PortContext<PortId>> port_contexts;

    graph::KVector node_size;
    graph::EnumSet<SizeConstraint> size_constraints;
    graph::EnumSet<SizeOptions> size_options;
    PortConstraints port_constraints = PortConstraints::UNDEFINED;
    graph::EnumSet<PortLabelPlacement> port_label_placement;
    bool port_labels_treat_as_group = true;
    graph::EnumSet<NodeLabelPlacement> node_label_placement;
    bool topdown_layout = false;
    bool treat_as_compound_node = false;
    graph::Spacing node_labels_padding;
    double node_label_spacing = 0.0;
    double label_label_spacing = 0.0;
    double label_cell_spacing = 0.0;
    double port_port_spacing = 0.0;
    double port_label_spacing_horizontal = 0.0;
    double port_label_spacing_vertical = 0.0;
    graph::Spacing surrounding_port_margins;

    // Takes the snapshot of the node, or fails on a contradicting label placement set. `inherited`,
    // when given, keeps the adapter graph's spacings across the nodes of one sizing pass.
    static std::expected<NodeContext, std::string> create(A& adapter, NodeId node,
                                                          InheritedSpacings* inherited = nullptr);
    // The options and spacings part of create alone (no cells). Reading stores the defaults of
    // the storing kinds once, so reading again changes no map.
    std::expected<void, std::string> read_options(A& adapter, NodeId node, InheritedSpacings* inherited = nullptr);

    // The port alignment of one side: the side's own option when the node stores one, else the
    // node's default alignment.
    PortAlignment get_port_alignment(A& adapter, PortSide side) const;

    std::optional<CellId> inside_port_label_cell(PortSide side) const {
        return inside_port_label_cells[side_index(side)];
    }
    std::optional<CellId> node_label_cell(NodeLabelLocation location) const {
        return node_label_cells[ordinal(location)];
    }
    // The port labels keep their given positions: the placement has neither INSIDE nor OUTSIDE.
    bool port_labels_fixed() const {
        return !port_label_placement.contains(PortLabelPlacement::INSIDE) &&
               !port_label_placement.contains(PortLabelPlacement::OUTSIDE);
    }
};

namespace detail {

inline bool is_valid_port_label_placement(graph::EnumSet<PortLabelPlacement> p) {
    if (p.contains(PortLabelPlacement::OUTSIDE) && p.contains(PortLabelPlacement::INSIDE)) return false;
    int exclusive = 0;
    exclusive += p.contains(PortLabelPlacement::ALWAYS_SAME_SIDE);
    exclusive += p.contains(PortLabelPlacement::ALWAYS_OTHER_SAME_SIDE);
    exclusive += p.contains(PortLabelPlacement::SPACE_EFFICIENT);
    return exclusive < 2;
}

inline bool is_valid_node_label_placement(graph::EnumSet<NodeLabelPlacement> p) {
    using enum NodeLabelPlacement;
    if (p.contains(INSIDE) && p.contains(OUTSIDE)) return false;
    const int horizontal = p.contains(H_LEFT) + p.contains(H_CENTER) + p.contains(H_RIGHT);
    const int vertical = p.contains(V_TOP) + p.contains(V_CENTER) + p.contains(V_BOTTOM);
    return horizontal < 2 && vertical < 2;
}

}  // namespace detail

template <AdapterGraph A>
std::expected<NodeContext<A>, std::string> NodeContext<A>::create(A& adapter, NodeId node,
                                                                  InheritedSpacings* inherited) {
    NodeContext ctx;
    if (auto read = ctx.read_options(adapter, node, inherited); !read) return std::unexpected(std::move(read.error()));
    const bool symmetrical = !ctx.size_options.contains(SizeOptions::ASYMMETRICAL);
    typename cellsystem::CellSystem<LabelId>::Cell column;
    column.kind = cellsystem::StripContainerCell::make(false, 0.0, symmetrical);
    ctx.cell_system.reserve(24);
    ctx.node_container = ctx.cell_system.add(std::move(column));
    typename cellsystem::CellSystem<LabelId>::Cell row;
    row.kind = cellsystem::StripContainerCell::make(true, 0.0, symmetrical);
    ctx.node_container_middle_row = ctx.cell_system.add(std::move(row));
    ctx.cell_system.strip(ctx.node_container).center = ctx.node_container_middle_row;
    return ctx;
}

template <AdapterGraph A>
std::expected<void, std::string> NodeContext<A>::read_options(A& adapter, NodeId node, InheritedSpacings* inherited) {
    namespace opt = core::options_gen;
    NodeContext& ctx = *this;
    ctx.node = node;
    ctx.node_size = adapter.get_node_size(node);

    graph::PropertyMap& props = adapter.node_properties(node);
    ctx.topdown_layout = props.get(opt::TOPDOWN_LAYOUT);
    ctx.treat_as_compound_node = adapter.node_is_compound(node) || props.get(opt::INSIDE_SELF_LOOPS_ACTIVATE);
    ctx.size_constraints = props.get(opt::NODE_SIZE_CONSTRAINTS);
    ctx.size_options = props.get(opt::NODE_SIZE_OPTIONS);
    ctx.port_constraints = props.get(opt::PORT_CONSTRAINTS);
    ctx.port_label_placement = props.get(opt::PORT_LABELS_PLACEMENT);
    if (!detail::is_valid_port_label_placement(ctx.port_label_placement)) {
        return std::unexpected("Invalid port label placement: " + ctx.port_label_placement.java_string_impl());
    }
    ctx.port_labels_treat_as_group = props.get(opt::PORT_LABELS_TREAT_AS_GROUP);
    ctx.node_label_placement = props.get(opt::NODE_LABELS_PLACEMENT);
    if (!detail::is_valid_node_label_placement(ctx.node_label_placement)) {
        return std::unexpected("Invalid node label placement: " + ctx.node_label_placement.java_string_impl());
    }

    // The graph's spacings are read in this order, each the first time a node lacks its own.
    InheritedSpacings local;
    InheritedSpacings& kept = inherited != nullptr ? *inherited : local;
    const graph::IndividualSpacings* individual = props.find(opt::SPACING_INDIVIDUAL);
    ctx.node_labels_padding =
        detail::individual_or_kept(adapter, individual, opt::NODE_LABELS_PADDING, kept.node_labels_padding);
    ctx.node_label_spacing = detail::individual_or_kept(adapter, individual, opt::SPACING_LABEL_NODE, kept.label_node);
    ctx.label_label_spacing =
        detail::individual_or_kept(adapter, individual, opt::SPACING_LABEL_LABEL, kept.label_label);
    ctx.port_port_spacing = detail::individual_or_kept(adapter, individual, opt::SPACING_PORT_PORT, kept.port_port);
    ctx.port_label_spacing_horizontal = detail::individual_or_kept(adapter, individual, opt::SPACING_LABEL_PORT_HORIZONTAL,
                                                                   kept.label_port_horizontal);
    ctx.port_label_spacing_vertical = detail::individual_or_kept(adapter, individual, opt::SPACING_LABEL_PORT_VERTICAL,
                                                                 kept.label_port_vertical);
    ctx.surrounding_port_margins =
        detail::individual_or_kept(adapter, individual, opt::SPACING_PORTS_SURROUNDING, kept.ports_surrounding);
    ctx.label_cell_spacing = 2.0 * ctx.label_label_spacing;
    return {};
}

template <AdapterGraph A>
PortAlignment NodeContext<A>::get_port_alignment(A& adapter, PortSide side) const {
    namespace opt = core::options_gen;
    graph::PropertyMap& props = adapter.node_properties(node);
    const graph::Property<PortAlignment>* side_key = nullptr;
    switch (side) {
        case PortSide::NORTH: side_key = &opt::PORT_ALIGNMENT_NORTH; break;
        case PortSide::EAST: side_key = &opt::PORT_ALIGNMENT_EAST; break;
        case PortSide::SOUTH: side_key = &opt::PORT_ALIGNMENT_SOUTH; break;
        case PortSide::WEST: side_key = &opt::PORT_ALIGNMENT_WEST; break;
        case PortSide::UNDEFINED: break;
    }
    if (side_key != nullptr) {
        if (const PortAlignment* a = props.find(*side_key)) return *a;
    }
    return props.get(opt::PORT_ALIGNMENT_DEFAULT);
}

// One port context per port of the node, with a label cell for its labels where the port label
// placement asks for one; then grouped by side with every side ordered by increasing coordinate
// (NORTH and EAST keep the port-list order, SOUTH and WEST reverse it).
template <AdapterGraph A>
std::expected<void, std::string> create_port_contexts(A& adapter, NodeContext<A>& ctx, bool ignore_inside_port_labels) {
    using PortId = typename A::PortId;
    const auto p = ctx.port_label_placement;
    const bool inside = p.contains(PortLabelPlacement::INSIDE);
    const bool outside = p.contains(PortLabelPlacement::OUTSIDE);
    const bool next_to_port = p.contains(PortLabelPlacement::NEXT_TO_PORT_IF_POSSIBLE);
    const bool make_label_cell = (outside || inside) && (!inside || !ignore_inside_port_labels);

    auto&& ports = adapter.node_ports(ctx.node);
    std::vector<PortContext<PortId>> contexts;
    contexts.reserve(std::ranges::size(ports));
    std::array<std::size_t, 5> side_counts{};
    std::size_t index = 0;
    for (PortId port : ports) {
        const PortSide side = adapter.get_port_side(port);
        if (side == PortSide::UNDEFINED) {
            return std::unexpected(
                std::string("Label and node size calculator can only be used with ports that have port sides assigned."));
        }
        PortContext<PortId> pc;
        pc.port = port;
        pc.port_index = index++;
        pc.port_side = side;
        pc.port_position = adapter.get_port_position(port);
        if (inside) {
            if (next_to_port && ctx.treat_as_compound_node) {
                pc.labels_next_to_port = !adapter.port_has_compound_connections(port);
            } else {
                pc.labels_next_to_port = !ctx.treat_as_compound_node;
            }
        } else if (outside && next_to_port) {
            pc.labels_next_to_port = std::ranges::empty(adapter.port_incoming_edges(port)) &&
                                     std::ranges::empty(adapter.port_outgoing_edges(port));
        }
        if (make_label_cell) {
            typename cellsystem::CellSystem<typename A::LabelId>::Cell cell;
            cellsystem::LabelCell<typename A::LabelId> label_cell;
            label_cell.gap = ctx.label_label_spacing;
            label_cell.horizontal_layout_mode = true;
            label_cell.horizontal_alignment = cellsystem::HorizontalLabelAlignment::Center;
            label_cell.vertical_alignment = cellsystem::VerticalLabelAlignment::Center;
            auto&& labels = adapter.port_labels(port);
            label_cell.labels.reserve(std::ranges::size(labels));
            for (auto label : labels) label_cell.add_label(label, adapter.get_label_size(label));
            cell.kind = std::move(label_cell);
            pc.label_cell = ctx.cell_system.add(std::move(cell));
        }
        ++side_counts[side_index(side)];
        contexts.push_back(pc);
    }

    // Group by side: NORTH and EAST keep the port-list order, SOUTH and WEST reverse it.
    std::array<std::size_t, 5> begin{};
    for (std::size_t side = 2; side < 5; ++side) begin[side] = begin[side - 1] + side_counts[side - 1];
    std::vector<PortContext<PortId>> grouped(contexts.size());
    std::array<std::size_t, 5> placed{};
    for (const auto& pc : contexts) {
        const std::size_t side = side_index(pc.port_side);
        const std::size_t k = placed[side]++;
        const bool reversed = pc.port_side == PortSide::SOUTH || pc.port_side == PortSide::WEST;
        grouped[begin[side] + (reversed ? side_counts[side] - 1 - k : k)] = pc;
    }
    ctx.port_contexts = std::move(grouped);
    return {};
}

// The index range [first, last) of the port contexts of one side.
template <class PortId>
std::pair<std::size_t, std::size_t> side_run(const std::vector<PortContext<PortId>>& contexts, PortSide side) {
    std::size_t first = 0;
    while (first < contexts.size() && contexts[first].port_side != side) ++first;
    std::size_t last = first;
    while (last < contexts.size() && contexts[last].port_side == side) ++last;
    return {first, last};
}

}  // namespace morvik::alg_common::nodespacing
