// Path data of shape rings, written fast.
#pragma once

#include <string>

#include "geom/geom.hpp"

namespace morvik::geom::ops {

// Appends exactly the text of geom::polygon_to_svg_d(ring) ("M x y L x y ... Z", numbers with
// two decimals rounded from the exact double, ties to even). Coordinates of ordinary size are
// rounded with integer arithmetic on the double's bits; others go through the general writer.
void append_ring_path_d(std::string& out, const Ring& ring);

}  // namespace morvik::geom::ops
