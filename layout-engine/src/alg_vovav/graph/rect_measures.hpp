// Two measures of how far apart, or how deep into each other, two rectangles lie; the spanning-tree
// costs and the growing of the overlap removal use them.
#pragma once

// The option keys name the arena graph's namespace as `graph::`; they must be declared before
// this namespace of the same name opens.
#include "alg_vovav/vovav_options.hpp"
#include "graph/ruv_rectangle.hpp"

namespace morvik::alg_vovav::graph {

// The gap between the rectangles: the larger axis gap when they overlap along exactly one axis,
// else the length of both gaps, negative unless they lie apart along x.
double signed_rect_distance(const morvik::graph::RuvRectangle& a, const morvik::graph::RuvRectangle& b) noexcept;

// The factor by which the centre offset of two overlapping rectangles must grow so that they only
// touch along one axis; 1 when they do not overlap, 0 when their centres coincide. Symmetric.
double overlap_scale_factor(const morvik::graph::RuvRectangle& a, const morvik::graph::RuvRectangle& b) noexcept;

// The smaller operand, the first one when a NaN leaves the order undecided.
constexpr double smaller_or_first(double a, double b) noexcept { return b < a ? b : a; }
// The larger operand, the first one when a NaN leaves the order undecided.
constexpr double larger_or_first(double a, double b) noexcept { return b > a ? b : a; }

}  // namespace morvik::alg_vovav::graph
