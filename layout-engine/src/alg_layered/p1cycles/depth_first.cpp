// Depth-first cycle breaking: the edges that close a cycle on the current search path are reversed.
#include <cstddef>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/lgraph_util/lgraph_util.hpp"
#include "alg_layered/p1cycles/p1cycles.hpp"

namespace morvik::alg_layered::p1cycles::depth_first {

namespace ip = internal_properties;

namespace {

// One search from `start`: a node is entered once; an edge to a node on the current path is a back
// edge, any other edge leads on (the node returns at once when it was entered before).
void dfs(const LGraphArena& store, const std::vector<LNodeId>& nodes, LNodeId start, std::vector<bool>& visited,
         std::vector<bool>& active, std::vector<LEdgeId>& back_edges) {
    struct Frame {
        LNodeId node;
        std::vector<LEdgeId> edges;
        std::size_t next = 0;
    };
    auto enter = [&](LNodeId node, std::vector<Frame>& stack) {
        const std::size_t i = lgraph_util::numbered_position(store, nodes, node);
        if (visited[i]) return;
        visited[i] = true;
        active[i] = true;
        stack.push_back(Frame{node, store.node_outgoing_edges(node)});
    };
    std::vector<Frame> stack;
    enter(start, stack);
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next == frame.edges.size()) {
            active[lgraph_util::numbered_position(store, nodes, frame.node)] = false;
            stack.pop_back();
            continue;
        }
        const LEdgeId edge = frame.edges[frame.next++];
        const LNodeId target = store.edge_target_node(edge);
        if (store.edge_source_node(edge) == target) continue;
        if (active[lgraph_util::numbered_position(store, nodes, target)]) {
            back_edges.push_back(edge);
        } else {
            enter(target, stack);
        }
    }
}

}  // namespace

std::vector<LEdgeId> back_edges(LGraphArena& store, const std::vector<LNodeId>& nodes) {
    lgraph_util::number_nodes(store, nodes);
    std::vector<bool> visited(nodes.size(), false);
    std::vector<bool> active(nodes.size(), false);
    // A self-loop counts as an incoming edge: a node with one is never a source.
    const std::vector<LNodeId> starts = p1cycles::sources(store, nodes);
    std::vector<LEdgeId> back_edges;
    for (LNodeId source : starts) dfs(store, nodes, source, visited, active, back_edges);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (!visited[i]) dfs(store, nodes, nodes[i], visited, active, back_edges);
    }
    return back_edges;
}

StepResult process(LGraphArena& store, graph::LGraphId graph) {
    const std::vector<LNodeId> nodes = store.graph(graph).layerless_nodes;
    reverse_marking_cyclic(store, graph, back_edges(store, nodes));
    return {};
}

}  // namespace morvik::alg_layered::p1cycles::depth_first
