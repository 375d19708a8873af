/*
 * Gives the spanning tree its candidate edges by triangulating the current centres and merging the
 * result with overlap edges found earlier.
 */
#include "alg_vovav/phases/delaunay_triangulation_phase.hpp"

#include <vector>

#include "alg_common/triangulation/bowyer_watson.hpp"

namespace morvik::alg_vovav::phases {

void delaunay_triangulation_phase(graph::Graph& graph) {
    std::vector<morvik::graph::KVector> points;
    points.reserve(graph.vertices.size());
    for (const graph::Node& node : graph.vertices) points.push_back(node.initial_vertex);
    graph::EdgeSet edges = alg_common::triangulation::bowyer_watson_triangulate(points);
    if (!graph.t_edges) {
        graph.t_edges = std::move(edges);
        return;
    }
    // Overlapping pairs need not be Delaunay neighbours, so both sets are kept for the tree.
    graph.t_edges->add_all(edges);
}

}  // namespace morvik::alg_vovav::phases
