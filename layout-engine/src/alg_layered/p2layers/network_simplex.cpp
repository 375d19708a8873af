// Network simplex layering: one solver run per connected component, largest components first,
// each balanced against the layer sizes of the components placed before it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "alg_common/networksimplex/n_graph.hpp"
#include "alg_common/networksimplex/network_simplex.hpp"
#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/lgraph_util/lgraph_util.hpp"
#include "alg_layered/p2layers/p2layers.hpp"
#include "core/javacompat/int_arithmetic.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::p2layers::network_simplex {

using alg_common::networksimplex::NetworkSimplex;
using alg_common::networksimplex::NGraph;
using alg_common::networksimplex::NNodeId;
using core::javacompat::wrap_mul;

namespace {

// Reads the node's id as its index in visited, so the layerless nodes must have been numbered
// first. The range check keeps an id from outside that numbering from indexing past the end.
std::size_t visited_index(const LGraphArena& store, LNodeId node, const std::vector<bool>& visited) {
    const std::int32_t id = store.node(node).id;
    if (id < 0 || static_cast<std::size_t>(id) >= visited.size()) {
        fail("edge leads to " + morvik::graph::debug_text(node) + ", which is not a layerless node of the graph");
    }
    return static_cast<std::size_t>(id);
}

}  // namespace

// Appends the nodes reachable over edges in either direction, in the order they are first met. The
// start node must be unvisited, or it is listed again. The explicit stack keeps long chains from
// exhausting the call stack.
void connected_components_dfs(const LGraphArena& store, LNodeId node, std::vector<bool>& visited,
                              std::vector<LNodeId>& component) {
    // One frame per node on the depth-first path: the next port, and the next edge among that port's
    // incoming edges followed by its outgoing edges.
    struct Frame {
        LNodeId node;
        std::size_t port = 0;
        std::size_t edge = 0;
    };
    visited[visited_index(store, node, visited)] = true;
    component.push_back(node);
    std::vector<Frame> stack{Frame{node}};
    while (!stack.empty()) {
        Frame& frame = stack.back();
        const std::vector<LPortId>& ports = store.node(frame.node).ports;
        if (frame.port >= ports.size()) {
            stack.pop_back();
            continue;
        }
        const LPortId port = ports[frame.port];
        const graph::LPort& p = store.port(port);
        // One counter spans both lists: with 2 incoming and 3 outgoing edges, 0 and 1 are
        // incoming, 2 to 4 outgoing, and 5 moves on to the next port.
        if (frame.edge >= p.incoming_edges.size() + p.outgoing_edges.size()) {
            ++frame.port;
            frame.edge = 0;
            continue;
        }
        const LEdgeId edge = frame.edge < p.incoming_edges.size()
                                 ? p.incoming_edges[frame.edge]
                                 : p.outgoing_edges[frame.edge - p.incoming_edges.size()];
        // Must advance before the push below: push_back may move the frames and leave this
        // reference dangling, and the resumed frame has to go on with the following edge.
        ++frame.edge;
        const graph::LEdge& e = store.edge(edge);
        std::optional<LPortId> other;
        if (e.source == port) {
            other = e.target;
        } else if (e.target == port) {
            other = e.source;
        } else {
            fail("Input edge is not connected to the input port.");
        }
        if (!other) fail("edge without source or target port");
        const std::optional<LNodeId> neighbour = store.port(*other).node;
        if (!neighbour) fail("port without node");
        const std::size_t index = visited_index(store, *neighbour, visited);
        if (!visited[index]) {
            // Marked when pushed, not when popped, so that a node reachable over several edges
            // enters the component once.
            visited[index] = true;
            component.push_back(*neighbour);
            stack.push_back(Frame{*neighbour});
        }
    }
}

// Solves each component in a solver graph of its own and merges the results into shared layers:
// layer k of every component goes into the graph's layer k.
StepResult process(LGraphArena& store, graph::LGraphId graph) {
    if (store.graph(graph).layerless_nodes.empty()) return {};
    const std::int32_t iteration_factor = wrap_mul(4, store.graph(graph).properties.get(options_gen::THOROUGHNESS));

    const std::vector<LNodeId> nodes = store.graph(graph).layerless_nodes;
    // The ids written here serve as indices into nodes, visited and solver_node, so they must stay
    // unchanged until the last component is placed.
    lgraph_util::number_nodes(store, nodes);
    auto position = [&](LNodeId node) { return lgraph_util::numbered_position(store, nodes, node); };

    // Components by size: a new one goes to the front only when it is larger than the current first.
    std::vector<bool> visited(nodes.size(), false);
    std::deque<std::vector<LNodeId>> components;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (visited[i]) continue;
        std::vector<LNodeId> component;
        connected_components_dfs(store, nodes[i], visited, component);
        for (LNodeId member : component) position(member);
        // Only the front is compared, so it is the largest while the rest need not be sorted:
        // sizes 3, 5, 4 end as 5, 3, 4.
        if (components.empty() || components.front().size() < component.size()) {
            components.push_front(std::move(component));
        } else {
            components.push_back(std::move(component));
        }
    }

    std::optional<std::vector<std::uint32_t>> previous_layer_counts;
    // Indexed by list position and refilled for each component; entries of earlier components
    // refer to solver graphs that no longer exist.
    std::vector<NNodeId> solver_node(nodes.size());
    for (const std::vector<LNodeId>& component : components) {
        // The limit grows with the truncated square root of the size: thoroughness 7 gives factor
        // 28 and 10 nodes give root 3, so the limit is 84.
        const auto root = static_cast<std::int32_t>(std::sqrt(static_cast<double>(component.size())));
        const std::int32_t iteration_limit = wrap_mul(iteration_factor, root);

        NGraph solver_graph;
        for (LNodeId member : component) {
            const NNodeId n = solver_graph.add_node();
            solver_graph.node(n).origin = member.value;
            solver_node[position(member)] = n;
        }
        // Edges need a second pass because a target may come later in the component than its
        // source. Walking outgoing edges alone adds each edge once.
        for (LNodeId member : component) {
            for (LPortId port : store.node(member).ports) {
                for (LEdgeId edge : store.port(port).outgoing_edges) {
                    const LNodeId source = store.edge_source_node(edge);
                    const LNodeId target = store.edge_target_node(edge);
                    if (source == target) continue;
                    const std::int32_t shortness = store.edge(edge).properties.get(options_gen::PRIORITY_SHORTNESS);
                    solver_graph.add_edge(solver_node[position(source)], solver_node[position(target)], 1,
                                          static_cast<double>(shortness > 1 ? shortness : 1));
                }
            }
        }

        NetworkSimplex{solver_graph, iteration_limit, true, previous_layer_counts}.execute();

        for (NNodeId n : solver_graph.nodes) {
            const std::int32_t layer = solver_graph.node(n).layer;
            if (layer < 0) fail("network simplex left a negative layer");
            const auto k = static_cast<std::size_t>(layer);
            // Earlier components may already have created the layers up to k. A gap is filled in
            // one go: with 2 layers and k = 4, three are added.
            while (store.graph(graph).layers.size() <= k) {
                const graph::LayerId created = store.create_layer(graph);
                store.graph(graph).layers.push_back(created);
            }
            store.node_set_layer(LNodeId{solver_graph.node(n).origin}, store.graph(graph).layers[k]);
        }

        // The counts cover all components placed so far, not just the last, and go to the next
        // solver run; a single component has no next run.
        if (components.size() >= 2) {
            std::vector<std::uint32_t> counts;
            for (graph::LayerId layer : store.graph(graph).layers) {
                counts.push_back(static_cast<std::uint32_t>(store.layer(layer).nodes.size()));
            }
            previous_layer_counts = std::move(counts);
        }
    }

    store.graph(graph).layerless_nodes.clear();
    return {};
}

}  // namespace morvik::alg_layered::p2layers::network_simplex
