#include "geom/ops/exact_sum.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>

#include "fail.hpp"

namespace morvik::geom::ops::exact_sum {
namespace {

constexpr std::uint64_t FRACTION_BITS = (std::uint64_t{1} << 52) - 1;
constexpr std::uint64_t HIDDEN_BIT = std::uint64_t{1} << 52;
constexpr unsigned NOT_FINITE = 0x7ff;
constexpr std::uint64_t MAGNITUDE_BITS = ~(std::uint64_t{1} << 63);

// The exponents of the lowest mantissa bit of a product of doubles: from 2 * -1074 to 2 * 971.
constexpr int MIN_EXPONENT = -2148;
constexpr int MAX_EXPONENT = 1942;
// Bits from 2^MIN_EXPONENT up: a term below 2^128 at MAX_EXPONENT, and 64 bits more for carries
// (no sum has 2^64 terms).
constexpr std::size_t LIMBS = WIDE_LIMBS;
static_assert(LIMBS * 64 >= (MAX_EXPONENT - MIN_EXPONENT) + 128 + 64);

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

// m * 2^e for m <= 2^53 and e >= -1074 (a double unless it overflows, which gives an infinity).
double scaled(std::uint64_t m, long e) {
    if (e > 1023) return m == 0 ? 0.0 : std::numeric_limits<double>::infinity();
    const auto power = std::bit_cast<double>(e >= -1022 ? static_cast<std::uint64_t>(e + 1023) << 52
                                                        : std::uint64_t{1} << (e + 1074));
    return static_cast<double>(m) * power;
}

// word * 2^(top - 63) (bit 63 of word set), plus less than 2^(top - 63) when `sticky`, rounded
// to the nearest double, ties to even.
double round_top(std::uint64_t word, bool sticky, long top) {
    // The exponent of the result's last bit: 53 bits, fewer below the normal range.
    const long last = std::max(top - 52, -1074L);
    const long dropped = last - (top - 63);  // 11 in the normal range
    if (dropped > 64) return 0.0;          // below half the smallest double
    const std::uint64_t mantissa = dropped == 64 ? 0 : word >> dropped;
    const bool half = ((word >> (dropped - 1)) & 1) != 0;
    const bool below = sticky || (word & ((std::uint64_t{1} << (dropped - 1)) - 1)) != 0;
    return scaled(mantissa + (half && (below || (mantissa & 1) != 0) ? 1 : 0), last);
}

// m * 2^exponent (m held in the limbs, lowest first) rounded to the nearest double, ties to even.
double round_magnitude(std::span<const std::uint64_t> limbs, long exponent) {
    std::size_t top = limbs.size();
    while (top > 0 && limbs[top - 1] == 0) --top;
    if (top == 0) return 0.0;
    // The top 64 bits, from the highest set one, and whether any bit below them is set.
    const int lead = std::countl_zero(limbs[top - 1]);
    std::uint64_t word = limbs[top - 1] << lead;
    bool sticky = false;
    if (top >= 2) {
        if (lead != 0) word |= limbs[top - 2] >> (64 - lead);
        sticky = (limbs[top - 2] << lead) != 0;
        for (std::size_t i = 0; i + 2 < top; ++i) sticky = sticky || limbs[i] != 0;
    }
    return round_top(word, sticky, exponent + static_cast<long>(top) * 64 - 1 - lead);
}

bool is_zero(const Int256& v) { return (v[0] | v[1] | v[2] | v[3]) == 0; }

bool is_negative(const Int256& v) { return (v[3] >> 63) != 0; }

// v as 256 bits.
Int256 widened(__int128 v) {
    const auto u = static_cast<unsigned __int128>(v);
    const std::uint64_t sign = v < 0 ? ~std::uint64_t{0} : 0;
    return {static_cast<std::uint64_t>(u), static_cast<std::uint64_t>(u >> 64), sign, sign};
}

// |v| (unsigned; 2^255 for the most negative).
Int256 magnitude_of(const Int256& v) {
    if (!is_negative(v)) return v;
    Int256 m{};
    std::uint64_t carry = 1;
    for (std::size_t k = 0; k < 4; ++k) {
        m[k] = ~v[k] + carry;
        carry = carry != 0 && m[k] == 0 ? 1 : 0;
    }
    return m;
}

// a += b, false (a unchanged) when the sum does not fit. (Inlined, as shift_left, so that the
// words stay in registers.)
[[gnu::always_inline]] inline bool add_to(Int256& a, const Int256& b) {
    using Wide = unsigned __int128;
    const Wide w0 = Wide{a[0]} + b[0];
    const Wide w1 = Wide{a[1]} + b[1] + static_cast<std::uint64_t>(w0 >> 64);
    const Wide w2 = Wide{a[2]} + b[2] + static_cast<std::uint64_t>(w1 >> 64);
    const std::uint64_t w3 = a[3] + b[3] + static_cast<std::uint64_t>(w2 >> 64);
    if (is_negative(a) == is_negative(b) && (w3 >> 63) != (a[3] >> 63)) return false;
    a = {static_cast<std::uint64_t>(w0), static_cast<std::uint64_t>(w1),
         static_cast<std::uint64_t>(w2), w3};
    return true;
}

// A signed 192-bit integer (two's complement): the exact sum of any count (below 2^64) of terms
// below 2^127 in magnitude.
struct Total {
    unsigned __int128 low = 0;
    std::uint64_t high = 0;

    void add(__int128 v) {
        const auto u = static_cast<unsigned __int128>(v);
        low += u;
        high += static_cast<std::uint64_t>(low < u) - static_cast<std::uint64_t>(v < 0);
    }

    Int256 words() const {
        return {static_cast<std::uint64_t>(low), static_cast<std::uint64_t>(low >> 64), high,
                (high >> 63) != 0 ? ~std::uint64_t{0} : 0};
    }
};

// v *= 2^shift (shift >= 0); false (v then undefined) when the product does not fit.
[[gnu::always_inline]] inline bool shift_left(Int256& v, int shift) {
    const std::uint64_t sign = is_negative(v) ? ~std::uint64_t{0} : 0;
    for (; shift >= 64; shift -= 64) {
        // The top word must hold only copies of the sign bit, and the next one's top bit be it.
        if (v[3] != sign || (v[2] >> 63) != (sign >> 63)) return false;
        v = {0, v[0], v[1], v[2]};
    }
    if (shift == 0) return true;
    // The top shift + 1 bits must be copies of the sign bit.
    if ((static_cast<std::int64_t>(v[3]) >> (63 - shift)) != static_cast<std::int64_t>(sign)) {
        return false;
    }
    const int back = 64 - shift;
    v = {v[0] << shift, (v[1] << shift) | (v[0] >> back), (v[2] << shift) | (v[1] >> back),
         (v[3] << shift) | (v[2] >> back)};
    return true;
}

// The two coordinates of a point on the vector unit, and their bits.
using Pair = double __attribute__((vector_size(16)));
using PairBits = std::uint64_t __attribute__((vector_size(16)));

// The bits below its step that twice_area_on_steps<true> keeps of each coordinate.
constexpr int FINE_BITS = 60;
// Points whose terms twice_area_on_steps sums in 128 bits before a Total takes them (each term
// is at most 2^120 in magnitude), and after which it stops when a coordinate has bits below its
// steps.
constexpr std::size_t RUN = 8;

// Or-ed into `rest`: 0 when both of v are integers.
void check_integers(Pair v, PairBits& rest) {
    // min(|v|, 2^52) (every double from 2^52 up is an integer), from which adding 2^52 drops any
    // fraction; the difference is +0.0 for an integer.
    const Pair limit = {0x1p52, 0x1p52};
    const PairBits magnitude = std::bit_cast<PairBits>(v) & MAGNITUDE_BITS;
    const auto below = std::bit_cast<PairBits>(std::bit_cast<Pair>(magnitude) < limit);
    const auto clamped =
        std::bit_cast<Pair>((below & magnitude) | (~below & std::bit_cast<PairBits>(limit)));
    rest |= std::bit_cast<PairBits>(((clamped + limit) - limit) - clamped);
}

// A point on its ring's step: x, y as h + l 2^-FINE_BITS (l = 0 without FINE).
struct Split {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t fine_x = 0;
    std::int64_t fine_y = 0;
};

// The point times `scale` (exact), each coordinate below 2^53 in magnitude (2^51 with FINE):
// without FINE its integer part, with FINE the nearest integer and the rest times 2^FINE_BITS,
// truncated. What the truncations drop is or-ed into `rest`.
template <bool FINE>
Split split(const Point& point, Pair scale, PairBits& rest) {
    const Pair s = Pair{point.x, point.y} * scale;
    Split out;
    if constexpr (!FINE) {
        out.x = static_cast<std::int64_t>(s[0]);
        out.y = static_cast<std::int64_t>(s[1]);
        check_integers(s, rest);
    } else {
        // Adding 1.5 * 2^52 rounds to an integer (the sum lies in [2^52, 2^53], where the doubles
        // are the integers), and the sum's bits less those of 1.5 * 2^52 are that integer
        // (consecutive doubles have consecutive bits).
        const Pair rounder = {0x1.8p52, 0x1.8p52};
        const Pair t = s + rounder;
        const PairBits whole = std::bit_cast<PairBits>(t) - std::bit_cast<PairBits>(rounder);
        out.x = static_cast<std::int64_t>(whole[0]);
        out.y = static_cast<std::int64_t>(whole[1]);
        // Exact: the rest, at most one half, then scaled to at most 2^59.
        const Pair fine_scale = {0x1p60, 0x1p60};
        static_assert(FINE_BITS == 60);
        const Pair fine = (s - (t - rounder)) * fine_scale;
        out.fine_x = static_cast<std::int64_t>(fine[0]);
        out.fine_y = static_cast<std::int64_t>(fine[1]);
        check_integers(fine, rest);
    }
    return out;
}

// The shoelace sum of a ring whose coordinates are below 2^high in magnitude, on integers. The
// coordinates are taken on the step 2^step where they are below 2^53 (step = high - 53), or with
// FINE below 2^51 (step = high - 51) and with the bits down to 2^-FINE_BITS below the step. The
// sum, regrouped by edges as Σ (x(i-1) - x(i)) (y(i-1) + y(i)) (one product per edge), is then
// a sum of products of h parts (each below 2^108; at most 2^104 with FINE), of h by l parts (at
// most 2^113) and of l parts (at most 2^120), each summed exactly on its own step. The sum is
// value * 2^exponent; false when a coordinate has bits below those, or the step does not suit
// (scaling by 2^-step must be exact, the products' last bits at 2^MIN_EXPONENT or above).
template <bool FINE>
bool twice_area_on_steps(std::span<const Point> ring, int high, Int256& value, int& exponent) {
    const int step = high - (FINE ? 51 : 53);
    const int finest = step - (FINE ? FINE_BITS : 0);
    if (step > 0 || step < -1022 || 2 * finest < MIN_EXPONENT) return false;
    const double factor = std::bit_cast<double>(static_cast<std::uint64_t>(1023 - step) << 52);
    const Pair scale = {factor, factor};
    const auto product = [](std::int64_t a, std::int64_t b) {
        return static_cast<__int128>(a) * b;
    };
    const std::size_t n = ring.size();
    Total coarse;
    Total mixed;
    Total fine;
    PairBits rest = {0, 0};
    Split previous = split<FINE>(ring.back(), scale, rest);
    for (std::size_t begin = 0; begin < n; begin += RUN) {
        __int128 coarse_run = 0;
        __int128 mixed_run = 0;
        __int128 fine_run = 0;
        for (const Point& point : ring.subspan(begin, std::min(RUN, n - begin))) {
            const Split current = split<FINE>(point, scale, rest);
            const std::int64_t dx = previous.x - current.x;
            const std::int64_t sy = previous.y + current.y;
            coarse_run += product(dx, sy);
            if constexpr (FINE) {
                const std::int64_t fine_dx = previous.fine_x - current.fine_x;
                const std::int64_t fine_sy = previous.fine_y + current.fine_y;
                mixed_run += product(dx, fine_sy) + product(fine_dx, sy);
                fine_run += product(fine_dx, fine_sy);
            }
            previous = current;
        }
        if ((rest[0] | rest[1]) != 0) return false;
        coarse.add(coarse_run);
        if constexpr (FINE) {
            mixed.add(mixed_run);
            fine.add(fine_run);
        }
    }
    value = coarse.words();
    exponent = 2 * finest;
    if constexpr (FINE) {
        // (coarse 2^FINE_BITS + mixed) 2^FINE_BITS + fine, which fits 256 bits for rings of
        // fewer than 2^30 points.
        return shift_left(value, FINE_BITS) && add_to(value, mixed.words()) &&
               shift_left(value, FINE_BITS) && add_to(value, fine.words());
    }
    return true;
}

}  // namespace

void Sum::add(__int128 v, int exponent) { add_words(widened(v), exponent); }

[[gnu::always_inline]] inline void Sum::add_words(const Int256& v, int exponent) {
    if (is_zero(v)) return;
    if (!wide_) {
        // Both on the smaller exponent, when that still fits.
        if (is_zero(small_)) {
            small_ = v;
            small_exponent_ = exponent;
            return;
        }
        if (exponent >= small_exponent_) {
            Int256 shifted = v;
            if (shift_left(shifted, exponent - small_exponent_) && add_to(small_, shifted)) return;
        } else {
            Int256 shifted = small_;
            if (shift_left(shifted, small_exponent_ - exponent) && add_to(shifted, v)) {
                small_ = shifted;
                small_exponent_ = exponent;
                return;
            }
        }
        wide_ = true;
        add_wide(small_, small_exponent_);
    }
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

void Sum::add_wide(const Int256& v, int exponent) {
    if (exponent < MIN_EXPONENT || exponent > MAX_EXPONENT) {
        fail("exact sum: a term at 2^" + std::to_string(exponent) + " is out of range");
    }
    const Int256 m = magnitude_of(v);
    // Each half: its words from position / 64 up to 2 above (at most 65 + 2 for the upper half).
    for (std::size_t half = 0; half < 2; ++half) {
        const unsigned __int128 part =
            (static_cast<unsigned __int128>(m[2 * half + 1]) << 64) | m[2 * half];
        if (part == 0) continue;
        const int position = exponent - MIN_EXPONENT + 128 * static_cast<int>(half);
        const auto i = static_cast<std::size_t>(position / 64);
        cover(i, i + 3);
        accumulate(is_negative(v), part, position);
    }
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

// Anything else, product by product into the wide sum.
void Sum::add_products(std::span<const Point> ring) {
    if (!wide_) {
        wide_ = true;
        add_wide(small_, small_exponent_);
    }
    cover(0, LIMBS);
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
    if (ring.empty()) return;
    // The largest magnitude's bits, which order doubles as their magnitudes and put infinities
    // and NaNs above them; halved, they are the bits of finite doubles of the same order.
    Pair halves = {0.0, 0.0};
    for (const Point& p : ring) {
        const PairBits magnitude = std::bit_cast<PairBits>(Pair{p.x, p.y}) & MAGNITUDE_BITS;
        const auto half = std::bit_cast<Pair>(magnitude >> 1);
        halves = halves < half ? half : halves;
    }
    const auto bits = std::bit_cast<PairBits>(halves);
    const std::uint64_t largest = std::max(bits[0], bits[1]) << 1;
    const auto field = static_cast<int>(largest >> 52);
    if (field == NOT_FINITE) {
        nan_ = true;
        return;
    }
    if (largest == 0) return;  // every coordinate 0
    // |coordinate| < 2^high (a subnormal largest gives a step below the range).
    const int high = field - 1022;
    Int256 value{};
    int exponent = 0;
    if (twice_area_on_steps<false>(ring, high, value, exponent) ||
        twice_area_on_steps<true>(ring, high, value, exponent)) {
        add_words(value, exponent);
        return;
    }
    add_products(ring);
}

int Sum::sign() const {
    if (nan_) return 0;
    if (!wide_) return is_zero(small_) ? 0 : (is_negative(small_) ? -1 : 1);
    for (std::size_t i = end_; i-- > first_;) {
        if (positive_[i] != negative_[i]) return positive_[i] < negative_[i] ? -1 : 1;
    }
    return 0;
}

double Sum::rounded(int scale) const {
    if (nan_) return std::numeric_limits<double>::quiet_NaN();
    if (!wide_) {
        const Int256 m = magnitude_of(small_);
        const double r = round_magnitude(m, static_cast<long>(small_exponent_) + scale);
        return is_negative(small_) ? -r : r;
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
