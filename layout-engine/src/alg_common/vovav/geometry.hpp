// Touching and travel distance of VOVaV nodes, with the tolerance of fuzzy_compare.
#pragma once

#include <string>

#include "alg_common/vovav/node.hpp"
#include "graph/kvector.hpp"

namespace morvik::alg_common::vovav {

// Whether the rectangles intersect or lie within the tolerance of each other.
bool touches(const Node& n, const Node& m) noexcept;

// How far m can travel along dir before it meets n, looking at most |dir| far; +infinity when it
// does not meet n within that length. Traces every side of each rectangle against every side of
// the other in both directions and takes the smallest distance, ignoring NaN.
double distance(const Node& n, const Node& m, const graph::KVector& dir) noexcept;

// "(x, y)" in the shortest form that reads back exactly, for messages.
std::string point_text(const graph::KVector& p);

}  // namespace morvik::alg_common::vovav
