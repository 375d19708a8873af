#include "alg_radial/compaction/ray_walk.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "alg_radial/compaction/radius_extension.hpp"

namespace morvik::alg_radial::compaction {

namespace {

constexpr double TWO_53 = 0x1p53;
// The bounds are worked out in extended precision (64-bit significands), whose errors are far
// below a unit in the last place of a double.
using Wide = long double;
// How far the computed v * k may lie from step * cos(angle), relative to it: four roundings (the
// sum of squares, the root, the division, the product) give at most about 4.5 units in the last
// place (2^-53 each); this leaves room for the extended-precision bound.
// (Where long double is no wider than double, the bound's own error is about as large again.)
constexpr Wide CELL_MARGIN = std::numeric_limits<Wide>::digits >= 64 ? 0x1p-50L : 0x1p-47L;

// The binade exponent of a normal double, and 2^e for e in the normal range, without library calls.
int exponent(double v) noexcept {
    return static_cast<int>((std::bit_cast<std::uint64_t>(v) >> 52) & 0x7ff) - 1023;
}
double power_of_two(int e) noexcept {
    return std::bit_cast<double>(static_cast<std::uint64_t>(e + 1023) << 52);
}

bool same_bits(double a, double b) noexcept {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// v / unit as an integer, when v is a multiple of the unit of magnitude at most 2^53 units (the
// inverse of the unit is given: a power of two, so the product is exact).
bool units(double v, double inverse_unit, std::int64_t& out) noexcept {
    const double q = v * inverse_unit;
    if (!(std::fabs(q) <= TWO_53) || std::trunc(q) != q) return false;
    out = static_cast<std::int64_t>(q);
    return true;
}

// The largest n >= 0 with lo <= a + n * d <= hi, for a in [lo, hi] (all in units, |values| <= 2^54).
std::int64_t room(std::int64_t a, std::int64_t d, std::int64_t lo, std::int64_t hi) noexcept {
    if (d > 0) return (hi - a) / d;
    if (d < 0) return (a - lo) / -d;
    return std::int64_t{1} << 40;
}

// One axis of a run along which the coordinate grows by the same increment on every move: the
// top-left coordinate p, half the size, the origin's coordinate and the increment, all multiples of
// a unit: the unit of the centre's binade, or that of p's binade when it is coarser (half the size
// may also be finer, see `set`).
//
// With the centre's unit the coarser, c + v * k rounds to c plus v * k rounded to a multiple of the
// unit, and taking half the size off is exact. With p's unit the coarser, the sum rounds to c's
// finer unit first, and taking half the size off rounds again, to p's unit: as long as v * k stays
// half a centre unit inside the cell of p's unit, both roundings land on the same increment.
struct LinearAxis {
    double unit = 0.0;
    double centre_unit = 0.0;
    bool coarse_p = false;
    // Where v * k must stay for every move to add the increment (exact: sums of powers of two).
    Wide cell_low = 0.0L;
    Wide cell_high = 0.0L;
    std::int64_t centre = 0;  // the centre at the run start, in units
    std::int64_t origin = 0;
    std::int64_t delta = 0;
    // The most moves for which the centre (and p, when its unit is the coarser) stays strictly
    // inside its binade, p and the centre's offset from the origin stay representable and the
    // offset keeps its sign: while they do, every addition and subtraction other than the two
    // roundings above is exact.
    std::int64_t moves = 0;

    bool set(double p, double half_size, double o, double increment) noexcept {
        const double c = p + half_size;
        if (!std::isnormal(c)) return false;
        const int ec = exponent(c);
        if (ec < -300 || ec > 300) return false;
        const int ep = std::isnormal(p) ? exponent(p) : ec;
        if (ep > 300 || ep - ec > 40) return false;
        coarse_p = ep > ec;
        const int e = coarse_p ? ep : ec;
        unit = power_of_two(e - 52);
        centre_unit = power_of_two(ec - 52);
        const std::int64_t ratio = std::int64_t{1} << (e - ec);
        const double inverse = power_of_two(52 - e);
        std::int64_t pu = 0;
        std::int64_t half = 0;
        if (!units(p, inverse, pu) || !units(o, inverse, origin) || !units(increment, inverse, delta)) return false;
        bool fine_half = false;
        if (!units(half_size, inverse, half)) {
            // Half the size finer than the unit: with p and the centre in one binade, adding it
            // rounds to adding it rounded to the unit, and taking it off again rounds back to p
            // plus the increment; not when it lies halfway between two units.
            if (coarse_p || !std::isnormal(p) || ep != ec) return false;
            const double q = half_size * inverse;
            const double nearest = std::nearbyint(q);
            if (!(std::fabs(nearest) <= TWO_53) || std::fabs(q - nearest) == 0.5) return false;
            half = static_cast<std::int64_t>(nearest);
            fine_half = true;
        }
        centre = pu + half;
        if (static_cast<double>(centre) * unit != c) return false;  // p + half rounded
        const Wide half_cell = static_cast<Wide>(unit) / 2.0L - (coarse_p ? static_cast<Wide>(centre_unit) / 2.0L : 0.0L);
        const Wide increment_value = static_cast<Wide>(delta) * static_cast<Wide>(unit);
        cell_low = increment_value - half_cell;
        cell_high = increment_value + half_cell;
        constexpr std::int64_t bottom = std::int64_t{1} << 52;
        constexpr std::int64_t top = std::int64_t{1} << 53;
        // The centre's binade in units, one unit in from both ends.
        const std::int64_t low = bottom / ratio + 1;
        const std::int64_t high = top / ratio - 1;
        if (low > high) return false;
        const std::int64_t v = centre - origin;
        if (std::llabs(v) > top || v == 0) return false;
        moves = centre > 0 ? room(centre, delta, low, high) : room(centre, delta, -high, -low);
        if (coarse_p || fine_half) {
            moves = std::min(moves, pu > 0 ? room(pu, delta, bottom + 1, top - 1) : room(pu, delta, 1 - top, -1 - bottom));
        } else {
            moves = std::min(moves, room(pu, delta, -top, top));
        }
        moves = std::min(moves, v > 0 ? room(v, delta, 1, top) : room(v, delta, -top, -1));
        return moves >= 1;
    }
    // With p's unit the coarser, v * k may instead stay within one cell of the centre's unit
    // around `rounded`, a multiple of it: then the centre gains `rounded` on every move, and p
    // gains it rounded to its own unit. That is the same increment on every move unless it is a
    // tie, which rounds to an even multiple of p's unit; then p stays even after the first move,
    // and the increment is the same on every move if it is even. Takes that cell when the move
    // `at` lies deeper inside it.
    void consider_centre_cell(double rounded, Wide at) noexcept {
        if (!coarse_p) return;
        const double q = rounded / centre_unit;  // a power-of-two scaling: exact
        if (!(std::fabs(q) <= 0x1p53) || std::trunc(q) != q) return;
        const std::int64_t r = static_cast<std::int64_t>(q);
        const std::int64_t ratio = static_cast<std::int64_t>(unit / centre_unit);
        std::int64_t whole = r / ratio;
        std::int64_t rest = r % ratio;
        if (rest < 0) {
            rest += ratio;
            --whole;
        }
        const bool fits = 2 * rest != ratio ? whole + (2 * rest > ratio ? 1 : 0) == delta
                                            : delta % 2 == 0 && (delta == whole || delta == whole + 1);
        if (!fits) return;
        const Wide low = static_cast<Wide>(rounded) - static_cast<Wide>(centre_unit) / 2.0L;
        const Wide high = static_cast<Wide>(rounded) + static_cast<Wide>(centre_unit) / 2.0L;
        if (std::min(at - low, high - at) > std::min(at - cell_low, cell_high - at)) {
            cell_low = low;
            cell_high = high;
        }
    }
    // The centre's offset from the origin after `n` moves.
    double offset(std::int64_t n) const noexcept { return static_cast<double>(centre + n * delta - origin) * unit; }
};

// step * (vx, vy) / |(vx, vy)| (negated for inward moves): the move at a centre offset.
struct ExactMove {
    Wide x, y;
    ExactMove(double step, double vx, double vy, bool inward) noexcept {
        const Wide lx = vx;
        const Wide ly = vy;
        const Wide f = (inward ? -static_cast<Wide>(step) : static_cast<Wide>(step)) / std::sqrt(lx * lx + ly * ly);
        x = lx * f;
        y = ly * f;
    }
};

// Where the computed moves v * k of a linear axis lie while the centre runs along a line inside one
// quadrant, given the exact moves a and b at its ends: between them (the angle seen from the origin
// is monotone along the line), widened by the margin.
struct MoveRange {
    Wide low, high;
    MoveRange(Wide a, Wide b) noexcept {
        const Wide margin = CELL_MARGIN * std::max(std::fabs(a), std::fabs(b));
        low = std::min(a, b) - margin;
        high = std::max(a, b) + margin;
    }
};

// How much further the moves of the axis may spread from `at` (a move at the run start) before
// leaving the rounding cell around the increment; not positive when they already leave it.
Wide cell_slack(const LinearAxis& axis, Wide at) noexcept {
    return std::min(at - axis.cell_low, axis.cell_high - at) - 2.0L * CELL_MARGIN * std::fabs(at);
}

bool inside_cell(const LinearAxis& axis, const MoveRange& range) noexcept {
    return range.low > axis.cell_low && range.high < axis.cell_high;
}

// What one move adds to the centres before they are rounded back to top-left corners.
graph::KVector centre_move(double x, double y, double w, double h, double ox, double oy, double step,
                           bool inward) noexcept {
    const double cx = x + w / 2.0;
    const double cy = y + h / 2.0;
    double mx = cx;
    double my = cy;
    const double vx = cx - ox;
    const double vy = cy - oy;
    const double length = std::sqrt(vx * vx + vy * vy);
    const double k = step / length;
    mx = inward ? mx - vx * k : mx + vx * k;
    my = inward ? my - vy * k : my + vy * k;
    return {mx - cx, my - cy};
}

// The next length to try after a run of `length` moves spread the moves of an axis by `spread`
// beyond a slack of `slack`: the spread grows about linearly with the length.
std::int64_t shorter(std::int64_t length, Wide slack, Wide spread) noexcept {
    if (!(spread > slack) || slack <= 0.0L) return 0;
    const Wide scaled = static_cast<Wide>(length) * (slack / spread) * 0.75L;
    if (!(scaled >= 0.0L)) return 0;
    return std::min(length - 1, static_cast<std::int64_t>(scaled));
}

// The top-left coordinate after one move of a coordinate whose offset from the origin is v, the
// other axis's offset being w (in the order of the sum of squares given by `v_first`).
double moved_coordinate(double p, double half_size, double v, double w, bool v_first, double step,
                        bool inward) noexcept {
    const double length = v_first ? std::sqrt(v * v + w * w) : std::sqrt(w * w + v * v);
    const double k = step / length;
    const double c = p + half_size;
    return (inward ? c - v * k : c + v * k) - half_size;
}

}  // namespace

RayWalk::RayWalk(double x, double y, double w, double h, graph::KVector origin, double step, bool inward,
                 std::uint32_t repeat) noexcept
    : w_(w), h_(h), ox_(origin.x), oy_(origin.y), step_(step), inward_(inward), repeat_(repeat), x_(x), y_(y) {}

bool RayWalk::suits(double x, double y, double w, double h, graph::KVector origin, double step, std::uint32_t repeat,
                    std::int64_t max_moves) noexcept {
    constexpr double LIMIT = 0x1p40;
    for (double v : {x, y, w, h, origin.x, origin.y}) {
        if (!(std::fabs(v) <= LIMIT)) return false;
    }
    // Runs need the origin to be a multiple of the unit of the centre's binade; with a finer one
    // they never are, and single moves cost more one box at a time than moving a whole level.
    for (double v : {origin.x, origin.y}) {
        if (std::trunc(v * 0x1p20) != v * 0x1p20) return false;
    }
    return step >= 1.0 && step <= 0x1p10 && repeat >= 1 && repeat <= (1u << 10) &&
           static_cast<double>(max_moves) * repeat * step <= LIMIT;
}

graph::KVector RayWalk::at(std::int64_t moves) noexcept {
    const std::int64_t n = moves * repeat_;
    if (!still_ && n > end_) extend(n);
    if (still_ || n == start_) return {x_, y_};
    const double m = static_cast<double>(n - start_);
    return {dx_ == 0.0 ? x_ : x_ + m * dx_, dy_ == 0.0 ? y_ : y_ + m * dy_};
}

std::int64_t RayWalk::run_length(std::int64_t reach, double dx, double dy) const noexcept {
    const double hw = w_ / 2.0;
    const double hh = h_ / 2.0;
    if (dx != 0.0 && dy != 0.0) {
        LinearAxis ax;
        LinearAxis ay;
        if (!ax.set(x_, hw, ox_, dx) || !ay.set(y_, hh, oy_, dy)) return 0;
        const double vx0 = ax.offset(0);
        const double vy0 = ay.offset(0);
        const ExactMove first(step_, vx0, vy0, inward_);
        const Wide at_x = first.x;
        const Wide at_y = first.y;
        if (ax.coarse_p || ay.coarse_p) {
            const graph::KVector rounded = centre_move(x_, y_, w_, h_, ox_, oy_, step_, inward_);
            ax.consider_centre_cell(rounded.x, at_x);
            ay.consider_centre_cell(rounded.y, at_y);
        }
        const Wide slack_x = cell_slack(ax, at_x);
        const Wide slack_y = cell_slack(ay, at_y);
        if (slack_x <= 0.0 || slack_y <= 0.0) return 0;
        std::int64_t length = std::min({reach, ax.moves, ay.moves});
        for (int tries = 0; tries < 3 && length >= 2; ++tries) {
            const double vx1 = ax.offset(length - 1);
            const double vy1 = ay.offset(length - 1);
            const ExactMove last(step_, vx1, vy1, inward_);
            const MoveRange rx(at_x, last.x);
            const MoveRange ry(at_y, last.y);
            if (inside_cell(ax, rx) && inside_cell(ay, ry)) return length;
            const Wide spread_x = rx.high - rx.low;
            const Wide spread_y = ry.high - ry.low;
            length = std::min(spread_x > slack_x ? shorter(length, slack_x, spread_x) : length,
                              spread_y > slack_y ? shorter(length, slack_y, spread_y) : length);
        }
        return 0;
    }
    // One coordinate stands still: its offset from the origin is fixed, the other one's grows or
    // shrinks monotonically, and so does the computed v * k of the still one; it stays still when
    // both extremes leave it unchanged.
    const bool x_moves = dx != 0.0;
    const double p = x_moves ? y_ : x_;
    if (p == 0.0) return 0;  // the sign of a zero could change in between
    const double half = x_moves ? hh : hw;
    const double o = x_moves ? oy_ : ox_;
    LinearAxis axis;
    if (!(x_moves ? axis.set(x_, hw, ox_, dx) : axis.set(y_, hh, oy_, dy))) return 0;
    const double still_offset = (p + half) - o;
    const double v0 = axis.offset(0);
    // The move of the moving axis at a given offset of it.
    const auto moving_part = [&](double v) {
        const ExactMove m = x_moves ? ExactMove(step_, v, still_offset, inward_) : ExactMove(step_, still_offset, v, inward_);
        return x_moves ? m.x : m.y;
    };
    const Wide at = moving_part(v0);
    if (axis.coarse_p) {
        const graph::KVector rounded = centre_move(x_, y_, w_, h_, ox_, oy_, step_, inward_);
        axis.consider_centre_cell(x_moves ? rounded.x : rounded.y, at);
    }
    const Wide slack = cell_slack(axis, at);
    if (slack <= 0.0) return 0;
    std::int64_t length = std::min(reach, axis.moves);
    for (int tries = 0; tries < 3 && length >= 2; ++tries) {
        const double v1 = axis.offset(length - 1);
        bool still = true;
        for (double v : {v0, v1}) {
            still = still && same_bits(moved_coordinate(p, half, still_offset, v, !x_moves, step_, inward_), p);
        }
        if (!still) {
            length /= 4;  // the end of the run would move the still coordinate
            continue;
        }
        const MoveRange range(at, moving_part(v1));
        if (inside_cell(axis, range)) return length;
        length = shorter(length, slack, range.high - range.low);
    }
    return 0;
}

void RayWalk::extend(std::int64_t target) noexcept {
    while (!still_ && end_ < target) {
        // Start a new run where the last one ends.
        if (end_ != start_) {
            const double m = static_cast<double>(end_ - start_);
            if (dx_ != 0.0) x_ = x_ + m * dx_;
            if (dy_ != 0.0) y_ = y_ + m * dy_;
            start_ = end_;
        }
        dx_ = 0.0;
        dy_ = 0.0;
        double x = x_;
        double y = y_;
        ++single_moves_;
        if (!step_along_ray(x, y, w_, h_, ox_, oy_, step_, inward_) || (same_bits(x, x_) && same_bits(y, y_))) {
            // On the origin, or a move that changes nothing: every further move is the same.
            still_ = true;
            return;
        }
        if (skip_ > 0) {
            // Shortly after a failed run: single moves, without looking for a run.
            --skip_;
            x_ = x;
            y_ = y;
            start_ = end_ = start_ + 1;
            continue;
        }
        const double dx = x - x_;
        const double dy = y - y_;
        // The angle drifts by about a rounding cell over as many moves as the box is far from the
        // origin: runs start at that length and shorten as the cell's edges demand.
        const double vx = (x_ + w_ / 2.0) - ox_;
        const double vy = (y_ + h_ / 2.0) - oy_;
        const double reach = std::sqrt(vx * vx + vy * vy) / step_;
        std::int64_t length = !(reach >= 2.0) ? 0 : reach >= 0x1p30 ? (std::int64_t{1} << 30) : static_cast<std::int64_t>(reach);
        // A run must reproduce the move just made.
        if (!same_bits(x_ + dx, x) || !same_bits(y_ + dy, y)) length = 0;
        length = run_length(length, dx, dy);
        if (length > 0) {
            dx_ = dx;
            dy_ = dy;
            end_ = start_ + length;
            patience_ = 1;
        } else {
            // Near a cell edge or a binade boundary a run is unlikely on the next few moves either:
            // look again after more and more single moves.
            x_ = x;
            y_ = y;
            start_ = end_ = start_ + 1;
            skip_ = patience_;
            patience_ = std::min(patience_ * 2, 16u);
        }
    }
}

}  // namespace morvik::alg_radial::compaction
