// Multi-edge wrapping, last step (after routing): every edge that crossed a cut is still three
// pieces meeting at a start and an end breaking point - source to start, the turned-round piece
// between the two, end to target. Their routes are joined into the original edge, which survives;
// the other two pieces are disconnected and both dummies leave the graph. An edge that crossed
// several cuts is joined record by record along the `prev` chain.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/p5edges/spline_segment_store.hpp"
#include "alg_layered/processors/breaking_point_remover.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::processors::breaking_point_remover {

namespace ip = internal_properties;
using core::options_gen::EdgeRouting;
using graph::KVector;
using graph::KVectorChain;
using ip::BPInfoId;

namespace {

template <class T>
std::vector<T> joined(const std::vector<T>& a, const std::vector<T>& b_reversed, const std::vector<T>& o) {
    std::vector<T> out;
    out.reserve(a.size() + b_reversed.size() + o.size());
    out.insert(out.end(), a.begin(), a.end());
    out.insert(out.end(), b_reversed.rbegin(), b_reversed.rend());
    out.insert(out.end(), o.begin(), o.end());
    return out;
}

template <class T>
std::vector<T> list_or_empty(const LGraphArena& store, LEdgeId edge, const graph::Property<std::vector<T>>& key) {
    return store.edge(edge).properties.try_get(key).value_or(std::vector<T>{});
}

// The spline routes of A, reversed B and O become O's; B's segments are walked the other way.
void join_splines(LGraphArena& store, LEdgeId a, LEdgeId b, LEdgeId o) {
    const std::vector<std::int32_t> route_a = list_or_empty(store, a, ip::SPLINE_ROUTE_START);
    const std::vector<std::int32_t> route_b = list_or_empty(store, b, ip::SPLINE_ROUTE_START);
    const std::vector<std::int32_t> route_o = list_or_empty(store, o, ip::SPLINE_ROUTE_START);
    const std::vector<LEdgeId> chain_a = list_or_empty(store, a, ip::SPLINE_EDGE_CHAIN);
    const std::vector<LEdgeId> chain_b = list_or_empty(store, b, ip::SPLINE_EDGE_CHAIN);
    const std::vector<LEdgeId> chain_o = list_or_empty(store, o, ip::SPLINE_EDGE_CHAIN);

    const LGraphId owner = store.node_owning_graph(store.edge_source_node(o));
    if (p5edges::SplineSegmentStore* segments = store.graph(owner).properties.find_mut(ip::SPLINE_SEGMENT_STORE)) {
        for (std::int32_t index : route_b) {
            if (index < 0 || static_cast<std::size_t>(index) >= segments->segments.size()) {
                fail("spline route of " + debug_text(b) + " names segment " + std::to_string(index) +
                     " outside the segment store");
            }
            segments->segments[static_cast<std::size_t>(index)].inverse_order = true;
        }
    }
    graph::PropertyMap& properties = store.edge(o).properties;
    properties.set(ip::SPLINE_ROUTE_START, joined(route_a, route_b, route_o));
    properties.set(ip::SPLINE_EDGE_CHAIN, joined(chain_a, chain_b, chain_o));
    properties.set(ip::SPLINE_SURVIVING_EDGE, o);
    for (LEdgeId piece : {a, b}) {
        store.edge(piece).properties.unset(ip::SPLINE_ROUTE_START);
        store.edge(piece).properties.unset(ip::SPLINE_EDGE_CHAIN);
    }
}

// Leaves the edge without ends. Its target's list loses it now; its source's list (the port of an
// uncut edge's source, which may have many cut edges) is cleaned by the caller in one pass.
void disconnect(LGraphArena& store, LEdgeId edge, std::vector<graph::LPortId>& left_ports) {
    if (const std::optional<graph::LPortId> source = store.edge(edge).source) {
        store.edge(edge).source = std::nullopt;
        left_ports.push_back(*source);
    }
    if (store.edge(edge).target) store.edge_set_target(edge, std::nullopt);
}

// Joins one record's pieces into its original edge. The dummies lose their layer here; the layers'
// lists are cleaned by the caller in one pass.
// The piece that leads into the start dummy. It is the record's own piece unless the long edge
// joiner merged that piece into the one before it: when a label dummy changed places with a
// long-edge dummy of the chain, the record's piece leaves that long-edge dummy, and the joiner keeps
// the piece entering the dummy, which then carries the whole route up to the start dummy.
LEdgeId piece_into_start(const LGraphArena& store, const BPInfo& r) {
    if (store.edge(r.node_start_edge).source) return r.node_start_edge;
    for (graph::LPortId port : store.node(r.start).ports) {
        for (LEdgeId edge : store.port(port).incoming_edges) {
            if (edge != r.start_end_edge) return edge;
        }
    }
    fail("piece " + debug_text(r.node_start_edge) + " of a cut edge has no source port");
}

void remove_one(LGraphArena& store, const BPInfo& r, EdgeRouting routing, std::vector<graph::LPortId>& left_ports) {
    const LEdgeId a = piece_into_start(store, r);
    const LEdgeId b = r.start_end_edge;
    const LEdgeId o = r.original_edge;
    std::vector<KVector> points;
    switch (routing) {
        case EdgeRouting::POLYLINE: {
            const std::vector<KVector>& bends_b = store.edge(b).bend_points;
            points = store.edge(a).bend_points;
            points.push_back(store.node(r.start).position);
            points.insert(points.end(), bends_b.rbegin(), bends_b.rend());
            points.push_back(store.node(r.end).position);
            points.insert(points.end(), store.edge(o).bend_points.begin(), store.edge(o).bend_points.end());
            break;
        }
        case EdgeRouting::SPLINES: join_splines(store, a, b, o); break;
        case EdgeRouting::UNDEFINED:
        case EdgeRouting::ORTHOGONAL:
            points = joined(store.edge(a).bend_points, store.edge(b).bend_points, store.edge(o).bend_points);
            break;
    }
    store.edge(o).bend_points = std::move(points);
    const std::optional<graph::LPortId> source = store.edge(a).source;
    if (!source) fail("piece " + debug_text(a) + " of a cut edge has no source port");
    // O leaves E's port and joins the end of the list at A's source.
    std::vector<LEdgeId>& at_end = store.port(store.edge_source_port(o)).outgoing_edges;
    std::erase(at_end, o);
    store.edge(o).source = *source;
    store.port(*source).outgoing_edges.push_back(o);

    const KVectorChain* junctions_a = store.edge(a).properties.find(core::options_gen::JUNCTION_POINTS);
    const KVectorChain* junctions_b = store.edge(b).properties.find(core::options_gen::JUNCTION_POINTS);
    const KVectorChain* junctions_o = store.edge(o).properties.find(core::options_gen::JUNCTION_POINTS);
    if (junctions_a || junctions_b || junctions_o) {
        KVectorChain all;
        for (const KVectorChain* part : {junctions_o, junctions_b, junctions_a}) {
            if (part) all.points.insert(all.points.end(), part->points.begin(), part->points.end());
        }
        store.edge(o).properties.set(core::options_gen::JUNCTION_POINTS, std::move(all));
    }
    disconnect(store, b, left_ports);
    disconnect(store, a, left_ports);
    store.node(r.end).layer = std::nullopt;
    store.node(r.start).layer = std::nullopt;
}

// Drops from the layers' lists the nodes that no longer name the layer, keeping the others' order.
// Attached comment boxes, put back into their node's layer list after routing without a layer of
// their own, are no such nodes and stay.
void clean_layers(LGraphArena& store, const std::vector<LayerId>& layers) {
    for (LayerId layer : layers) {
        std::erase_if(store.layer(layer).nodes, [&](LNodeId n) {
            const graph::LNode& node = store.node(n);
            return node.layer ? *node.layer != layer : !node.properties.has(ip::COMMENT_CONN_PORT);
        });
    }
}

// Drops from the ports' outgoing lists the edges that no longer leave them, keeping the others' order.
void clean_ports(LGraphArena& store, std::vector<graph::LPortId>& ports) {
    std::sort(ports.begin(), ports.end());
    ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
    for (graph::LPortId port : ports) {
        std::erase_if(store.port(port).outgoing_edges, [&](LEdgeId e) { return store.edge(e).source != port; });
    }
    ports.clear();
}

void remove_chain(LGraphArena& store, const std::vector<BPInfo>& infos, BPInfoId record, EdgeRouting routing,
                  std::vector<LayerId>& touched, std::vector<graph::LPortId>& left_ports) {
    std::optional<BPInfoId> next = record;
    for (std::size_t steps = 0; next; ++steps) {
        if (next->value >= infos.size()) fail("breaking-point record " + ip::debug_text(*next) + " is not in the store");
        if (steps >= infos.size()) fail("breaking-point records chained in a cycle");
        const BPInfo& r = infos[next->value];
        for (LNodeId node : {r.end, r.start}) {
            if (const std::optional<LayerId> layer = store.node(node).layer) touched.push_back(*layer);
        }
        remove_one(store, r, routing, left_ports);
        next = r.prev;
    }
}

}  // namespace

void remove(LGraphArena& store, const std::vector<BPInfo>& infos, BPInfoId record, EdgeRouting routing) {
    std::vector<LayerId> touched;
    std::vector<graph::LPortId> left_ports;
    remove_chain(store, infos, record, routing, touched, left_ports);
    clean_layers(store, touched);
    clean_ports(store, left_ports);
}

StepResult process(LGraphArena& store, LGraphId graph) {
    std::vector<BPInfo> infos;
    if (const ip::BPInfoStore* found = store.graph(graph).properties.find(ip::BP_INFO_STORE)) infos = found->infos;
    const EdgeRouting routing = store.graph(graph).properties.get(options_gen::EDGE_ROUTING);
    const std::vector<LayerId> layers = store.graph(graph).layers;
    std::vector<LayerId> touched;
    std::vector<graph::LPortId> left_ports;
    for (LayerId layer : layers) {
        // A layer is read as it stands when the walk reaches it.
        clean_layers(store, {layer});
        const std::vector<LNodeId> nodes = store.layer(layer).nodes;
        for (LNodeId node : nodes) {
            const std::optional<BPInfoId> id = store.node(node).properties.try_get(ip::BREAKING_POINT_INFO);
            if (!id) continue;
            // A record the store does not hold (no store at all, say) names nothing to join.
            if (id->value >= infos.size()) continue;
            const BPInfo& r = infos[id->value];
            if (r.end != node || r.next) continue;
            remove_chain(store, infos, *id, routing, touched, left_ports);
        }
    }
    clean_layers(store, layers);
    clean_ports(store, left_ports);
    return {};
}

}  // namespace morvik::alg_layered::processors::breaking_point_remover
