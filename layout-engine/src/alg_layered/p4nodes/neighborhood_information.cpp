/*
 * Builds the index structure in two passes: the first numbers the layers and their nodes and
 * writes those numbers into the store's `id` fields, the second uses them to build both neighbour
 * tables. Each table is one flat entry array plus an offset array, so reading a node's list is
 * just slicing. Lookups from node to number go through the `id` in the store, so they hold only
 * while those ids stay as the numbering left them.
 */
#include "alg_layered/p4nodes/neighborhood_information.hpp"

#include <limits>
#include <span>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/layered_options.hpp"
#include "core/javacompat/stable_sort.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::p4nodes {

namespace {

enum class Side : std::uint8_t { LEFT, RIGHT };

// Appends the neighbour lists of every node, in running order, for one side: per node the edges of
// the highest non-negative straightness priority (self-loops and in-layer edges left out), sorted
// stably by the neighbour's position in its layer.
void determine_all_neighbors(const LGraphArena& store, NeighborhoodInformation& info, Side side,
                             std::vector<std::uint32_t>& start, std::vector<Neighbor>& entries) {
    // The leading 0 opens the first node's range, and each node then appends its end, giving
    // node_count + 1 offsets.
    start.assign(1, 0);
    start.reserve(info.node_count + 1);
    for (std::uint32_t i = 0; i < info.node_count; ++i) {
        const LNodeId v = info.nodes[BkNodeId{i}];
        const std::size_t first = entries.size();
        std::int32_t best = 0;
        for (const graph::LPortId port : store.node(v).ports) {
            const graph::LPort& p = store.port(port);
            for (const LEdgeId e : side == Side::LEFT ? p.incoming_edges : p.outgoing_edges) {
                const LNodeId source = store.edge_source_node(e);
                const LNodeId target = store.edge_target_node(e);
                if (source == target) continue;
                if (store.edge_is_in_layer(e)) continue;
                const std::int32_t priority = store.edge(e).properties.get(options_gen::PRIORITY_STRAIGHTNESS);
                // A higher priority discards what this node has gathered so far, while entries of
                // earlier nodes, below `first`, stay. With priorities 0, 2, 1, 2 the first edge is
                // kept, then dropped for the second, the third is skipped and the fourth is added,
                // leaving two entries. Starting at 0 admits priority 0 and shuts out negative
                // ones.
                if (priority > best) {
                    entries.resize(first);
                    best = priority;
                } else if (priority != best) {
                    continue;
                }
                const LNodeId other = side == Side::LEFT ? source : target;
                entries.push_back(Neighbor{info.number_of(store, other), other, e});
            }
        }
        // Taken only after the node's last push_back, since growing the vector could move the
        // entries.
        const std::span<Neighbor> list(entries.data() + first, entries.size() - first);
        // Parallel edges to one neighbour compare equal, as do neighbours at the same position in
        // different layers; stability keeps them in port and edge order.
        core::javacompat::stable_sort(list, [&](const Neighbor& a, const Neighbor& b) {
            return info.node_index[a.number] < info.node_index[b.number];
        });
        start.push_back(static_cast<std::uint32_t>(entries.size()));
    }
}

}  // namespace

NeighborhoodInformation NeighborhoodInformation::build_for(LGraphArena& store, graph::LGraphId graph) {
    NeighborhoodInformation info;
    const std::vector<graph::LayerId>& layers = store.graph(graph).layers;
    std::size_t count = 0;
    for (const graph::LayerId layer : layers) count += store.layer(layer).nodes.size();
    // Running numbers are stored as 32-bit signed ids, so the limit is checked before any id is
    // written.
    if (count >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        fail("too many nodes to number in one graph");
    }
    info.node_count = count;
    info.layer_index.assign(layers.size(), 0);
    info.node_index = PerNode<std::int32_t>(count, 0);
    info.nodes = PerNode<LNodeId>(count, LNodeId{});
    info.layer_of = PerNode<std::uint32_t>(count, 0);
    info.layer_start.reserve(layers.size() + 1);

    std::uint32_t running = 0;
    for (std::size_t l = 0; l < layers.size(); ++l) {
        graph::Layer& layer = store.layer(layers[l]);
        layer.id = static_cast<std::int32_t>(l);
        info.layer_index[l] = static_cast<std::int32_t>(l);
        info.layer_start.push_back(running);
        // With layers of 3 and 2 nodes, the second layer starts at 3, and its last node gets
        // number 4 and position 1.
        for (std::size_t i = 0; i < layer.nodes.size(); ++i) {
            const BkNodeId v{running + static_cast<std::uint32_t>(i)};
            store.node(layer.nodes[i]).id = static_cast<std::int32_t>(v.value);
            info.node_index[v] = static_cast<std::int32_t>(i);
            info.nodes[v] = layer.nodes[i];
            info.layer_of[v] = static_cast<std::uint32_t>(l);
        }
        running += static_cast<std::uint32_t>(layer.nodes.size());
    }
    info.layer_start.push_back(running);

    // Both calls need every layer numbered first, because a neighbour may sit in a later layer.
    determine_all_neighbors(store, info, Side::LEFT, info.left_start, info.left_entries);
    determine_all_neighbors(store, info, Side::RIGHT, info.right_start, info.right_entries);
    return info;
}

std::span<const Neighbor> NeighborhoodInformation::left_neighbors(BkNodeId v) const {
    const std::size_t i = morvik::graph::to_index(v);
    // Equal offsets give an empty span for a node without neighbours. The span points into the
    // entry array and must not outlive it.
    return {left_entries.data() + left_start[i], left_start[i + 1] - left_start[i]};
}

std::span<const Neighbor> NeighborhoodInformation::right_neighbors(BkNodeId v) const {
    const std::size_t i = morvik::graph::to_index(v);
    return {right_entries.data() + right_start[i], right_start[i + 1] - right_start[i]};
}

std::optional<BkNodeId> NeighborhoodInformation::find_number(const LGraphArena& store, LNodeId node) const {
    const std::int32_t id = store.node(node).id;
    if (id < 0 || static_cast<std::size_t>(id) >= node_count) return std::nullopt;
    const BkNodeId v{static_cast<std::uint32_t>(id)};
    // A node outside these layers may carry an id that happens to be in range, so the table must
    // map the number back to the same node.
    if (nodes[v] != node) return std::nullopt;
    return v;
}

BkNodeId NeighborhoodInformation::number_of(const LGraphArena& store, LNodeId node) const {
    if (const std::optional<BkNodeId> v = find_number(store, node)) return *v;
    fail(morvik::graph::debug_text(node) + " is not in a layer of the graph being placed");
}

}  // namespace morvik::alg_layered::p4nodes
