// The colour scale of atom and bond shading: white through blue, green and yellow to orange-red.
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace morvik::depict {

inline constexpr std::size_t SHADE_TABLE_ROWS = 256;

// Red, green and blue in 0..1 for rows 0 (white) to 255 (orange-red).
extern const std::array<std::array<double, 3>, SHADE_TABLE_ROWS> SHADE_TABLE;

// The fill of a shading disk of colour value z: "rgb(r,g,b)". On a diverging scale z runs from
// -1 (white) to 1, otherwise from 0 (white) to 1; values beyond the range saturate. Neighbouring
// table rows are blended linearly.
std::string shade_fill(double z, bool diverging);

}  // namespace morvik::depict
