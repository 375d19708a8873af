// Routes every edge that enters an EAST input port or leaves a WEST output port of a node with fixed
// port sides through a long-edge dummy in the node's own layer, so that the turn back at the node
// becomes a short in-layer edge and every segment between layers runs from EAST to WEST.
#include <optional>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/lgraph_util/lgraph_util.hpp"
#include "alg_layered/processors/inverted_port_processor.hpp"
#include "alg_layered/processors/long_edge_splitter.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::processors::inverted_port_processor {

namespace ip = internal_properties;
using core::options_gen::EdgeLabelPlacement;
using core::options_gen::PortConstraints;
using core::options_gen::PortSide;

namespace {

// The input port is on the WEST side and the output port on the EAST side, so a dummy is crossed
// in the same direction as any other long-edge dummy.
struct TurningDummy {
    LNodeId node;
    LPortId input;
    LPortId output;
};

LNodeId port_node(const LGraphArena& store, LPortId port) {
    const std::optional<LNodeId> node = store.port(port).node;
    if (!node) fail(debug_text(port) + " belongs to no node");
    return *node;
}

// Creates the dummy and its two ports but connects no edge and sets no layer. The caller attaches
// the edges, and process assigns the layer later through the pending list.
TurningDummy make_dummy(LGraphArena& store, graph::LGraphId graph_id, LEdgeId edge, std::vector<LNodeId>& pending) {
    const LNodeId dummy = store.create_node(graph_id);
    store.node(dummy).node_type = NodeType::LONG_EDGE;
    store.node(dummy).properties.set(ip::ORIGIN, ip::Origin::ledge(edge));
    store.node(dummy).properties.set(core::options_gen::PORT_CONSTRAINTS, PortConstraints::FIXED_POS);
    pending.push_back(dummy);
    const LPortId input = store.create_port();
    store.port_set_node(input, dummy);
    store.port_set_side(input, PortSide::WEST);
    const LPortId output = store.create_port();
    store.port_set_node(output, dummy);
    store.port_set_side(output, PortSide::EAST);
    return {dummy, input, output};
}

// West turns always take the head labels, even ones that already name their edge.
void move_head_labels_overwriting(LGraphArena& store, LEdgeId old_edge, LEdgeId new_edge) {
    // The loop erases from the edge's own label list, so it has to walk a copy.
    const std::vector<graph::LLabelId> labels = store.edge(old_edge).labels;
    for (graph::LLabelId label : labels) {
        graph::PropertyMap& options = store.label(label).properties;
        if (options.get(core::options_gen::EDGE_LABELS_PLACEMENT) != EdgeLabelPlacement::HEAD) continue;
        // The label moves to the new segment but keeps a reference to the edge it was taken from.
        options.set(ip::END_LABEL_EDGE, old_edge);
        std::erase(store.edge(old_edge).labels, label);
        store.edge(new_edge).labels.push_back(label);
    }
}

// The dummy's value of the key is the node's, or none when the node has none.
template <class T>
void copy_from_node(LGraphArena& store, LNodeId from, LNodeId dummy, const graph::Property<T>& key) {
    if (const std::optional<T> value = store.node(from).properties.try_get(key)) {
        store.node(dummy).properties.set(key, *value);
    } else {
        store.node(dummy).properties.unset(key);
    }
}

}  // namespace

// Records the real ends of the whole edge on the dummy. Both segments must be attached first,
// since the ends are read from the first edge at each port, and an empty port is a failure.
void set_long_edge_source_and_target(LGraphArena& store, LNodeId dummy, LPortId input_port, LPortId output_port) {
    const auto& incoming = store.port(input_port).incoming_edges;
    const auto& outgoing = store.port(output_port).outgoing_edges;
    if (incoming.empty() || outgoing.empty()) fail(debug_text(dummy) + " is not inside an edge");
    const LPortId source_port = store.edge_source_port(incoming.front());
    const LPortId target_port = store.edge_target_port(outgoing.front());
    const LNodeId source = store.edge_source_node(incoming.front());
    const LNodeId target = store.edge_target_node(outgoing.front());
    // A neighbouring long-edge dummy is not a real end, so its recorded value is passed on. If A
    // leaves through a WEST port to an EAST input of B in a later layer, A's dummy d1 records B's
    // port directly. When B is reached, d2 is put between d1 and B and takes A's port from d1.
    if (store.node(source).node_type == NodeType::LONG_EDGE) {
        copy_from_node(store, source, dummy, ip::LONG_EDGE_SOURCE);
    } else {
        store.node(dummy).properties.set(ip::LONG_EDGE_SOURCE, source_port);
    }
    if (store.node(target).node_type == NodeType::LONG_EDGE) {
        copy_from_node(store, target, dummy, ip::LONG_EDGE_TARGET);
    } else {
        store.node(dummy).properties.set(ip::LONG_EDGE_TARGET, target_port);
    }
}

// The old edge is cut short to end at the dummy, and a new edge covers the turn from the dummy's
// EAST side to the EAST port. Head labels belong at the target end, so they go to the new edge.
void create_east_port_side_dummies(LGraphArena& store, graph::LGraphId graph_id, LPortId port, LEdgeId edge,
                                   std::vector<LNodeId>& pending) {
    const LNodeId node = port_node(store, port);
    // Self-loops are left alone, here and in the west case, as both ends are at the same node.
    if (store.edge_source_node(edge) == node) return;
    const TurningDummy dummy = make_dummy(store, graph_id, edge, pending);
    store.edge_set_target(edge, dummy.input);
    // The copy is made after the old edge was redirected, so both of its ends are set explicitly
    // below.
    const LEdgeId new_edge = long_edge_splitter::copy_edge(store, edge);
    store.edge_set_source(new_edge, dummy.output);
    store.edge_set_target(new_edge, port);
    set_long_edge_source_and_target(store, dummy.node, dummy.input, dummy.output);
    long_edge_splitter::move_head_labels(store, edge, new_edge);
}

// Here the old edge keeps its WEST source port and becomes the short in-layer segment, while the
// new edge runs from the dummy to the former target.
void create_west_port_side_dummies(LGraphArena& store, graph::LGraphId graph_id, LPortId port, LEdgeId edge,
                                   std::vector<LNodeId>& pending) {
    const LNodeId node = port_node(store, port);
    // The target has to be read before edge_set_target below replaces it with the dummy's input.
    const LPortId target = store.edge_target_port(edge);
    if (store.edge_target_node(edge) == node) return;
    const TurningDummy dummy = make_dummy(store, graph_id, edge, pending);
    store.edge_set_target(edge, dummy.input);
    const LEdgeId new_edge = long_edge_splitter::copy_edge(store, edge);
    store.edge_set_source(new_edge, dummy.output);
    store.edge_set_target(new_edge, target);
    move_head_labels_overwriting(store, edge, new_edge);
    set_long_edge_source_and_target(store, dummy.node, dummy.input, dummy.output);
}

StepResult process(LGraphArena& store, graph::LGraphId graph_id) {
    const std::vector<graph::LayerId> layers = store.graph(graph_id).layers;
    std::vector<LNodeId> pending;
    std::optional<graph::LayerId> previous;
    // Puts the collected dummies into the layer that was just walked. Before the first layer,
    // previous is empty, but so is pending, so nothing is assigned.
    const auto flush = [&] {
        for (LNodeId dummy : pending) store.node_set_layer(dummy, previous);
        pending.clear();
    };
    for (graph::LayerId layer : layers) {
        flush();
        const std::vector<LNodeId> nodes = store.layer(layer).nodes;
        for (LNodeId node : nodes) {
            if (store.node(node).node_type != NodeType::NORMAL) continue;
            // Nodes whose port sides are still free are skipped, as are dummies of any type.
            if (!lgraph_util::is_side_fixed(store.node(node).properties.get(core::options_gen::PORT_CONSTRAINTS))) continue;
            // The ids are copied because each turn adds nodes and ports to the store during the
            // walk.
            const std::vector<LPortId> ports = store.node(node).ports;
            for (LPortId port : ports) {
                if (store.port(port).side != PortSide::EAST || store.port(port).incoming_edges.empty()) continue;
                // The copy is essential: each call takes the old edge off this port and attaches a
                // new one. The new edge starts at a dummy, so it would pass the self-loop test and
                // be split again if the walk reached it.
                const std::vector<LEdgeId> edges = store.port(port).incoming_edges;
                for (LEdgeId edge : edges) create_east_port_side_dummies(store, graph_id, port, edge, pending);
            }
            // The west turns follow once all east turns of the node are done, so dummies for EAST
            // ports come first in pending.
            for (LPortId port : ports) {
                if (store.port(port).side != PortSide::WEST || store.port(port).outgoing_edges.empty()) continue;
                const std::vector<LEdgeId> edges = store.port(port).outgoing_edges;
                for (LEdgeId edge : edges) create_west_port_side_dummies(store, graph_id, port, edge, pending);
            }
        }
        previous = layer;
    }
    // The loop flushes only on entering the next layer, so the last layer's dummies need this
    // extra call.
    flush();
    return {};
}

}  // namespace morvik::alg_layered::processors::inverted_port_processor
