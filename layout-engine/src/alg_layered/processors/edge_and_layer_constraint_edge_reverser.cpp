// Reverses edges before cycle breaking so that nodes pinned to the first layer keep no incoming and
// nodes pinned to the last layer no outgoing edges, and turns around every edge of an unconstrained
// node whose side-fixed ports all point against the layout direction.
#include <cstdint>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/lgraph_util/lgraph_util.hpp"
#include "alg_layered/processors/edge_and_layer_constraint_edge_reverser.hpp"
#include "core/javacompat/int_arithmetic.hpp"
#include "core/options_gen/core_options.hpp"

namespace morvik::alg_layered::processors::edge_and_layer_constraint_edge_reverser {

namespace ip = internal_properties;
using core::options_gen::PortSide;
using options_gen::EdgeConstraint;
using options_gen::LayerConstraint;

namespace {

LayerConstraint constraint_of(LGraphArena& store, LNodeId node) {
    return store.node(node).properties.get(options_gen::LAYERING_LAYER_CONSTRAINT);
}

// Whether every port of the node points against the layout direction and no edge of it touches a
// node that the layer constraints put at an end.
bool all_ports_point_back(LGraphArena& store, LNodeId node) {
    const std::vector<LPortId> ports = store.node(node).ports;
    for (LPortId port : ports) {
        const graph::LPort& p = store.port(port);
        // A port is judged by its balance, not by single edges: three incoming and one outgoing
        // edge give a net flow of 2.
        const std::int32_t net_flow = core::javacompat::wrap_sub(static_cast<std::int32_t>(p.incoming_edges.size()),
                                                                 static_cast<std::int32_t>(p.outgoing_edges.size()));
        // Net inflow on the EAST side or net outflow on the WEST side counts as backwards. A port
        // with net flow 0, including one without edges, and a NORTH or SOUTH port never qualify,
        // so one such port is enough to leave the whole node alone.
        const bool backwards =
            (p.side == PortSide::EAST && net_flow > 0) || (p.side == PortSide::WEST && net_flow < 0);
        if (!backwards) return false;
        for (LEdgeId e : p.outgoing_edges) {
            // Turning an edge that runs to a LAST node would give that node an outgoing edge
            // again, undoing what the first loop of process has done; the incoming loop below
            // guards the FIRST nodes in the same way.
            const LayerConstraint c = constraint_of(store, store.edge_target_node(e));
            if (c == LayerConstraint::LAST || c == LayerConstraint::LAST_SEPARATE) return false;
        }
        for (LEdgeId e : p.incoming_edges) {
            const LayerConstraint c = constraint_of(store, store.edge_source_node(e));
            if (c == LayerConstraint::FIRST || c == LayerConstraint::FIRST_SEPARATE) return false;
        }
    }
    return true;
}

}  // namespace

void reverse_edges(LGraphArena& store, LNodeId node, EdgeConstraint edge_constraint) {
    // Copies of the port and edge lists are walked because edge_reverse relinks edges, which
    // changes the lists held in the store.
    const std::vector<LPortId> ports = store.node(node).ports;
    for (LPortId port : ports) {
        if (edge_constraint != EdgeConstraint::OUTGOING_ONLY) {
            const std::vector<LEdgeId> outgoing = store.port(port).outgoing_edges;
            for (LEdgeId e : outgoing) {
                // An edge that already carries the mark stays as it is, so a second visit from its
                // other end does not turn it back.
                if (store.edge(e).properties.get(ip::REVERSED)) continue;
                // A LAST node may therefore keep an outgoing edge to a LAST_SEPARATE node, which
                // must not gain an outgoing edge itself.
                if (constraint_of(store, store.edge_target_node(e)) == LayerConstraint::LAST_SEPARATE) continue;
                lgraph_util::edge_reverse(store, e, true);
            }
        }
        if (edge_constraint != EdgeConstraint::INCOMING_ONLY) {
            // With NONE this list is read after the outgoing loop, so it can already hold edges
            // turned there; those marked REVERSED are passed over below.
            const std::vector<LEdgeId> incoming = store.port(port).incoming_edges;
            for (LEdgeId e : incoming) {
                if (store.edge(e).properties.get(ip::REVERSED)) continue;
                if (constraint_of(store, store.edge_source_node(e)) == LayerConstraint::FIRST_SEPARATE) continue;
                lgraph_util::edge_reverse(store, e, true);
            }
        }
    }
}

StepResult process(LGraphArena& store, graph::LGraphId graph_id) {
    std::vector<LNodeId> remaining;
    const std::vector<LNodeId> nodes = store.graph(graph_id).layerless_nodes;
    for (LNodeId node : nodes) {
        switch (constraint_of(store, node)) {
            case LayerConstraint::FIRST:
            case LayerConstraint::FIRST_SEPARATE: reverse_edges(store, node, EdgeConstraint::OUTGOING_ONLY); break;
            case LayerConstraint::LAST:
            case LayerConstraint::LAST_SEPARATE: reverse_edges(store, node, EdgeConstraint::INCOMING_ONLY); break;
            // Unconstrained nodes wait until the constrained ones are done, because their test
            // depends on the edge directions which those reversals leave behind.
            case LayerConstraint::NONE: remaining.push_back(node); break;
        }
    }
    for (LNodeId node : remaining) {
        const auto constraints = store.node(node).properties.get(core::options_gen::PORT_CONSTRAINTS);
        // Without fixed sides a port's side says nothing binding about direction. A node without
        // ports would pass all_ports_point_back with nothing checked.
        if (!lgraph_util::is_side_fixed(constraints) || store.node(node).ports.empty()) continue;
        if (all_ports_point_back(store, node)) reverse_edges(store, node, EdgeConstraint::NONE);
    }
    return {};
}

}  // namespace morvik::alg_layered::processors::edge_and_layer_constraint_edge_reverser
