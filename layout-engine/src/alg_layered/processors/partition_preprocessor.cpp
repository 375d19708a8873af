// Before cycle breaking, turns round the edges that run against the partition order: an edge from a
// partitioned node to a node of a lower partition, and every edge from a partitioned node to an
// unpartitioned one when the partitioned node reaches some node of a lower partition. Each turned
// edge gets 1000 more direction priority, which the cycle breakers weigh.
//
// "Reaches a lower partition" is read as "the smallest partition reachable from the node lies below
// its own"; that smallest value is found for every node at once over the strongly connected
// components of the unchanged graph (cycles are still there), components finishing sinks first.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/lgraph_util/lgraph_util.hpp"
#include "alg_layered/processors/partition_preprocessor.hpp"
#include "core/javacompat/int_arithmetic.hpp"
#include "core/options_gen/core_options.hpp"

namespace morvik::alg_layered::processors::partition_preprocessor {

namespace {

constexpr std::int64_t NONE = std::numeric_limits<std::int64_t>::max();
constexpr std::uint32_t UNSEEN = std::numeric_limits<std::uint32_t>::max();

// The graph's nodes as dense indexes with their successor lists; nodes that edges lead to outside
// the layerless list join at the end.
struct Digraph {
    std::vector<LNodeId> nodes;
    std::unordered_map<LNodeId, std::uint32_t> index;
    std::vector<std::vector<std::uint32_t>> successors;

    std::uint32_t index_of(LNodeId node) {
        const auto [it, added] = index.try_emplace(node, static_cast<std::uint32_t>(nodes.size()));
        if (added) nodes.push_back(node);
        return it->second;
    }
};

// For each node index: the smallest partition value among the partitioned nodes it reaches (itself
// included), NONE when it reaches none. Tarjan's components on explicit stacks.
std::vector<std::int64_t> smallest_reachable_partition(const Digraph& g, const std::vector<std::int64_t>& own) {
    const std::size_t n = g.nodes.size();
    std::vector<std::uint32_t> order(n, UNSEEN), low(n, 0), component(n, UNSEEN);
    std::vector<std::int64_t> component_min;
    std::vector<std::uint32_t> stack, members;
    std::vector<bool> on_stack(n, false);
    struct Frame {
        std::uint32_t node;
        std::size_t next;
    };
    std::vector<Frame> calls;
    std::uint32_t counter = 0;
    for (std::uint32_t root = 0; root < n; ++root) {
        if (order[root] != UNSEEN) continue;
        auto enter = [&](std::uint32_t v) {
            order[v] = low[v] = counter++;
            stack.push_back(v);
            on_stack[v] = true;
            calls.push_back({v, 0});
        };
        enter(root);
        while (!calls.empty()) {
            Frame& frame = calls.back();
            const std::uint32_t v = frame.node;
            if (frame.next < g.successors[v].size()) {
                const std::uint32_t w = g.successors[v][frame.next++];
                if (order[w] == UNSEEN) {
                    enter(w);  // may reallocate: `frame` is not used after
                } else if (on_stack[w]) {
                    low[v] = std::min(low[v], order[w]);
                }
                continue;
            }
            calls.pop_back();
            if (!calls.empty()) {
                const std::uint32_t parent = calls.back().node;
                low[parent] = std::min(low[parent], low[v]);
            }
            if (low[v] != order[v]) continue;
            const std::uint32_t id = static_cast<std::uint32_t>(component_min.size());
            members.clear();
            std::uint32_t w;
            do {
                w = stack.back();
                stack.pop_back();
                on_stack[w] = false;
                component[w] = id;
                members.push_back(w);
            } while (w != v);
            // Every successor outside the component lies in a component finished before.
            std::int64_t smallest = NONE;
            for (std::uint32_t m : members) {
                smallest = std::min(smallest, own[m]);
                for (std::uint32_t s : g.successors[m]) {
                    if (component[s] != id) smallest = std::min(smallest, component_min[component[s]]);
                }
            }
            component_min.push_back(smallest);
        }
    }
    std::vector<std::int64_t> result(n);
    for (std::size_t v = 0; v < n; ++v) result[v] = component_min[component[v]];
    return result;
}

}  // namespace

std::int32_t partition_of(const LGraphArena& store, LNodeId node) {
    return store.node(node).properties.try_get(core::options_gen::PARTITIONING_PARTITION).value_or(0);
}

StepResult process(LGraphArena& store, graph::LGraphId graph_id) {
    Digraph g;
    const std::vector<LNodeId> layerless = store.graph(graph_id).layerless_nodes;
    for (LNodeId node : layerless) g.index_of(node);
    // Successor lists; the list of nodes grows while it is walked.
    std::vector<std::vector<LEdgeId>> outgoing;
    for (std::size_t i = 0; i < g.nodes.size(); ++i) {
        outgoing.push_back(store.node_outgoing_edges(g.nodes[i]));
        std::vector<std::uint32_t> targets;
        targets.reserve(outgoing.back().size());
        for (LEdgeId e : outgoing.back()) targets.push_back(g.index_of(store.edge_target_node(e)));
        g.successors.push_back(std::move(targets));
    }
    // Whether a node holds the key, its value (0 when not an integer), and the value of the
    // partitioned nodes (the layerless ones holding the key) for the search.
    std::vector<bool> keyed(g.nodes.size(), false);
    std::vector<std::int64_t> value(g.nodes.size(), 0), own(g.nodes.size(), NONE);
    for (std::size_t i = 0; i < g.nodes.size(); ++i) {
        keyed[i] = store.node(g.nodes[i]).properties.has(core::options_gen::PARTITIONING_PARTITION);
        value[i] = partition_of(store, g.nodes[i]);
    }
    for (LNodeId node : layerless) {
        const std::uint32_t i = g.index.at(node);
        if (keyed[i]) own[i] = value[i];
    }
    const std::vector<std::int64_t> smallest = smallest_reachable_partition(g, own);

    std::vector<LEdgeId> to_reverse;
    for (LNodeId node : layerless) {
        const std::uint32_t i = g.index.at(node);
        if (!keyed[i]) continue;
        for (std::size_t k = 0; k < outgoing[i].size(); ++k) {
            const std::uint32_t t = g.successors[i][k];
            const bool reverse = keyed[t] ? value[i] > value[t] : smallest[i] < value[i];
            if (reverse) to_reverse.push_back(outgoing[i][k]);
        }
    }
    for (LEdgeId e : to_reverse) {
        lgraph_util::edge_reverse(store, e, true);
        morvik::graph::PropertyMap& properties = store.edge(e).properties;
        properties.set(options_gen::PRIORITY_DIRECTION,
                       core::javacompat::wrap_add(properties.get(options_gen::PRIORITY_DIRECTION), 1000));
    }
    return {};
}

}  // namespace morvik::alg_layered::processors::partition_preprocessor
