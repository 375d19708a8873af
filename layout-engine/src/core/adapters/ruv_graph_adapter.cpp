/*
 * Sorts a node's ports into their default order and tells whether a port's edges lead inside its
 * own node.
 */
#include "core/adapters/ruv_graph_adapter.hpp"

#include "core/adapters/default_port_comparator.hpp"
#include "core/javacompat/stable_sort.hpp"
#include "fail.hpp"

namespace morvik::core::adapters {

void RuvGraphAdapter::sort_port_list(NodeId n) {
    if (graph_->node(n).ports.size() < 2) return;  // nothing to order
    std::vector<PortId> ports = graph_->node(n).ports;
    const graph::RuvGraph& g = *graph_;
    // The comparator can be intransitive when only some ports have an index, which would be
    // undefined behaviour in std::stable_sort.
    javacompat::stable_sort(ports, [&g](PortId a, PortId b) { return default_port_comparator(g, a, b) < 0; });
    graph_->node(n).ports = std::move(ports);
}

bool RuvGraphAdapter::port_has_compound_connections(PortId p) const {
    const graph::RuvPort& port = graph_->port(p);
    if (!port.parent) fail("port without parent node");
    const NodeId owner = *port.parent;
    const auto end_is_inside = [&](graph::ShapeId end) {
        const NodeId end_node = graph_->shape_node(end);
        // The climb starts at the end node's parent, so an edge back to the owner itself does not
        // count, while one to a grandchild reaches the owner on the second step.
        for (std::optional<NodeId> up = graph_->node(end_node).parent; up; up = graph_->node(*up).parent) {
            if (*up == owner) return true;
        }
        return false;
    };
    for (EdgeId e : port.outgoing_edges) {
        for (graph::ShapeId target : graph_->edge(e).targets) {
            if (end_is_inside(target)) return true;
        }
    }
    for (EdgeId e : port.incoming_edges) {
        for (graph::ShapeId source : graph_->edge(e).sources) {
            if (end_is_inside(source)) return true;
        }
    }
    return false;
}

}  // namespace morvik::core::adapters
