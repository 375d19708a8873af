// The working graph of one VOVaV run: a node per child of the laid-out node, the structure edges
// and the spanning tree over them.
#pragma once

#include <optional>
#include <vector>

// First: the option keys name the arena graph's namespace as `graph::`, so they must be declared
// before this namespace of the same name opens.
#include "alg_vovav/vovav_options.hpp"
#include "alg_common/jhash/java_hash_set.hpp"
#include "alg_common/triangulation/t_edge.hpp"
#include "alg_common/vovav/node.hpp"
#include "alg_common/vovav/tree_compaction.hpp"

namespace morvik::alg_vovav::graph {

using alg_common::vovav::IndexForest;
using alg_common::vovav::Node;
using alg_common::vovav::VertexId;
using EdgeSet = alg_common::jhash::JavaHashSet<alg_common::triangulation::TEdge>;

struct Graph {
    // The node the spanning tree is rooted at.
    std::optional<VertexId> preferred_root;
    // One node per child, in the parent's child order.
    std::vector<Node> vertices;
    std::optional<IndexForest> tree;
    std::optional<EdgeSet> t_edges;
    options::TreeConstructionStrategy tree_construction = options::TreeConstructionStrategy::MINIMUM_SPANNING_TREE;
    bool orthogonal_compaction = false;
    bool overlaps_existed = true;

    // Checked access: an index outside the list aborts.
    Node& vertex(VertexId v) { return alg_common::vovav::node_at(vertices, v); }
    const Node& vertex(VertexId v) const { return alg_common::vovav::node_at(vertices, v); }
};

}  // namespace morvik::alg_vovav::graph
