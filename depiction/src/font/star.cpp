/*
 * Builds the star from the cap height of the face alone, without loading a glyph. The outline
 * takes its advance from the same function that callers use to measure, so both agree.
 */
#include "font/star.hpp"

#include <cmath>
#include <numbers>

#include "metrics/face_metrics.hpp"

namespace morvik::font {

double star_advance_em(FaceStyle style) {
    const double cap = face_metrics(style).cap_height;
    return cap * 0.12 + cap + cap;
}

EmOutline outline_star_em(FaceStyle style) {
    const double cap = face_metrics(style).cap_height;
    const double advance = star_advance_em(style);
    const double outer = (cap + cap) * 0.5;
    const double inner = outer * 0.38;
    const double cx = advance * 0.5;
    const double cy = cap * 0.5;
    geom::Ring ring;
    ring.reserve(10);
    for (int i = 0; i < 10; ++i) {
        // Steps of 36 degrees from -90: even points lie on the outer radius, odd ones on the
        // inner, so point 1 is an inner point at -54 degrees.
        const double angle = -std::numbers::pi / 2.0 + i * std::numbers::pi / 5.0;
        const double radius = i % 2 == 0 ? outer : inner;
        ring.push_back({cx + radius * std::cos(angle), cy + radius * std::sin(angle)});
    }
    return {geom::ops::Shape::from_ring(ring), advance};
}

}  // namespace morvik::font
