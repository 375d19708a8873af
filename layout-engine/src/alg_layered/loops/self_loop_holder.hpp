// The self-loop data a node carries while its self-loops are ordered and routed: the node's
// self-loop ports and edges, referring to each other by index into the holder's lists.
// The self-loop processors add the hyper loops and their routing state.
#pragma once

#include <cstddef>
#include <limits>
#include <vector>

#include "alg_layered/graph/ids.hpp"

namespace morvik::alg_layered::loops {

// A port of the node that is an end of at least one self-loop edge.
struct SelfLoopPort {
    // Indices into the holder's edges: the self-loops entering (leaving) the port.
    std::vector<std::size_t> incoming;
    std::vector<std::size_t> outgoing;
    graph::LPortId port;
    bool had_only_self_loops = false;
    bool is_hidden = false;
    friend bool operator==(const SelfLoopPort&, const SelfLoopPort&) = default;
};

inline constexpr std::size_t NO_HYPER_LOOP = std::numeric_limits<std::size_t>::max();

struct SelfLoopEdge {
    std::size_t hyper_loop = NO_HYPER_LOOP;
    // Indices into the holder's ports.
    std::size_t source = 0;
    std::size_t target = 0;
    graph::LEdgeId edge;
    friend bool operator==(const SelfLoopEdge&, const SelfLoopEdge&) = default;
};

struct SelfLoopHolder {
    // In order of first discovery.
    std::vector<SelfLoopPort> ports;
    std::vector<SelfLoopEdge> edges;
    graph::LNodeId node;
    friend bool operator==(const SelfLoopHolder&, const SelfLoopHolder&) = default;
};

}  // namespace morvik::alg_layered::loops
