// Choosing the side of an atom label's hydrogen group from the directions of its bonds.
#pragma once

#include <string_view>
#include <vector>

#include "geom/geom.hpp"
#include "labels/label_parts.hpp"

namespace morvik::labels {

// The hydrogens go opposite the bonds: west when the bonds lean east, east when they lean west,
// north or south when they point steeply down or up. Isolated O, S, F, I, Cl, Br, Se, Te and At
// take west ("HO"), every other isolated atom east.
AtomLabelSide label_side_for(const std::vector<geom::Point>& neighbours, std::string_view center,
                             double x, double y);

}  // namespace morvik::labels
