// The five-pointed star that stands for an asterisk in chemical text.
#pragma once

#include "font/em_outline.hpp"
#include "face/face_style.hpp"

namespace morvik::font {

// A star of outer radius C (the face's cap height) and inner radius 0.38·C, centred at
// (advance / 2, C / 2), with advance 2.12·C; its first point is the outer point below the centre
// in font units (the top once drawn y-down). Font units.
EmOutline outline_star_em(FaceStyle style);

// The star's advance alone, 2.12 times the cap height (font units).
double star_advance_em(FaceStyle style);

}  // namespace morvik::font
