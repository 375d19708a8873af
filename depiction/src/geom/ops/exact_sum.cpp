#include "geom/ops/exact_sum.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <utility>

#include "fail.hpp"

namespace morvik::geom::ops::exact_sum {
namespace {

constexpr std::uint64_t FRACTION_BITS = (std::uint64_t{1} << 52) - 1;
constexpr std::uint64_t HIDDEN_BIT = std::uint64_t{1} << 52;
constexpr unsigned NOT_FINITE = 0x7ff;
constexpr std::uint64_t EXPONENT_BITS = std::uint64_t{0x7ff} << 52;
constexpr std::uint64_t EXPONENT_ONE = std::uint64_t{1} << 52;

// The exponents of the lowest mantissa bit of a product of doubles: from 2 * -1074 to 2 * 971.
constexpr int MIN_EXPONENT = -2148;
constexpr int MAX_EXPONENT = 1942;
// Bits from 2^MIN_EXPONENT up: a term below 2^128 at MAX_EXPONENT, and 64 bits more for carries
// (no sum has 2^64 terms).
constexpr std::size_t LIMBS = WIDE_LIMBS;
static_assert(LIMBS * 64 >= (MAX_EXPONENT - MIN_EXPONENT) + 128 + 64);
// Points of one ring summed in one 128-bit total on the common step (see
// twice_area_on_common_step): each term is below 2^109 in magnitude.
constexpr std::size_t CHUNK = std::size_t{1} << 17;

using Limbs = std::array<std::uint64_t, LIMBS>;

// |v| = mantissa * 2^exponent.
struct Decoded {
    std::uint64_t mantissa = 0;
    int exponent = 0;
    bool negative = false;
};

// False when v is not finite.
bool decode(double v, Decoded& out) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    const auto field = static_cast<unsigned>((bits >> 52) & 0x7ff);
    if (field == NOT_FINITE) return false;
    out.mantissa = (bits & FRACTION_BITS) | (field != 0 ? HIDDEN_BIT : 0);
    out.exponent = field != 0 ? static_cast<int>(field) - 1075 : -1074;
    out.negative = (bits >> 63) != 0;
    return true;
}

// Bits [start, start + count) of the number held in the limbs, count <= 64.
std::uint64_t bits_at(std::span<const std::uint64_t> limbs, long start, int count) {
    const auto i = static_cast<std::size_t>(start / 64);
    const int s = static_cast<int>(start % 64);
    if (i >= limbs.size()) return 0;
    std::uint64_t word = limbs[i] >> s;
    if (s != 0 && i + 1 < limbs.size()) word |= limbs[i + 1] << (64 - s);
    return count == 64 ? word : word & ((std::uint64_t{1} << count) - 1);
}

// True when a bit below `count` is set.
bool any_below(std::span<const std::uint64_t> limbs, long count) {
    const auto whole = static_cast<std::size_t>(count / 64);
    for (std::size_t i = 0; i < whole && i < limbs.size(); ++i) {
        if (limbs[i] != 0) return true;
    }
    const int rest = static_cast<int>(count % 64);
    return rest != 0 && whole < limbs.size() &&
           (limbs[whole] & ((std::uint64_t{1} << rest) - 1)) != 0;
}

// m * 2^exponent (m held in the limbs, lowest first) rounded to the nearest double, ties to even.
double round_magnitude(std::span<const std::uint64_t> limbs, long exponent) {
    std::size_t top = limbs.size();
    while (top > 0 && limbs[top - 1] == 0) --top;
    if (top == 0) return 0.0;
    const long length =
        static_cast<long>(top - 1) * 64 + static_cast<long>(std::bit_width(limbs[top - 1]));
    const long highest = exponent + length - 1;
    // The exponent of the result's last bit: 53 bits, fewer below the normal range.
    const long last = std::max(highest - 52, -1074L);
    const long dropped = last - exponent;
    std::uint64_t mantissa = 0;
    if (dropped <= 0) {
        // At most 53 bits, all in the first limb: exact.
        mantissa = limbs[0] << -dropped;
    } else {
        mantissa = bits_at(limbs, dropped, 53);
        const bool half = bits_at(limbs, dropped - 1, 1) != 0;
        if (half && (any_below(limbs, dropped - 1) || (mantissa & 1) != 0)) ++mantissa;
    }
    // mantissa <= 2^53 and last >= -1074: exact unless it overflows, which gives an infinity.
    return std::ldexp(static_cast<double>(mantissa), static_cast<int>(std::min(last, 2000L)));
}

// The magnitude of v.
unsigned __int128 magnitude_of(__int128 v) {
    const auto u = static_cast<unsigned __int128>(v);
    return v < 0 ? static_cast<unsigned __int128>(0) - u : u;
}

}  // namespace

void Sum::add(__int128 v, int exponent) {
    if (wide_) {
        add_wide(v, exponent);
        return;
    }
    if (v == 0) return;
    if (small_ == 0) {
        small_ = v;
        small_exponent_ = exponent;
        return;
    }
    // Both on the smaller exponent, when that still fits.
    __int128 low = small_;
    __int128 high = v;
    int low_exponent = small_exponent_;
    int high_exponent = exponent;
    if (low_exponent > high_exponent) {
        std::swap(low, high);
        std::swap(low_exponent, high_exponent);
    }
    const int shift = high_exponent - low_exponent;
    if (shift <= 125) {
        const __int128 limit = static_cast<__int128>(1) << (126 - shift);
        __int128 total = 0;
        if (-limit <= high && high < limit &&
            !__builtin_add_overflow(low, high * (static_cast<__int128>(1) << shift), &total)) {
            small_ = total;
            small_exponent_ = low_exponent;
            return;
        }
    }
    wide_ = true;
    add_wide(small_, small_exponent_);
    add_wide(v, exponent);
}

void Sum::cover(std::size_t first, std::size_t end) {
    if (first_ >= end_) {
        first_ = end_ = first;
    }
    for (std::size_t i = first; i < first_; ++i) positive_[i] = negative_[i] = 0;
    for (std::size_t i = end_; i < end; ++i) positive_[i] = negative_[i] = 0;
    first_ = std::min(first_, first);
    end_ = std::max(end_, end);
}

void Sum::add_wide(__int128 v, int exponent) {
    if (exponent < MIN_EXPONENT || exponent > MAX_EXPONENT) {
        fail("exact sum: a term at 2^" + std::to_string(exponent) + " is out of range");
    }
    if (v == 0) return;
    const int position = exponent - MIN_EXPONENT;
    const auto i = static_cast<std::size_t>(position / 64);
    cover(i, i + 3);
    accumulate(v < 0, magnitude_of(v), position);
}

void Sum::accumulate(bool negative, unsigned __int128 m, int position) {
    const auto i = static_cast<std::size_t>(position / 64);
    const int s = position % 64;
    const auto lo = static_cast<std::uint64_t>(m);
    const auto hi = static_cast<std::uint64_t>(m >> 64);
    const std::uint64_t words[3] = {
        s == 0 ? lo : lo << s,
        s == 0 ? hi : (lo >> (64 - s)) | (hi << s),
        s == 0 ? 0 : hi >> (64 - s),
    };
    Limbs& limbs = negative ? negative_ : positive_;
    std::uint64_t carry = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        const unsigned __int128 t = static_cast<unsigned __int128>(limbs[i + k]) + words[k] + carry;
        limbs[i + k] = static_cast<std::uint64_t>(t);
        carry = static_cast<std::uint64_t>(t >> 64);
    }
    for (std::size_t j = i + 3; carry != 0 && j < LIMBS; ++j) {
        cover(j, j + 1);
        limbs[j] += 1;
        carry = limbs[j] == 0 ? 1 : 0;
    }
}

void Sum::add_product(double a, double b) {
    Decoded da;
    Decoded db;
    if (!decode(a, da) || !decode(b, db)) {
        nan_ = true;
        return;
    }
    if (da.mantissa == 0 || db.mantissa == 0) return;
    const auto m = static_cast<__int128>(static_cast<unsigned __int128>(da.mantissa) * db.mantissa);
    add(da.negative != db.negative ? -m : m, da.exponent + db.exponent);
}

void Sum::subtract_product(double a, double b) { add_product(-a, b); }

// The common case: every coordinate a multiple of the step 2^(high - 53), where |coordinate| <
// 2^high <= 2^53 (as the points of the library's grid and their moves mostly are). The
// coordinates are then integers below 2^53 on that step, taken relative to the first point
// (which does not change a closed ring's sum) so that each term stays below 2^109.
bool Sum::twice_area_on_common_step(std::span<const Point> ring) {
    const std::size_t n = ring.size();
    // The largest magnitude, and whether some exponent field is all ones (not finite): adding
    // 1 to such a field carries into the sign bit.
    double largest_x = 0.0;
    double largest_y = 0.0;
    std::uint64_t carries = 0;
    for (const Point& p : ring) {
        largest_x = std::max(std::fabs(p.x), largest_x);
        largest_y = std::max(std::fabs(p.y), largest_y);
        carries |= ((std::bit_cast<std::uint64_t>(p.x) & EXPONENT_BITS) + EXPONENT_ONE) |
                   ((std::bit_cast<std::uint64_t>(p.y) & EXPONENT_BITS) + EXPONENT_ONE);
    }
    if ((carries >> 63) != 0) {
        nan_ = true;
        return true;
    }
    const double largest = std::max(largest_x, largest_y);
    if (largest == 0.0) return true;
    const auto field = static_cast<int>(std::bit_cast<std::uint64_t>(largest) >> 52);
    const int step = field - 1022 - 53;  // largest < 2^(field - 1022) for normal doubles
    // The scale 2^-step must be a double, and at least 1 so that no scaled coordinate underflows
    // to 0 (coordinates of 2^53 and beyond take the next way).
    if (field == 0 || step < -1022 || step > 0) return false;
    const double scale = std::bit_cast<double>(static_cast<std::uint64_t>(1023 - step) << 52);
    const double ox = ring[0].x * scale;
    const double oy = ring[0].y * scale;
    const auto x0 = static_cast<std::int64_t>(ox);
    const auto y0 = static_cast<std::int64_t>(oy);
    // Σ |fractional parts| (of x and y apart, which keeps the two sums' additions independent):
    // 0 when every coordinate is a multiple of the step.
    double fractions_x = std::fabs(ox - static_cast<double>(x0));
    double fractions_y = std::fabs(oy - static_cast<double>(y0));
    std::int64_t px = static_cast<std::int64_t>(ring[n - 1].x * scale) - x0;
    std::int64_t py = static_cast<std::int64_t>(ring[n - 1].y * scale) - y0;
    // Each chunk's sum stays below 2^127; the chunks' sums are added with a check.
    __int128 total = 0;
    bool overflow = false;
    for (std::size_t begin = 0; begin < n; begin += CHUNK) {
        __int128 part = 0;
        for (std::size_t i = begin, stop = std::min(n, begin + CHUNK); i < stop; ++i) {
            const double sx = ring[i].x * scale;
            const double sy = ring[i].y * scale;
            const auto xi = static_cast<std::int64_t>(sx);
            const auto yi = static_cast<std::int64_t>(sy);
            fractions_x += std::fabs(sx - static_cast<double>(xi));
            fractions_y += std::fabs(sy - static_cast<double>(yi));
            const std::int64_t qx = xi - x0;
            const std::int64_t qy = yi - y0;
            part += static_cast<__int128>(px) * qy - static_cast<__int128>(qx) * py;
            px = qx;
            py = qy;
        }
        overflow |= __builtin_add_overflow(total, part, &total);
    }
    if (fractions_x != 0.0 || fractions_y != 0.0 || overflow) return false;
    add(total, 2 * step);
    return true;
}

// Coordinates that span at most 62 binary orders (from 2^low to below 2^high): integers below
// 2^62 on the step 2^low, relative to the first point; the terms are then below 2^127 and their
// sum is checked.
bool Sum::twice_area_on_finest_step(std::span<const Point> ring, int low, int high) {
    if (high - low > 62 || low < -1022) return false;
    const std::size_t n = ring.size();
    const double scale = std::bit_cast<double>(static_cast<std::uint64_t>(1023 - low) << 52);
    const auto x0 = static_cast<std::int64_t>(ring[0].x * scale);
    const auto y0 = static_cast<std::int64_t>(ring[0].y * scale);
    std::int64_t px = static_cast<std::int64_t>(ring[n - 1].x * scale) - x0;
    std::int64_t py = static_cast<std::int64_t>(ring[n - 1].y * scale) - y0;
    __int128 total = 0;
    bool overflow = false;
    for (std::size_t i = 0; i < n; ++i) {
        const std::int64_t qx = static_cast<std::int64_t>(ring[i].x * scale) - x0;
        const std::int64_t qy = static_cast<std::int64_t>(ring[i].y * scale) - y0;
        const __int128 term = static_cast<__int128>(px) * qy - static_cast<__int128>(qx) * py;
        overflow |= __builtin_add_overflow(total, term, &total);
        px = qx;
        py = qy;
    }
    if (overflow) return false;
    add(total, 2 * low);
    return true;
}

// Anything else, product by product into the wide sum, whose words for products of coordinates
// from 2^low to below 2^high are made to count first.
void Sum::add_products(std::span<const Point> ring, int low, int high) {
    if (!wide_) {
        wide_ = true;
        add_wide(small_, small_exponent_);
    }
    // A decoded coordinate's lowest mantissa bit lies at most 52 below its lowest set bit.
    const int bottom = std::max(2 * low - 104, MIN_EXPONENT) - MIN_EXPONENT;
    const int top = 2 * high - MIN_EXPONENT;
    cover(static_cast<std::size_t>(bottom / 64),
          std::min(LIMBS, static_cast<std::size_t>(top / 64) + 3));
    const auto product = [&](double a, double b, bool subtract) {
        Decoded da;
        Decoded db;
        decode(a, da);  // finite here
        decode(b, db);
        if (da.mantissa == 0 || db.mantissa == 0) return;
        accumulate((da.negative != db.negative) != subtract,
                   static_cast<unsigned __int128>(da.mantissa) * db.mantissa,
                   da.exponent + db.exponent - MIN_EXPONENT);
    };
    for (std::size_t i = 0, prev = ring.size() - 1; i < ring.size(); prev = i++) {
        product(ring[prev].x, ring[i].y, false);
        product(ring[i].x, ring[prev].y, true);
    }
}

void Sum::add_twice_area(std::span<const Point> ring) {
    if (ring.empty() || twice_area_on_common_step(ring)) return;
    // The coordinates are integers times 2^low, below 2^high in magnitude.
    int low = INT_MAX;
    int high = INT_MIN;
    for (const Point& p : ring) {
        for (const double v : {p.x, p.y}) {
            Decoded d;
            if (!decode(v, d)) {
                nan_ = true;
                return;
            }
            const bool zero = d.mantissa == 0;
            const int lowest = d.exponent + std::countr_zero(d.mantissa | HIDDEN_BIT);
            const int above = d.exponent + static_cast<int>(std::bit_width(d.mantissa));
            low = std::min(low, zero ? INT_MAX : lowest);
            high = std::max(high, zero ? INT_MIN : above);
        }
    }
    if (high == INT_MIN) return;  // every coordinate 0
    if (twice_area_on_finest_step(ring, low, high)) return;
    add_products(ring, low, high);
}

int Sum::sign() const {
    if (nan_) return 0;
    if (!wide_) return small_ > 0 ? 1 : (small_ < 0 ? -1 : 0);
    for (std::size_t i = end_; i-- > first_;) {
        if (positive_[i] != negative_[i]) return positive_[i] < negative_[i] ? -1 : 1;
    }
    return 0;
}

double Sum::rounded(int scale) const {
    if (nan_) return std::numeric_limits<double>::quiet_NaN();
    if (!wide_) {
        if (small_ == 0) return 0.0;
        const unsigned __int128 m = magnitude_of(small_);
        const std::uint64_t limbs[2] = {static_cast<std::uint64_t>(m),
                                        static_cast<std::uint64_t>(m >> 64)};
        const double r = round_magnitude(limbs, static_cast<long>(small_exponent_) + scale);
        return small_ < 0 ? -r : r;
    }
    const int order = sign();
    if (order == 0) return 0.0;
    const Limbs& larger = order > 0 ? positive_ : negative_;
    const Limbs& smaller = order > 0 ? negative_ : positive_;
    // larger - smaller over the words that count.
    Limbs magnitude;
    std::uint64_t borrow = 0;
    for (std::size_t i = first_; i < end_; ++i) {
        const std::uint64_t d = larger[i] - smaller[i];
        magnitude[i] = d - borrow;
        borrow = (larger[i] < smaller[i] || d < borrow) ? 1 : 0;
    }
    const std::span<const std::uint64_t> words(magnitude.data() + first_, end_ - first_);
    const long exponent = static_cast<long>(MIN_EXPONENT) + 64L * static_cast<long>(first_) + scale;
    const double r = round_magnitude(words, exponent);
    return order > 0 ? r : -r;
}

int orientation(const Point& a, const Point& b, const Point& c) {
    // The determinant in doubles decides when it is farther from 0 than its rounding can carry
    // it (Shewchuk's first bound, while no step overflows or underflows); else the exact sum.
    constexpr double EPSILON = 0x1p-53;
    constexpr double BOUND = (3.0 + 16.0 * EPSILON) * EPSILON;
    const double left = (a.x - c.x) * (b.y - c.y);
    const double right = (a.y - c.y) * (b.x - c.x);
    const double det = left - right;
    const double magnitude = std::fabs(left) + std::fabs(right);
    if (magnitude >= 0x1p-900 && magnitude <= 0x1p1000 && std::fabs(det) > BOUND * magnitude) {
        return det > 0.0 ? 1 : -1;
    }
    Sum sum;
    const Point triangle[3] = {a, b, c};
    sum.add_twice_area(triangle);
    return sum.sign();
}

}  // namespace morvik::geom::ops::exact_sum
