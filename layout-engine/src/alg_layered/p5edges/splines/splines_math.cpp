/*
 * Samples points on a Bezier curve of any degree and tells whether a line segment crosses the
 * border of a rectangle. The two jobs are independent and keep no state; the curve is summed from
 * weighted control points, and the border test checks the four sides one by one.
 */
#include "alg_layered/p5edges/splines/splines_math.hpp"

#include <array>
#include <cmath>
#include <cstdint>

namespace morvik::alg_layered::p5edges::splines_math {

using morvik::graph::KVector;

namespace {

// 0! .. 20!, exact as integers.
constexpr std::array<std::int64_t, 21> FACTORIALS = [] {
    // The table stops at 20! because 21! no longer fits into a signed 64-bit integer.
    std::array<std::int64_t, 21> f{};
    f[0] = 1;
    for (std::size_t i = 1; i < f.size(); ++i) f[i] = f[i - 1] * static_cast<std::int64_t>(i);
    return f;
}();

// Expects j <= n, as n - j would wrap around otherwise. For n = 3 and j = 1 it gives 6 / (1 * 2) =
// 3.
double binomial(std::size_t n, std::size_t j) {
    if (j == 0 || j == n) return 1.0;
    if (n < FACTORIALS.size()) {
        return static_cast<double>(FACTORIALS[n]) /
               (static_cast<double>(FACTORIALS[j]) * static_cast<double>(FACTORIALS[n - j]));
    }
    // Beyond 20! the product form, never requested by the router.
    double c = 1.0;
    for (std::size_t i = 1; i <= j; ++i) c = c * static_cast<double>(n - j + i) / static_cast<double>(i);
    return c;
}

// Squares the base once per exponent bit. An exponent of 0 gives 1 even for base 0, which the
// curve's end at t = 1 depends on.
double int_pow(double base, std::size_t exponent) {
    double result = 1.0;
    while (exponent != 0) {
        if (exponent & 1U) result *= base;
        base *= base;
        exponent >>= 1U;
    }
    return result;
}

// Whether the side from q to q + e is crossed by the segment from p1 in direction f.
bool crosses_side(const KVector& p1, const KVector& f, const KVector& q, const KVector& e) {
    constexpr double EPSILON = 1e-5;
    // Solves p1 + s * f = q + u * e by cross products. A denominator near 0 means parallel
    // directions, which count as not crossing.
    const double denominator = f.x * e.y - f.y * e.x;
    if (denominator == 0.0 || std::abs(denominator) <= EPSILON) return false;
    const double r = 1.0 / denominator;
    const double dx = q.x - p1.x;
    const double dy = q.y - p1.y;
    const double s = (dx * e.y - dy * e.x) * r;
    const double u = (dx * f.y - dy * f.x) * r;
    const auto strictly_inside_unit = [](double v) {
        return v > 0.0 && std::abs(v) > EPSILON && v < 1.0 && std::abs(1.0 - v) > EPSILON;
    };
    // Meeting either segment just at its end does not count.
    return strictly_inside_unit(s) && strictly_inside_unit(u);
}

}  // namespace

// Returns count points at even steps of t, without the curve's start: a count of 4 samples 0.25,
// 0.5, 0.75 and 1. No control points or a count below 1 give an empty result.
std::vector<KVector> approximate_bezier_segment(std::int32_t count, const std::vector<KVector>& points) {
    std::vector<KVector> out;
    if (count < 1 || points.empty()) return out;
    out.reserve(static_cast<std::size_t>(count));
    const std::size_t n = points.size() - 1;
    const double step = 1.0 / static_cast<double>(count);
    double t = 0.0;
    for (std::int32_t i = 0; i < count; ++i) {
        t += step;
        KVector p{0.0, 0.0};
        for (std::size_t j = 0; j <= n; ++j) {
            const double factor = binomial(n, j) * int_pow(1.0 - t, n - j) * int_pow(t, j);
            p.x += factor * points[j].x;
            p.y += factor * points[j].y;
        }
        out.push_back(p);
    }
    return out;
}

bool rect_intersects_line(const morvik::graph::RuvRectangle& rect, double x1, double y1, double x2, double y2) {
    const auto strictly_inside = [&](double x, double y) {
        return x > rect.x && x < rect.x + rect.width && y > rect.y && y < rect.y + rect.height;
    };
    // A line wholly inside the rectangle meets no side.
    if (strictly_inside(x1, y1) && strictly_inside(x2, y2)) return false;
    const KVector p1{x1, y1};
    const KVector f{x2 - x1, y2 - y1};
    const double right = rect.x + rect.width;
    const double bottom = rect.y + rect.height;
    const std::array<std::array<KVector, 2>, 4> sides{{
        {{{rect.x, rect.y}, {right - rect.x, 0.0}}},
        {{{right, rect.y}, {0.0, bottom - rect.y}}},
        {{{right, bottom}, {rect.x - right, 0.0}}},
        {{{rect.x, bottom}, {0.0, rect.y - bottom}}},
    }};
    for (const auto& [q, e] : sides) {
        if (crosses_side(p1, f, q, e)) return true;
    }
    return false;
}

}  // namespace morvik::alg_layered::p5edges::splines_math
