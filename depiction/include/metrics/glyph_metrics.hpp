// Advance and ink box of one glyph of an embedded face.
#pragma once

#include <optional>

#include "face/face_style.hpp"

namespace morvik::font {

// The box of a glyph's outline points (control points included), font units, y up.
struct InkBox {
    double xmin = 0.0;
    double ymin = 0.0;
    double xmax = 0.0;
    double ymax = 0.0;

    friend bool operator==(const InkBox&, const InkBox&) = default;
};

struct GlyphMetrics {
    double advance = 0.0;       // font units
    std::optional<InkBox> ink;  // absent when the glyph has no outline or no glyph exists

    friend bool operator==(const GlyphMetrics&, const GlyphMetrics&) = default;
};

// A character without glyph advances by half an em and has no ink.
GlyphMetrics glyph_metrics(char32_t ch, FaceStyle style);

}  // namespace morvik::font
