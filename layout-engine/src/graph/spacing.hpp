// Four-sided spacing (paddings and margins).
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "graph/prop_value.hpp"

namespace morvik::graph {

struct Spacing {
    double top = 0.0;
    double bottom = 0.0;
    double left = 0.0;
    double right = 0.0;

    static constexpr Spacing uniform(double v) noexcept { return {v, v, v, v}; }

    // Reads "[top=1.5, left=2]" and the like; see spacing.cpp for the exact rules and messages.
    static std::expected<Spacing, std::string> parse(std::string_view text);

    constexpr double horizontal() const noexcept { return left + right; }
    constexpr double vertical() const noexcept { return top + bottom; }

    friend constexpr bool operator==(const Spacing&, const Spacing&) = default;
};

// "[top=12.0,left=10.0,bottom=12.0,right=10.0]".
std::string java_text(const Spacing& s);
std::string debug_text(const Spacing& s);

template <>
inline constexpr bool stores_default_v<Spacing> = true;

}  // namespace morvik::graph
