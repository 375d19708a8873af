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

// The node's state, found through its layer's id and its own id.
template <class States>
auto& state_of(States& states, const graph::LGraphArena& store, graph::LNodeId node) {
    const std::optional<graph::LayerId> layer = store.node(node).layer;
    if (!layer) fail(debug_text(node) + " has no layer");
    const std::int32_t l = store.layer(*layer).id;
    if (l < 0 || static_cast<std::size_t>(l) >= states.size()) {
        fail(debug_text(*layer) + " has scratch id " + std::to_string(l) + " outside the " +
             std::to_string(states.size()) + " layers of the barycenter states");
    }
    auto& list = states[static_cast<std::size_t>(l)];
    const std::int32_t i = store.node(node).id;
    if (i < 0 || static_cast<std::size_t>(i) >= list.size()) {
        fail(debug_text(node) + " has scratch id " + std::to_string(i) + " outside the " +
             std::to_string(list.size()) + " barycenter states of its layer");
    }
    return list[static_cast<std::size_t>(i)];
}

}  // namespace morvik::alg_layered::p3order
