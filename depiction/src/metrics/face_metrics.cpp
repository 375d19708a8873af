#include "metrics/face_metrics.hpp"

#include <array>
#include <cstddef>
#include <mutex>
#include <optional>
#include <vector>

#include "face/parsed_face.hpp"
#include "geom/ops/shape.hpp"
#include "metrics/glyph_metrics.hpp"

namespace morvik::font {

namespace {

// Stem width used when 'H' cannot be measured.
constexpr double DEFAULT_STEM_EM = 0.0933;

// Width of the left stem of 'H' three quarters of the way up its ink, per em.
double measure_stem_em(FT_Face face, double upem) {
    const std::optional<FT_UInt> glyph = glyph_index(face, U'H');
    if (!glyph) {
        return DEFAULT_STEM_EM;
    }
    const std::vector<Contour> contours = outline_glyph(face, *glyph);
    if (contours.empty()) {
        return DEFAULT_STEM_EM;
    }
    const geom::ops::Shape shape = geom::ops::Shape::from_contours_evenodd(contours);
    const std::optional<geom::ops::Bounds> bounds = shape.bounds();
    if (!bounds) {
        return DEFAULT_STEM_EM;
    }
    const double span = shape.horizontal_span_at((bounds->ymax - bounds->ymin) * 0.75 + bounds->ymin);
    if (span > 0.0) {
        return span / upem;
    }
    return DEFAULT_STEM_EM;
}

// A height from the OS/2 table, or the top of the ink of a fallback glyph.
double height_or_ink_top(std::optional<double> table_value, char32_t fallback, FaceStyle style) {
    const double value = table_value.value_or(0.0);
    if (value > 0.0) {
        return value;
    }
    const GlyphMetrics metrics = glyph_metrics(fallback, style);
    return metrics.ink ? metrics.ink->ymax : 0.0;
}

}  // namespace

FaceMetrics measure_face_metrics(FaceStyle style) {
    const FT_Face face = parsed_face(style);
    const FaceHeader header = face_header(face);
    FaceMetrics metrics;
    metrics.upem = header.upem;
    metrics.ascent = header.ascent;
    metrics.descent = header.descent;
    metrics.line_gap = header.line_gap;
    metrics.cap_height = height_or_ink_top(header.cap_height, U'H', style);
    metrics.x_height = height_or_ink_top(header.x_height, U'x', style);
    metrics.stem_em = measure_stem_em(face, header.upem);
    return metrics;
}

const FaceMetrics& face_metrics(FaceStyle style) {
    static std::array<std::once_flag, FACE_STYLE_COUNT> once;
    static std::array<FaceMetrics, FACE_STYLE_COUNT> stored;
    const std::size_t index = static_cast<std::size_t>(style) & 3U;
    std::call_once(once[index], [&] { stored[index] = measure_face_metrics(style); });
    return stored[index];
}

}  // namespace morvik::font
