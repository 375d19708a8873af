// Coffman-Graham layering: edges implied by longer paths are set aside, the nodes are numbered
// topologically preferring those whose numbered predecessors are lexicographically smallest, and the
// layers are filled from the sink side, highest number first, at most the layer bound nodes each.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/lgraph_util/lgraph_util.hpp"
#include "alg_layered/p2layers/p2layers.hpp"
#include "core/javacompat/java_priority_queue.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::p2layers::coffman_graham {

namespace {

class CoffmanGraham {
public:
    CoffmanGraham(LGraphArena& store, graph::LGraphId graph)
        : store_(store), graph_(graph), nodes_(store.graph(graph).layerless_nodes) {}

    StepResult run() {
        const std::size_t n = nodes_.size();
        const std::int32_t bound = store_.graph(graph_).properties.get(options_gen::LAYERING_COFFMAN_GRAHAM_LAYER_BOUND);
        lgraph_util::number_nodes(store_, nodes_);
        outgoing_.resize(n);
        incoming_.resize(n);
        std::int32_t edge_count = 0;
        for (std::size_t i = 0; i < n; ++i) {
            outgoing_[i] = store_.node_outgoing_edges(nodes_[i]);
            incoming_[i] = store_.node_incoming_edges(nodes_[i]);
            for (LEdgeId edge : outgoing_[i]) store_.edge(edge).id = edge_count++;
        }
        transitive_.assign(static_cast<std::size_t>(edge_count), false);

        for (std::size_t w = 0; w < n; ++w) reduce_from(w);

        std::vector<std::int32_t> in_degree(n, 0);
        std::vector<std::int32_t> out_degree(n, 0);
        topo_.assign(n, 0);
        predecessors_.assign(n, {});
        auto topo_compare = [this](std::size_t u, std::size_t v) { return compare_nodes_in_topo(u, v); };
        core::javacompat::JavaPriorityQueue<std::size_t, decltype(topo_compare)> numbering(topo_compare);
        for (std::size_t w = 0; w < n; ++w) {
            for (LEdgeId edge : incoming_[w]) {
                if (!is_transitive(edge)) ++in_degree[w];
            }
            if (in_degree[w] == 0) numbering.offer(w);
        }
        std::int32_t counter = 0;
        while (std::optional<std::size_t> u = numbering.poll()) {
            topo_[*u] = counter;
            for (LEdgeId edge : outgoing_[*u]) {
                if (is_transitive(edge)) continue;
                const std::size_t v = position(store_.edge_target_node(edge));
                --in_degree[v];
                predecessors_[v].push_back(counter);
                if (in_degree[v] == 0) numbering.offer(v);
            }
            ++counter;
        }

        auto larger_number_first = [this](std::size_t u, std::size_t v) {
            return topo_[u] > topo_[v] ? -1 : topo_[u] < topo_[v] ? 1 : 0;
        };
        core::javacompat::JavaPriorityQueue<std::size_t, decltype(larger_number_first)> layering(larger_number_first);
        for (std::size_t w = 0; w < n; ++w) {
            for (LEdgeId edge : outgoing_[w]) {
                if (!is_transitive(edge)) ++out_degree[w];
            }
            if (out_degree[w] == 0) layering.offer(w);
        }

        // With a bound of 0 or less no node stays in the first layer: it remains empty and is still
        // listed, last; LAYER_CONSTRAINT_POSTPROCESSOR removes it later.
        std::vector<LayerId> created{store_.create_layer(graph_)};
        std::int32_t in_current = 0;
        while (std::optional<std::size_t> u = layering.poll()) {
            const LNodeId node = nodes_[*u];
            bool stays = in_current < bound;
            for (std::size_t k = 0; stays && k < outgoing_[*u].size(); ++k) {
                if (store_.node(store_.edge_target_node(outgoing_[*u][k])).layer == created.back()) stays = false;
            }
            if (!stays) {
                created.push_back(store_.create_layer(graph_));
                in_current = 0;
            }
            store_.node_set_layer(node, created.back());
            ++in_current;
            for (LEdgeId edge : incoming_[*u]) {
                if (is_transitive(edge)) continue;
                const std::size_t s = position(store_.edge_source_node(edge));
                if (--out_degree[s] == 0) layering.offer(s);
            }
        }

        std::vector<LayerId>& layers = store_.graph(graph_).layers;
        layers.insert(layers.end(), created.rbegin(), created.rend());
        store_.graph(graph_).layerless_nodes.clear();
        return {};
    }

private:
    std::size_t position(LNodeId node) const { return lgraph_util::numbered_position(store_, nodes_, node); }

    bool is_transitive(LEdgeId edge) const {
        const std::int32_t id = store_.edge(edge).id;
        if (id < 0 || static_cast<std::size_t>(id) >= transitive_.size()) fail("edge outside the layered graph");
        return transitive_[static_cast<std::size_t>(id)];
    }

    // Marks every edge from W to a node reachable from W over two or more edges. The search visits
    // the targets of W's edges depth first; reaching X through another node marks all of W's edges to
    // X, found through W's edges grouped by target. A node is marked visited when it finishes; a node
    // met again while still on the path (only on a cycle) is not entered twice. Self-loops, which
    // phase 1 leaves hidden, count as transitive and lead nowhere.
    void reduce_from(std::size_t w) {
        std::unordered_map<std::size_t, std::vector<LEdgeId>> edges_to;
        for (LEdgeId edge : outgoing_[w]) {
            const std::size_t target = position(store_.edge_target_node(edge));
            if (target == w) {
                transitive_[static_cast<std::size_t>(store_.edge(edge).id)] = true;
            } else {
                edges_to[target].push_back(edge);
            }
        }
        visited_.assign(nodes_.size(), 0);
        struct Frame {
            std::size_t node;
            std::size_t next = 0;
        };
        std::vector<Frame> stack;
        for (LEdgeId first : outgoing_[w]) {
            const std::size_t start = position(store_.edge_target_node(first));
            if (start == w || visited_[start] != 0) continue;
            visited_[start] = ON_PATH;
            stack.push_back(Frame{start});
            while (!stack.empty()) {
                Frame& frame = stack.back();
                if (frame.next == outgoing_[frame.node].size()) {
                    visited_[frame.node] = VISITED;
                    stack.pop_back();
                    continue;
                }
                const std::size_t x = position(store_.edge_target_node(outgoing_[frame.node][frame.next++]));
                if (x == frame.node) continue;
                if (const auto it = edges_to.find(x); it != edges_to.end()) {
                    for (LEdgeId edge : it->second) transitive_[static_cast<std::size_t>(store_.edge(edge).id)] = true;
                }
                if (visited_[x] == 0) {
                    visited_[x] = ON_PATH;
                    stack.push_back(Frame{x});
                }
            }
        }
    }

    // Predecessor numbers compared from their largest entries; a list that goes on after the other
    // ends is the greater; equal lists fall back to the list position.
    int compare_nodes_in_topo(std::size_t u, std::size_t v) const {
        const std::vector<std::int32_t>& pu = predecessors_[u];
        const std::vector<std::int32_t>& pv = predecessors_[v];
        std::size_t i = pu.size();
        std::size_t j = pv.size();
        while (i > 0 && j > 0) {
            --i;
            --j;
            if (pu[i] != pv[j]) return pu[i] < pv[j] ? -1 : 1;
        }
        if (i > 0) return 1;
        if (j > 0) return -1;
        return u < v ? -1 : u > v ? 1 : 0;
    }

    static constexpr char VISITED = 1;
    static constexpr char ON_PATH = 2;

    LGraphArena& store_;
    graph::LGraphId graph_;
    const std::vector<LNodeId> nodes_;
    std::vector<std::vector<LEdgeId>> outgoing_;
    std::vector<std::vector<LEdgeId>> incoming_;
    std::vector<bool> transitive_;
    std::vector<char> visited_;
    std::vector<std::int32_t> topo_;
    std::vector<std::vector<std::int32_t>> predecessors_;
};

}  // namespace

StepResult process(LGraphArena& store, graph::LGraphId graph) {
    if (store.graph(graph).layerless_nodes.empty()) return {};
    return CoffmanGraham(store, graph).run();
}

}  // namespace morvik::alg_layered::p2layers::coffman_graham
