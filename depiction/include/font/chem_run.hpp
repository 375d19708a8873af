// Runs of chemical glyphs outlined with their subscripts and superscripts in place, and placed
// in drawing coordinates.
#pragma once

#include <optional>
#include <string_view>

#include "face/chem_glyph.hpp"
#include "font/em_outline.hpp"
#include "face/face_style.hpp"
#include "geom/ops/shape.hpp"

namespace morvik::font {

// Font units, y up, pen from x = 0. Subscripts drop by 0.33 and superscripts rise by 0.5 of the
// cap height of the first glyph's face; a normal '*' is drawn as a star.
EmOutline outline_chem_run_em(const GlyphList& glyphs);

// The advance of outline_chem_run_em without building the outline.
double chem_run_advance_em(const GlyphList& glyphs);

// The run in drawing coordinates (y down) at font_size pixels per em, with (x, y) the anchor
// point on the baseline: "end" ends the run at x, "left" and "start" start it there, any other
// anchor centres it. `style` gives the em size. Absent when the run has no ink.
std::optional<geom::ops::Shape> compile_chem_shapes(const GlyphList& glyphs, std::string_view anchor,
                                                    FaceStyle style, double x, double y,
                                                    double font_size);

// Plain UTF-8 text (no markup) drawn like compile_chem_shapes, every glyph normal in `style`.
std::optional<geom::ops::Shape> compile_text_shapes(std::string_view text, std::string_view anchor,
                                                    FaceStyle style, double x, double y,
                                                    double font_size);

}  // namespace morvik::font
