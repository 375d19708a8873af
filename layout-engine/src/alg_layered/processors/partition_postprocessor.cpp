// After layering, takes the partition constraint ports off the nodes of every layer. Their edges go
// with them: they stay on the removed ports, which no node lists any more.
#include <algorithm>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/processors/partition_postprocessor.hpp"

namespace morvik::alg_layered::processors::partition_postprocessor {

namespace ip = internal_properties;

StepResult process(graph::LGraphArena& store, graph::LGraphId graph_id) {
    for (graph::LayerId layer : store.graph(graph_id).layers) {
        for (graph::LNodeId node : store.layer(layer).nodes) {
            std::vector<graph::LPortId>& ports = store.node(node).ports;
            std::erase_if(ports, [&](graph::LPortId p) { return store.port(p).properties.get(ip::PARTITION_DUMMY); });
        }
    }
    return {};
}

}  // namespace morvik::alg_layered::processors::partition_postprocessor
