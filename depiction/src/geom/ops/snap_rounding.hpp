// Snap rounding of rings on Clipper's integer grid.
//
// The unit square round a grid point (its pixel: the points that round to it) is hot when a
// corner of a ring lies there or two edges cross there. Every edge is then bent through the
// centre of each hot pixel it meets, in the order it meets them. The rings so rounded are a
// continuous deformation of the rings given: their edges meet only at corners or run along one
// another whole, no corner lies inside an edge, and no new crossing appears (stretches of
// boundary may collapse onto one another, so rings may come to run along each other).
#pragma once

#include <span>

#include <polyclipping/clipper.hpp>

namespace morvik::geom::ops::snap_rounding {

// Coordinates must stay below this in magnitude (the exact tests then fit in 128 bits).
inline constexpr ClipperLib::cInt MAX_COORDINATE = ClipperLib::cInt{1} << 40;

// The rings (each of at least 2 points, no repeated neighbours) snap rounded together: each ring
// walks its corners and, along each edge, the centres of the hot pixels the edge meets. Points
// round to the nearest grid point, halves away from zero, as everywhere on the grid.
ClipperLib::Paths snap_rounded(std::span<const ClipperLib::Path> rings);

}  // namespace morvik::geom::ops::snap_rounding
