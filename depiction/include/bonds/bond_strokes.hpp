// One bond as stroke paths: a single line, the parallel strokes of a double or triple bond, a
// solid or hashed wedge, a wavy line or a crossed double bond. All in drawing coordinates.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bonds/stroke_path.hpp"
#include "geom/geom.hpp"

namespace morvik::bonds {

// The default stroke width: 20.0 × 0.042 in double arithmetic (not 0.84).
inline constexpr double DEFAULT_STROKE_WIDTH = 0.8400000000000001;

inline constexpr std::string_view CLS_SKELETON = "bond bond-skeleton";
inline constexpr std::string_view CLS_OFFSET = "bond bond-offset";
inline constexpr std::string_view CLS_WEDGE_UP = "bond bond-wedge-up";
inline constexpr std::string_view CLS_WEDGE_DOWN = "bond bond-wedge-down";
inline constexpr std::string_view CLS_EITHER = "bond bond-either";
inline constexpr std::string_view CLS_EITHER_CROSS = "bond bond-either-cross";

// Start trims and end trims, one per stroke of a centred multiple bond.
using Trims = std::pair<std::vector<double>, std::vector<double>>;

// Spacing of parallel strokes for a bond of this length: 0.25 × length below 6.0, otherwise
// 3.0 (a length that is not a number gives 3.0).
double multi_bond_offset(double length);

// Offsets of the strokes of a centred multiple bond along its left normal:
// [-off, 0, off] for orders of 2.5 and more, else [-off/2, off/2].
std::vector<double> centered_displacements(double order, double off);

// The order a bond is drawn with: 1.0 for orders of 3.5 and more and in [1.4, 1.6).
double drawn_order(double order);

// The stereo text compared by the stroke builders: ASCII letters lowercased, "none" when absent.
std::string stereo_text(const std::optional<std::string>& stereo);

// Direction and normal of a bond from p1 to p2: length L = max(|p2 - p1|, 1), u = (p2 - p1) / L,
// left normal n = (-dy / L, dx / L), and the parallel-stroke spacing for L.
struct BondFrame {
    geom::Point d;
    double length;
    geom::Point u;
    geom::Point n;
    double off;
};
BondFrame bond_frame(geom::Point p1, geom::Point p2);

// A round-capped line "M a L b" with the given class and width.
StrokePath line_path(std::string_view cls, geom::Point a, geom::Point b, double width);

// The filled triangle with its apex at p1 and its base of half-width `half_width` at p2.
StrokePath solid_wedge(geom::Point p1, geom::Point p2, double half_width = 3.0);

// Hash lines across the bond, longest near p1; `count` lines, or round(8 L / 20) clamped to
// 5..12 when not given.
std::vector<StrokePath> hashed_wedge_sw(geom::Point p1, geom::Point p2, double width, double half_length = 3.0,
                                        std::optional<std::size_t> count = std::nullopt);

// A zigzag of 2 × waves segments alternating `amplitude` to each side of the bond.
StrokePath wavy_bond_sw(geom::Point p1, geom::Point p2, double width, double amplitude = 1.1,
                        std::size_t waves = 5);

// The bond line and two lines crossing over it (a double bond of unknown geometry).
std::vector<StrokePath> crossed_double_sw(geom::Point p1, geom::Point p2, std::optional<geom::Point> interior,
                                          double width);

// The strokes of one bond from p1 (the begin atom's end) to p2.
BondStrokes bond_strokes(geom::Point p1, geom::Point p2, double order, const std::optional<std::string>& stereo,
                         std::optional<geom::Point> interior, const std::optional<Trims>& trims,
                         std::optional<double> width = std::nullopt);

}  // namespace morvik::bonds
