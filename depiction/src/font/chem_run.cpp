#include "font/chem_run.hpp"

#include <cstddef>
#include <utility>
#include <vector>

#include "font/script_cache.hpp"
#include "font/star.hpp"
#include "markup/utf8.hpp"
#include "metrics/face_metrics.hpp"

namespace morvik::font {

namespace {

bool is_star(const ChemGlyph& glyph) {
    return glyph.ch == U'*' && glyph.role == ScriptRole::NORMAL;
}

// Inked glyphs are merged one by one into the run's outline. Each merge costs time in the size
// of the outline so far, so a long run would take time quadratic in its length: runs are merged
// in groups of this many inked glyphs, and the groups' outlines pairwise. Runs up to this length
// (every real label) are merged strictly glyph by glyph.
constexpr std::size_t GLYPHS_PER_GROUP = 64;

// Unions the outlines pairwise, neighbours first, until one remains.
geom::ops::Shape union_pairwise(std::vector<geom::ops::Shape> outlines) {
    while (outlines.size() > 1) {
        std::vector<geom::ops::Shape> merged;
        merged.reserve((outlines.size() + 1) / 2);
        for (std::size_t i = 0; i + 1 < outlines.size(); i += 2) {
            merged.push_back(outlines[i].union_(outlines[i + 1]));
        }
        if (outlines.size() % 2 == 1) {
            merged.push_back(std::move(outlines.back()));
        }
        outlines = std::move(merged);
    }
    return std::move(outlines.front());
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
    std::vector<geom::ops::Shape> groups;
    std::optional<geom::ops::Shape> accumulated;
    std::size_t in_group = 0;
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
            if (++in_group == GLYPHS_PER_GROUP) {
                groups.push_back(std::move(*accumulated));
                accumulated.reset();
                in_group = 0;
            }
        }
        pen += piece.advance;
    }
    if (groups.empty()) {
        return {std::move(accumulated), pen};
    }
    if (accumulated) {
        groups.push_back(std::move(*accumulated));
    }
    return {union_pairwise(std::move(groups)), pen};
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
