// The interface every layout algorithm implements.
#pragma once

#include <expected>
#include <string>

#include "graph/ids.hpp"
#include "graph/ruv_graph.hpp"

namespace morvik::core {

// One layout algorithm. A provider lays out the content of one node of the arena graph (its
// children, the edges it contains and its inside self loops) in place, and answers success or an
// error message that the engine passes on unchanged. Providers hold no state: the engine makes a
// fresh one through the registry entry's factory for every level and drops it after the call.
class LayoutProvider {
public:
    virtual ~LayoutProvider() = default;

    virtual std::expected<void, std::string> layout(graph::RuvGraph& graph, graph::NodeId node) = 0;
};

}  // namespace morvik::core
