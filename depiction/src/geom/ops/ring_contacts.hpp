// How rings on Clipper's integer grid meet: the test that lets an offset skip its overlay, and the
// test that a region's boundary rings need no mending.
#pragma once

#include <cstdint>
#include <span>

#include <polyclipping/clipper.hpp>

namespace morvik::geom::ops {

// True when two edges of the rings (implicitly closed, no repeated consecutive points) share a
// point, other than two consecutive edges of one ring at their common vertex; consecutive edges
// that fold back onto each other also count. Exact (integer arithmetic). Rings that do not meet
// are simple and their insides are either disjoint or nested.
bool rings_meet(const ClipperLib::Paths& rings);

// True when the rings, each clean (at least 3 points, no repeated or collinear neighbours) and
// through every point once, are a clean boundary: no ring crosses or touches itself, no two rings
// share a stretch of an edge, and two rings meet only at single points where they touch without
// crossing (a corner on a corner, or a corner inside an edge). Rings marked in `left_out` (when
// it is not empty) play no part. Exact.
bool rings_touch_cleanly(const ClipperLib::Paths& rings, std::span<const std::uint8_t> left_out);

}  // namespace morvik::geom::ops
