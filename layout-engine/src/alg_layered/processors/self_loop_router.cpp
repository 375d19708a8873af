/*
 * Routes the self-loops kept in the holders of the layers' normal nodes, in one style taken from
 * the graph's edge routing option. For each holder four steps run in a fixed order, all on the
 * same holder: loop routes, labels, routing slots and the final routes. The random state is shared
 * by all nodes, so the order in which layers and nodes are visited can affect the result.
 */
#include <memory>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/loops/routing.hpp"
#include "alg_layered/loops/self_loop_holder.hpp"
#include "alg_layered/processors/self_loop_router.hpp"
#include "core/javacompat/java_random.hpp"

namespace morvik::alg_layered::processors::self_loop_router {

StepResult process(graph::LGraphArena& store, graph::LGraphId graph, core::javacompat::JavaRandom& random) {
    namespace routing = loops::routing;
    using core::options_gen::EdgeRouting;
    routing::LoopRoutingStyle style = routing::LoopRoutingStyle::ORTHOGONAL;
    switch (store.graph(graph).properties.get(options_gen::EDGE_ROUTING)) {
        case EdgeRouting::POLYLINE:
            style = routing::LoopRoutingStyle::POLYLINE;
            break;
        case EdgeRouting::SPLINES:
            style = routing::LoopRoutingStyle::SPLINES;
            break;
        // Any other setting keeps the orthogonal style set above.
        default:
            break;
    }
    const std::vector<graph::LayerId> layers = store.graph(graph).layers;
    for (const graph::LayerId layer : layers) {
        const std::vector<graph::LNodeId> nodes = store.layer(layer).nodes;
        for (const graph::LNodeId node : nodes) {
            if (store.node(node).node_type != graph::NodeType::NORMAL || !store.node(node).self_loop_holder) continue;
            // The holder is owned locally while the steps work on it and the store, and is handed
            // back afterwards for the postprocessor.
            std::unique_ptr<loops::SelfLoopHolder> holder = std::move(store.node(node).self_loop_holder);
            routing::determine_loop_routes(store, *holder);
            routing::place_labels(store, *holder);
            routing::assign_routing_slots(store, *holder, random);
            routing::route_self_loops(store, *holder, style);
            store.node(node).self_loop_holder = std::move(holder);
        }
    }
    return {};
}

}  // namespace morvik::alg_layered::processors::self_loop_router
