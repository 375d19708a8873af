// Merges neighbouring long-edge dummies of one hyperedge in a layer into the first of them, so that
// the edges share one position and one route through that layer. The long edge joiner later pairs
// the merged dummy's incoming and outgoing edges by position.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/processors/hyperedge_dummy_merger.hpp"
#include "alg_layered/processors/long_edge_joiner.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::processors::hyperedge_dummy_merger {

namespace ip = internal_properties;
using core::options_gen::PortSide;

namespace {

constexpr std::int32_t UNNUMBERED = -1;

LNodeId owner_of(const LGraphArena& store, LPortId port) {
    const std::optional<LNodeId> node = store.port(port).node;
    if (!node) fail(debug_text(port) + " belongs to no node");
    return *node;
}

LPortId first_port(const LGraphArena& store, LNodeId node) {
    const std::vector<LPortId>& ports = store.node(node).ports;
    if (ports.empty()) fail(debug_text(node) + " is a long edge dummy without ports");
    return ports.front();
}

bool same_port(const LGraphArena& store, LNodeId a, LNodeId b, const graph::Property<LPortId>& key) {
    const LPortId* pa = store.node(a).properties.find(key);
    const LPortId* pb = store.node(b).properties.find(key);
    return pa != nullptr && pb != nullptr && *pa == *pb;
}

struct MergeTest {
    bool allowed = false;
    bool same_source = false;
    bool same_target = false;
};

MergeTest merge_test(const LGraphArena& store, LNodeId current, LNodeId previous) {
    const graph::PropertyMap& c = store.node(current).properties;
    const graph::PropertyMap& p = store.node(previous).properties;
    const bool c_labels = c.get(ip::LONG_EDGE_HAS_LABEL_DUMMIES);
    const bool p_labels = p.get(ip::LONG_EDGE_HAS_LABEL_DUMMIES);
    MergeTest test;
    test.same_source = same_port(store, current, previous, ip::LONG_EDGE_SOURCE);
    test.same_target = same_port(store, current, previous, ip::LONG_EDGE_TARGET);
    if (!c_labels && !p_labels) {
        test.allowed = store.port(first_port(store, current)).id == store.port(first_port(store, previous)).id;
        return test;
    }
    const bool c_before = c.get(ip::LONG_EDGE_BEFORE_LABEL_DUMMY);
    const bool p_before = p.get(ip::LONG_EDGE_BEFORE_LABEL_DUMMY);
    const bool source_mergeable = (!c_labels || c_before) && (!p_labels || p_before);
    const bool target_mergeable = (!c_labels || !c_before) && (!p_labels || !p_before);
    test.allowed = (test.same_source && source_mergeable) || (test.same_target && target_mergeable);
    return test;
}

std::optional<LPortId> first_port_on(const LGraphArena& store, LNodeId node, PortSide side) {
    for (LPortId port : store.node(node).ports) {
        if (store.port(port).side == side) return port;
    }
    return std::nullopt;
}

// Moves every edge of `current` onto the WEST input and EAST output of `previous`, in the order the
// edges come (port by port, incoming before outgoing), and keeps only the long-edge ends both agree on.
void merge(LGraphArena& store, LNodeId current, LNodeId previous, const MergeTest& test) {
    const std::optional<LPortId> west = first_port_on(store, previous, PortSide::WEST);
    if (!west) fail("merge target without west port");
    const std::optional<LPortId> east = first_port_on(store, previous, PortSide::EAST);
    if (!east) fail("merge target without east port");
    const std::vector<LPortId> ports = store.node(current).ports;
    for (LPortId port : ports) {
        // Moving all edges of the list at once appends them in the order that moving the first edge
        // over and over would.
        const std::vector<LEdgeId> incoming = std::move(store.port(port).incoming_edges);
        store.port(port).incoming_edges.clear();
        for (LEdgeId edge : incoming) {
            store.edge(edge).target = *west;
            store.port(*west).incoming_edges.push_back(edge);
        }
        const std::vector<LEdgeId> outgoing = std::move(store.port(port).outgoing_edges);
        store.port(port).outgoing_edges.clear();
        for (LEdgeId edge : outgoing) {
            store.edge(edge).source = *east;
            store.port(*east).outgoing_edges.push_back(edge);
        }
    }
    if (!test.same_source) store.node(previous).properties.unset(ip::LONG_EDGE_SOURCE);
    if (!test.same_target) store.node(previous).properties.unset(ip::LONG_EDGE_TARGET);
}

}  // namespace

void dfs(LGraphArena& store, LPortId start, std::int32_t number) {
    // Every port reached through edges, and through the ports of long-edge dummies, from ports still
    // unnumbered gets the number. Which order the walk takes does not change which ports those are.
    std::vector<LPortId> stack{start};
    store.port(start).id = number;
    const auto reach = [&](LPortId port) {
        if (store.port(port).id != UNNUMBERED) return;
        store.port(port).id = number;
        stack.push_back(port);
    };
    while (!stack.empty()) {
        const LPortId port = stack.back();
        stack.pop_back();
        const LNodeId node = owner_of(store, port);
        for (std::size_t i = 0; i < store.port(port).incoming_edges.size(); ++i) {
            const std::optional<LPortId> source = store.edge(store.port(port).incoming_edges[i]).source;
            if (!source) fail(debug_text(store.port(port).incoming_edges[i]) + " has no source port");
            reach(*source);
        }
        for (std::size_t i = 0; i < store.port(port).outgoing_edges.size(); ++i) {
            const std::optional<LPortId> target = store.edge(store.port(port).outgoing_edges[i]).target;
            if (!target) fail(debug_text(store.port(port).outgoing_edges[i]) + " has no target port");
            reach(*target);
        }
        if (store.node(node).node_type == NodeType::LONG_EDGE) {
            for (std::size_t i = 0; i < store.node(node).ports.size(); ++i) reach(store.node(node).ports[i]);
        }
    }
}

StepResult process(LGraphArena& store, graph::LGraphId graph_id) {
    const std::vector<graph::LayerId> layers = store.graph(graph_id).layers;

    std::vector<LPortId> ports;
    for (graph::LayerId layer : layers) {
        for (LNodeId node : store.layer(layer).nodes) {
            for (LPortId port : store.node(node).ports) ports.push_back(port);
        }
    }
    for (LPortId port : ports) store.port(port).id = UNNUMBERED;
    std::int32_t next = 0;
    for (LPortId port : ports) {
        if (store.port(port).id != UNNUMBERED) continue;
        dfs(store, port, next);
        ++next;
    }

    for (graph::LayerId layer : layers) {
        // The layer is compacted in one pass: a merged node is left out, and the node before it stays
        // the previous one, as if it had been erased from the list at once.
        std::vector<LNodeId>& nodes = store.layer(layer).nodes;
        std::size_t kept = 0;
        std::optional<LNodeId> previous;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const LNodeId current = nodes[i];
            // A dummy where graph wrapping cut its chain keeps its own edges: merged with its
            // neighbour (the first wrap dummy of its own chain, say) it would close a loop.
            if (previous && store.node(current).node_type == NodeType::LONG_EDGE &&
                store.node(*previous).node_type == NodeType::LONG_EDGE &&
                !long_edge_joiner::has_turned_piece(store, current) &&
                !long_edge_joiner::has_turned_piece(store, *previous)) {
                const MergeTest test = merge_test(store, current, *previous);
                if (test.allowed) {
                    merge(store, current, *previous, test);
                    store.node(current).layer = std::nullopt;
                    continue;
                }
            }
            nodes[kept++] = current;
            previous = current;
        }
        nodes.resize(kept);
    }
    return {};
}

}  // namespace morvik::alg_layered::processors::hyperedge_dummy_merger
