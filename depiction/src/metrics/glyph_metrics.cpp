/*
 * Gives a character's advance and ink box in one face style, with half an em and no ink when the
 * face lacks the glyph.
 */
#include "metrics/glyph_metrics.hpp"

#include "face/parsed_face.hpp"

namespace morvik::font {

GlyphMetrics glyph_metrics(char32_t ch, FaceStyle style) {
    const FT_Face face = parsed_face(style);
    const std::optional<FT_UInt> glyph = glyph_index(face, ch);
    if (!glyph) {
        return {0.5 * static_cast<double>(face->units_per_EM), std::nullopt};
    }
    GlyphMetrics metrics;
    metrics.advance = static_cast<double>(glyph_advance(face, *glyph).value_or(0));
    // A glyph that yields no box leaves ink unset, so callers must test it before use.
    if (const std::optional<GlyphBox> box = emit_glyph_outline(face, *glyph, nullptr)) {
        metrics.ink = InkBox{static_cast<double>(box->xmin), static_cast<double>(box->ymin),
                             static_cast<double>(box->xmax), static_cast<double>(box->ymax)};
    }
    return metrics;
}

}  // namespace morvik::font
