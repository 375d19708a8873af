#include "geom/ops/ring_on_grid.hpp"

#include <array>
#include <cmath>
#include <cstddef>

#include "geom/ops/double_exact.hpp"
#include "geom/ops/grid_exact.hpp"

namespace morvik::geom::ops {
namespace {

using double_exact::two_product;
using double_exact::two_sum;

// The exact sum of the terms as a nonoverlapping expansion, smallest component first; its sign
// is that of its largest nonzero component.
int sign_of_sum(std::span<const double> terms) {
    std::array<double, 32> expansion{};
    std::size_t length = 0;
    for (double term : terms) {
        // Adds the term to the expansion, dropping zero components.
        std::size_t kept = 0;
        double carry = term;
        for (std::size_t i = 0; i < length; ++i) {
            double sum = 0.0;
            double error = 0.0;
            two_sum(carry, expansion[i], sum, error);
            if (error != 0.0) expansion[kept++] = error;
            carry = sum;
        }
        if (carry != 0.0) expansion[kept++] = carry;
        length = kept;
    }
    for (std::size_t i = length; i > 0; --i) {
        if (expansion[i - 1] != 0.0) return expansion[i - 1] > 0.0 ? 1 : -1;
    }
    return 0;
}

// True when the ring's own area is surely positive (for an exterior) or negative (for a hole):
// the shoelace sum relative to its first point, beyond a bound on its rounding.
bool surely_turned(std::span<const Point> ring, bool exterior) {
    const Point& o = ring.front();
    double sum = 0.0;
    double size = 0.0;
    for (std::size_t i = 0, prev = ring.size() - 1; i < ring.size(); prev = i++) {
        const double ax = ring[prev].x - o.x;
        const double ay = ring[prev].y - o.y;
        const double bx = ring[i].x - o.x;
        const double by = ring[i].y - o.y;
        const double left = ax * by;
        const double right = bx * ay;
        sum += left - right;
        size += std::fabs(left) + std::fabs(right);
    }
    const double bound = static_cast<double>(ring.size() + 2) * 0x1p-50 * size;
    return exterior ? sum > bound : sum < -bound;
}

}  // namespace

int exact_turn(const Point& a, const Point& b, const Point& c) {
    const double dx1 = b.x - a.x;
    const double dy1 = b.y - a.y;
    const double dx2 = c.x - b.x;
    const double dy2 = c.y - b.y;
    const double left = dx1 * dy2;
    const double right = dy1 * dx2;
    const double det = left - right;
    // Each difference and product is off by at most one rounding, the subtraction by one more:
    // well within 8 units of the last place of |left| + |right|.
    const double bound = 0x1p-50 * (std::fabs(left) + std::fabs(right));
    if (std::fabs(det) > bound && std::isnormal(bound)) return det > 0.0 ? 1 : -1;
    // Exactly: each difference as a rounded part and its error, the products of those parts
    // exactly, and their sum.
    double d[4][2];
    two_sum(b.x, -a.x, d[0][0], d[0][1]);
    two_sum(b.y, -a.y, d[1][0], d[1][1]);
    two_sum(c.x, -b.x, d[2][0], d[2][1]);
    two_sum(c.y, -b.y, d[3][0], d[3][1]);
    std::array<double, 16> terms{};
    std::size_t n = 0;
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            two_product(d[0][i], d[3][j], terms[n], terms[n + 1]);
            n += 2;
            two_product(-d[1][i], d[2][j], terms[n], terms[n + 1]);
            n += 2;
        }
    }
    return sign_of_sum(terms);
}

bool lost_on_grid(std::span<const Point> ring, const ClipperLib::Path& path, bool exterior) {
    const __int128 area = grid_exact::twice_area(path);
    // A ring that has no area of its own (a point, a line) is left as it is.
    if (exterior ? area <= 0 : area >= 0) return surely_turned(ring, exterior);
    const std::size_t n = path.size();
    for (std::size_t j = 0; j < n; ++j) {
        const std::size_t i = j == 0 ? n - 1 : j - 1;
        const std::size_t k = j + 1 == n ? 0 : j + 1;
        const ClipperLib::IntPoint& g0 = path[i];
        const ClipperLib::IntPoint& g1 = path[j];
        const ClipperLib::IntPoint& g2 = path[k];
        // Only a turn by more than a right angle (on the grid or in the ring) can send an arc
        // round the wrong side; gentler ones that flip move the outline by a step at most.
        const __int128 grid_dot =
            (static_cast<__int128>(g1.X) - g0.X) * (static_cast<__int128>(g2.X) - g1.X) +
            (static_cast<__int128>(g1.Y) - g0.Y) * (static_cast<__int128>(g2.Y) - g1.Y);
        const double dot = (ring[j].x - ring[i].x) * (ring[k].x - ring[j].x) +
                           (ring[j].y - ring[i].y) * (ring[k].y - ring[j].y);
        if (grid_dot >= 0 && !(dot < 0.0)) continue;
        if (grid_exact::orientation(g0, g1, g2) != exact_turn(ring[i], ring[j], ring[k])) return true;
    }
    return false;
}

}  // namespace morvik::geom::ops
