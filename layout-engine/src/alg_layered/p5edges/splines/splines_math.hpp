// Geometry of the spline router: sampling a Bezier curve and testing a segment against a rectangle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "graph/kvector.hpp"
#include "graph/ruv_rectangle.hpp"

namespace morvik::alg_layered::p5edges::splines_math {

// `count` points of the Bezier curve over `points`, at t = 1/count, 2/count, ..., 1 (t accumulated
// step by step); the start of the curve is not among them. Empty for count < 1.
std::vector<morvik::graph::KVector> approximate_bezier_segment(std::int32_t count,
                                                               const std::vector<morvik::graph::KVector>& points);

// Whether the segment from (x1, y1) to (x2, y2) crosses the rectangle's border. Touching a corner or
// ending on a side does not count; a segment with both ends strictly inside never crosses.
bool rect_intersects_line(const morvik::graph::RuvRectangle& rect, double x1, double y1, double x2, double y2);

}  // namespace morvik::alg_layered::p5edges::splines_math
