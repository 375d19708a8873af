// The minimum spanning tree over the edges of a triangulation, grown from a root point by always
// taking the cheapest edge that leaves the tree.
#pragma once

#include <functional>
#include <optional>

#include "alg_common/jhash/java_hash_set.hpp"
#include "alg_common/tree/forest.hpp"
#include "alg_common/triangulation/t_edge.hpp"
#include "graph/kvector.hpp"

namespace morvik::alg_common::triangulation {

// The tree of the part of the edge set connected to the root. Edges are ranked by cost in the
// total order of doubles (-0.0 before +0.0), equal costs in the set's iteration order; an edge with
// a NaN cost never enters. Points join the tree in the order their edges are taken, and every
// entry's children appear in that order. Costs are evaluated once per edge.
tree::Forest<graph::KVector> naive_min_st(const std::optional<jhash::JavaHashSet<TEdge>>& edges,
                                          const graph::KVector& root,
                                          const std::function<double(const TEdge&)>& cost);

}  // namespace morvik::alg_common::triangulation
