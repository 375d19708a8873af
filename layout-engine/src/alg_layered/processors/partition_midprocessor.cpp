// Before layering, ties the partitions together: every node of a partition gets an edge to every
// node of the next higher partition, between dummy ports marked as partition constraints, so that
// layering puts the partitions one after the other. A pair of partitions with |L| and |H| nodes
// costs |L| x |H| edges; layering depends on every one of them.
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/processors/partition_midprocessor.hpp"
#include "core/javacompat/stable_sort.hpp"
#include "core/options_gen/core_options.hpp"

namespace morvik::alg_layered::processors::partition_midprocessor {

namespace ip = internal_properties;
using core::options_gen::PortSide;

namespace {

struct Group {
    std::int32_t partition;
    std::vector<LNodeId> nodes;
};

LPortId dummy_port(LGraphArena& store, LNodeId node, PortSide side) {
    const LPortId port = store.create_port();
    store.port_set_node(port, node);
    store.port_set_side(port, side);
    store.port(port).properties.set(ip::PARTITION_DUMMY, true);
    return port;
}

}  // namespace

StepResult process(LGraphArena& store, graph::LGraphId graph_id) {
    // Groups in order of first appearance, found by their value.
    std::vector<Group> groups;
    std::unordered_map<std::int32_t, std::size_t> group_of;
    for (LNodeId node : store.graph(graph_id).layerless_nodes) {
        const std::optional<std::int32_t> partition =
            store.node(node).properties.try_get(core::options_gen::PARTITIONING_PARTITION);
        if (!partition) continue;
        const auto [it, added] = group_of.try_emplace(*partition, groups.size());
        if (added) groups.push_back(Group{*partition, {}});
        groups[it->second].nodes.push_back(node);
    }
    if (groups.size() < 2) return {};
    core::javacompat::stable_sort(groups, [](const Group& a, const Group& b) { return a.partition < b.partition; });
    for (std::size_t g = 0; g + 1 < groups.size(); ++g) {
        for (LNodeId a : groups[g].nodes) {
            const LPortId source = dummy_port(store, a, PortSide::EAST);
            for (LNodeId b : groups[g + 1].nodes) {
                const LPortId target = dummy_port(store, b, PortSide::WEST);
                const LEdgeId edge = store.create_edge();
                store.edge(edge).properties.set(ip::PARTITION_DUMMY, true);
                store.edge_set_source(edge, source);
                store.edge_set_target(edge, target);
            }
        }
    }
    return {};
}

}  // namespace morvik::alg_layered::processors::partition_midprocessor
