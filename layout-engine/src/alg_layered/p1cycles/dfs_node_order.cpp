// Node-order depth-first cycle breaking: a depth-first walk from the sources that takes successors
// in model order and reverses the edges into nodes on the current path.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/lgraph_util/lgraph_util.hpp"
#include "alg_layered/p1cycles/p1cycles.hpp"
#include "alg_layered/p1cycles/successor_groups.hpp"

namespace morvik::alg_layered::p1cycles::dfs_node_order {

namespace ip = internal_properties;

namespace {

// The recursion is kept on an explicit stack, so path depth is not bound by the call stack.
// `visited` and `active` are indexed by position in `nodes` and shared by successive calls:
// `visited` stays set for good, `active` only while the node is on the stack. For a -> b -> c -> a
// started at a, the group c -> a finds a active and is listed.
void dfs(const LGraphArena& store, const std::vector<LNodeId>& nodes, LNodeId start, std::vector<bool>& visited,
         std::vector<bool>& active, std::vector<LEdgeId>& reversed, bool enforced) {
    struct Frame {
        LNodeId node;
        std::vector<std::vector<LEdgeId>> groups;
        std::size_t next = 0;
    };
    std::vector<Frame> stack;
    // Nodes entered earlier are ignored, so each node's groups are expanded at most once, even
    // across calls.
    auto enter = [&](LNodeId node) {
        const std::size_t i = lgraph_util::numbered_position(store, nodes, node);
        if (visited[i]) return;
        visited[i] = true;
        active[i] = true;
        stack.push_back(Frame{node, successor_groups(store, node, enforced)});
    };
    enter(start);
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next == frame.groups.size()) {
            // Clearing the mark takes the node off the path; a later edge into it closes no cycle
            // and is kept.
            active[lgraph_util::numbered_position(store, nodes, frame.node)] = false;
            stack.pop_back();
            continue;
        }
        // `enter` may grow the stack and invalidate `frame`, so the cursor advances first and
        // `frame` is not touched afterwards.
        const std::vector<LEdgeId> group = frame.groups[frame.next++];
        // The first edge's target decides for the whole group, whose edges are kept or reversed
        // together.
        const LNodeId target = store.edge_target_node(group.front());
        if (active[lgraph_util::numbered_position(store, nodes, target)]) {
            reversed.insert(reversed.end(), group.begin(), group.end());
        } else {
            enter(target);
        }
    }
}

}  // namespace

StepResult process(LGraphArena& store, graph::LGraphId graph) {
    const std::vector<LNodeId> nodes = store.graph(graph).layerless_nodes;
    lgraph_util::number_nodes(store, nodes);
    const bool enforced =
        store.graph(graph).properties.get(options_gen::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CB_GROUP_ORDER_STRATEGY) ==
        options_gen::GroupOrderStrategy::ENFORCED;
    std::vector<bool> visited(nodes.size(), false);
    std::vector<bool> active(nodes.size(), false);
    const std::vector<LNodeId> starts = p1cycles::sources(store, nodes);
    std::vector<LEdgeId> reversed;
    for (LNodeId source : starts) dfs(store, nodes, source, visited, active, reversed, enforced);
    // Nodes on a cycle that no source reaches, such as a pair a -> b -> a, are still unvisited
    // here and need a start of their own.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (!visited[i]) dfs(store, nodes, nodes[i], visited, active, reversed, enforced);
    }
    // Reversal waits until the walks are done, so they see the original edge directions
    // throughout.
    reverse_marking_cyclic(store, graph, reversed);
    return {};
}

}  // namespace morvik::alg_layered::p1cycles::dfs_node_order
