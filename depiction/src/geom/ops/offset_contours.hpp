// The raw outline of an offset on Clipper's integer grid, before the overlay that resolves it.
//
// Every edge is moved by delta along its normal (to the right of its direction, outwards for a
// counter-clockwise ring in a y-up frame); where the moved edges part, a round arc joins them,
// and where they cross, they are joined at their crossing when both edges are long enough, else
// by a detour through the vertex (which winds the same way as the ring, so the positive-winding
// overlay that follows covers it). The region where the winding number of the result is positive
// is the offset region.
#pragma once

#include <polyclipping/clipper.hpp>

namespace morvik::geom::ops::offset_contours {

// Arcs of round joins and caps: points at most `theta` radians apart, evenly spread.
struct ArcSteps {
    double delta = 0.0;  // offset distance in grid units (negative: inwards)
    double theta = 0.0;  // greatest angle between consecutive arc points
};

// Outlines of the closed rings offset by steps.delta. Rings are first turned, all together, so
// that the ring holding the lowest point (greatest y, then least x) runs counter-clockwise.
// Rings with fewer than 3 distinct points are skipped. Nothing for a shrinking offset of
// nothing.
ClipperLib::Paths closed(const ClipperLib::Paths& rings, const ArcSteps& steps);

// The outline of one ring taken as it is turned (for rings of a shape in normal form). Empty
// when the ring has fewer than 3 distinct points. `detoured`, when given, tells whether some
// join went back through its vertex. With `cut_detours` (for a ring that is the only ring of its
// polygon), the small loops that such joins close are cut off where that provably leaves the
// region the outline winds round unchanged; `detoured` then tells whether some remain.
ClipperLib::Path closed_ring(const ClipperLib::Path& ring, const ArcSteps& steps,
                             bool* detoured = nullptr, bool cut_detours = false);

// Outline of the area swept by the open polyline, half-width steps.delta (> 0), round caps and
// joins. A polyline on one point gives a disk.
// With `detoured` given, the loops that detours close are cut off as for closed_ring, and it
// tells whether some remain.
ClipperLib::Paths open_round(const ClipperLib::Path& polyline, const ArcSteps& steps,
                             bool* detoured = nullptr);

}  // namespace morvik::geom::ops::offset_contours
