// Longest-path layering in both directions: a node's layer is the length of the longest path that
// starts at it (towards the sinks) or ends at it (from the sources).
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/lgraph_util/lgraph_util.hpp"
#include "alg_layered/p2layers/p2layers.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::p2layers {

namespace {

// The common frame. `towards_sinks`: heights along outgoing edges, layers added in front;
// otherwise along incoming edges, layers added at the end. The visit uses an explicit stack and
// finishes the nodes in the order of the recursive visit.
StepResult layer_by_longest_paths(LGraphArena& store, graph::LGraphId graph, bool towards_sinks) {
    const std::vector<LNodeId> nodes = store.graph(graph).layerless_nodes;
    lgraph_util::number_nodes(store, nodes);
    std::vector<std::int32_t> height(nodes.size(), -1);
    std::deque<LayerId> layers(store.graph(graph).layers.begin(), store.graph(graph).layers.end());

    struct Frame {
        LNodeId node;
        std::vector<LEdgeId> edges;
        std::size_t next = 0;
        std::int32_t height = 1;
    };
    auto neighbour = [&](LEdgeId edge) {
        return towards_sinks ? store.edge_target_node(edge) : store.edge_source_node(edge);
    };
    auto place = [&](LNodeId node, std::int32_t h) {
        while (static_cast<std::int64_t>(layers.size()) < h) {
            const LayerId created = store.create_layer(graph);
            if (towards_sinks) {
                layers.push_front(created);
            } else {
                layers.push_back(created);
            }
        }
        const std::size_t index = towards_sinks ? layers.size() - static_cast<std::size_t>(h)
                                                : static_cast<std::size_t>(h) - 1;
        store.node_set_layer(node, layers[index]);
    };

    // A node on the current path has the height ON_PATH; meeting one again means a cycle.
    constexpr std::int32_t ON_PATH = -2;
    std::vector<Frame> stack;
    for (LNodeId start : nodes) {
        if (height[lgraph_util::numbered_position(store, nodes, start)] >= 0) continue;
        height[lgraph_util::numbered_position(store, nodes, start)] = ON_PATH;
        stack.push_back(Frame{start, towards_sinks ? store.node_outgoing_edges(start)
                                                   : store.node_incoming_edges(start)});
        while (!stack.empty()) {
            Frame& frame = stack.back();
            if (frame.next == frame.edges.size()) {
                place(frame.node, frame.height);
                height[lgraph_util::numbered_position(store, nodes, frame.node)] = frame.height;
                const std::int32_t finished = frame.height;
                stack.pop_back();
                if (!stack.empty() && finished + 1 > stack.back().height) stack.back().height = finished + 1;
                continue;
            }
            const LNodeId other = neighbour(frame.edges[frame.next++]);
            if (other == frame.node) continue;
            const std::int32_t known = height[lgraph_util::numbered_position(store, nodes, other)];
            if (known == ON_PATH) fail("longest-path layering met a cycle at " + morvik::graph::debug_text(other));
            if (known >= 0) {
                if (known + 1 > frame.height) frame.height = known + 1;
            } else {
                height[lgraph_util::numbered_position(store, nodes, other)] = ON_PATH;
                stack.push_back(Frame{other, towards_sinks ? store.node_outgoing_edges(other)
                                                           : store.node_incoming_edges(other)});
            }
        }
    }
    store.graph(graph).layers.assign(layers.begin(), layers.end());
    store.graph(graph).layerless_nodes.clear();
    return {};
}

}  // namespace

StepResult longest_path::process(LGraphArena& store, graph::LGraphId graph) {
    return layer_by_longest_paths(store, graph, true);
}

StepResult longest_path_source::process(LGraphArena& store, graph::LGraphId graph) {
    return layer_by_longest_paths(store, graph, false);
}

}  // namespace morvik::alg_layered::p2layers
