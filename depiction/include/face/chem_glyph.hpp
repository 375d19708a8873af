// One glyph of chemical text: a character, its vertical role and its face.
#pragma once

#include <vector>

#include "face/face_style.hpp"

namespace morvik::font {

struct ChemGlyph {
    char32_t ch = 0;
    ScriptRole role = ScriptRole::NORMAL;
    FaceStyle style = FaceStyle::REGULAR;

    friend bool operator==(const ChemGlyph&, const ChemGlyph&) = default;
};

// Glyphs in reading order.
using GlyphList = std::vector<ChemGlyph>;

}  // namespace morvik::font
