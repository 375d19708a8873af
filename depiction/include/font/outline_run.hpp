// Plain text outlined glyph by glyph from an embedded face.
#pragma once

#include <string_view>

#include "font/em_outline.hpp"
#include "face/face_style.hpp"

namespace morvik::font {

// Outlines a UTF-8 text in font units: each glyph at the pen, all contours overlaid at once
// under the even-odd rule (where the ink of two glyphs overlaps it cancels). A character without
// glyph draws nothing and advances half an em. The glyph cache is not used.
EmOutline outline_run_em(std::string_view text, FaceStyle style);

}  // namespace morvik::font
