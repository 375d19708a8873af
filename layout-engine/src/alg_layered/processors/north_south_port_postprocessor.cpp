// Gives the edges that the north/south port preprocessor moved to dummy nodes back to the ports the
// dummies stood for, and takes the dummies out of their layers. Under orthogonal and polyline routing
// the turn at a dummy becomes a bend point at (port anchor x, dummy y), and a junction point where a
// port's incoming and outgoing edges meet; under spline routing the port only remembers the dummy's y.
#include <expected>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/processors/north_south_port_postprocessor.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::processors::north_south_port_postprocessor {

namespace ip = internal_properties;
using core::options_gen::EdgeRouting;
using core::options_gen::PortSide;
using graph::KVector;

namespace {

std::expected<LPortId, std::string> origin_port(const LGraphArena& store, LPortId dummy_port) {
    const std::optional<ip::Origin> origin = store.port(dummy_port).properties.try_get(ip::ORIGIN);
    if (origin) {
        if (const std::optional<LPortId> port = origin->as_lport()) return *port;
    }
    return std::unexpected("north/south port dummy port without LPort origin: " +
                           (origin ? ip::debug_text(*origin) : std::string("none")));
}

// The node's x + the port's x + the port's anchor x: where the port's edges attach.
double anchor_x(const LGraphArena& store, LPortId port) {
    const graph::LPort& p = store.port(port);
    if (!p.node) fail(debug_text(port) + " belongs to no node");
    return store.node(*p.node).position.x + p.position.x + p.anchor.x;
}

// The edges of the dummy port, taken off it in one pass, each given `to` as its target (source) and
// appended to `to`'s list in order: the same as moving them one by one.
std::vector<LEdgeId> move_incoming(LGraphArena& store, LPortId from, LPortId to) {
    std::vector<LEdgeId> edges = std::move(store.port(from).incoming_edges);
    store.port(from).incoming_edges.clear();
    for (LEdgeId e : edges) {
        if (store.edge(e).target != from) fail(debug_text(e) + " is listed at a port that is not its target");
        store.edge(e).target = to;
    }
    auto& list = store.port(to).incoming_edges;
    list.insert(list.end(), edges.begin(), edges.end());
    return edges;
}

std::vector<LEdgeId> move_outgoing(LGraphArena& store, LPortId from, LPortId to) {
    std::vector<LEdgeId> edges = std::move(store.port(from).outgoing_edges);
    store.port(from).outgoing_edges.clear();
    for (LEdgeId e : edges) {
        if (store.edge(e).source != from) fail(debug_text(e) + " is listed at a port that is not its source");
        store.edge(e).source = to;
    }
    auto& list = store.port(to).outgoing_edges;
    list.insert(list.end(), edges.begin(), edges.end());
    return edges;
}

void add_junction_point(LGraphArena& store, LEdgeId edge, KVector point) {
    graph::PropertyMap& options = store.edge(edge).properties;
    graph::KVectorChain chain = options.try_get(core::options_gen::JUNCTION_POINTS).value_or(graph::KVectorChain{});
    chain.points.push_back(point);
    options.set(core::options_gen::JUNCTION_POINTS, std::move(chain));
}

StepResult restore_for_splines(LGraphArena& store, LNodeId dummy) {
    const double y = store.node(dummy).position.y;
    const std::vector<LPortId> ports = store.node(dummy).ports;
    for (LPortId port : ports) {
        if (!store.port(port).incoming_edges.empty()) {
            const auto replaced = origin_port(store, port);
            if (!replaced) return std::unexpected(replaced.error());
            store.port(*replaced).properties.set(ip::SPLINE_NS_PORT_Y_COORD, y);
            move_incoming(store, port, *replaced);
        }
        if (!store.port(port).outgoing_edges.empty()) {
            const auto replaced = origin_port(store, port);
            if (!replaced) return std::unexpected(replaced.error());
            store.port(*replaced).properties.set(ip::SPLINE_NS_PORT_Y_COORD, y);
            move_outgoing(store, port, *replaced);
        }
    }
    return {};
}

StepResult restore_self_loop(LGraphArena& store, LNodeId dummy, LEdgeId edge) {
    std::optional<LPortId> west, east;
    for (LPortId port : store.node(dummy).ports) {
        if (!west && store.port(port).side == PortSide::WEST) west = port;
        if (!east && store.port(port).side == PortSide::EAST) east = port;
    }
    if (!west) return std::unexpected("north/south self-loop dummy without western port");
    if (!east) return std::unexpected("north/south self-loop dummy without eastern port");
    const auto target = origin_port(store, *west);
    if (!target) return std::unexpected(target.error());
    const auto source = origin_port(store, *east);
    if (!source) return std::unexpected(source.error());
    store.edge_set_source(edge, *source);
    store.edge_set_target(edge, *target);
    const double y = store.node(dummy).position.y;
    std::vector<KVector>& bends = store.edge(edge).bend_points;
    bends.push_back({anchor_x(store, *source), y});
    bends.push_back({anchor_x(store, *target), y});
    return {};
}

StepResult restore_port_dummy(LGraphArena& store, LNodeId dummy) {
    const std::vector<LPortId> ports = store.node(dummy).ports;
    // A dummy of one port with incoming and outgoing edges: its ports all stand for that port.
    bool junctions = ports.size() >= 2;
    std::optional<ip::Origin> shared;
    for (LPortId port : ports) {
        if (!junctions) break;
        const std::optional<ip::Origin> origin = store.port(port).properties.try_get(ip::ORIGIN);
        if (!origin || (shared && *shared != *origin)) junctions = false;
        shared = origin;
    }
    const double y = store.node(dummy).position.y;
    for (LPortId port : ports) {
        if (!store.port(port).incoming_edges.empty()) {
            const auto replaced = origin_port(store, port);
            if (!replaced) return std::unexpected(replaced.error());
            const KVector bend{anchor_x(store, *replaced), y};
            for (LEdgeId edge : move_incoming(store, port, *replaced)) {
                store.edge(edge).bend_points.push_back(bend);
                if (junctions) add_junction_point(store, edge, bend);
            }
        }
        if (!store.port(port).outgoing_edges.empty()) {
            const auto replaced = origin_port(store, port);
            if (!replaced) return std::unexpected(replaced.error());
            const KVector bend{anchor_x(store, *replaced), y};
            for (LEdgeId edge : move_outgoing(store, port, *replaced)) {
                std::vector<KVector>& bends = store.edge(edge).bend_points;
                bends.insert(bends.begin(), bend);
                if (junctions) add_junction_point(store, edge, bend);
            }
        }
    }
    return {};
}

}  // namespace

StepResult process(LGraphArena& store, graph::LGraphId graph_id) {
    const EdgeRouting routing = store.graph(graph_id).properties.get(options_gen::EDGE_ROUTING);
    const std::vector<graph::LayerId> layers = store.graph(graph_id).layers;
    for (graph::LayerId layer : layers) {
        const std::vector<LNodeId> nodes = store.layer(layer).nodes;
        // The dummies leave the layer's list together, in one pass, when the layer is done or failed.
        std::unordered_set<std::uint32_t> removed;
        StepResult result;
        for (LNodeId node : nodes) {
            if (store.node(node).node_type != NodeType::NORTH_SOUTH_PORT) continue;
            if (routing == EdgeRouting::SPLINES) {
                result = restore_for_splines(store, node);
            } else if (const auto origin = store.node(node).properties.try_get(ip::ORIGIN);
                       origin && origin->as_ledge()) {
                result = restore_self_loop(store, node, *origin->as_ledge());
            } else {
                result = restore_port_dummy(store, node);
            }
            if (!result) break;
            removed.insert(node.value);
        }
        if (!removed.empty()) {
            std::erase_if(store.layer(layer).nodes, [&](LNodeId n) { return removed.contains(n.value); });
            for (const std::uint32_t n : removed) store.node(LNodeId{n}).layer = std::nullopt;
        }
        if (!result) return result;
    }
    return {};
}

}  // namespace morvik::alg_layered::processors::north_south_port_postprocessor
