// Delaunay triangulation by the Bowyer-Watson method.
#pragma once

#include <vector>

#include "alg_common/jhash/java_hash_set.hpp"
#include "alg_common/triangulation/t_edge.hpp"
#include "graph/kvector.hpp"

namespace morvik::alg_common::triangulation {

// The edges of the Delaunay triangulation of the points, in insertion order of the points; the
// set's iteration order is part of the result. Points with a NaN coordinate are never inserted;
// an empty list gives an empty set. A point finds the triangles whose circumcircle holds it
// through a grid of the circles, so the cost grows about as n log n; points of extreme magnitude
// (beyond 1e15) and the points after the first that repeats an earlier one walk the whole
// triangle set instead. Each thread keeps the grid's memory for its next call.
jhash::JavaHashSet<TEdge> bowyer_watson_triangulate(const std::vector<graph::KVector>& points);

// Whether p lies inside the circumcircle of t, beyond the comparison tolerance.
bool in_circumcircle(const TTriangle& t, const graph::KVector& p) noexcept;

}  // namespace morvik::alg_common::triangulation
