/*
 * Collects a node's outgoing edges in an ordered map, so that walking the map yields the groups in
 * ascending key order without a separate sort. The graph is only read, and a node without outgoing
 * edges gives an empty result.
 */
#include "alg_layered/p1cycles/successor_groups.hpp"

#include <map>
#include <utility>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "core/javacompat/int_arithmetic.hpp"

namespace morvik::alg_layered::p1cycles {

using core::javacompat::wrap_add;
using core::javacompat::wrap_mul;
using core::javacompat::wrap_sub;
namespace ip = internal_properties;

std::vector<std::vector<graph::LEdgeId>> successor_groups(const graph::LGraphArena& store, graph::LNodeId node,
                                                         bool enforced) {
    std::map<std::int32_t, std::vector<graph::LEdgeId>> groups;
    for (graph::LEdgeId edge : store.node_outgoing_edges(node)) {
        const morvik::graph::PropertyMap& target = store.node(store.edge_target_node(edge)).properties;
        std::int32_t key;
        if (target.has(ip::MODEL_ORDER)) {
            const std::int32_t* model_order = target.find(ip::MODEL_ORDER);
            key = model_order ? *model_order : 0;
            if (enforced) {
                // With 10 as the maximum, id 2 and model order 3 give key 23, so ids sort ahead of
                // model orders. Without the maximum the factor is 0 and the id has no effect.
                const std::int32_t max_nodes = store.graph(store.node_owning_graph(node))
                                                   .properties.try_get(ip::MAX_MODEL_ORDER_NODES)
                                                   .value_or(0);
                const std::int32_t group =
                    target.get(options_gen::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CYCLE_BREAKING_ID);
                key = wrap_add(wrap_mul(max_nodes, group), key);
            }
        } else {
            // The size is read before this edge's key is inserted. With two keys present the edge
            // gets 2147483645 and the next such edge 2147483644, so later ones sort ahead of
            // earlier ones.
            key = wrap_sub(2147483647, static_cast<std::int32_t>(groups.size()));
        }
        groups[key].push_back(edge);
    }
    std::vector<std::vector<graph::LEdgeId>> out;
    for (auto& [key, group] : groups) {
        const graph::LEdgeId first = group.front();
        if (store.edge_source_node(first) != store.edge_target_node(first)) out.push_back(std::move(group));
    }
    return out;
}

}  // namespace morvik::alg_layered::p1cycles
