// Bond strokes as built (in the placeholder colour) and their conversion to scene paths.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scene/scene.hpp"

namespace morvik::bonds {

// The colour strokes carry until they become primitives.
inline constexpr std::string_view PLACEHOLDER_COLOR = "#111";

struct StrokePath {
    std::string d;  // SVG path data, numbers with two decimals
    std::string stroke{PLACEHOLDER_COLOR};
    std::optional<std::string> fill;            // absent for lines
    std::optional<std::string> stroke_linecap;  // "round" for every bond stroke
    std::string cls;                            // CSS class list
    double stroke_width = 0.0;

    // The same stroke in `color`; a fill other than "none" takes the colour too.
    StrokePath with_color(std::string_view color) const&;
    StrokePath with_color(std::string_view color) &&;
    // A path primitive, taking the stroke's texts: fill "none" when absent, opacity 1.0, no dash
    // array, no data text.
    scene::Primitive to_primitive() &&;

    friend bool operator==(const StrokePath&, const StrokePath&) = default;
};

// The strokes of one bond.
struct BondStrokes {
    std::optional<StrokePath> primary;       // the main line ("bond bond-skeleton")
    std::vector<StrokePath> offsets;         // parallel strokes ("bond bond-offset")
    std::vector<StrokePath> stereo_strokes;  // wedge, hash lines, wavy line or crossed lines

    // primary, then offsets, then stereo strokes.
    std::vector<const StrokePath*> paint_order() const;
    // The strokes in paint order, recoloured and turned into path primitives.
    std::vector<scene::Primitive> into_primitives(std::string_view color) &&;

    friend bool operator==(const BondStrokes&, const BondStrokes&) = default;
};

}  // namespace morvik::bonds
