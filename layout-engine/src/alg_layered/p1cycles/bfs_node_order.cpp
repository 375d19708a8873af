// Node-order breadth-first cycle breaking: a breadth-first walk from the sources that takes
// successors in model order. A node counts as visited when it leaves the queue; an edge into a
// visited node is reversed unless it leaves a source or enters a sink.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/lgraph_util/lgraph_util.hpp"
#include "alg_layered/p1cycles/p1cycles.hpp"
#include "alg_layered/p1cycles/successor_groups.hpp"

namespace morvik::alg_layered::p1cycles::bfs_node_order {

namespace ip = internal_properties;

namespace {

// State of one run, shared by the successive searches. The flag vectors are indexed by a node's
// position in `nodes`, so number_nodes() must have run on that same list before position() is
// used.
struct Walk {
    const LGraphArena& store;
    const std::vector<LNodeId>& nodes;
    std::vector<bool> visited;
    std::vector<bool> is_source;
    std::vector<bool> is_sink;
    std::vector<LEdgeId> reversed;
    std::deque<LNodeId> queue;
    bool enforced;

    std::size_t position(LNodeId node) const { return lgraph_util::numbered_position(store, nodes, node); }

    void bfs_loop() {
        while (!queue.empty()) {
            const LNodeId v = queue.front();
            queue.pop_front();
            const std::size_t i = position(v);
            // A node can be queued several times before its first visit; later copies are dropped
            // here.
            if (visited[i]) continue;
            visited[i] = true;
            for (const std::vector<LEdgeId>& group : successor_groups(store, v, enforced)) {
                // The first edge stands for its group: one target decides whether the whole group
                // is reversed or followed.
                const LNodeId w = store.edge_target_node(group.front());
                const std::size_t j = position(w);
                // With s->a, a->b and b->a, the walk visits s, a, b and then finds a visited, so
                // b->a is reversed. An edge that leaves a source or enters a sink cannot lie on a
                // cycle.
                if (visited[j] && !is_source[i] && !is_sink[j]) {
                    reversed.insert(reversed.end(), group.begin(), group.end());
                } else {
                    queue.push_back(w);
                }
            }
        }
    }
};

}  // namespace

StepResult process(LGraphArena& store, graph::LGraphId graph) {
    const std::vector<LNodeId> nodes = store.graph(graph).layerless_nodes;
    lgraph_util::number_nodes(store, nodes);
    const std::size_t n = nodes.size();
    Walk walk{store, nodes, std::vector<bool>(n, false), std::vector<bool>(n, false), std::vector<bool>(n, false),
              {}, {},
              store.graph(graph).properties.get(
                  options_gen::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CB_GROUP_ORDER_STRATEGY) ==
                  options_gen::GroupOrderStrategy::ENFORCED};
    std::vector<LNodeId> sources;
    for (std::size_t i = 0; i < n; ++i) {
        // The flags must be complete for all nodes before the first search, which tests is_sink on
        // nodes it has yet to reach.
        walk.is_source[i] = store.node_incoming_edges(nodes[i]).empty();
        walk.is_sink[i] = store.node_outgoing_edges(nodes[i]).empty();
        if (walk.is_source[i]) sources.push_back(nodes[i]);
    }
    for (LNodeId source : sources) {
        walk.queue.push_back(source);
        walk.bfs_loop();
    }
    // Nodes that no source reaches are started in list order. A graph of only a->b and b->a has no
    // source, so a starts and b->a is reversed.
    for (std::size_t i = 0; i < n; ++i) {
        if (walk.visited[i]) continue;
        walk.queue.push_back(nodes[i]);
        walk.bfs_loop();
    }
    // Edges are turned only after the last search, so the walk sees the original directions
    // throughout and the source and sink flags stay true.
    reverse_marking_cyclic(store, graph, walk.reversed);
    return {};
}

}  // namespace morvik::alg_layered::p1cycles::bfs_node_order
