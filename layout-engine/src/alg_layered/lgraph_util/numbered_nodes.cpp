/*
 * Writes list indices into the nodes and reads them back in constant time, valid until a node is
 * renumbered or the list changes.
 */
#include <cstdint>

#include "alg_layered/lgraph_util/lgraph_util.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::lgraph_util {

void number_nodes(graph::LGraphArena& store, const std::vector<graph::LNodeId>& nodes) {
    for (std::size_t i = 0; i < nodes.size(); ++i) store.node(nodes[i]).id = static_cast<std::int32_t>(i);
}

std::size_t numbered_position(const graph::LGraphArena& store, const std::vector<graph::LNodeId>& nodes,
                              graph::LNodeId node) {
    const std::int32_t id = store.node(node).id;
    // The last test catches an id left by another list, which can be in range yet belong to a
    // different node here.
    if (id < 0 || static_cast<std::size_t>(id) >= nodes.size() || nodes[static_cast<std::size_t>(id)] != node) {
        fail(morvik::graph::debug_text(node) + " is not among the numbered nodes of the graph");
    }
    return static_cast<std::size_t>(id);
}

}  // namespace morvik::alg_layered::lgraph_util
