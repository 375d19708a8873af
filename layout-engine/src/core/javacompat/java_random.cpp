/*
 * Advances one 48-bit state and derives each kind of value from its top bits. Every draw goes
 * through next, so the number and order of those calls decide all later values.
 */
#include "core/javacompat/java_random.hpp"

#include <cmath>

#include "fail.hpp"

namespace morvik::core::javacompat {

void JavaRandom::set_seed(std::int64_t seed) noexcept {
    state_ = (static_cast<std::uint64_t>(seed) ^ MULTIPLIER) & MASK;
    // Without this, the first Gaussian after reseeding could still come from the old sequence.
    have_next_next_gaussian_ = false;
}

std::int32_t JavaRandom::next(int bits) noexcept {
    // The product may wrap at 64 bits; the low 48 bits kept by the mask are unaffected.
    state_ = (state_ * MULTIPLIER + ADDEND) & MASK;
    // The top `bits` bits of the 48-bit state, reinterpreted as a signed 32-bit value.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(state_ >> (48 - bits)));
}

std::int32_t JavaRandom::next_int(std::int32_t bound) {
    if (bound <= 0) fail("bound must be positive");
    std::int32_t r = next(31);
    std::int32_t m = bound - 1;
    if ((bound & m) == 0) {
        return static_cast<std::int32_t>((static_cast<std::int64_t>(bound) * r) >> 31);
    }
    std::int32_t u = r;
    // For bound 3 the draw 2147483646 gives r = 0, and adding m = 2 wraps negative, so it is
    // redrawn; keeping it would favour small results.
    r = u % bound;
    // u - r + m overflows exactly when the draw falls into the incomplete last block.
    while (static_cast<std::int32_t>(static_cast<std::uint32_t>(u) - static_cast<std::uint32_t>(r) +
                                     static_cast<std::uint32_t>(m)) < 0) {
        u = next(31);
        r = u % bound;
    }
    return r;
}

std::int64_t JavaRandom::next_long() noexcept {
    auto high = static_cast<std::int64_t>(next(32));
    auto low = static_cast<std::int64_t>(next(32));
    // The low half is signed: a negative one takes one from the high half.
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) + static_cast<std::uint64_t>(low));
}

bool JavaRandom::next_boolean() noexcept { return next(1) != 0; }

float JavaRandom::next_float() noexcept {
    return static_cast<float>(next(24)) / static_cast<float>(1 << 24);
}

double JavaRandom::next_double() noexcept {
    auto a = static_cast<std::int64_t>(next(26));
    auto b = static_cast<std::int64_t>(next(27));
    return static_cast<double>((a << 27) + b) * 0x1.0p-53;
}

double JavaRandom::next_gaussian() noexcept {
    if (have_next_next_gaussian_) {
        have_next_next_gaussian_ = false;
        return next_next_gaussian_;
    }
    double v1 = 0.0;
    double v2 = 0.0;
    double s = 0.0;
    // Rejects points outside the unit circle, and zero, whose logarithm is not finite.
    do {
        v1 = 2 * next_double() - 1;
        v2 = 2 * next_double() - 1;
        s = v1 * v1 + v2 * v2;
    } while (s >= 1 || s == 0);
    double multiplier = std::sqrt(-2 * std::log(s) / s);
    next_next_gaussian_ = v2 * multiplier;
    have_next_next_gaussian_ = true;
    return v1 * multiplier;
}

}  // namespace morvik::core::javacompat
