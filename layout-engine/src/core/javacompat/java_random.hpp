// The 48-bit linear congruential generator of java.util.Random, draw for draw.
#pragma once

#include <cstdint>

namespace morvik::core::javacompat {

class JavaRandom {
public:
    static constexpr std::uint64_t MULTIPLIER = 0x5DEECE66DULL;
    static constexpr std::uint64_t ADDEND = 0xBULL;
    static constexpr std::uint64_t MASK = (std::uint64_t{1} << 48) - 1;

    // Seeds with set_seed(seed); a 32-bit seed is sign-extended by the conversion.
    explicit JavaRandom(std::int64_t seed) noexcept { set_seed(seed); }

    void set_seed(std::int64_t seed) noexcept;
    // The top `bits` (1..32) bits of the next state as a signed 32-bit value.
    std::int32_t next(int bits) noexcept;
    // A full 32-bit draw (nextInt()).
    std::int32_t next_int() noexcept { return next(32); }
    // A draw in [0, bound); a bound below 1 aborts with "bound must be positive".
    std::int32_t next_int(std::int32_t bound);
    std::int64_t next_long() noexcept;
    bool next_boolean() noexcept;
    float next_float() noexcept;
    double next_double() noexcept;
    // The polar method of nextGaussian, with its cached second value.
    double next_gaussian() noexcept;

    std::uint64_t state() const noexcept { return state_; }

private:
    std::uint64_t state_ = 0;
    double next_next_gaussian_ = 0.0;
    bool have_next_next_gaussian_ = false;
};

}  // namespace morvik::core::javacompat
