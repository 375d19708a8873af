#include "font/chem_run.hpp"

#include <utility>

#include "font/script_cache.hpp"
#include "font/star.hpp"
#include "markup/utf8.hpp"
#include "metrics/face_metrics.hpp"

namespace morvik::font {

namespace {

bool is_star(const ChemGlyph& glyph) {
    return glyph.ch == U'*' && glyph.role == ScriptRole::NORMAL;
}

}  // namespace

EmOutline outline_chem_run_em(const GlyphList& glyphs) {
    if (glyphs.empty()) {
        return {std::nullopt, 0.0};
    }
    if (glyphs.size() == 1 && is_star(glyphs.front())) {
        EmOutline star = outline_star_em(glyphs.front().style);
        if (star.shape && star.shape->is_empty()) {
            star.shape.reset();
        }
        return star;
    }
    const FaceMetrics& metrics = face_metrics(glyphs.front().style);
    const double subscript_shift = -0.33 * metrics.cap_height;
    const double superscript_shift = metrics.cap_height * 0.5;
    double pen = 0.0;
    std::optional<geom::ops::Shape> accumulated;
    for (const ChemGlyph& glyph : glyphs) {
        EmOutline piece;
        double shift = 0.0;
        if (is_star(glyph)) {
            piece = outline_star_em(glyph.style);
        } else {
            piece = outline_glyph_em(glyph.ch, glyph.style, glyph.role);
            if (glyph.role == ScriptRole::SUBSCRIPT) {
                shift = subscript_shift;
            } else if (glyph.role == ScriptRole::SUPERSCRIPT) {
                shift = superscript_shift;
            }
        }
        if (piece.shape && !piece.shape->is_empty()) {
            geom::ops::Shape moved = piece.shape->translate(pen, shift);
            if (accumulated) {
                accumulated = accumulated->union_(moved);
            } else {
                accumulated = std::move(moved);
            }
        }
        pen += piece.advance;
    }
    return {std::move(accumulated), pen};
}

double chem_run_advance_em(const GlyphList& glyphs) {
    if (glyphs.size() == 1 && is_star(glyphs.front())) {
        return star_advance_em(glyphs.front().style);
    }
    double pen = 0.0;
    for (const ChemGlyph& glyph : glyphs) {
        pen += is_star(glyph) ? star_advance_em(glyph.style)
                              : outline_glyph_em(glyph.ch, glyph.style, glyph.role).advance;
    }
    return pen;
}

std::optional<geom::ops::Shape> compile_chem_shapes(const GlyphList& glyphs, std::string_view anchor,
                                                    FaceStyle style, double x, double y,
                                                    double font_size) {
    if (glyphs.empty()) {
        return std::nullopt;
    }
    const double k = font_size / face_metrics(style).upem;
    EmOutline run = outline_chem_run_em(glyphs);
    const double width = run.advance * k;
    double x0 = x + width * -0.5;
    if (anchor == "end") {
        x0 = x - width;
    } else if (anchor == "left" || anchor == "start") {
        x0 = x;
    }
    if (!run.shape) {
        return std::nullopt;
    }
    geom::ops::Shape placed = run.shape->scale(k, -k, 0.0, 0.0).translate(x0, y);
    if (placed.is_empty()) {
        return std::nullopt;
    }
    return placed;
}

std::optional<geom::ops::Shape> compile_text_shapes(std::string_view text, std::string_view anchor,
                                                    FaceStyle style, double x, double y,
                                                    double font_size) {
    if (text.empty()) {
        return std::nullopt;
    }
    GlyphList glyphs;
    for (const char32_t ch : markup::utf8_decode(text)) {
        glyphs.push_back({ch, ScriptRole::NORMAL, style});
    }
    return compile_chem_shapes(glyphs, anchor, style, x, y, font_size);
}

}  // namespace morvik::font
