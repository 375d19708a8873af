// Sizes the normal nodes of the layers and places their ports and labels through node spacing, then
// stacks the port labels of the external-port dummies, which node spacing does not handle.
#include <cstddef>
#include <vector>

#include "alg_common/nodespacing/node_size_and_label_driver.hpp"
#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/lgraph_adapters/lgraph_adapter.hpp"
#include "alg_layered/processors/label_and_node_size_processor.hpp"
#include "core/duvaved/float_ops.hpp"
#include "core/options_gen/core_options.hpp"

namespace morvik::alg_layered::processors::label_and_node_size_processor {

namespace ip = internal_properties;
namespace copt = core::options_gen;
using copt::PortLabelPlacement;
using copt::PortSide;

namespace {

// Label positions are relative to the port, which is why the dummy's measures have the port
// position subtracted when labels go inside. A start point is chosen first, then the labels are
// stacked downwards from it with a common left edge.
void place_external_port_labels(LGraphArena& store, LNodeId dummy, graph::EnumSet<PortLabelPlacement> placement,
                                bool treat_as_group) {
    graph::LNode& node = store.node(dummy);
    const double hsp = node.properties.get(copt::SPACING_LABEL_PORT_HORIZONTAL);
    const double vsp = node.properties.get(copt::SPACING_LABEL_PORT_VERTICAL);
    const double lls = node.properties.get(copt::SPACING_LABEL_LABEL);
    const PortSide side = node.properties.get(ip::EXT_PORT_SIDE);
    // Only the first port is handled. Both early returns matter below: with at least one label, n
    // - 1 cannot wrap around.
    if (node.ports.empty()) return;
    const graph::LPort& port = store.port(node.ports.front());
    if (port.labels.empty()) return;

    const std::size_t n = port.labels.size();
    double width = 0.0;
    double height = 0.0;
    for (graph::LLabelId l : port.labels) {
        width = core::duvaved::max_ignoring_nan(width, store.label(l).size.x);
        height += store.label(l).size.y;
    }
    // There is one gap fewer than labels: three labels of height 10 with a gap of 2 make 34.
    height += static_cast<double>(n - 1) * lls;
    // This height is what gets centred beside the port. In a dummy of height 50 with the port at y
    // 0, two labels of 10 with a gap of 2 start at 14 as a group (h is 22), but at 20 otherwise (h
    // is 10), where the first label is centred and the second hangs below it.
    const double h = treat_as_group ? height : store.label(port.labels.front()).size.y;
    const graph::KVector p = port.position;
    const graph::KVector d = node.size;
    const bool next_to_port_wanted = placement.contains(PortLabelPlacement::NEXT_TO_PORT_IF_POSSIBLE);

    // An undefined side, or a placement that is neither inside nor outside, keeps this start at
    // the port's own position. If both are set, inside wins.
    double x = 0.0;
    double y = 0.0;
    if (placement.contains(PortLabelPlacement::INSIDE)) {
        // Inside, labels may sit beside the port only if it has no edges at all; otherwise they
        // start below the dummy's bottom border.
        const bool next_to_port =
            next_to_port_wanted && port.incoming_edges.empty() && port.outgoing_edges.empty();
        switch (side) {
            case PortSide::NORTH:
                // The widest label is centred in the dummy: width 60, labels 20 wide and the port
                // at x 30 give -10.
                x = (d.x - width) * 0.5 - p.x;
                y = vsp;
                break;
            case PortSide::SOUTH:
                x = (d.x - width) * 0.5 - p.x;
                // The full stack height is subtracted so that the last label ends vsp above the
                // port: with vsp 1 and height 34 the stack runs from -35 to -1.
                y = -vsp - height;
                break;
            case PortSide::EAST:
            case PortSide::WEST:
                // On the EAST side the labels extend to the left, so the widest one ends hsp
                // before the port.
                x = side == PortSide::EAST ? -hsp - width : hsp;
                y = next_to_port ? (d.y - h) * 0.5 - p.y : d.y + vsp - p.y;
                break;
            case PortSide::UNDEFINED: break;
        }
    } else if (placement.contains(PortLabelPlacement::OUTSIDE)) {
        // Outside, the deciding factor is the port's flag for external connections, not its edge
        // lists. Each side sets just one coordinate here and leaves the other at zero.
        const bool next_to_port = next_to_port_wanted && !port.connected_to_external_nodes;
        switch (side) {
            case PortSide::NORTH:
            case PortSide::SOUTH: x = p.x + hsp; break;
            case PortSide::EAST:
            case PortSide::WEST: y = next_to_port ? (d.y - h) * 0.5 - p.y : p.y + vsp; break;
            case PortSide::UNDEFINED: break;
        }
    }
    for (graph::LLabelId l : port.labels) {
        graph::LLabel& label = store.label(l);
        label.position = {x, y};
        y = y + label.size.y + lls;
    }
}

}  // namespace

StepResult process(LGraphArena& store, graph::LGraphId graph_id) {
    lgraph_adapters::LGraphAdapter adapter(store, graph_id, lgraph_adapters::NormalNodes{}, true, true);
    // Sizing runs first because the label placement below reads the dummies' sizes and ports; an
    // error ends the step before any dummy label is touched.
    if (auto sized = alg_common::nodespacing::calculate_label_and_node_sizes(adapter); !sized) {
        return std::unexpected(std::move(sized.error()));
    }
    graph::PropertyMap& options = store.graph(graph_id).properties;
    if (!options.get(ip::GRAPH_PROPERTIES).contains(options_gen::GraphProperties::EXTERNAL_PORTS)) return {};
    // Placement and grouping come from the graph and apply to all dummies alike, whereas the label
    // spacings are read from each dummy.
    const auto placement = options.get(copt::PORT_LABELS_PLACEMENT);
    const bool treat_as_group = options.get(copt::PORT_LABELS_TREAT_AS_GROUP);

    // Each dummy is handled by itself, so the order of the layered and the layerless ones is free.
    std::vector<LNodeId> dummies;
    for (graph::LayerId layer : store.graph(graph_id).layers) {
        for (LNodeId n : store.layer(layer).nodes) {
            if (store.node(n).node_type == NodeType::EXTERNAL_PORT) dummies.push_back(n);
        }
    }
    for (LNodeId n : store.graph(graph_id).layerless_nodes) {
        // The layer test keeps a dummy that is also in a layer from being listed twice.
        if (store.node(n).node_type == NodeType::EXTERNAL_PORT && !store.node(n).layer) dummies.push_back(n);
    }
    for (LNodeId dummy : dummies) place_external_port_labels(store, dummy, placement, treat_as_group);
    return {};
}

}  // namespace morvik::alg_layered::processors::label_and_node_size_processor
