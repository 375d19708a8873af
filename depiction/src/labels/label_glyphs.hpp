// Glyph lists of the pieces of an atom label.
#pragma once

#include <cstdint>
#include <string_view>

#include "face/chem_glyph.hpp"
#include "face/face_style.hpp"
#include "labels/label_parts.hpp"

namespace morvik::labels {

// The markup of a label piece read in the label's face (math off).
font::GlyphList parse_label_markup(std::string_view text, font::FaceStyle style);

// "H" → H; "H3" → H and a subscript 3; "H0" → nothing; "Hx" → H.
font::GlyphList h_travel_glyphs(std::string_view traveling, font::FaceStyle style);

// Superscript sign, preceded by the magnitude when it is not 1; 0 gives no glyphs.
font::GlyphList charge_glyphs(std::int32_t charge, font::FaceStyle style);

// Central symbol, hydrogens, charge; reversed (charge, hydrogens, symbol) for west.
font::GlyphList glyphs_for_side(const LabelParts& parts, AtomLabelSide side,
                                font::FaceStyle style);

}  // namespace morvik::labels
