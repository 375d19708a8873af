// Interactive cycle breaking: the current horizontal positions decide the direction of an edge; a
// depth-first search then breaks what cycles remain among nodes of equal position.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/lgraph_util/lgraph_util.hpp"
#include "alg_layered/p1cycles/p1cycles.hpp"

namespace morvik::alg_layered::p1cycles::interactive {

namespace {

// The node's x position, its center when its graph's reference point is CENTER.
double reference_x(LGraphArena& store, LNodeId node) {
    const graph::LGraphId owner = store.node_owning_graph(node);
    const bool center = store.graph(owner).properties.get(options_gen::INTERACTIVE_REFERENCE_POINT) ==
                        options_gen::InteractiveReferencePoint::CENTER;
    const graph::LNode& n = store.node(node);
    return center ? n.position.x + n.size.x / 2 : n.position.x;
}

// The search from `start`. `LNode::id` marks: 1 not visited, -1 on the current path, 0 finished; an
// edge into a node on the path is listed.
void find_cycles(LGraphArena& store, LNodeId start, std::vector<LEdgeId>& edges) {
    struct Frame {
        LNodeId node;
        std::vector<LEdgeId> outgoing;
        std::size_t next = 0;
    };
    std::vector<Frame> stack;
    store.node(start).id = -1;
    stack.push_back(Frame{start, store.node_outgoing_edges(start)});
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next == frame.outgoing.size()) {
            store.node(frame.node).id = 0;
            stack.pop_back();
            continue;
        }
        const LEdgeId edge = frame.outgoing[frame.next++];
        const LNodeId target = store.edge_target_node(edge);
        if (target == frame.node) continue;
        const std::int32_t mark = store.node(target).id;
        if (mark < 0) {
            edges.push_back(edge);
        } else if (mark > 0) {
            store.node(target).id = -1;
            stack.push_back(Frame{target, store.node_outgoing_edges(target)});
        }
    }
}

}  // namespace

StepResult process(LGraphArena& store, graph::LGraphId graph) {
    const std::vector<LNodeId> nodes = store.graph(graph).layerless_nodes;
    std::vector<LEdgeId> edges;
    for (LNodeId source : nodes) {
        store.node(source).id = 1;
        const double source_x = reference_x(store, source);
        for (LEdgeId edge : store.node_outgoing_edges(source)) {
            const LNodeId target = store.edge_target_node(edge);
            if (target != source && reference_x(store, target) < source_x) edges.push_back(edge);
        }
    }
    for (LEdgeId edge : edges) lgraph_util::edge_reverse(store, edge, true);

    // Edges between nodes of equal position are left to the search.
    edges.clear();
    for (LNodeId node : nodes) {
        if (store.node(node).id > 0) find_cycles(store, node, edges);
    }
    for (LEdgeId edge : edges) lgraph_util::edge_reverse(store, edge, true);
    return {};
}

}  // namespace morvik::alg_layered::p1cycles::interactive
