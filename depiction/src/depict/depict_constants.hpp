// Sizes and styles shared by the steps of molecule depiction.
#pragma once

#include "face/face_style.hpp"

namespace morvik::depict {

// Every atom label is set in the Regular face at 9 px per em.
inline constexpr font::FaceStyle LABEL_STYLE = font::FaceStyle::REGULAR;
inline constexpr double LABEL_FONT_SIZE = 9.0;

// Bond stroke width per unit of stroke weight (20 × 0.042, not 0.84).
inline constexpr double STROKE_PX = 0.8400000000000001;

}  // namespace morvik::depict
