#include "font/chem_run.hpp"

#include <algorithm>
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

// Inked glyphs are merged one by one into the run's outline. Each merge sweeps the whole outline
// so far, so merging glyph by glyph takes time quadratic in the run's length: only runs up to
// this many inked glyphs (every real label) are merged that way.
constexpr std::size_t GLYPHS_MERGED_IN_TURN = 64;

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

// The outline of a longer run, covering the same region. Glyphs whose horizontal extents overlap,
// directly or through other glyphs, form a cluster, merged pairwise in reading order; clusters
// cannot touch, so their polygons are put side by side without a merge. A run of separate
// glyphs thus costs time linear in its length.
geom::ops::Shape merge_by_clusters(std::vector<geom::ops::Shape> pieces) {
    struct Extent {
        double xmin;
        double xmax;
        std::size_t piece;
    };
    std::vector<Extent> extents;
    extents.reserve(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const geom::ops::Bounds box = *pieces[i].bounds();  // pieces are never empty
        extents.push_back({box.xmin, box.xmax, i});
    }
    // Coordinates are finite here, so this is a strict weak order; reading order breaks ties.
    std::stable_sort(extents.begin(), extents.end(),
                     [](const Extent& a, const Extent& b) { return a.xmin < b.xmin; });
    std::vector<geom::ops::Polygon> polygons;
    std::size_t first = 0;
    while (first < extents.size()) {
        std::size_t end = first + 1;
        double reach = extents[first].xmax;
        while (end < extents.size() && extents[end].xmin <= reach) {
            reach = std::max(reach, extents[end].xmax);
            ++end;
        }
        std::vector<std::size_t> members;
        members.reserve(end - first);
        for (std::size_t k = first; k < end; ++k) {
            members.push_back(extents[k].piece);
        }
        std::sort(members.begin(), members.end());
        std::vector<geom::ops::Shape> cluster;
        cluster.reserve(members.size());
        for (const std::size_t i : members) {
            cluster.push_back(std::move(pieces[i]));
        }
        const geom::ops::Shape merged = union_pairwise(std::move(cluster));
        polygons.insert(polygons.end(), merged.polygons().begin(), merged.polygons().end());
        first = end;
    }
    return geom::ops::Shape(std::move(polygons));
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
    std::vector<geom::ops::Shape> pieces;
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
            pieces.push_back(piece.shape->translate(pen, shift));
        }
        pen += piece.advance;
    }
    if (pieces.empty()) {
        return {std::nullopt, pen};
    }
    if (pieces.size() > GLYPHS_MERGED_IN_TURN) {
        return {merge_by_clusters(std::move(pieces)), pen};
    }
    geom::ops::Shape accumulated = std::move(pieces.front());
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        accumulated = accumulated.union_(pieces[i]);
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
    geom::ops::Shape placed;
    if (glyphs.size() <= GLYPHS_MERGED_IN_TURN) {
        placed = run.shape->scale(k, -k, 0.0, 0.0).translate(x0, y);
    } else {
        // One normalisation of a long run would sweep all of it at once, in time that grows with
        // the run's length times its width; its polygons do not overlap, so each is normalised
        // on its own.
        std::vector<geom::ops::Polygon> polygons;
        for (const geom::ops::Polygon& polygon : run.shape->polygons()) {
            const geom::ops::Shape scaled =
                geom::ops::Shape(std::vector<geom::ops::Polygon>{polygon}).scale(k, -k, 0.0, 0.0);
            polygons.insert(polygons.end(), scaled.polygons().begin(), scaled.polygons().end());
        }
        placed = geom::ops::Shape(std::move(polygons)).translate(x0, y);
    }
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
