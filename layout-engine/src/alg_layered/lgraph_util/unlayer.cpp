// Taking a graph's nodes out of its layers (see lgraph_util.hpp).
#include "alg_layered/lgraph_util/lgraph_util.hpp"

#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"

namespace morvik::alg_layered::lgraph_util {

// Appends the nodes to the graph's layerless list layer by layer, in their order within each layer
// and after any nodes already there. The layers themselves are left empty.
void unlayer(LGraphArena& store, LGraphId graph) {
    const std::vector<graph::LayerId> layers = std::move(store.graph(graph).layers);
    // A moved-from vector has unspecified content, so this clear is what makes sure the list is
    // empty.
    store.graph(graph).layers.clear();
    for (const graph::LayerId layer : layers) {
        const std::vector<LNodeId> nodes = std::move(store.layer(layer).nodes);
        store.layer(layer).nodes.clear();
        std::vector<LNodeId>& layerless = store.graph(graph).layerless_nodes;
        layerless.insert(layerless.end(), nodes.begin(), nodes.end());
        for (const LNodeId n : nodes) store.node(n).layer.reset();
    }
}

}  // namespace morvik::alg_layered::lgraph_util
