// Turns every edge still marked REVERSED back, so that it runs as it did in the imported graph,
// whoever reversed it.
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/lgraph_util/lgraph_util.hpp"
#include "alg_layered/processors/reversed_edge_restorer.hpp"

namespace morvik::alg_layered::processors::reversed_edge_restorer {

// Looking at outgoing edges alone is enough, since an edge with a source port in the layers is
// found there.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph_id) {
    const std::vector<graph::LayerId> layers = store.graph(graph_id).layers;
    for (graph::LayerId layer : layers) {
        const std::vector<graph::LNodeId> nodes = store.layer(layer).nodes;
        for (graph::LNodeId node : nodes) {
            const std::vector<graph::LPortId> ports = store.node(node).ports;
            for (graph::LPortId port : ports) {
                // A copy, because turning an edge takes it out of this port's outgoing list while
                // the loop is walking it. The edge then leaves its former target port, which may
                // be visited later, and there the REVERSED mark again decides whether it is
                // turned.
                const std::vector<graph::LEdgeId> outgoing = store.port(port).outgoing_edges;
                for (graph::LEdgeId edge : outgoing) {
                    if (store.edge(edge).properties.get(internal_properties::REVERSED)) {
                        lgraph_util::edge_reverse(store, edge, false);
                    }
                }
            }
        }
    }
    return {};
}

}  // namespace morvik::alg_layered::processors::reversed_edge_restorer
