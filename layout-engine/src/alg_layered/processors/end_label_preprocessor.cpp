// Gathers the head and tail labels of the edge ends at every port into one cell per labelled port,
// places the cell just outside the node beside the port, pushes the cells of a side apart, and grows
// the node's margins so that node placement keeps room for them.
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <vector>

#include "alg_common/nodespacing/node_margin_calculator.hpp"
#include "alg_common/overlaps/rectangle_strip_overlap_remover.hpp"
#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/processors/end_label_cells.hpp"
#include "alg_layered/processors/end_label_preprocessor.hpp"
#include "core/options_gen/core_options.hpp"

namespace morvik::alg_layered::processors::end_label_preprocessor {

namespace ip = internal_properties;
namespace copt = core::options_gen;
using alg_common::overlaps::RectangleStripOverlapRemover;
using alg_common::overlaps::StripDirection;
using copt::Direction;
using copt::EdgeLabelPlacement;
using copt::PortSide;
using core::adapters::LabelSide;

namespace {

using Cells = std::vector<std::optional<LabelCell>>;

// Appends the port's own end labels and returns the largest thickness of its edges, -1 without any.
double gather_labels_into(LGraphArena& store, LPortId port, std::vector<LLabelId>& labels) {
    double max = -1.0;
    // The connected edges: incoming, then outgoing (the lists are not changed here).
    const graph::LPort& p = store.port(port);
    for (const std::vector<LEdgeId>* edges : {&p.incoming_edges, &p.outgoing_edges}) {
        for (LEdgeId edge : *edges) {
            const double thickness = store.edge(edge).properties.get(copt::EDGE_THICKNESS);
            if (thickness > max) max = thickness;
            const EdgeLabelPlacement wanted =
                store.edge(edge).source == port ? EdgeLabelPlacement::TAIL : EdgeLabelPlacement::HEAD;
            for (LLabelId label : store.edge(edge).labels) {
                graph::PropertyMap& options = store.label(label).properties;
                if (options.get(copt::EDGE_LABELS_PLACEMENT) != wanted) continue;
                // The first edge that reaches a label keeps it.
                if (!options.has(ip::END_LABEL_EDGE)) options.set(ip::END_LABEL_EDGE, edge);
                labels.push_back(label);
            }
        }
    }
    return max;
}

bool has_edges(const LGraphArena& store, LPortId port) {
    return !store.port(port).incoming_edges.empty() || !store.port(port).outgoing_edges.empty();
}

void remove_label_overlaps(LGraphArena& store, LNodeId node, Cells& cells, PortSide side, double gap,
                           double edge_label_spacing) {
    const graph::LNode& n = store.node(node);
    RectangleStripOverlapRemover remover;
    remover.gap = gap;
    switch (side) {
        case PortSide::NORTH:
            remover.direction = StripDirection::UP;
            remover.start_coordinate = -n.margin.top - edge_label_spacing;
            break;
        case PortSide::SOUTH:
            remover.direction = StripDirection::DOWN;
            remover.start_coordinate = n.size.y + n.margin.bottom + edge_label_spacing;
            break;
        case PortSide::WEST:
            remover.direction = StripDirection::LEFT;
            remover.start_coordinate = -n.margin.left - edge_label_spacing;
            break;
        case PortSide::EAST:
            remover.direction = StripDirection::RIGHT;
            remover.start_coordinate = n.size.x + n.margin.right + edge_label_spacing;
            break;
        case PortSide::UNDEFINED: return;
    }
    // The remover stacks every pair of cells whose extents along the side overlap or touch.
    std::vector<std::size_t> slots;
    for (LPortId port : n.ports) {
        if (store.port(port).side != side) continue;
        const auto slot = static_cast<std::size_t>(store.port(port).id);
        if (slot >= cells.size() || !cells[slot]) continue;
        remover.add_rectangle(cells[slot]->rect);
        slots.push_back(slot);
    }
    if (slots.empty()) return;
    remover.remove_overlaps();
    for (std::size_t i = 0; i < slots.size(); ++i) cells[slots[i]]->rect = remover.nodes[i].given_rectangle;
}

// Places the cell beside its port. The side of the first label decides above or below; the side
// selector runs after this step, so every label still says UNKNOWN here and counts as below: cells
// of EAST and WEST ports lie below their port, those of NORTH and SOUTH ports to its right.
void place_cell(const LGraphArena& store, LNodeId node, LPortId port, LabelCell& cell, double edge_label_spacing) {
    const graph::LNode& n = store.node(node);
    const graph::LPort& p = store.port(port);
    const double ax = p.position.x + p.anchor.x;
    const double ay = p.position.y + p.anchor.y;
    const double t = p.properties.get(ip::MAX_EDGE_THICKNESS);
    const double w = cell.rect.width;
    const double h = cell.rect.height;
    const bool above = store.label(cell.labels.front()).properties.get(ip::LABEL_SIDE) == LabelSide::ABOVE;
    const double beside_x = above ? ax - t - edge_label_spacing - w : ax + t + edge_label_spacing;
    const double beside_y = above ? ay - t - edge_label_spacing - h : ay + t + edge_label_spacing;
    const HorizontalLabelAlignment across_x = above ? HorizontalLabelAlignment::Right : HorizontalLabelAlignment::Left;
    const VerticalLabelAlignment across_y = above ? VerticalLabelAlignment::Bottom : VerticalLabelAlignment::Top;
    switch (p.side) {
        case PortSide::NORTH:
            cell.rect.x = beside_x;
            cell.rect.y = -n.margin.top - edge_label_spacing - h;
            cell.horizontal_alignment = across_x;
            cell.vertical_alignment = VerticalLabelAlignment::Bottom;
            break;
        case PortSide::EAST:
            cell.rect.x = n.size.x + n.margin.right + edge_label_spacing;
            cell.rect.y = beside_y;
            cell.horizontal_alignment = HorizontalLabelAlignment::Left;
            cell.vertical_alignment = across_y;
            break;
        case PortSide::SOUTH:
            cell.rect.x = beside_x;
            cell.rect.y = n.size.y + n.margin.bottom + edge_label_spacing;
            cell.horizontal_alignment = across_x;
            cell.vertical_alignment = VerticalLabelAlignment::Top;
            break;
        case PortSide::WEST:
            cell.rect.x = -n.margin.left - edge_label_spacing - w;
            cell.rect.y = beside_y;
            cell.horizontal_alignment = HorizontalLabelAlignment::Right;
            cell.vertical_alignment = across_y;
            break;
        case PortSide::UNDEFINED: break;
    }
}

// Grows the margins (never shrinks them) until every cell lies inside them.
void grow_margins(LGraphArena& store, LNodeId node, const Cells& cells) {
    graph::LNode& n = store.node(node);
    graph::RuvRectangle box{-n.margin.left, -n.margin.top, n.margin.left + n.size.x + n.margin.right,
                            n.margin.top + n.size.y + n.margin.bottom};
    for (const std::optional<LabelCell>& cell : cells) {
        if (cell) box = alg_common::nodespacing::margin_detail::rectangle_union(box, cell->rect);
    }
    n.margin.top = -box.y;
    n.margin.left = -box.x;
    n.margin.bottom = box.y + box.height - n.size.y;
    n.margin.right = box.x + box.width - n.size.x;
}

}  // namespace

std::optional<std::vector<LLabelId>> gather_labels(LGraphArena& store, LPortId port) {
    std::vector<LLabelId> labels;
    double max = gather_labels_into(store, port, labels);
    bool connected = has_edges(store, port);
    if (const std::optional<LNodeId> dummy = store.port(port).properties.try_get(ip::PORT_DUMMY)) {
        const std::vector<LPortId> dummy_ports = store.node(*dummy).ports;
        for (LPortId q : dummy_ports) {
            const std::optional<ip::Origin> origin = store.port(q).properties.try_get(ip::ORIGIN);
            if (!origin || origin->as_lport() != port) continue;
            const double found = gather_labels_into(store, q, labels);
            if (found > max) max = found;
            connected = connected || has_edges(store, q);
        }
    }
    if (!labels.empty()) store.port(port).properties.set(ip::MAX_EDGE_THICKNESS, max);
    // Only a port without edges (its own or those of the ports that stand for it) has nothing; a
    // maximum of -1 alone may come from thicknesses of -1 or below, or not numbers, and such a port
    // still gets its labels.
    if (!connected) return std::nullopt;
    return labels;
}

StepResult process(LGraphArena& store, graph::LGraphId graph_id) {
    const graph::PropertyMap& options = store.graph(graph_id).properties;
    const double edge_label_spacing = options.get(copt::SPACING_EDGE_LABEL);
    const double label_label_spacing = options.get(copt::SPACING_LABEL_LABEL);
    const Direction direction = options.get(options_gen::DIRECTION);
    const bool horizontal = direction != Direction::DOWN && direction != Direction::UP;
    // The strip remover keeps one gap between cells; twice the label spacing.
    const double gap = 2.0 * label_label_spacing;

    Cells cells;
    for (graph::LayerId layer : store.graph(graph_id).layers) {
        for (LNodeId node : store.layer(layer).nodes) {
            const std::vector<LPortId>& ports = store.node(node).ports;
            cells.assign(ports.size(), std::nullopt);
            bool any = false;
            for (std::size_t i = 0; i < ports.size(); ++i) {
                const LPortId port = store.node(node).ports[i];
                store.port(port).id = static_cast<std::int32_t>(i);
                std::optional<std::vector<LLabelId>> labels = gather_labels(store, port);
                if (!labels || labels->empty()) continue;
                LabelCell cell = LabelCell::make(label_label_spacing, horizontal);
                for (LLabelId label : *labels) cell.add_label(store, label);
                cell.rect = {0.0, 0.0, cell.min_content_area_size.x, cell.min_content_area_size.y};
                cells[i] = std::move(cell);
                any = true;
            }
            if (!any) continue;
            for (LPortId port : store.node(node).ports) {
                const auto slot = static_cast<std::size_t>(store.port(port).id);
                if (cells[slot]) place_cell(store, node, port, *cells[slot], edge_label_spacing);
            }
            // Only the cells above and below the node are pushed apart in a horizontal layout, only
            // those beside it in a vertical one.
            if (horizontal) {
                remove_label_overlaps(store, node, cells, PortSide::NORTH, gap, edge_label_spacing);
                remove_label_overlaps(store, node, cells, PortSide::SOUTH, gap, edge_label_spacing);
            } else {
                remove_label_overlaps(store, node, cells, PortSide::EAST, gap, edge_label_spacing);
                remove_label_overlaps(store, node, cells, PortSide::WEST, gap, edge_label_spacing);
            }
            EndLabelCells stored;
            for (std::size_t i = 0; i < cells.size(); ++i) {
                if (cells[i]) stored.cells.emplace_back(store.node(node).ports[i], *cells[i]);
            }
            store.node(node).properties.set(ip::END_LABELS, std::move(stored));
            grow_margins(store, node, cells);
        }
    }
    return {};
}

}  // namespace morvik::alg_layered::processors::end_label_preprocessor
