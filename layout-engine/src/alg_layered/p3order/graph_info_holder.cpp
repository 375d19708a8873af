/*
 * Builds the complete sweep state for one layered graph before crossing minimization starts on it.
 * The node order is copied out of the arena first, then the port distributor and the heuristic
 * chosen by the type are made, and all of them are moved into the holder. One shared walk then
 * initializes the counter, distributor, heuristic and decider, and only after it is the decider
 * asked whether the graph is swept bottom-up. An unsupported type comes back as an error value,
 * while broken preconditions go through fail.
 */
#include "alg_layered/p3order/graph_info_holder.hpp"

#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "core/javacompat/java_random.hpp"

namespace morvik::alg_layered::p3order {

namespace ip = internal_properties;

std::expected<std::unique_ptr<GraphInfoHolder>, std::string> GraphInfoHolder::create(
    graph::LGraphArena& store, graph::LGraphId graph, CrossMinType type, core::javacompat::JavaRandom& random) {
    NodeOrder order;
    for (const graph::LayerId layer : store.graph(graph).layers) order.push_back(store.layer(layer).nodes);
    const auto layers = static_cast<std::int32_t>(order.size());

    // The parent's graph is taken from the node itself or, failing that, from its layer. That
    // graph's id becomes the index of the parent's holder, so it must already be set when this
    // runs.
    const std::optional<graph::LNodeId> parent = store.graph(graph).parent_node;
    std::optional<std::int32_t> parent_holder_index;
    if (parent) {
        const graph::LNode& p = store.node(*parent);
        std::optional<graph::LGraphId> owner = p.graph;
        if (!owner && p.layer) owner = store.layer(*p.layer).graph;
        if (!owner) fail("node neither in graph nor in layer");
        parent_holder_index = store.graph(*owner).id;
    }
    const bool has_external_ports = store.graph(graph).properties.get(ip::GRAPH_PROPERTIES)
                                        .contains(options_gen::GraphProperties::EXTERNAL_PORTS);

    SweepPortDistributor distributor = SweepPortDistributor::create(type, random, layers);
    // The variant needs some value to start with; every case below that goes on replaces this one.
    std::variant<BarycenterHeuristic, GreedySwitchHeuristic> heuristic{std::in_place_type<GreedySwitchHeuristic>,
                                                                       CrossMinType::OneSidedGreedySwitch};
    switch (type) {
        case CrossMinType::OneSidedGreedySwitch:
        case CrossMinType::TwoSidedGreedySwitch: heuristic.emplace<GreedySwitchHeuristic>(type); break;
        case CrossMinType::Median: return std::unexpected("TODO: median heuristic not implemented yet");
        case CrossMinType::Barycenter:
            // The heuristic reads the order here, so it has to be built before the order is moved
            // into the holder.
            heuristic.emplace<BarycenterHeuristic>(
                store, order, layers,
                store.graph(graph).properties.get(options_gen::CROSSING_MINIMIZATION_FORCE_NODE_MODEL_ORDER));
            break;
    }
    if (std::holds_alternative<BarycenterHeuristic>(heuristic) && !distributor.barycenter()) {
        fail("the barycenter heuristic needs the barycenter port distributor");
    }

    // From here on the local order, distributor and heuristic are moved from, so later steps must
    // go through the holder's members.
    std::unique_ptr<GraphInfoHolder> holder(
        new GraphInfoHolder(graph, std::move(order), std::move(distributor), std::move(heuristic), layers));
    holder->type = type;
    holder->parent_node = parent;
    holder->parent_holder_index = parent_holder_index;
    holder->has_parent = parent.has_value();
    holder->has_external_ports = has_external_ports;

    std::size_t port_total = 0;
    for (const std::vector<graph::LNodeId>& layer : holder->current_node_order) {
        for (const graph::LNodeId node : layer) {
            if (const std::optional<graph::LGraphId> nested = store.node(node).nested_graph) {
                holder->child_graphs.push_back(*nested);
            }
            port_total += store.node(node).ports.size();
        }
    }
    // The hooks are taken from the heuristic inside the holder, since pointers to the moved-from
    // local would miss the state used later.
    Initializable* heuristic_hooks = nullptr;
    if (BarycenterHeuristic* b = holder->barycenter()) {
        heuristic_hooks = &b->constraint_resolver();
    } else {
        heuristic_hooks = holder->greedy();
    }
    Initializable* const parts[] = {&holder->decider, &holder->crossings_counter, &holder->port_distributor.hooks(),
                                    heuristic_hooks};
    init_all(store, holder->current_node_order, parts);
    holder->port_positions.assign(port_total, 0);

    // Asked after the walk, because the decider is one of the parts initialized by it; the result
    // is then passed on to a greedy heuristic.
    holder->bottom_up = holder->decider.use_bottom_up(store, graph, parent, type != CrossMinType::Barycenter,
                                                      holder->current_node_order);
    if (GreedySwitchHeuristic* g = holder->greedy()) g->set_hierarchy(holder->has_parent, holder->bottom_up);
    return holder;
}

}  // namespace morvik::alg_layered::p3order
