#pragma once
// Rings on the polygon library's integer grid, as the tests of its helpers build them.

#include <algorithm>

#include <polyclipping/clipper.hpp>

namespace morvik::geom::ops::grid_paths {

// The square of side `size` with its lowest corner at (x0, y0), counter-clockwise.
inline ClipperLib::Path square(ClipperLib::cInt x0, ClipperLib::cInt y0, ClipperLib::cInt size) {
    return {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
}

inline ClipperLib::Path reversed(ClipperLib::Path ring) {
    std::reverse(ring.begin(), ring.end());
    return ring;
}

}  // namespace morvik::geom::ops::grid_paths
