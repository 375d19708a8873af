// The spanning-tree phase: a minimum (or maximum) spanning tree over the graph's t_edges, rooted at
// the preferred root, as a tree of node indices.
#pragma once

#include "alg_common/tree/forest.hpp"
#include "alg_common/vovav/point_key.hpp"
#include "alg_vovav/graph/graph.hpp"
#include "graph/kvector.hpp"

namespace morvik::alg_vovav::importer {
class RuvGraphImporter;
}

namespace morvik::alg_vovav::phases {

// Sets the graph's tree from its t_edges with the importer's edge cost (negated for a maximum
// tree), rooted at the preferred root or, without one, at the first node.
void spanning_tree_phase(const importer::RuvGraphImporter& importer, graph::Graph& graph);

// Copies the subtree below entry e of the point tree into the index tree below `parent`, in
// depth-first pre-order, every point replaced by its node index.
void convert_add(const alg_common::tree::Forest<morvik::graph::KVector>& points, alg_common::tree::EntryId e,
                 graph::IndexForest& indices, alg_common::tree::EntryId parent,
                 const alg_common::vovav::PointMap<graph::VertexId>& point_index);

}  // namespace morvik::alg_vovav::phases
