// Moves each small hypernode onto the vertical segment that its routed edges share beside it, and
// lets those edges leave (or enter) it through a new north or south port instead of sideways.
//
// A moved hypernode wider than the room between its layer and that segment may overlap the next
// layer: hypernodes are meant to be small markers, and nothing here makes room for a large one.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/processors/hypernode_processor.hpp"
#include "core/javacompat/math_min_max.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::processors::hypernode_processor {

using core::javacompat::math_min;
using core::options_gen::PortSide;
using graph::KVector;

namespace {

// The starting room, 2^31 - 1, rather than an infinity.
constexpr double NO_ROOM = 2147483647.0;

struct Selection {
    std::vector<LEdgeId> edges;
    double bend_x = 0.0;
    double diff_x = NO_ROOM;
    double diff_y = NO_ROOM;
};

// Right side: the outgoing edges whose first bend point lies leftmost; left side: the incoming edges
// whose last bend point lies rightmost. An edge at the current x joins the selection.
Selection select_edges(const LGraphArena& store, LNodeId node, bool right, double graph_width) {
    Selection s;
    s.bend_x = right ? graph_width : 0.0;
    const std::vector<LPortId> ports = store.node(node).ports;
    for (LPortId port : ports) {
        const std::vector<LEdgeId> edges = right ? store.port(port).outgoing_edges : store.port(port).incoming_edges;
        for (LEdgeId edge : edges) {
            const std::vector<KVector>& bends = store.edge(edge).bend_points;
            if (bends.empty()) continue;
            const std::size_t n = bends.size();
            const KVector near = right ? bends.front() : bends.back();
            if (right ? near.x < s.bend_x : near.x > s.bend_x) {
                s.diff_x = right ? s.bend_x - near.x : near.x - s.bend_x;
                s.diff_y = NO_ROOM;
                s.edges.clear();
                s.bend_x = near.x;
            }
            if (right ? near.x <= s.bend_x : near.x >= s.bend_x) {
                s.edges.push_back(edge);
                if (n >= 2) {
                    const KVector next = right ? bends[1] : bends[n - 2];
                    s.diff_y = math_min(s.diff_y, std::abs(next.y - near.y));
                }
            }
        }
    }
    return s;
}

double absolute_anchor_y(const LGraphArena& store, std::optional<LPortId> port_id) {
    if (!port_id) fail("edge end without port next to a hypernode");
    const graph::LPort& port = store.port(*port_id);
    if (!port.node) fail(debug_text(*port_id) + " belongs to no node");
    return (store.node(*port.node).position.y + port.position.y) + port.anchor.y;
}

LPortId new_port(LGraphArena& store, LNodeId node, PortSide side, KVector position) {
    const LPortId port = store.create_port();
    store.port_set_node(port, node);
    store.port_set_side(port, side);
    store.port(port).position = position;
    return port;
}

void drop_junction_point(LGraphArena& store, LEdgeId edge, KVector removed) {
    graph::KVectorChain* junctions = store.edge(edge).properties.find_mut(core::options_gen::JUNCTION_POINTS);
    if (junctions == nullptr) return;
    const auto at = std::find_if(junctions->points.begin(), junctions->points.end(),
                                 [&](const KVector& p) { return p.x == removed.x && p.y == removed.y; });
    if (at != junctions->points.end()) junctions->points.erase(at);
}

void process_node(LGraphArena& store, LNodeId node, double graph_width) {
    if (!store.node(node).properties.get(core::options_gen::HYPERNODE) || store.node(node).ports.size() > 2) return;
    std::size_t west = 0;
    std::size_t east = 0;
    for (LPortId port : store.node(node).ports) {
        switch (store.port(port).side) {
            case PortSide::NORTH:
            case PortSide::SOUTH: return;
            case PortSide::WEST: ++west; break;
            case PortSide::EAST: ++east; break;
            case PortSide::UNDEFINED: break;
        }
    }
    // Ties, and nodes without ports, go to the right.
    const bool right = west <= east;
    const Selection s = select_edges(store, node, right, graph_width);
    const KVector size = store.node(node).size;
    // Both strict: a NaN size leaves the node where it is.
    if (s.edges.empty() || !(s.diff_x > size.x * 0.5) || !(s.diff_y > size.y * 0.5)) return;

    const std::vector<LPortId> old_ports = store.node(node).ports;
    const LPortId north = new_port(store, node, PortSide::NORTH, {size.x * 0.5, 0.0});
    const LPortId south = new_port(store, node, PortSide::SOUTH, {size.x * 0.5, size.y});
    // The selected edges leave the old ports' lists in one pass afterwards, which keeps the lists as
    // moving them one at a time would.
    std::vector<LEdgeId> moved = s.edges;
    for (LEdgeId edge : s.edges) {
        std::vector<KVector>& bends = store.edge(edge).bend_points;
        KVector removed;
        std::optional<double> reference;
        if (right) {
            removed = bends.front();
            bends.erase(bends.begin());
            if (!bends.empty()) reference = bends.front().y;
        } else {
            removed = bends.back();
            bends.pop_back();
            if (!bends.empty()) reference = bends.back().y;
        }
        const std::optional<LPortId> far_end = right ? store.edge(edge).target : store.edge(edge).source;
        const double y = reference ? *reference : absolute_anchor_y(store, far_end);
        const LPortId port = y >= removed.y ? south : north;
        graph::LEdge& e = store.edge(edge);
        if (right) {
            e.source = port;
            store.port(port).outgoing_edges.push_back(edge);
        } else {
            e.target = port;
            store.port(port).incoming_edges.push_back(edge);
        }
        drop_junction_point(store, edge, removed);
    }
    std::sort(moved.begin(), moved.end());
    for (LPortId old : old_ports) {
        std::vector<LEdgeId>& list = right ? store.port(old).outgoing_edges : store.port(old).incoming_edges;
        std::erase_if(list, [&](LEdgeId e) { return std::binary_search(moved.begin(), moved.end(), e); });
    }
    store.node(node).position.x = s.bend_x - size.x * 0.5;
}

}  // namespace

StepResult process(LGraphArena& store, graph::LGraphId graph_id) {
    const double graph_width = store.graph(graph_id).size.x;
    const std::vector<graph::LayerId> layers = store.graph(graph_id).layers;
    for (graph::LayerId layer : layers) {
        const std::vector<LNodeId> nodes = store.layer(layer).nodes;
        for (LNodeId node : nodes) process_node(store, node, graph_width);
    }
    return {};
}

}  // namespace morvik::alg_layered::processors::hypernode_processor
