#include "alg_zevizu/intermediate/intermediate.hpp"

// The node made here is numbered after the component's nodes, so that every node of the component
// keeps a number of its own (the phases index their arrays by it).

namespace morvik::alg_zevizu::intermediate {

void root_processor(TArena& arena, TGraph& graph) {
    std::vector<TNodeId> found;
    for (TNodeId n : graph.nodes) {
        graph::TNode& node = arena.node(n);
        if (node.incoming.empty()) {
            node.root = true;
            found.push_back(n);
        }
    }
    if (found.size() >= 2) {
        const TNodeId super_root = arena.create_node(static_cast<std::int32_t>(graph.nodes.size()), "SUPER_ROOT");
        for (TNodeId n : found) {
            graph::add_child(arena, graph, super_root, n);
            arena.node(n).root = false;
        }
        arena.node(super_root).root = true;
        arena.node(super_root).super_root = true;
        graph.nodes.push_back(super_root);
    } else if (found.empty()) {
        const TNodeId dummy_root = arena.create_node(static_cast<std::int32_t>(graph.nodes.size()), "DUMMY_ROOT");
        arena.node(dummy_root).root = true;
        graph.nodes.push_back(dummy_root);
    }
}

}  // namespace morvik::alg_zevizu::intermediate
