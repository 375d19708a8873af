// Single-edge graph wrapping: cuts the layer sequence where (by default) a single connection
// crosses, and stacks the pieces as rows starting again at layer 0. The connection into each new
// row is turned round and routed back through wrap dummies.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/lgraph_util/lgraph_util.hpp"
#include "alg_layered/processors/single_edge_graph_wrapper.hpp"
#include "alg_layered/processors/wrapping_support.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::processors::single_edge_graph_wrapper {

namespace ip = internal_properties;
namespace ws = wrapping_support;

StepResult process(LGraphArena& store, LGraphId graph) {
    if (store.graph(graph).layers.empty()) return {};
    const ws::GraphStats stats = ws::GraphStats::create(store, graph);
    graph::PropertyMap& options = store.graph(graph).properties;
    const ws::CutIndexCalculator& calculator =
        ws::cut_index_calculator(options.get(options_gen::WRAPPING_CUTTING_STRATEGY));
    std::vector<std::int32_t> cuts = calculator.get_cut_indexes(store, graph, stats);
    if (!calculator.guarantee_valid()) {
        switch (options.get(options_gen::WRAPPING_VALIDIFY_STRATEGY)) {
            case options_gen::ValidifyStrategy::NO: break;
            case options_gen::ValidifyStrategy::GREEDY: cuts = ws::validify_indexes_greedily(stats, cuts); break;
            case options_gen::ValidifyStrategy::LOOK_BACK: cuts = ws::validify_indexes_looking_back(stats, cuts); break;
        }
    }
    if (cuts.empty()) return {};

    ws::number_layers(store, graph);
    const std::vector<LayerId> layers = store.graph(graph).layers;
    const std::uint64_t n = stats.layer_count;
    if (n != layers.size()) fail("wrapping statistics out of step with the layers of " + debug_text(graph));
    // Cuts compare as unsigned values and are taken strictly in list order.
    std::size_t next = 0;
    std::uint64_t next_cut = static_cast<std::uint32_t>(cuts[0]);
    std::size_t target = 0;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (i == next_cut) {
            target = 0;
            ++next;
            next_cut = next < cuts.size() ? std::uint64_t{static_cast<std::uint32_t>(cuts[next])} : n + 1;
        }
        if (i != target) {
            const LayerId from = layers[i];
            const LayerId to = layers[target];
            // The moved nodes leave the old layer's list in one pass afterwards, so that a tall layer
            // does not pay for each removal.
            const std::vector<LNodeId> moved = store.layer(from).nodes;
            for (LNodeId node : moved) {
                store.node(node).layer = to;
                store.layer(to).nodes.push_back(node);
                if (target != 0) continue;
                const std::vector<LEdgeId> incoming = store.node_incoming_edges(node);
                for (LEdgeId edge : incoming) {
                    lgraph_util::edge_reverse(store, edge, true);
                    options.set(ip::CYCLIC, true);
                    (void)ws::insert_dummies(store, graph, edge, 1);
                }
            }
            std::erase_if(store.layer(from).nodes, [&](LNodeId node) { return store.node(node).layer != from; });
        }
        ++target;
    }
    std::erase_if(store.graph(graph).layers, [&](LayerId layer) { return store.layer(layer).nodes.empty(); });
    return {};
}

}  // namespace morvik::alg_layered::processors::single_edge_graph_wrapper
