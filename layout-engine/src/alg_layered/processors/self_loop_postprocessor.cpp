/*
 * Gives each laid-out node its self-loops back as connected edges and turns their geometry from
 * node-relative into the coordinates in which the node's position is given. It walks the layers,
 * so nodes must already be layered and positioned; a node moved later would leave its loops
 * behind. Routes and labels come from the holder stored on the node, which returns there once
 * edges and labels are done.
 */
#include <memory>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/loops/self_loop_holder.hpp"
#include "alg_layered/processors/self_loop_postprocessor.hpp"

namespace morvik::alg_layered::processors::self_loop_postprocessor {

StepResult process(graph::LGraphArena& store, graph::LGraphId graph) {
    const std::vector<graph::LayerId> layers = store.graph(graph).layers;
    for (const graph::LayerId layer : layers) {
        const std::vector<graph::LNodeId> nodes = store.layer(layer).nodes;
        for (const graph::LNodeId node : nodes) {
            if (store.node(node).node_type != graph::NodeType::NORMAL || !store.node(node).self_loop_holder) continue;
            std::unique_ptr<loops::SelfLoopHolder> holder = std::move(store.node(node).self_loop_holder);
            const morvik::graph::KVector position = store.node(node).position;
            for (const loops::SelfHyperLoop& loop : holder->hyper_loops) {
                for (const std::size_t e : loop.edges) {
                    const loops::SelfLoopEdge& edge = holder->edge(e);
                    store.edge_set_source(edge.edge, holder->port(edge.source).port);
                    store.edge_set_target(edge.edge, holder->port(edge.target).port);
                    // Bend points are relative to the node until here: for a node at (100, 50),
                    // the point (-10, 5) becomes (90, 55). A second run would add the position
                    // again.
                    for (morvik::graph::KVector& point : store.edge(edge.edge).bend_points) point += position;
                }
            }
            for (const loops::SelfHyperLoop& loop : holder->hyper_loops) {
                if (loop.labels) loops::self_hyper_loop_labels::apply_placement(*loop.labels, store, position.x, position.y);
            }
            store.node(node).self_loop_holder = std::move(holder);
        }
    }
    return {};
}

}  // namespace morvik::alg_layered::processors::self_loop_postprocessor
