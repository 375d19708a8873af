// Delaunay triangulation by the Bowyer-Watson method.
#pragma once

#include <vector>

#include "alg_common/jhash/java_hash_set.hpp"
#include "alg_common/triangulation/t_edge.hpp"
#include "graph/kvector.hpp"

namespace morvik::alg_common::triangulation {

// The edges of the Delaunay triangulation of the points, in insertion order of the points; the
// set's iteration order is part of the result. Points with a NaN coordinate are never inserted;
// an empty list gives an empty set.
jhash::JavaHashSet<TEdge> bowyer_watson_triangulate(const std::vector<graph::KVector>& points);

// Whether p lies inside the circumcircle of t, beyond the comparison tolerance.
bool in_circumcircle(const TTriangle& t, const graph::KVector& p) noexcept;

}  // namespace morvik::alg_common::triangulation
