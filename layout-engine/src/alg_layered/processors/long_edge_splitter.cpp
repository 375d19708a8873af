// Replaces every edge that spans more than one layer gap by a chain of segments through one
// long-edge dummy per layer crossed. `split_edge` is also the service that puts any dummy into an
// edge.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/processors/long_edge_splitter.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::processors::long_edge_splitter {

namespace ip = internal_properties;
using core::options_gen::EdgeLabelPlacement;
using core::options_gen::PortSide;

namespace {

// The dummy's value of the key is the node's, or none when the node has none.
template <class T>
void copy_property(LGraphArena& store, LNodeId from, LNodeId dummy, const graph::Property<T>& key) {
    if (const std::optional<T> value = store.node(from).properties.try_get(key)) {
        store.node(dummy).properties.set(key, *value);
    } else {
        // Clears a value the dummy may already hold, so that the absence of the key is copied too.
        store.node(dummy).properties.unset(key);
    }
}

void copy_long_edge_ends(LGraphArena& store, LNodeId from, LNodeId dummy) {
    copy_property(store, from, dummy, ip::LONG_EDGE_SOURCE);
    copy_property(store, from, dummy, ip::LONG_EDGE_TARGET);
}

LPortId dummy_port(LGraphArena& store, LNodeId dummy, PortSide side, double y) {
    const LPortId port = store.create_port();
    store.port_set_side(port, side);
    store.port_set_node(port, dummy);
    store.port(port).position.y = y;
    return port;
}

}  // namespace

// Gives the dummy the edge's thickness as height and puts both ports at the same y, half way down
// and rounded down. A thickness of 3 gives height 3 and ports at y 1. A negative thickness is set
// to 0 on the edge itself, so the segment copied from it afterwards has 0 as well.
DummyPorts add_dummy_ports(LGraphArena& store, LEdgeId edge, LNodeId dummy) {
    double thickness = store.edge(edge).properties.get(core::options_gen::EDGE_THICKNESS);
    if (thickness < 0.0) {
        store.edge(edge).properties.set(core::options_gen::EDGE_THICKNESS, 0.0);
        thickness = 0.0;
    }
    store.node(dummy).size.y = thickness;
    const double port_y = std::floor(thickness * 0.5);
    const LPortId in = dummy_port(store, dummy, PortSide::WEST, port_y);
    const LPortId out = dummy_port(store, dummy, PortSide::EAST, port_y);
    return {in, out};
}

// Copies the properties only: the new edge starts without ends, and labels and bend points stay
// with the old edge.
LEdgeId copy_edge(LGraphArena& store, LEdgeId edge) {
    const LEdgeId copy = store.create_edge();
    const graph::PropertyMap properties = store.edge(edge).properties;
    graph::PropertyMap& options = store.edge(copy).properties;
    options.copy_from(properties);
    // The joiner appends the junction points of each segment to those of the first, so a copied
    // list would come back twice.
    options.unset(core::options_gen::JUNCTION_POINTS);
    return copy;
}

void move_head_labels(LGraphArena& store, LEdgeId old_edge, LEdgeId new_edge) {
    // Iterates over a copy, because the loop erases from the edge's own label list.
    const std::vector<graph::LLabelId> labels = store.edge(old_edge).labels;
    for (graph::LLabelId label : labels) {
        graph::PropertyMap& options = store.label(label).properties;
        if (options.get(core::options_gen::EDGE_LABELS_PLACEMENT) != EdgeLabelPlacement::HEAD) continue;
        std::erase(store.edge(old_edge).labels, label);
        store.edge(new_edge).labels.push_back(label);
        // Set only when absent: a head label that moves on through several splits keeps naming the
        // edge it was first taken from.
        if (!options.has(ip::END_LABEL_EDGE)) options.set(ip::END_LABEL_EDGE, old_edge);
    }
}

namespace {

// Where the splitter leaves the old target's incoming list alone: the split edges are marked in
// their scratch ids and unlinked from their old targets in one pass per layer.
constexpr std::int32_t UNLINK_PENDING = -1;

struct PendingUnlinks {
    std::vector<LPortId> ports;
};

// The given edge keeps its source and now ends at the dummy; the returned edge runs from the dummy
// to the old target. With `pending` the old target's list still holds the edge until `unlink`
// runs; with null it is unlinked here.
LEdgeId split(LGraphArena& store, LEdgeId edge, LNodeId dummy, PendingUnlinks* pending) {
    const auto [in, out] = add_dummy_ports(store, edge, dummy);

    const std::optional<LPortId> old_target = store.edge(edge).target;
    if (!old_target) fail(debug_text(edge) + " has no target port");
    if (!store.edge(edge).source) fail(debug_text(edge) + " has no source port");
    if (pending) {
        // Marking the old target port (scratch id 1) keeps it listed once.
        if (store.port(*old_target).id != 1) {
            store.port(*old_target).id = 1;
            pending->ports.push_back(*old_target);
        }
        store.edge(edge).id = UNLINK_PENDING;
        // With no target left on the edge, setting the new one below does not touch the old
        // target's incoming list.
        store.edge(edge).target = std::nullopt;
    }
    store.edge_set_target(edge, in);

    // Copied only after the dummy ports are made, so that the corrected thickness is copied too.
    const LEdgeId new_edge = copy_edge(store, edge);
    store.edge_set_source(new_edge, out);
    store.edge_set_target(new_edge, *old_target);

    const LNodeId source_node = store.edge_source_node(edge);
    const LNodeId target_node = store.edge_target_node(new_edge);
    const NodeType source_type = store.node(source_node).node_type;
    // A source that is itself a long-edge dummy already knows the real ends of the chain, so they
    // are handed on. For an edge from layer 0 to 3, the dummy in layer 1 records the two ports and
    // the one in layer 2 copies them from it.
    if (source_type == NodeType::LONG_EDGE) {
        copy_long_edge_ends(store, source_node, dummy);
        store.node(dummy).properties.set(ip::LONG_EDGE_HAS_LABEL_DUMMIES,
                                         store.node(source_node).properties.get(ip::LONG_EDGE_HAS_LABEL_DUMMIES));
    } else if (source_type == NodeType::LABEL) {
        copy_long_edge_ends(store, source_node, dummy);
        store.node(dummy).properties.set(ip::LONG_EDGE_HAS_LABEL_DUMMIES, true);
    } else if (store.node(target_node).node_type == NodeType::LABEL) {
        copy_long_edge_ends(store, target_node, dummy);
        store.node(dummy).properties.set(ip::LONG_EDGE_HAS_LABEL_DUMMIES, true);
    } else {
        store.node(dummy).properties.set(ip::LONG_EDGE_SOURCE, *store.edge(edge).source);
        store.node(dummy).properties.set(ip::LONG_EDGE_TARGET, *old_target);
    }

    // Repeated at each split, this carries head labels along to the segment that enters the real
    // target.
    move_head_labels(store, edge, new_edge);
    return new_edge;
}

// Removes the split edges from their old targets' incoming lists: the list keeps its order, less the
// split edges, with the new segments appended in the order they were made, as unlinking each edge
// at once would leave it.
void unlink(LGraphArena& store, PendingUnlinks& pending) {
    for (LPortId port : pending.ports) {
        // The marks are not cleared after a pass, so the target test keeps a marked edge in the
        // list of the port where it now ends.
        std::erase_if(store.port(port).incoming_edges,
                      [&](LEdgeId e) { return store.edge(e).id == UNLINK_PENDING && store.edge(e).target != port; });
        // Lets the port be listed again when edges from a later layer are split.
        store.port(port).id = 0;
    }
    pending.ports.clear();
}

}  // namespace

LEdgeId split_edge(LGraphArena& store, LEdgeId edge, LNodeId dummy) { return split(store, edge, dummy, nullptr); }

StepResult process(LGraphArena& store, graph::LGraphId graph_id) {
    const std::vector<graph::LayerId> layers = store.graph(graph_id).layers;
    // Two layers leave none in between to hold a dummy.
    if (layers.size() < 3) return {};
    PendingUnlinks pending;
    for (LNodeId node : store.graph_all_nodes(graph_id)) {
        // `split` reads a port id of 1 as already listed, so ids left by earlier steps must go
        // first.
        for (LPortId port : store.node(node).ports) store.port(port).id = 0;
    }
    // Each pass splits an edge once, at the next layer; the new dummy is then visited in the
    // following pass, where its outgoing segment is split if it still reaches too far. An edge
    // from layer 0 to 3 gets a dummy in layer 1, then one in layer 2, and the last segment fits.
    for (std::size_t i = 0; i + 1 < layers.size(); ++i) {
        const graph::LayerId layer = layers[i];
        const graph::LayerId next = layers[i + 1];
        const std::vector<LNodeId> nodes = store.layer(layer).nodes;
        for (LNodeId node : nodes) {
            const std::vector<LPortId> ports = store.node(node).ports;
            for (LPortId port : ports) {
                const std::vector<LEdgeId> outgoing = store.port(port).outgoing_edges;
                for (LEdgeId edge : outgoing) {
                    const std::optional<graph::LayerId> target_layer = store.node(store.edge_target_node(edge)).layer;
                    // Compares layers, not distances, so it relies on edges running towards later
                    // layers.
                    if (target_layer == layer || target_layer == next) continue;
                    const LNodeId dummy = store.create_node(graph_id);
                    store.node(dummy).node_type = NodeType::LONG_EDGE;
                    // The origin is the segment split here: from the second dummy of a chain on,
                    // that is the segment made by the split before, not the first edge.
                    store.node(dummy).properties.set(ip::ORIGIN, ip::Origin::ledge(edge));
                    store.node(dummy).properties.set(core::options_gen::PORT_CONSTRAINTS,
                                                     core::options_gen::PortConstraints::FIXED_POS);
                    store.node_set_layer(dummy, next);
                    split(store, edge, dummy, &pending);
                }
            }
        }
        // Filters each affected target list once per layer, however many split edges ended there.
        unlink(store, pending);
    }
    return {};
}

}  // namespace morvik::alg_layered::processors::long_edge_splitter
