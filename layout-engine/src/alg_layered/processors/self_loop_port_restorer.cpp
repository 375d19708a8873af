/*
 * Brings back the hidden ports of normal nodes that carry a self-loop holder and works out, for
 * each of their hyper loops, which ports lie on which side. Nodes whose ports were never hidden
 * need only the second part. Where ports were hidden, sides are settled first, then the loops'
 * ports are grouped by side, and only then are the ports restored.
 */
#include <memory>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/loops/ordering.hpp"
#include "alg_layered/loops/self_loop_holder.hpp"
#include "alg_layered/processors/self_loop_port_restorer.hpp"

namespace morvik::alg_layered::processors::self_loop_port_restorer {

namespace {

using core::options_gen::PortConstraints;
namespace ordering = loops::ordering;

void compute_all_ports_per_side(const graph::LGraphArena& store, loops::SelfLoopHolder& holder) {
    for (std::size_t h = 0; h < holder.hyper_loops.size(); ++h) holder.compute_ports_per_side(store, h);
}

void restore(graph::LGraphArena& store, graph::LNodeId node, loops::SelfLoopHolder& holder) {
    if (!holder.ports_hidden) {
        compute_all_ports_per_side(store, holder);
        return;
    }
    // The original constraints are read because the node's current ones may have been tightened to
    // FIXED_SIDE when its ports were given sides. A node without a recorded value is treated like
    // a free one.
    const PortConstraints constraints = store.node(node)
                                            .properties.try_get(internal_properties::ORIGINAL_PORT_CONSTRAINTS)
                                            .value_or(PortConstraints::UNDEFINED);
    switch (constraints) {
        case PortConstraints::UNDEFINED:
        case PortConstraints::FREE:
            ordering::assign_port_sides(store, holder);
            compute_all_ports_per_side(store, holder);
            ordering::restore_ports(store, holder);
            break;
        case PortConstraints::FIXED_SIDE:
            // A port imported without a side keeps none on a fixed-side node of size zero; it gets the
            // side it would get on a free node.
            ordering::assign_undefined_hidden_port_sides(store, holder);
            compute_all_ports_per_side(store, holder);
            ordering::restore_ports(store, holder);
            break;
        default:
            // Ports are hidden only on nodes whose constraints are at most FIXED_SIDE.
            break;
    }
}

}  // namespace

StepResult process(graph::LGraphArena& store, graph::LGraphId graph) {
    const std::vector<graph::LayerId> layers = store.graph(graph).layers;
    for (const graph::LayerId layer : layers) {
        const std::vector<graph::LNodeId> nodes = store.layer(layer).nodes;
        for (const graph::LNodeId node : nodes) {
            if (store.node(node).node_type != graph::NodeType::NORMAL || !store.node(node).self_loop_holder) continue;
            // The holder is moved out so that it can be changed alongside the store; meanwhile the
            // node's own pointer is null. It must be moved back afterwards, or it would be
            // destroyed at the end of this iteration.
            std::unique_ptr<loops::SelfLoopHolder> holder = std::move(store.node(node).self_loop_holder);
            restore(store, node, *holder);
            store.node(node).self_loop_holder = std::move(holder);
        }
    }
    return {};
}

}  // namespace morvik::alg_layered::processors::self_loop_port_restorer
