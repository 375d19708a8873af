// The barycenter record of one node, kept per layer and indexed by the layer's and the node's
// scratch ids.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::p3order {

struct BarycenterState {
    BarycenterState() = default;
    explicit BarycenterState(graph::LNodeId n, std::optional<double> b = std::nullopt) : node(n), barycenter(b) {}

    graph::LNodeId node;
    double summed_weight = 0.0;
    std::int32_t degree = 0;
    std::optional<double> barycenter;
    bool visited = false;
};

// One list per layer index, each indexed by the node's scratch id.
using BarycenterStates = std::vector<std::vector<BarycenterState>>;

// The aborts of state_of, out of line so that the lookup itself inlines.
[[noreturn, gnu::cold]] void fail_state_without_layer(graph::LNodeId node);
[[noreturn, gnu::cold]] void fail_state_layer(graph::LayerId layer, std::int32_t id, std::size_t size);
[[noreturn, gnu::cold]] void fail_state_node(graph::LNodeId node, std::int32_t id, std::size_t size);

// The node's state, found through its layer's id and its own id.
template <class States>
inline auto& state_of(States& states, const graph::LGraphArena& store, graph::LNodeId node) {
    const graph::LNode& n = store.node(node);
    if (!n.layer) [[unlikely]] fail_state_without_layer(node);
    const std::int32_t l = store.layer(*n.layer).id;
    if (l < 0 || static_cast<std::size_t>(l) >= states.size()) [[unlikely]] fail_state_layer(*n.layer, l, states.size());
    auto& list = states[static_cast<std::size_t>(l)];
    const std::int32_t i = n.id;
    if (i < 0 || static_cast<std::size_t>(i) >= list.size()) [[unlikely]] fail_state_node(node, i, list.size());
    return list[static_cast<std::size_t>(i)];
}

}  // namespace morvik::alg_layered::p3order
