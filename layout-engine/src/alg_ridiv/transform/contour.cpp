#include "alg_ridiv/transform/contour.hpp"

#include <cmath>

#include "fail.hpp"

namespace morvik::alg_ridiv::transform {

using graph::KVector;

namespace {

constexpr double HALF_PI = 1.5707963267948966;

// The direction from a to b as atan2 of the x difference over the y difference.
double direction(const KVector& a, const KVector& b) { return std::atan2(b.x - a.x, b.y - a.y); }

// The intersection of the lines through a1, a2 and b1, b2; `parallel` when it is not finite.
KVector joint(const KVector& a1, const KVector& a2, const KVector& b1, const KVector& b2, const KVector& parallel) {
    const double d = (a1.x - a2.x) * (b1.y - b2.y) - (a1.y - a2.y) * (b1.x - b2.x);
    const double c1 = a1.x * a2.y - a1.y * a2.x;
    const double c2 = b1.x * b2.y - b1.y * b2.x;
    const KVector p{(c1 * (b1.x - b2.x) - c2 * (a1.x - a2.x)) / d, (c1 * (b1.y - b2.y) - c2 * (a1.y - a2.y)) / d};
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return parallel;
    return p;
}

// The chain of one side: its first point, the joints at the inner points, its last point.
std::vector<KVector> side_chain(const std::vector<KVector>& side) {
    const std::size_t n = side.size() / 2 + 1;
    std::vector<KVector> chain;
    chain.reserve(n);
    chain.push_back(side.front());
    for (std::size_t j = 1; j + 1 < n; ++j) {
        chain.push_back(joint(side[2 * j - 2], side[2 * j - 1], side[2 * j], side[2 * j + 1], side[2 * j - 1]));
    }
    chain.push_back(side.back());
    return chain;
}

}  // namespace

std::vector<KVector> get_contour(const std::vector<KVector>& points, double thickness) {
    if (points.size() < 2) fail("A contour needs at least two points");
    const double h = thickness * 0.5;
    auto off = [h](double phi) { return KVector{std::sin(phi), std::cos(phi)} * h; };
    std::vector<KVector> left;
    std::vector<KVector> right;
    left.reserve(2 * points.size() - 2);
    right.reserve(2 * points.size() - 2);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const double a = direction(points[i], points[i + 1]);
        const double b = direction(points[i + 1], points[i]);
        left.push_back(points[i] + off(a + HALF_PI));
        left.push_back(points[i + 1] + off(b - HALF_PI));
        right.push_back(points[i] + off(a - HALF_PI));
        right.push_back(points[i + 1] + off(b + HALF_PI));
    }
    std::vector<KVector> outline = side_chain(left);
    const std::vector<KVector> right_chain = side_chain(right);
    outline.insert(outline.end(), right_chain.rbegin(), right_chain.rend());
    return outline;
}

}  // namespace morvik::alg_ridiv::transform
