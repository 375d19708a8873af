#include "alg_layered/p5edges/splines/nub_spline.hpp"

#include <cmath>
#include <utility>

#include "fail.hpp"

namespace morvik::alg_layered::p5edges::splines {

using morvik::graph::KVector;

namespace {

// Knots closer than this count as one value.
constexpr double KNOT_EPSILON = 1e-6;

bool label_equals(const std::vector<double>& label, const std::vector<double>& knots, std::size_t first) {
    for (std::size_t j = 0; j < label.size(); ++j) {
        if (label[j] != knots[first + j]) return false;
    }
    return true;
}

// Inserts `w` once, after the knots equal to it (Boehm). Only the runs of `dimension` knot positions
// that hold the new knot can change; each of them keeps the old point whose label it repeats, or gets
// the combination of the two old points around it.
void insert_knot(NubSpline& spline, double w) {
    const std::size_t d = spline.dimension;
    auto& knots = spline.knots;
    std::size_t k = 0;
    while (k < knots.size() && knots[k] <= w) ++k;
    knots.insert(knots.begin() + static_cast<std::ptrdiff_t>(k), w);

    auto& old = spline.polar_cps;
    const std::size_t lo = k + 1 >= d ? k + 1 - d : 0;
    const std::size_t hi = std::min(k, old.size());  // last new run holding position k
    std::vector<PolarCP> fresh;
    fresh.reserve(hi - lo + 1);
    for (std::size_t i = lo; i <= hi; ++i) {
        PolarCP cp;
        cp.label.assign(knots.begin() + static_cast<std::ptrdiff_t>(i),
                        knots.begin() + static_cast<std::ptrdiff_t>(i + d));
        if (i < old.size() && label_equals(old[i].label, knots, i)) {
            cp.point = old[i].point;
        } else if (i >= 1 && label_equals(old[i - 1].label, knots, i)) {
            cp.point = old[i - 1].point;
        } else {
            if (i == 0 || i >= old.size()) fail("NubSpline: knot insertion outside the control polygon");
            const PolarCP& lower = old[i - 1];
            const PolarCP& upper = old[i];
            const double a1 = lower.label.front();
            const double an = upper.label.back();
            const double r = 1.0 / (an - a1);
            cp.point.x = r * ((w - a1) * upper.point.x + lower.point.x * (an - w));
            cp.point.y = r * ((w - a1) * upper.point.y + lower.point.y * (an - w));
        }
        fresh.push_back(std::move(cp));
    }
    // Old points lo .. hi - 1 give way to the hi - lo + 1 new runs.
    for (std::size_t i = lo; i < hi; ++i) old[i] = std::move(fresh[i - lo]);
    old.insert(old.begin() + static_cast<std::ptrdiff_t>(hi), std::move(fresh.back()));
}

}  // namespace

NubSpline NubSpline::new_clamped(std::size_t dimension, std::vector<KVector> points) {
    if (dimension < 1) fail("The dimension must be at least 1!");
    if (points.empty()) fail("At (least dimension + 1) control points are necessary!");
    if (points.size() < dimension + 1) {
        points.insert(points.begin(), dimension + 1 - points.size(), points.front());
    }
    NubSpline spline;
    spline.dimension = dimension;
    const std::size_t n = points.size();
    const std::size_t c = n - dimension;
    spline.knots.reserve(n + dimension - 1);
    spline.knots.assign(dimension, 0.0);
    for (std::size_t k = 1; k < c; ++k) {
        spline.knots.push_back(static_cast<double>(k) / static_cast<double>(c));
    }
    spline.knots.insert(spline.knots.end(), dimension, 1.0);
    if (spline.knots.size() < 2 * dimension) {
        fail("The knot vector must have at least two time the dimension elements.");
    }
    spline.polar_cps.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        PolarCP cp;
        cp.label.assign(spline.knots.begin() + static_cast<std::ptrdiff_t>(i),
                        spline.knots.begin() + static_cast<std::ptrdiff_t>(i + dimension));
        cp.point = points[i];
        spline.polar_cps.push_back(std::move(cp));
    }
    return spline;
}

void NubSpline::to_bezier() {
    const std::size_t d = dimension;
    std::size_t pos = d;
    while (pos < knots.size() && max_knot - knots[pos] > KNOT_EPSILON) {
        const double w = knots[pos];
        std::size_t m = 0;
        while (pos + m < knots.size() && std::abs(knots[pos + m] - w) <= KNOT_EPSILON) ++m;
        for (std::size_t i = m; i < d; ++i) insert_knot(*this, w);
        pos += std::max(m, d);
    }
    bezier = true;
}

std::vector<KVector> NubSpline::get_bezier_cp() {
    if (!bezier) to_bezier();
    std::vector<KVector> out;
    if (polar_cps.size() > 1) out.reserve(polar_cps.size() - 1);
    for (std::size_t i = 1; i < polar_cps.size(); ++i) out.push_back(polar_cps[i].point);
    return out;
}

}  // namespace morvik::alg_layered::p5edges::splines
