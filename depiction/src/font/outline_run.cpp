/*
 * Lays UTF-8 text out along one baseline in font units: each glyph's contours are shifted right by
 * the pen, and one even-odd shape is built from them all at the end. Text without ink still
 * returns its advance.
 */
#include "font/outline_run.hpp"

#include <optional>
#include <utility>
#include <vector>

#include "face/parsed_face.hpp"
#include "markup/utf8.hpp"

namespace morvik::font {

EmOutline outline_run_em(std::string_view text, FaceStyle style) {
    if (text.empty()) {
        return {std::nullopt, 0.0};
    }
    const FT_Face face = parsed_face(style);
    const double half_em = 0.5 * static_cast<double>(face->units_per_EM);
    double pen = 0.0;
    std::vector<Contour> contours;
    for (const char32_t ch : markup::utf8_decode(text)) {
        const std::optional<FT_UInt> glyph = glyph_index(face, ch);
        if (!glyph) {
            // A character without a glyph leaves a gap of half an em, 500 units at 1000 per em, so
            // the glyphs after it stay clear of its place.
            pen += half_em;
            continue;
        }
        for (Contour& contour : outline_glyph(face, *glyph)) {
            for (geom::Point& p : contour) {
                p.x += pen;
            }
            contours.push_back(std::move(contour));
        }
        pen += static_cast<double>(glyph_advance(face, *glyph).value_or(0));
    }
    if (contours.empty()) {
        return {std::nullopt, pen};
    }
    geom::ops::Shape shape = geom::ops::Shape::from_contours_evenodd(contours);
    if (shape.is_empty()) {
        return {std::nullopt, pen};
    }
    return {std::move(shape), pen};
}

}  // namespace morvik::font
