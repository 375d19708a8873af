// An axis-parallel rectangle: top-left corner and size.
#pragma once

#include <string>

namespace morvik::graph {

struct RuvRectangle {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;

    constexpr double right() const noexcept { return x + width; }
    constexpr double bottom() const noexcept { return y + height; }

    // Compares the four doubles exactly, with no tolerance: 0.0 equals -0.0, and a rectangle that
    // holds a NaN does not even equal itself.
    friend constexpr bool operator==(const RuvRectangle&, const RuvRectangle&) = default;
};

std::string debug_text(const RuvRectangle& r);

}  // namespace morvik::graph
