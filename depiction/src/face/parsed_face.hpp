// FreeType access to the embedded faces, for the font and metrics code: only source files include
// this header, so FreeType's headers stay out of the rest of the library.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "face/contour_collector.hpp"
#include "face/face_style.hpp"

namespace morvik::font {

// The parsed face of a style. Each thread opens the four faces from the embedded bytes on
// first use and keeps them until it ends, so no lock guards them and no call parses a face
// again. Aborts if a face does not parse (the embedded faces always do).
FT_Face parsed_face(FaceStyle style);

// Font-wide values as the face's tables give them, in font units.
struct FaceHeader {
    double upem = 0.0;
    double ascent = 0.0;
    double descent = 0.0;
    double line_gap = 0.0;
    std::optional<double> cap_height;  // OS/2 version 2 or later only
    std::optional<double> x_height;
};

FaceHeader face_header(FT_Face face);

// The glyph id of a code point through the face's Unicode character map; absent when the face
// has no glyph for it.
std::optional<FT_UInt> glyph_index(FT_Face face, char32_t ch);

// The horizontal advance of a glyph (hmtx), absent when the face gives none.
std::optional<std::uint16_t> glyph_advance(FT_Face face, FT_UInt glyph);

// The box (xmin, ymin, xmax, ymax) of every point of an outline, control points included.
struct GlyphBox {
    std::int16_t xmin = 0;
    std::int16_t ymin = 0;
    std::int16_t xmax = 0;
    std::int16_t ymax = 0;
};

// Loads the glyph unscaled and unhinted and feeds its outline, contour by contour, to the
// collector (move_to, line_to / quad_to / curve_to, the closing edge, close); with no collector
// the outline is only measured. Returns the box of the points, absent when the glyph has no
// outline (the space, for example).
std::optional<GlyphBox> emit_glyph_outline(FT_Face face, FT_UInt glyph, ContourCollector* sink);

// The glyph's outline as flattened contours in emission order; empty without outline.
std::vector<Contour> outline_glyph(FT_Face face, FT_UInt glyph);

}  // namespace morvik::font
