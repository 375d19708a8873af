#include "alg_common/ruvmath/rect_intersects_line.hpp"

#include <cmath>

namespace morvik::alg_common::ruvmath {

namespace {

constexpr double TOLERANCE = 1e-5;

// Strictly between 0 and 1, and not within the tolerance of either.
bool strictly_inside(double v) { return v > 0.0 && std::abs(v) > TOLERANCE && v < 1.0 && std::abs(v - 1.0) > TOLERANCE; }

// Whether the segment from (x1, y1) along d crosses the edge from p along e.
bool crosses(double x1, double y1, double dx, double dy, double px, double py, double ex, double ey) {
    const double qx = px - x1;
    const double qy = py - y1;
    const double det = dx * ey - dy * ex;
    if (det == 0.0 || std::abs(det) <= TOLERANCE) return false;
    const double k = 1.0 / det;
    const double s = (ey * qx - ex * qy) * k;
    const double t = -(qy * dx - qx * dy) * k;
    return strictly_inside(s) && strictly_inside(t);
}

}  // namespace

bool rect_intersects_line(const graph::RuvRectangle& rectangle, double x1, double y1, double x2, double y2) {
    const double x = rectangle.x;
    const double y = rectangle.y;
    const double r = x + rectangle.width;
    const double b = y + rectangle.height;
    if (x1 > x && x1 < r && y1 > y && y1 < b && y2 > y && x2 > x && x2 < r && y2 < b) return false;
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    return crosses(x1, y1, dx, dy, x, y, r - x, 0.0) ||  // top
           crosses(x1, y1, dx, dy, r, y, 0.0, b - y) ||  // right
           crosses(x1, y1, dx, dy, r, b, x - r, 0.0) ||  // bottom
           crosses(x1, y1, dx, dy, x, b, 0.0, y - b);    // left
}

}  // namespace morvik::alg_common::ruvmath
