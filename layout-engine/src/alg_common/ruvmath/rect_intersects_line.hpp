// Whether a segment crosses a rectangle's border.
#pragma once

#include "graph/ruv_rectangle.hpp"

namespace morvik::alg_common::ruvmath {

// True when the segment (x1, y1) - (x2, y2) crosses one of the rectangle's four edges strictly
// inside both the segment and the edge (tolerance 1e-5). Touching a corner, running along an
// edge, ending on an edge and lying wholly inside do not count.
bool rect_intersects_line(const graph::RuvRectangle& rectangle, double x1, double y1, double x2, double y2);

}  // namespace morvik::alg_common::ruvmath
