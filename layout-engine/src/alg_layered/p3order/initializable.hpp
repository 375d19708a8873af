// The node order that phase 3 works on, and the hooks of the one walk over it that numbers layers,
// nodes and ports for the counters, distributors and heuristics of a graph.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"

namespace morvik::alg_layered::p3order {

// One list of node ids per layer, from the first layer to the last, each from top to bottom.
using NodeOrder = std::vector<std::vector<graph::LNodeId>>;

// A part of a graph's sweep state that learns the graph during the walk: per layer in order, then
// per node of the layer in order, then per port of the node in port-list order; once after the walk.
// Every hook does nothing unless its part needs it.
class Initializable {
public:
    virtual ~Initializable() = default;
    virtual void init_at_layer_level(graph::LGraphArena& store, std::int32_t layer, const NodeOrder& order);
    virtual void init_at_node_level(graph::LGraphArena& store, std::int32_t layer, std::int32_t node,
                                    const NodeOrder& order);
    virtual void init_at_port_level(graph::LGraphArena& store, std::int32_t layer, std::int32_t node,
                                    std::int32_t port, const NodeOrder& order);
    virtual void init_after_traversal();
};

// The walk: at each level every part's hook in the order the parts are given, then
// init_after_traversal of each part.
void init_all(graph::LGraphArena& store, const NodeOrder& order, std::span<Initializable* const> parts);

}  // namespace morvik::alg_layered::p3order
