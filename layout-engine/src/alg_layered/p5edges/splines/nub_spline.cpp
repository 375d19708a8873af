#include "alg_layered/p5edges/splines/nub_spline.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "fail.hpp"

namespace morvik::alg_layered::p5edges::splines {

using morvik::graph::KVector;

namespace {

// Knots closer than this count as one value.
constexpr double KNOT_EPSILON = 1e-6;

// A sequence with a movable gap: inserting at the gap costs O(1), moving the gap costs its distance.
// Knot insertion works from left to right, so the gap follows it and the whole conversion stays
// linear in the length of the control polygon.
template <class T>
class GapBuffer {
public:
    explicit GapBuffer(std::vector<T> all) : left_(std::move(all)) {}

    std::size_t size() const { return left_.size() + right_.size(); }
    std::size_t gap() const { return left_.size(); }
    T& operator[](std::size_t i) {
        return i < left_.size() ? left_[i] : right_[right_.size() - 1 - (i - left_.size())];
    }

    void move_gap(std::size_t position) {
        while (left_.size() > position) {
            right_.push_back(std::move(left_.back()));
            left_.pop_back();
        }
        while (left_.size() < position && !right_.empty()) {
            left_.push_back(std::move(right_.back()));
            right_.pop_back();
        }
    }
    void insert(std::size_t position, T value) {
        move_gap(position);
        left_.push_back(std::move(value));
    }
    std::vector<T> release() {
        move_gap(size());
        return std::move(left_);
    }

private:
    std::vector<T> left_;
    // The elements after the gap, the last one first.
    std::vector<T> right_;
};

bool label_equals(const std::vector<double>& label, GapBuffer<double>& knots, std::size_t first) {
    for (std::size_t j = 0; j < label.size(); ++j) {
        if (label[j] != knots[first + j]) return false;
    }
    return true;
}

// Inserts `w` once, after the knots equal to it (Boehm). Only the runs of `dimension` knot positions
// that hold the new knot can change; each of them keeps the old point whose label it repeats, or gets
// the combination of the two old points around it. The knots are sorted, so the place of `w` is
// found from the gap, where the previous insertion left it.
void insert_knot(std::size_t d, GapBuffer<double>& knots, GapBuffer<PolarCP>& old, double w) {
    std::size_t k = knots.gap();
    while (k > 0 && knots[k - 1] > w) --k;
    while (k < knots.size() && knots[k] <= w) ++k;
    knots.insert(k, w);

    const std::size_t lo = k + 1 >= d ? k + 1 - d : 0;
    const std::size_t hi = std::min(k, old.size());  // last new run holding position k
    std::vector<PolarCP> fresh;
    fresh.reserve(hi - lo + 1);
    for (std::size_t i = lo; i <= hi; ++i) {
        PolarCP cp;
        cp.label.reserve(d);
        for (std::size_t j = 0; j < d; ++j) cp.label.push_back(knots[i + j]);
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
    old.insert(hi, std::move(fresh.back()));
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
    GapBuffer<double> all_knots(std::move(knots));
    GapBuffer<PolarCP> cps(std::move(polar_cps));
    std::size_t pos = d;
    while (pos < all_knots.size() && max_knot - all_knots[pos] > KNOT_EPSILON) {
        const double w = all_knots[pos];
        std::size_t m = 0;
        while (pos + m < all_knots.size() && std::abs(all_knots[pos + m] - w) <= KNOT_EPSILON) ++m;
        for (std::size_t i = m; i < d; ++i) insert_knot(d, all_knots, cps, w);
        pos += std::max(m, d);
    }
    knots = all_knots.release();
    polar_cps = cps.release();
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
