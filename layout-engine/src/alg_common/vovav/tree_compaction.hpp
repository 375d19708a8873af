// Compaction along a rooted tree: every subtree is pulled towards its parent until it touches the
// parent or bumps into a node outside it.
#pragma once

#include <vector>

#include "alg_common/tree/forest.hpp"
#include "alg_common/vovav/node.hpp"
#include "graph/kvector.hpp"

namespace morvik::alg_common::vovav {

using IndexForest = tree::Forest<VertexId>;

// Compacts the subtree below entry v bottom-up: the children's subtrees first, then each child
// (in order, later ones seeing the earlier moves) moves with its subtree towards v, as far as the
// nodes outside its subtree, from `root` down, let it. Orthogonal compaction moves along the major
// axis only and also pushes overlapping children out. Only rect and vertex change.
void compact_tree(const IndexForest& forest, tree::EntryId v, tree::EntryId root, std::vector<Node>& nodes,
                  bool orthogonal);

// The smallest movement, at most limit, that the nodes strictly below entry `moving` can make along
// m before one of them meets a node of the tree from entry u down (the subtree of `moving`
// excluded); 0 when one of them already lies against such a node on the side m points to.
double get_min_underlap(const IndexForest& forest, tree::EntryId u, tree::EntryId moving, const std::vector<Node>& nodes,
                        double limit, const graph::KVector& m);

// The same for the one fixed node n against the nodes strictly below entry s.
double min_underlap_with_subtree(const IndexForest& forest, VertexId n, tree::EntryId s, const std::vector<Node>& nodes,
                                 double limit, const graph::KVector& m);

// Moves the nodes of entry s and of every entry below it by (dx, dy).
void translate_subtree(const IndexForest& forest, tree::EntryId s, std::vector<Node>& nodes, double dx, double dy);

}  // namespace morvik::alg_common::vovav
