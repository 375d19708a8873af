// Gives the external-port dummies of a graph positions before an interactive layout reads them: just
// outside the box of the graph's ordinary nodes, on the side the port stands for, in line with the
// node or nodes it connects to.
//
// Without an ordinary node the box keeps its infinite start values, and so do the dummies' placed
// coordinates: the interactive strategies only compare these positions, and the later phases
// overwrite them.
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/processors/interactive_external_port_positioner.hpp"
#include "core/duvaved/float_ops.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::processors::interactive_external_port_positioner {

namespace ip = internal_properties;
using core::duvaved::max_ignoring_nan;
using core::duvaved::min_ignoring_nan;
using options_gen::GraphProperties;
using options_gen::InLayerConstraint;
using options_gen::LayerConstraint;

namespace {

// The gap serves twice: it widens the node box on all four sides, and it is added to the x found
// for a north or south dummy.
constexpr double SPACING = 10.0;
constexpr double INF = std::numeric_limits<double>::infinity();

// A missing port or owner is treated as a broken graph through fail, unlike the unsupported inputs
// that process returns as errors. The dereferences here rely on fail not returning.
LNodeId owner_of(const LGraphArena& store, std::optional<LPortId> port) {
    if (!port) fail("edge end without port at an external port dummy");
    const std::optional<LNodeId> node = store.port(*port).node;
    if (!node) fail(debug_text(*port) + " belongs to no node");
    return *node;
}

LPortId first_port(const LGraphArena& store, LNodeId dummy) {
    const std::vector<LPortId>& ports = store.node(dummy).ports;
    if (ports.empty()) fail(debug_text(dummy) + " is an external port dummy without ports");
    return ports.front();
}

}  // namespace

// The result is an absolute y: a node at y 40 with height 30 gives 55. Ports without edges are
// skipped, and only when no port has an edge does the caller get nothing and keep the old y.
std::optional<double> find_y_coordinate(const LGraphArena& store, LNodeId dummy, bool use_target) {
    // The first connected edge: the first port's incoming edges, then its outgoing ones, and so on.
    for (LPortId port : store.node(dummy).ports) {
        const graph::LPort& p = store.port(port);
        std::optional<LEdgeId> edge;
        if (!p.incoming_edges.empty()) {
            edge = p.incoming_edges.front();
        } else if (!p.outgoing_edges.empty()) {
            edge = p.outgoing_edges.front();
        }
        if (!edge) continue;
        // The end is chosen by use_target alone, not by the list the edge came from, so the caller
        // has to pass the flag that names the far end.
        const LNodeId other = owner_of(store, use_target ? store.edge(*edge).target : store.edge(*edge).source);
        return store.node(other).position.y + store.node(other).size.y / 2.0;
    }
    return std::nullopt;
}

// There are three outcomes: an error for mixed directions, an empty optional for no edges, and an
// x. Only the dummy's first port is looked at.
std::expected<std::optional<double>, std::string> find_north_south_port_x_coordinate(const LGraphArena& store,
                                                                                     LNodeId dummy) {
    const graph::LPort& port = store.port(first_port(store, dummy));
    const bool outgoing = !port.outgoing_edges.empty();
    const bool incoming = !port.incoming_edges.empty();
    if (outgoing && incoming) {
        return std::unexpected("Interactive layout does not support NORTH/SOUTH ports with incoming _and_ outgoing edges.");
    }
    if (outgoing) {
        // Starting at infinity lets the first target win. Targets at x 100 with left margin 5 and
        // x 80 with left margin 10 give 95 and 70, so 70 is returned and process places the dummy
        // at 80.
        double x = INF;
        for (LEdgeId edge : port.outgoing_edges) {
            const graph::LNode& target = store.node(owner_of(store, store.edge(edge).target));
            x = min_ignoring_nan(x, target.position.x - target.margin.left);
        }
        return x;
    }
    if (incoming) {
        // The mirror case looks for the largest right border: a source at x 0 with width 30 and
        // right margin 5 gives 35.
        double x = -INF;
        for (LEdgeId edge : port.incoming_edges) {
            const graph::LNode& source = store.node(owner_of(store, store.edge(edge).source));
            x = max_ignoring_nan(x, source.position.x + source.size.x + source.margin.right);
        }
        return x;
    }
    return std::optional<double>{};
}

StepResult process(LGraphArena& store, graph::LGraphId graph_id) {
    if (!store.graph(graph_id).properties.get(ip::GRAPH_PROPERTIES).contains(GraphProperties::EXTERNAL_PORTS)) {
        return {};
    }
    // Only the layerless list is read, both for the box and for the dummies, so a node outside it
    // would influence neither.
    const std::vector<LNodeId> nodes = store.graph(graph_id).layerless_nodes;
    double min_x = INF;
    double max_x = -INF;
    double min_y = INF;
    double max_y = -INF;
    // The box has to be complete before any dummy is placed, hence two passes. A single node at x
    // 20 with width 40 and margins of 5 spans 15 to 65, which the spacing widens to 5 to 75.
    for (LNodeId node : nodes) {
        const graph::LNode& n = store.node(node);
        if (n.node_type != NodeType::NORMAL) continue;
        min_x = min_ignoring_nan(min_x, n.position.x - n.margin.left);
        max_x = max_ignoring_nan(max_x, n.position.x + n.size.x + n.margin.right);
        min_y = min_ignoring_nan(min_y, n.position.y - n.margin.top);
        max_y = max_ignoring_nan(max_y, n.position.y + n.size.y + n.margin.bottom);
    }
    min_x -= SPACING;
    max_x += SPACING;
    min_y -= SPACING;
    max_y += SPACING;

    for (LNodeId node : nodes) {
        const NodeType type = store.node(node).node_type;
        if (type == NodeType::NORMAL) continue;
        if (type != NodeType::EXTERNAL_PORT) {
            // Dummies earlier in the list have already been moved when this error is returned.
            return std::unexpected("The node type " + std::string(morvik::graph::enum_name(type)) +
                                   " is not supported by the InteractiveExternalPortPositioner");
        }
        // The continue statements inside this switch go on to the next node. Other layer
        // constraints fall out of it to the north and south handling below.
        switch (store.node(node).properties.get(options_gen::LAYERING_LAYER_CONSTRAINT)) {
            case LayerConstraint::LAST_SEPARATE: {
                store.node(node).position.x = max_x;
                // A dummy in the last layer is expected to be the target of its edge, so the node
                // to line up with is at the source end. In the first layer it is the other way
                // round.
                if (const std::optional<double> y = find_y_coordinate(store, node, false)) store.node(node).position.y = *y;
                continue;
            }
            case LayerConstraint::FIRST_SEPARATE: {
                store.node(node).position.x = min_x;
                if (const std::optional<double> y = find_y_coordinate(store, node, true)) store.node(node).position.y = *y;
                continue;
            }
            default: break;
        }
        const InLayerConstraint in_layer = store.node(node).properties.get(ip::IN_LAYER_CONSTRAINT);
        if (in_layer == InLayerConstraint::NONE) continue;
        // The lookup comes before any write, so a failure leaves this dummy where it was.
        const auto x = find_north_south_port_x_coordinate(store, node);
        if (!x) return std::unexpected(x.error());
        // The outer value says the lookup succeeded, the inner one whether there was an edge at
        // all. Without an edge x is kept, but y is still set.
        if (*x) store.node(node).position.x = **x + SPACING;
        store.node(node).position.y = in_layer == InLayerConstraint::TOP ? min_y : max_y;
    }
    return {};
}

}  // namespace morvik::alg_layered::processors::interactive_external_port_positioner
