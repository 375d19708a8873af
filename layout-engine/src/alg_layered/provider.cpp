#include "alg_layered/provider.hpp"

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/importer/ruv_graph_importer.hpp"
#include "alg_layered/ruv_layered.hpp"
#include "alg_layered/transfer/transferrer.hpp"
#include "core/options_gen/core_options.hpp"
#include "graph/ruv_graph.hpp"

namespace morvik::alg_layered::provider {

// Imports the node's children into a fresh layered store, lays them out (flat, component by
// component, or the whole hierarchy together) and on success writes the result back.
std::expected<void, std::string> LayeredLayoutProvider::layout(morvik::graph::RuvGraph& graph,
                                                               morvik::graph::NodeId node) {
    graph::LGraphArena store;
    importer::RuvGraphImporter importer(graph);
    const std::expected<graph::LGraphId, std::string> imported = importer.import_graph(node, store);
    if (!imported) return std::unexpected(imported.error());

    const bool include_children = graph.node(node).properties.get(core::options_gen::HIERARCHY_HANDLING) ==
                                  core::options_gen::HierarchyHandling::INCLUDE_CHILDREN;
    const std::expected<void, std::string> laid_out = include_children
                                                          ? ruv_layered::do_compound_layout(store, *imported)
                                                          : ruv_layered::do_layout(store, *imported);
    if (!laid_out) return laid_out;
    return transferrer::apply_layout(store, graph, *imported, node);
}

}  // namespace morvik::alg_layered::provider
