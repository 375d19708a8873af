// The outline of a thick polyline.
#pragma once

#include <vector>

#include "graph/kvector.hpp"

namespace morvik::alg_ridiv::transform {

// The polygon around the polyline (at least two points) at half the thickness on either side:
// the left offset chain, then the right one reversed, with mitred joints and no mitre limit; a
// joint of two parallel segments is the end of the first offset segment. 2n points.
std::vector<graph::KVector> get_contour(const std::vector<graph::KVector>& points, double thickness);

}  // namespace morvik::alg_ridiv::transform
