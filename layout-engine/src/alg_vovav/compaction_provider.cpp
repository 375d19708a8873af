/*
 * Compacts one level by importing it into a working graph, triangulating, building a spanning
 * tree, compacting along that tree and writing back through the same importer. A refused option or
 * a failed import returns an error before apply_positions is reached.
 */
#include "alg_vovav/compaction_provider.hpp"

#include <utility>

#include "alg_common/vovav/tree_compaction.hpp"
#include "alg_vovav/importer/ruv_graph_importer.hpp"
#include "alg_vovav/phases/delaunay_triangulation_phase.hpp"
#include "alg_vovav/phases/spanning_tree_phase.hpp"
#include "core/engine/phase_clock.hpp"
#include "fail.hpp"

namespace morvik::alg_vovav {

std::expected<void, std::string> VovavCompactionLayoutProvider::layout(morvik::graph::RuvGraph& ruv,
                                                                       morvik::graph::NodeId parent) {
    if (ruv.node(parent).properties.has(UNDERLYING_LAYOUT_ALGORITHM)) {
        return std::unexpected(std::string(UNDERLYING_LAYOUT_ALGORITHM_UNSUPPORTED));
    }
    auto imported = importer::RuvGraphImporter::import_graph(ruv, parent);
    if (!imported) return std::unexpected(std::move(imported.error()));
    auto& [importer, graph] = *imported;

    // With fewer than two vertices there is nothing to pull together, so the imported graph goes
    // straight to the write-back.
    if (graph.vertices.size() >= 2) {
        const core::PhaseClock::Scope clock;
        phases::delaunay_triangulation_phase(graph);
        phases::spanning_tree_phase(importer, graph);
        // The tree is optional in the graph, and the dereference below needs it to be set.
        if (!graph.tree) fail("tree");
        const graph::IndexForest tree = std::move(*graph.tree);
        alg_common::vovav::compact_tree(tree, tree.root(), tree.root(), graph.vertices, graph.orthogonal_compaction);
        graph.tree = std::move(tree);
    }

    importer.apply_positions(ruv, graph);
    return {};
}

}  // namespace morvik::alg_vovav
