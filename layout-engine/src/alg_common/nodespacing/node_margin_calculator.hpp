// Measures how far a node's labels, ports, port labels and edge end labels reach beyond the node
// and stores that as the node's margins.
#pragma once

#include <cmath>
#include <optional>

#include "core/adapters/adapter_graph.hpp"
#include "core/adapters/ruv_graph_adapter.hpp"
#include "core/options_gen/core_options.hpp"
#include "graph/ruv_rectangle.hpp"

namespace morvik::alg_common::nodespacing {

namespace margin_detail {

// The smallest rectangle holding both; operands that are not numbers are ignored.
inline graph::RuvRectangle rectangle_union(const graph::RuvRectangle& r, const graph::RuvRectangle& s) {
    // fmin and fmax return the other operand when one is NaN, which std::min and std::max do not
    // guarantee. Each edge is treated on its own, so a label with a NaN x can still extend the box
    // vertically.
    const double x = std::fmin(r.x, s.x);
    const double y = std::fmin(r.y, s.y);
    // Far edges are compared, not widths: {0, 0, 10, 10} and {-5, 2, 8, 20} have right edges 10
    // and 3, so the union spans -5 to 10 and is 15 wide.
    const double right = std::fmax(r.x + r.width, s.x + s.width);
    const double bottom = std::fmax(r.y + r.height, s.y + s.height);
    return {x, y, right - x, bottom - y};
}

// The comparison is false for NaN too, so that also becomes 0.
inline double non_negative(double v) { return v > 0.0 ? v : 0.0; }

}  // namespace margin_detail

// Where a head or tail label is taken to lie for the margin: beside the node for node-level
// edges, beyond the port (and its labels, `extra`) for port edges.
template <core::adapters::AdapterGraph A>
graph::RuvRectangle compute_label_box(A& adapter, typename A::LabelId label, bool incoming, typename A::NodeId node,
                                      std::optional<typename A::PortId> port, double sp,
                                      std::optional<graph::KVector> extra) {
    using core::options_gen::PortSide;
    const graph::KVector size = adapter.get_label_size(label);
    const graph::KVector node_pos = adapter.get_node_position(node);
    if (!port) {
        // Incoming edges are assumed to arrive from the left and outgoing ones to leave to the
        // right. With a node at x 100, 40 wide, spacing 5 and a label 20 wide, x is 75 or 145; the
        // top edges line up.
        const double x = incoming ? node_pos.x - (sp + size.x) : node_pos.x + adapter.get_node_size(node).x + sp;
        return {x, node_pos.y, size.x, size.y};
    }
    // Port positions are relative to the node. From here on the port's side decides where the
    // label goes, and incoming no longer matters.
    const graph::KVector p = node_pos + adapter.get_port_position(*port);
    const graph::KVector ps = adapter.get_port_size(*port);
    const graph::KVector e = extra.value_or(graph::KVector{0.0, 0.0});
    switch (adapter.get_port_side(*port)) {
        // The label clears the port labels with one spacing on either side of them: for p.x 100,
        // label width 20, e.x 12 and spacing 5, x is 58 and the label ends at 78, which leaves 22
        // = 12 + 2 * 5.
        case PortSide::WEST: return {p.x - (size.x + e.x + 2.0 * sp), p.y, size.x, size.y};
        // Above and below, the label also moves right past the port, so only e.y counts here, as
        // only e.x does at the sides.
        case PortSide::NORTH: return {p.x + ps.x + sp, p.y - (size.y + e.y + 2.0 * sp), size.x, size.y};
        case PortSide::SOUTH: return {p.x + ps.x + sp, p.y + ps.y + e.y + 2.0 * sp, size.x, size.y};
        case PortSide::UNDEFINED:
        case PortSide::EAST: break;
    }
    return {p.x + ps.x + e.x + 2.0 * sp, p.y, size.x, size.y};
}

// Enlarges box by the TAIL labels of the outgoing edges and the HEAD labels of the incoming ones.
template <core::adapters::AdapterGraph A, class Edges>
void process_edge_head_tail_labels(A& adapter, graph::RuvRectangle& box, const Edges& outgoing, const Edges& incoming,
                                   typename A::NodeId node, std::optional<typename A::PortId> port, double sp,
                                   std::optional<graph::KVector> extra) {
    using core::options_gen::EdgeLabelPlacement;
    // An outgoing edge has its tail at this node and an incoming one its head; the label at the
    // far end belongs to the other node's margin. box is captured by reference and grows with each
    // match.
    const auto visit = [&](const Edges& edges, bool is_incoming) {
        const EdgeLabelPlacement wanted = is_incoming ? EdgeLabelPlacement::HEAD : EdgeLabelPlacement::TAIL;
        for (auto edge : edges) {
            for (auto label : adapter.edge_labels(edge)) {
                if (adapter.label_properties(label).get(core::options_gen::EDGE_LABELS_PLACEMENT) != wanted) continue;
                box = margin_detail::rectangle_union(
                    box, compute_label_box(adapter, label, is_incoming, node, port, sp, extra));
            }
        }
    };
    visit(outgoing, false);
    visit(incoming, true);
}

struct NodeMarginCalculator {
    bool include_labels = true;
    // Covers the port rectangles alone: with this off, port labels and the end labels of port
    // edges still count.
    bool include_ports = true;
    bool include_port_labels = true;
    bool include_edge_head_tail_labels = true;

    // Computes and stores the margins of every node of the adapter graph.
    template <core::adapters::AdapterGraph A>
    void process(A& adapter) const;
};

// Works from stored positions and sizes, so labels and ports must be placed before it runs, as
// execute_node_micro_layout does.
template <core::adapters::AdapterGraph A>
void NodeMarginCalculator::process(A& adapter) const {
    using core::options_gen::PortLabelPlacement;
    using graph::KVector;
    using graph::RuvRectangle;
    // Read once from the graph and shared by all its nodes; if it is not set, the spacing is 0.
    const std::optional<double> spacing = adapter.graph_properties().get_opt(core::options_gen::SPACING_LABEL_NODE);
    const double sp = spacing.value_or(0.0);

    for (auto node : adapter.nodes()) {
        const KVector pos = adapter.get_node_position(node);
        const KVector size = adapter.get_node_size(node);
        // Starts as the node itself, in the coordinates of its parent, so a node with nothing
        // around it gets zero margins.
        RuvRectangle box{pos.x, pos.y, size.x, size.y};

        if (include_labels) {
            for (auto label : adapter.node_labels(node)) {
                const KVector lp = adapter.get_label_position(label) + pos;
                const KVector ls = adapter.get_label_size(label);
                box = margin_detail::rectangle_union(box, {lp.x, lp.y, ls.x, ls.y});
            }
        }
        for (auto port : adapter.node_ports(node)) {
            const KVector p = adapter.get_port_position(port) + pos;
            if (include_ports) {
                const KVector ps = adapter.get_port_size(port);
                box = margin_detail::rectangle_union(box, {p.x, p.y, ps.x, ps.y});
            }
            if (include_port_labels) {
                for (auto label : adapter.port_labels(port)) {
                    // Port labels are relative to their port, and p already includes the node's
                    // position.
                    const KVector lp = adapter.get_label_position(label) + p;
                    const KVector ls = adapter.get_label_size(label);
                    box = margin_detail::rectangle_union(box, {lp.x, lp.y, ls.x, ls.y});
                }
            }
            if (include_edge_head_tail_labels) {
                // Without outside port labels this start value is raised to 0 below, given a
                // spacing that is not negative, so no room is reserved.
                KVector extra{-sp, -sp};
                if (adapter.node_properties(node)
                        .get(core::options_gen::PORT_LABELS_PLACEMENT)
                        .contains(PortLabelPlacement::OUTSIDE)) {
                    extra = KVector{0.0, 0.0};
                    for (auto label : adapter.port_labels(port)) {
                        const KVector ls = adapter.get_label_size(label);
                        // Both axes are summed, however the labels are arranged; the port's side
                        // later picks one. Widths 10 and 14 with spacing 3 give 13 + 17 - 3 = 27.
                        extra.x += ls.x + sp;
                        extra.y += ls.y + sp;
                    }
                    extra.x -= sp;
                    extra.y -= sp;
                }
                // A port without labels ends up at -sp, which would pull the edge label towards
                // the port.
                extra.x = std::fmax(extra.x, 0.0);
                extra.y = std::fmax(extra.y, 0.0);
                process_edge_head_tail_labels(adapter, box, adapter.port_outgoing_edges(port),
                                              adapter.port_incoming_edges(port), node,
                                              std::optional<typename A::PortId>(port), sp, std::optional<KVector>(extra));
            }
        }
        if (include_edge_head_tail_labels) {
            process_edge_head_tail_labels(adapter, box, adapter.node_outgoing_edges(node),
                                          adapter.node_incoming_edges(node), node, std::nullopt, sp, std::nullopt);
        }
        // The order is top, bottom, left, right. For a node at x 100, 40 wide, and a box from 75
        // to 165, left and right are both 25.
        const graph::Spacing margins{
            margin_detail::non_negative(pos.y - box.y),
            margin_detail::non_negative((box.y + box.height) - (pos.y + size.y)),
            margin_detail::non_negative(pos.x - box.x),
            margin_detail::non_negative((box.x + box.width) - (pos.x + size.x)),
        };
        adapter.store_node_margins(node, margins);
    }
}

// Keeps including files from instantiating this themselves; they link against the instance in the
// .cpp file.
extern template void NodeMarginCalculator::process<core::adapters::RuvGraphAdapter>(
    core::adapters::RuvGraphAdapter&) const;

}  // namespace morvik::alg_common::nodespacing
