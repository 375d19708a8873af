// Removes the long-edge dummies after routing and gives every long edge back as one edge carrying
// the bend points, labels and junction points of all its segments. `join_at` is also the service
// that takes any dummy out of the edges through it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/lgraph_util/lgraph_util.hpp"
#include "alg_layered/processors/long_edge_joiner.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::processors::long_edge_joiner {

using core::options_gen::PortSide;
using graph::KVector;

namespace {

std::optional<LPortId> first_port_on(const LGraphArena& store, LNodeId node, PortSide side) {
    for (LPortId p : store.node(node).ports) {
        if (store.port(p).side == side) return p;
    }
    return std::nullopt;
}

}  // namespace

void join_at(LGraphArena& store, LNodeId dummy, bool add_unnecessary_bendpoints) {
    const std::optional<LPortId> in = first_port_on(store, dummy, PortSide::WEST);
    if (!in) fail("long edge dummy without west port");
    const std::optional<LPortId> out = first_port_on(store, dummy, PortSide::EAST);
    if (!out) fail("long edge dummy without east port");
    const graph::LPort& first = store.port(store.node(dummy).ports.front());
    const KVector node_position = store.node(dummy).position;
    const KVector unnecessary{(first.position.x + node_position.x) + first.anchor.x,
                              (first.position.y + node_position.y) + first.anchor.y};

    // Pairwise: the k-th incoming edge survives and takes the place of the k-th outgoing edge in its
    // target's incoming list. Replacing in place and unlinking the dummy's lists once at the end gives
    // the same lists as joining one pair at a time.
    const std::size_t m = store.port(*in).incoming_edges.size();
    if (store.port(*out).outgoing_edges.size() < m) {
        fail(debug_text(dummy) + " has fewer outgoing than incoming edges");
    }
    for (std::size_t k = 0; k < m; ++k) {
        const LEdgeId surviving = store.port(*in).incoming_edges[k];
        const LEdgeId dropped = store.port(*out).outgoing_edges[k];
        const std::optional<LPortId> target = store.edge(dropped).target;
        if (!target) fail(debug_text(dropped) + " has no target port");
        std::vector<LEdgeId>& incoming = store.port(*target).incoming_edges;
        // The scratch id of an edge may hold its index in its target's list (see process).
        auto index = static_cast<std::size_t>(store.edge(dropped).id);
        if (store.edge(dropped).id < 0 || index >= incoming.size() || incoming[index] != dropped) {
            const auto at = std::find(incoming.begin(), incoming.end(), dropped);
            if (at == incoming.end()) fail(debug_text(dropped) + " is missing from its target's incoming edges");
            index = static_cast<std::size_t>(at - incoming.begin());
        }
        incoming[index] = surviving;
        graph::LEdge& kept = store.edge(surviving);
        graph::LEdge& gone = store.edge(dropped);
        kept.target = *target;
        kept.id = static_cast<std::int32_t>(index);
        gone.source = std::nullopt;
        gone.target = std::nullopt;
        if (add_unnecessary_bendpoints) kept.bend_points.push_back(unnecessary);
        kept.bend_points.insert(kept.bend_points.end(), gone.bend_points.begin(), gone.bend_points.end());
        kept.labels.insert(kept.labels.end(), gone.labels.begin(), gone.labels.end());
        graph::KVectorChain junctions;
        if (const auto* own = kept.properties.find(core::options_gen::JUNCTION_POINTS)) junctions = *own;
        if (const auto* more = gone.properties.find(core::options_gen::JUNCTION_POINTS)) {
            junctions.points.insert(junctions.points.end(), more->points.begin(), more->points.end());
        }
        kept.properties.set(core::options_gen::JUNCTION_POINTS, std::move(junctions));
    }
    store.port(*in).incoming_edges.clear();
    std::vector<LEdgeId>& outgoing = store.port(*out).outgoing_edges;
    outgoing.erase(outgoing.begin(), outgoing.begin() + static_cast<std::ptrdiff_t>(m));
}

bool has_turned_piece(const LGraphArena& store, LNodeId dummy) {
    for (LPortId p : store.node(dummy).ports) {
        const graph::LPort& port = store.port(p);
        if (port.side == PortSide::WEST && !port.outgoing_edges.empty()) return true;
        if (port.side == PortSide::EAST && !port.incoming_edges.empty()) return true;
    }
    return false;
}

void turn_back_pieces(LGraphArena& store, LNodeId dummy) {
    std::vector<LEdgeId> turned;
    for (LPortId p : store.node(dummy).ports) {
        const graph::LPort& port = store.port(p);
        if (port.side == PortSide::WEST) turned.insert(turned.end(), port.outgoing_edges.begin(), port.outgoing_edges.end());
        if (port.side == PortSide::EAST) turned.insert(turned.end(), port.incoming_edges.begin(), port.incoming_edges.end());
    }
    for (LEdgeId edge : turned) lgraph_util::edge_reverse(store, edge, false);
}

StepResult process(LGraphArena& store, graph::LGraphId graph_id) {
    const bool add_unnecessary_bendpoints = store.graph(graph_id).properties.get(options_gen::UNNECESSARY_BENDPOINTS);
    const std::vector<graph::LayerId> layers = store.graph(graph_id).layers;
    // Every edge's scratch id becomes its index in its target's incoming list, so that joining many
    // long edges at one port finds each place without a search.
    for (graph::LayerId layer : layers) {
        for (LNodeId node : store.layer(layer).nodes) {
            for (LPortId port : store.node(node).ports) {
                const std::vector<LEdgeId>& incoming = store.port(port).incoming_edges;
                for (std::size_t i = 0; i < incoming.size(); ++i) store.edge(incoming[i]).id = static_cast<std::int32_t>(i);
            }
        }
    }
    // A chain cut by graph wrapping holds a piece turned round at the cut (its dummies were placed and
    // routed as those of a reversed edge). The dummies at either end of such a piece wait until the
    // piece's own dummies are joined; then the piece is turned back and they are joined like the rest.
    std::vector<LNodeId> at_cuts;
    for (graph::LayerId layer : layers) {
        bool any = false;
        const std::vector<LNodeId> nodes = store.layer(layer).nodes;
        for (LNodeId node : nodes) {
            if (store.node(node).node_type != graph::NodeType::LONG_EDGE) continue;
            if (has_turned_piece(store, node)) {
                at_cuts.push_back(node);
            } else {
                join_at(store, node, add_unnecessary_bendpoints);
            }
            any = true;
        }
        if (!any) continue;
        // Taking the dummies out in one pass keeps the other nodes' order, as removing them one by one would.
        std::erase_if(store.layer(layer).nodes, [&](LNodeId n) {
            if (store.node(n).node_type != graph::NodeType::LONG_EDGE) return false;
            store.node(n).layer = std::nullopt;
            return true;
        });
    }
    for (LNodeId node : at_cuts) {
        turn_back_pieces(store, node);
        join_at(store, node, add_unnecessary_bendpoints);
    }
    return {};
}

}  // namespace morvik::alg_layered::processors::long_edge_joiner
