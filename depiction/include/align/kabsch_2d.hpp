// Least-squares rigid fit of paired 2-D points (the planar Kabsch method in closed form).
#pragma once

#include <span>

#include "align/transform.hpp"
#include "geom/geom.hpp"

namespace morvik::align {

// The rotation (or, when allow_reflect and strictly better, the reflection) plus translation
// that maps src onto dst in the least-squares sense. Empty lists give the identity. The lists
// must have the same length: a mismatch is a broken invariant and aborts.
Transform kabsch_2d(std::span<const geom::Point> src, std::span<const geom::Point> dst,
                    bool allow_reflect);

}  // namespace morvik::align
