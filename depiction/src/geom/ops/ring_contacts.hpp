// Whether rings on Clipper's integer grid meet: the test that lets an offset skip its overlay.
#pragma once

#include <polyclipping/clipper.hpp>

namespace morvik::geom::ops {

// True when two edges of the rings (implicitly closed, no repeated consecutive points) share a
// point, other than two consecutive edges of one ring at their common vertex; consecutive edges
// that fold back onto each other also count. Exact (integer arithmetic). Rings that do not meet
// are simple and their insides are either disjoint or nested.
bool rings_meet(const ClipperLib::Paths& rings);

}  // namespace morvik::geom::ops
