// Whether a ring keeps its shape when its points are rounded to Clipper's integer grid.
//
// An offset's grid is fitted to the box the offset grows to, so a ring far smaller than that box,
// or thinner than one step of it, can come out without area, turned the wrong way, or with a
// sharp turn going round the other way, and an outline built on that image would lose or invent
// area. The offset treats such a ring by what it is at that precision: the closed polyline of its
// points.
#pragma once

#include <span>

#include <polyclipping/clipper.hpp>

#include "geom/geom.hpp"

namespace morvik::geom::ops {

// The sign of the turn at b from the direction a -> b to b -> c: +1 counter-clockwise (y up),
// -1 clockwise, 0 straight on or straight back. Exact for all finite doubles.
int exact_turn(const Point& a, const Point& b, const Point& c);

// True when `path`, the ring's image on the grid (point for point), lost the ring's shape: the
// ring turns as its role asks (an exterior counter-clockwise, a hole clockwise) but its image
// has no area or turns against it, or one of the image's turns by more than a right angle goes
// the other way round than the ring's own turn there.
bool lost_on_grid(std::span<const Point> ring, const ClipperLib::Path& path, bool exterior);

}  // namespace morvik::geom::ops
