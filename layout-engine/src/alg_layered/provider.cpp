#include "alg_layered/provider.hpp"

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/importer/ruv_graph_importer.hpp"

namespace morvik::alg_layered::provider {

std::expected<void, std::string> LayeredLayoutProvider::layout(morvik::graph::RuvGraph& graph,
                                                               morvik::graph::NodeId node) {
    graph::LGraphArena store;
    importer::RuvGraphImporter importer(graph);
    const std::expected<graph::LGraphId, std::string> imported = importer.import_graph(node, store);
    if (!imported) return std::unexpected(imported.error());
    return std::unexpected("TODO: layout algorithm org.vedidiz.ruv.layered is not implemented yet");
}

}  // namespace morvik::alg_layered::provider
