#include "plotdot/plot_dot.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace morvik::plotdot {

namespace {

// Painting order of two disks: -1 when a goes first, 1 when b goes first, 0 when they tie.
// A comparison involving NaN counts as a tie, so this is not a strict weak order.
int paint_order(const ShadeDisk& a, const ShadeDisk& b) {
    const double ma = std::fabs(a.color_z);
    const double mb = std::fabs(b.color_z);
    if (ma < mb) return -1;
    if (ma > mb) return 1;
    if (a.radius_frac < b.radius_frac) return -1;
    if (a.radius_frac > b.radius_frac) return 1;
    return 0;
}

// Bottom-up merge sort by paint_order. std::sort and std::stable_sort require a strict weak
// order and are undefined for a comparator that ties NaN with everything; a merge only ever asks
// "does the right element go strictly before the left one", so it stays well defined (and
// stable: ties keep the left element first) whatever the comparator answers.
void stable_merge_sort(std::vector<ShadeDisk>& items) {
    const std::size_t n = items.size();
    if (n < 2) return;
    std::vector<ShadeDisk> buffer(n);
    std::vector<ShadeDisk>* from = &items;
    std::vector<ShadeDisk>* to = &buffer;
    for (std::size_t width = 1; width < n; width *= 2) {
        for (std::size_t lo = 0; lo < n; lo += 2 * width) {
            const std::size_t mid = std::min(lo + width, n);
            const std::size_t hi = std::min(lo + 2 * width, n);
            std::size_t i = lo;
            std::size_t j = mid;
            std::size_t k = lo;
            while (i < mid && j < hi) {
                if (paint_order((*from)[j], (*from)[i]) < 0) {
                    (*to)[k++] = (*from)[j++];
                } else {
                    (*to)[k++] = (*from)[i++];
                }
            }
            while (i < mid) (*to)[k++] = (*from)[i++];
            while (j < hi) (*to)[k++] = (*from)[j++];
        }
        std::swap(from, to);
        if (width > n / 2) break;
    }
    if (from != &items) items = std::move(*from);
}

}  // namespace

PlotDot::PlotDot(std::size_t levels) {
    const std::size_t n = levels == 0 ? 1 : levels;
    if (n > fractions_.max_size()) throw std::length_error("plot dot level count too large");
    fractions_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        fractions_[i] = static_cast<double>(i + 1) / static_cast<double>(n);
    }
}

std::vector<DotRing> PlotDot::rings(double z) const {
    std::vector<DotRing> out;
    const double a = std::fabs(z);
    if (a < PLOTDOT_MIN_SCORE) return out;
    const std::size_t n = fractions_.size();
    const double f0 = fractions_[0];
    out.push_back({std::sqrt(f0), z});
    for (std::size_t i = 1; i < n; ++i) {
        const double v = (fractions_[i] - 1.0) + a;
        if (!(v >= f0)) continue;
        const double level = fractions_[n - 1 - i];
        out.push_back({std::sqrt(v), z >= 0.0 ? level : -level});
    }
    return out;
}

std::vector<ShadeDisk> PlotDot::disks(std::span<const double> zs,
                                      std::span<const geom::Point> coords) const {
    const std::size_t m = std::min(zs.size(), coords.size());
    std::vector<ShadeDisk> out;
    for (std::size_t j = 0; j < m; ++j) {
        if (std::fabs(zs[j]) < PLOTDOT_MIN_SCORE) continue;
        for (const DotRing& ring : rings(zs[j])) {
            out.push_back({ring.radius, ring.color, coords[j].x, coords[j].y});
        }
    }
    stable_merge_sort(out);
    return out;
}

}  // namespace morvik::plotdot
