/*
 * Takes the self-loops out of a graph whose nodes are not yet in layers. For each node that needs
 * it, a holder records the loops and their ports, then the loop edges lose both ends and ports
 * that had only loops may leave the node. The holder ends up on the node and is what still links
 * it to the hidden ports and loose edges.
 */
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/loops/self_loop_holder.hpp"
#include "alg_layered/processors/self_loop_preprocessor.hpp"
#include "core/options_gen/core_options.hpp"

namespace morvik::alg_layered::processors::self_loop_preprocessor {

namespace {

using core::options_gen::PortConstraints;
namespace ip = internal_properties;

// Ports stay in their node where the node fixes their order or positions, or where its nested graph
// has external ports.
bool keeps_ports(graph::LGraphArena& store, graph::LNodeId node) {
    graph::LNode& n = store.node(node);
    switch (n.properties.get(core::options_gen::PORT_CONSTRAINTS)) {
        case PortConstraints::FIXED_ORDER:
        case PortConstraints::FIXED_RATIO:
        case PortConstraints::FIXED_POS:
            return true;
        default:
            break;
    }
    return n.nested_graph &&
           store.graph(*n.nested_graph).properties.get(ip::GRAPH_PROPERTIES).contains(options_gen::GraphProperties::EXTERNAL_PORTS);
}

}  // namespace

StepResult process(graph::LGraphArena& store, graph::LGraphId graph) {
    const std::vector<graph::LNodeId> nodes = store.graph(graph).layerless_nodes;
    for (const graph::LNodeId node : nodes) {
        if (!loops::SelfLoopHolder::needs_self_loop_processing(store, node)) continue;
        // The holder must exist before the edges are cut, as the code below finds the loop edges
        // and the loop-only ports through it.
        auto holder = std::make_unique<loops::SelfLoopHolder>(loops::SelfLoopHolder::create(store, node));
        // The loop edges leave their ports, and ports that had only loops leave the node: each list
        // keeps its other entries in order, as removing them one by one would, in one pass per list.
        std::unordered_set<std::uint32_t> detached_edges;
        // A port appears here once per loop end, so possibly several times; the repeated passes
        // then find nothing left to erase.
        std::vector<graph::LPortId> touched_ports;
        for (const loops::SelfHyperLoop& loop : holder->hyper_loops) {
            for (const std::size_t e : loop.edges) {
                const graph::LEdgeId edge = holder->edge(e).edge;
                graph::LEdge& record = store.edge(edge);
                // Each port is noted before its end is reset, because its edge lists still name
                // the edge and must be cleaned below. An end that is already empty is passed over.
                for (std::optional<graph::LPortId>* end : {&record.source, &record.target}) {
                    if (*end) touched_ports.push_back(**end);
                    end->reset();
                }
                detached_edges.insert(edge.value);
            }
        }
        const auto detached = [&](graph::LEdgeId edge) { return detached_edges.contains(edge.value); };
        for (const graph::LPortId port : touched_ports) {
            std::erase_if(store.port(port).outgoing_edges, detached);
            std::erase_if(store.port(port).incoming_edges, detached);
        }
        if (!keeps_ports(store, node)) {
            std::unordered_set<std::uint32_t> hidden_ports;
            for (loops::SelfLoopPort& port : holder->ports) {
                if (!port.had_only_self_loops) continue;
                std::optional<graph::LNodeId>& owner = store.port(port.port).node;
                // A port owned by another node leaves that node's list at once. This node's own
                // list is cleaned in one pass after the loop, by the ids gathered in hidden_ports.
                if (owner && *owner != node) std::erase(store.node(*owner).ports, port.port);
                owner.reset();
                hidden_ports.insert(port.port.value);
                // The port record itself stays in the store; the flag on the holder's entry marks
                // it as taken out of its node.
                port.is_hidden = true;
                holder->ports_hidden = true;
            }
            std::erase_if(store.node(node).ports, [&](graph::LPortId p) { return hidden_ports.contains(p.value); });
        }
        store.node(node).self_loop_holder = std::move(holder);
    }
    return {};
}

}  // namespace morvik::alg_layered::processors::self_loop_preprocessor
