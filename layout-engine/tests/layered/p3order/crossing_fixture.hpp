// Shared support of the crossing-minimisation tests: node orders of built graphs, the numbering of
// the sweep state's walk, random layered graphs, and brute-force counts from the port order.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "alg_layered/p3order/initializable.hpp"
#include "layered/lgraph_builder.hpp"
#include "split_mix.hpp"

namespace crossing_fixture {

using namespace lgraph_builder;
using morvik::alg_layered::p3order::NodeOrder;
using Chord = std::pair<std::int32_t, std::int32_t>;

// The top graph's layers as a node order.
inline NodeOrder order_of(const LGraphBuilder& b) {
    NodeOrder order;
    for (const LayerId l : b.store.graph(b.graph).layers) order.push_back(b.store.layer(l).nodes);
    return order;
}

// The walk's numbering: each layer its index, each node its index in its layer, each port its running
// number over the graph. Returns the number of ports.
inline std::int32_t number(LGraphArena& store, const NodeOrder& order) {
    std::int32_t ports = 0;
    for (std::size_t l = 0; l < order.size(); ++l) {
        if (!order[l].empty()) store.layer(*store.node(order[l][0]).layer).id = static_cast<std::int32_t>(l);
        for (std::size_t i = 0; i < order[l].size(); ++i) {
            store.node(order[l][i]).id = static_cast<std::int32_t>(i);
            for (const LPortId p : store.node(order[l][i]).ports) store.port(p).id = ports++;
        }
    }
    return ports;
}

// Pairs of chords whose ends strictly interleave; chords sharing an end never cross.
inline std::int64_t chord_crossings(const std::vector<Chord>& chords) {
    std::int64_t crossings = 0;
    for (std::size_t i = 0; i < chords.size(); ++i) {
        for (std::size_t j = i + 1; j < chords.size(); ++j) {
            auto [a, b] = chords[i];
            auto [c, d] = chords[j];
            if (a > b) std::swap(a, b);
            if (c > d) std::swap(c, d);
            if ((a < c && c < b && b < d) || (c < a && a < d && d < b)) ++crossings;
        }
    }
    return crossings;
}

// The node's ports on a side in port-list order.
inline std::vector<LPortId> ports_on(const LGraphArena& store, LNodeId n, PortSide side) {
    return store.node_ports_on_side(n, side);
}

// Every edge once, from its source port.
inline void for_each_edge(const LGraphArena& store, const std::vector<LNodeId>& nodes,
                          const std::function<void(LEdgeId)>& f) {
    for (const LNodeId n : nodes) {
        for (const LPortId p : store.node(n).ports) {
            for (const LEdgeId e : store.port(p).outgoing_edges) f(e);
        }
    }
}

// Positions counter-clockwise around a gap: the left EAST ports top down, then the right WEST ports
// bottom up.
inline std::map<LPortId, std::int32_t> gap_positions(const LGraphArena& store, const std::vector<LNodeId>& left,
                                                     const std::vector<LNodeId>& right) {
    std::map<LPortId, std::int32_t> pos;
    std::int32_t next = 0;
    for (const LNodeId n : left) {
        for (const LPortId p : ports_on(store, n, PortSide::EAST)) pos[p] = next++;
    }
    for (auto n = right.rbegin(); n != right.rend(); ++n) {
        const auto west = ports_on(store, *n, PortSide::WEST);
        for (auto p = west.begin(); p != west.end(); ++p) pos[*p] = next++;
    }
    return pos;
}

// Brute force over pairs of edges: edges with both ends around the gap are chords.
inline std::int64_t oracle_between(const LGraphArena& store, const std::vector<LNodeId>& left,
                                   const std::vector<LNodeId>& right) {
    const auto pos = gap_positions(store, left, right);
    std::vector<Chord> chords;
    std::vector<LNodeId> all = left;
    all.insert(all.end(), right.begin(), right.end());
    for_each_edge(store, all, [&](LEdgeId e) {
        const auto s = pos.find(*store.edge(e).source);
        const auto t = pos.find(*store.edge(e).target);
        if (s != pos.end() && t != pos.end()) chords.emplace_back(s->second, t->second);
    });
    return chord_crossings(chords);
}

// Brute force of one side of a layer: chords of the in-layer edges among the side's ports (numbered
// top down), and every between-layer edge at a port crossing the chords that pass over the port.
inline std::int64_t oracle_in_layer(const LGraphArena& store, const std::vector<LNodeId>& nodes, PortSide side) {
    std::map<LPortId, std::int32_t> pos;
    std::int32_t next = 0;
    for (const LNodeId n : nodes) {
        auto ports = ports_on(store, n, side);
        if (side != PortSide::EAST) std::reverse(ports.begin(), ports.end());
        for (const LPortId p : ports) pos[p] = next++;
    }
    std::vector<Chord> chords;
    std::vector<std::int32_t> between;
    for (const auto& [p, q] : pos) {
        for (const LEdgeId e : store.port(p).outgoing_edges) {
            const LPortId t = *store.edge(e).target;
            const bool in_layer = store.node(*store.port(t).node).layer == store.node(*store.port(p).node).layer;
            if (in_layer) {
                chords.emplace_back(q, pos.at(t));
            } else {
                between.push_back(q);
            }
        }
        for (const LEdgeId e : store.port(p).incoming_edges) {
            const LPortId s = *store.edge(e).source;
            if (store.node(*store.port(s).node).layer != store.node(*store.port(p).node).layer) between.push_back(q);
        }
    }
    std::int64_t crossings = chord_crossings(chords);
    for (const std::int32_t q : between) {
        for (auto [a, b] : chords) {
            if (a > b) std::swap(a, b);
            if (a < q && q < b) ++crossings;
        }
    }
    return crossings;
}

// A random layered graph for the counters: per layer some nodes, per node ports on the sides given
// (clockwise, as port lists run), and edges drawn by the caller.
struct RandomLayers {
    LGraphBuilder b;
    NodeOrder order;
    SplitMix rng;

    explicit RandomLayers(std::uint64_t seed) : rng{seed} {}

    // A layer of 1 .. max_nodes nodes, each with 0 .. max_ports ports on each listed side.
    void add_layer(std::uint32_t max_nodes, std::uint32_t max_ports, std::initializer_list<PortSide> sides) {
        const LayerId l = b.layer();
        auto& nodes = order.emplace_back();
        const std::uint32_t count = 1 + rng.below(max_nodes);
        for (std::uint32_t i = 0; i < count; ++i) {
            const LNodeId n = b.node_in(l);
            nodes.push_back(n);
            for (const PortSide side : {PortSide::NORTH, PortSide::EAST, PortSide::SOUTH, PortSide::WEST}) {
                if (std::find(sides.begin(), sides.end(), side) == sides.end()) continue;
                for (std::uint32_t k = rng.below(max_ports + 1); k > 0; --k) b.port(n, side);
            }
        }
    }

    std::vector<LPortId> ports(std::size_t layer, PortSide side) const {
        std::vector<LPortId> out;
        for (const LNodeId n : order[layer]) {
            for (const LPortId p : ports_on(b.store, n, side)) out.push_back(p);
        }
        return out;
    }

    LPortId pick(const std::vector<LPortId>& ports) { return ports[rng.below(static_cast<std::uint32_t>(ports.size()))]; }

    // count random edges from one list to another; some repeat the previous edge (parallel edges).
    // With distinct_nodes, no edge joins two ports of one node.
    void connect(const std::vector<LPortId>& from, const std::vector<LPortId>& to, std::uint32_t count,
                 bool distinct_nodes = false) {
        if (from.empty() || to.empty()) return;
        std::optional<std::pair<LPortId, LPortId>> last;
        for (std::uint32_t k = 0; k < count; ++k) {
            std::pair<LPortId, LPortId> e{pick(from), pick(to)};
            if (last && rng.below(5) == 0) e = *last;
            if (distinct_nodes && b.store.port(e.first).node == b.store.port(e.second).node) continue;
            b.edge(e.first, e.second);
            last = e;
        }
    }
};

}  // namespace crossing_fixture
