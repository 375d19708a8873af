/*
 * Spans the candidate edges with a tree over centre points, then rewrites that tree with vertex
 * indices. The growing phase needs the indices because it moves the nodes, while points only
 * identify them until they are re-centred. The edges must already be set, and their ends must be
 * current initial_vertex values.
 */
#include "alg_vovav/phases/spanning_tree_phase.hpp"

#include <utility>
#include <vector>

#include "alg_common/triangulation/naive_min_st.hpp"
#include "alg_vovav/importer/ruv_graph_importer.hpp"
#include "fail.hpp"

namespace morvik::alg_vovav::phases {

using alg_common::triangulation::TEdge;
using alg_common::tree::EntryId;
using alg_common::vovav::PointKey;
using alg_common::vovav::PointMap;
using morvik::graph::KVector;

namespace {

graph::VertexId index_of(const PointMap<graph::VertexId>& point_index, const KVector& p) {
    const auto it = point_index.find(PointKey::of(p));
    if (it == point_index.end()) fail("no entry found for key");
    return it->second;
}

}  // namespace

// The entry e itself is not copied: parent must already stand for it in the index tree.
void convert_add(const alg_common::tree::Forest<KVector>& points, EntryId e, graph::IndexForest& indices, EntryId parent,
                 const PointMap<graph::VertexId>& point_index) {
    // Pre-order with an explicit stack: each entry is copied before its children, children in order.
    std::vector<std::pair<EntryId, EntryId>> stack;  // (point entry, parent in the index tree)
    const auto push_children = [&](EntryId of, EntryId under) {
        const std::vector<EntryId>& children = points.children(of);
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.emplace_back(*it, under);
    };
    push_children(e, parent);
    while (!stack.empty()) {
        const auto [c, under] = stack.back();
        stack.pop_back();
        // The new entry's id is passed on as the parent for the whole subtree below c.
        const EntryId n = indices.add_child(under, index_of(point_index, points.value(c)));
        push_children(c, n);
    }
}

void spanning_tree_phase(const importer::RuvGraphImporter& importer, graph::Graph& graph) {
    if (!graph.t_edges) fail("tEdges");
    const KVector root = graph.vertex(graph.preferred_root.value_or(graph::VertexId{0})).initial_vertex;
    const bool maximum = graph.tree_construction == options::TreeConstructionStrategy::MAXIMUM_SPANNING_TREE;
    const alg_common::tree::Forest<KVector> points = alg_common::triangulation::naive_min_st(
        graph.t_edges, root, [&](const TEdge& e) {
            const double c = importer.cost(graph, e);
            // Negating turns the minimum search into a maximum one: costs 3 and 5 become -3 and
            // -5, so 5 is preferred.
            return maximum ? -c : c;
        });

    PointMap<graph::VertexId> point_index;
    point_index.reserve(graph.vertices.size());
    for (std::size_t i = 0; i < graph.vertices.size(); ++i) {
        // Import and update_graph keep the centres distinct, so no vertex replaces another here.
        point_index.insert_or_assign(PointKey::of(graph.vertices[i].initial_vertex),
                                     morvik::graph::from_index<graph::VertexId>(i));
    }
    // The forest starts with its root, which convert_add then extends.
    graph::IndexForest tree(index_of(point_index, points.value(points.root())));
    convert_add(points, points.root(), tree, tree.root(), point_index);
    graph.tree = std::move(tree);
}

}  // namespace morvik::alg_vovav::phases
