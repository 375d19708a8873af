/*
 * Turns one bond into the SVG paths that draw it. bond_strokes picks the form from the drawn
 * order, the stereo text and the interior vector; the helpers then build wedges, waves, crosses or
 * plain lines from the frame that bond_frame computes. A plain bond line goes to primary, parallel
 * lines to offsets and stereo forms to stereo_strokes. Trims are matched to strokes by position in
 * the list from centered_displacements, so whoever computes them must use the same list.
 */
#include "bonds/bond_strokes.hpp"

#include <algorithm>
#include <cmath>

#include "geom/svg_number.hpp"

namespace morvik::bonds {
namespace {

geom::Point operator+(geom::Point a, geom::Point b) { return {a.x + b.x, a.y + b.y}; }
geom::Point operator-(geom::Point a, geom::Point b) { return {a.x - b.x, a.y - b.y}; }
geom::Point operator*(geom::Point a, double s) { return {a.x * s, a.y * s}; }

void append_point(std::string& d, geom::Point p) {
    geom::append_svg_number(d, p.x);
    d += ' ';
    geom::append_svg_number(d, p.y);
}

StrokePath stroke(std::string d, std::string_view cls, double width) {
    StrokePath path;
    path.d = std::move(d);
    path.stroke_linecap = "round";
    path.cls = std::string(cls);
    path.stroke_width = width;
    return path;
}

}  // namespace

// The gap grows with the length up to 6 and then steps to a fixed value: length 4 gives 1.0,
// length 5.9 gives 1.475, length 6 gives 3.0.
double multi_bond_offset(double length) { return length < 6.0 ? 0.25 * length : 3.0; }

// Neighbouring strokes end up off apart in both cases: with off = 3 a triple bond gets -3, 0, 3
// and a double bond -1.5, 1.5.
std::vector<double> centered_displacements(double order, double off) {
    if (order >= 2.5) return {-off, 0.0, off};
    return {off * -0.5, off * 0.5};
}

// Orders from 1.4 up to but not including 1.6 and from 3.5 upwards become a single line. The test
// for drawn < 1.5 in bond_strokes therefore splits the given orders at 1.6, the same cut that
// is_centred_multiple and is_plain_single use.
double drawn_order(double order) {
    if (order >= 3.5 || (order >= 1.4 && order < 1.6)) return 1.0;
    return order;
}

// Only ASCII capitals are lowered, so "Up" matches "up". An absent value becomes "none", while an
// empty one stays empty.
std::string stereo_text(const std::optional<std::string>& stereo) {
    std::string text = stereo.value_or("none");
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

BondFrame bond_frame(geom::Point p1, geom::Point p2) {
    BondFrame f;
    f.d = p2 - p1;
    // fmax ignores a NaN length, so degenerate input still gets a unit frame length.
    f.length = std::fmax(std::sqrt(f.d.x * f.d.x + f.d.y * f.d.y), 1.0);
    // Below length 1 the divisor is 1, so u and n come out shorter than a unit; coinciding ends
    // give zero vectors instead of a division by zero. n is u turned a quarter: d = (20, 0) gives
    // u = (1, 0) and n = (0, 1).
    f.u = {f.d.x / f.length, f.d.y / f.length};
    f.n = {-f.d.y / f.length, f.d.x / f.length};
    f.off = f.length < 6.0 ? std::fmin(0.25 * f.length, 3.0) : 3.0;
    return f;
}

StrokePath line_path(std::string_view cls, geom::Point a, geom::Point b, double width) {
    std::string d = "M ";
    append_point(d, a);
    d += " L ";
    append_point(d, b);
    return stroke(std::move(d), cls, width);
}

StrokePath solid_wedge(geom::Point p1, geom::Point p2, double half_width) {
    const BondFrame f = bond_frame(p1, p2);
    std::string d = "M ";
    append_point(d, p1);
    d += " L ";
    // The tip sits at p1 and the base, 2 * half_width across, is centred on p2.
    append_point(d, p2 + f.n * half_width);
    d += " L ";
    append_point(d, p2 - f.n * half_width);
    d += " Z";
    StrokePath path = stroke(std::move(d), CLS_WEDGE_UP, 0.6);
    path.fill = std::string(PLACEHOLDER_COLOR);
    return path;
}

std::vector<StrokePath> hashed_wedge_sw(geom::Point p1, geom::Point p2, double width, double half_length,
                                        std::optional<std::size_t> count) {
    const BondFrame f = bond_frame(p1, p2);
    // round() takes halves away from zero; the clamp happens before the conversion.
    const std::size_t k =
        count.value_or(static_cast<std::size_t>(std::clamp(std::round(8.0 * f.length / 20.0), 5.0, 12.0)));
    // Without a given count, length 20 makes 8 lines, length 10 rounds to 4 and is raised to 5,
    // and length 40 gives 16 and is cut to 12. A given count is used as it is.
    std::vector<StrokePath> lines;
    lines.reserve(k);
    for (std::size_t i = 1; i <= k; ++i) {
        // Dividing by k + 1 keeps the lines off both atoms: 5 lines stand at 1/6 to 5/6 of the
        // bond.
        const double t = static_cast<double>(i) / static_cast<double>(k + 1);
        const geom::Point c = p1 + f.d * t;
        const double h = (1.0 - t) * half_length;
        lines.push_back(line_path(CLS_WEDGE_DOWN, c + f.n * h, c - f.n * h, width));
    }
    return lines;
}

StrokePath wavy_bond_sw(geom::Point p1, geom::Point p2, double width, double amplitude, std::size_t waves) {
    const BondFrame f = bond_frame(p1, p2);
    const std::size_t segments = 2 * waves;
    std::string d = "M ";
    append_point(d, p1);
    for (std::size_t j = 1; j <= segments; ++j) {
        const double t = static_cast<double>(j) / static_cast<double>(segments);
        const double side = j % 2 == 1 ? 1.0 : -1.0;
        d += " L ";
        append_point(d, p1 + f.d * t + f.n * (side * amplitude));
    }
    StrokePath path = stroke(std::move(d), CLS_EITHER, width);
    // SVG fills even an open path by default, which would colour the areas between the zigzag and
    // its closing chord.
    path.fill = "none";
    return path;
}

std::vector<StrokePath> crossed_double_sw(geom::Point p1, geom::Point p2, std::optional<geom::Point> interior,
                                          double width) {
    const BondFrame f = bond_frame(p1, p2);
    const geom::Point v = interior.value_or(f.n);
    // The inset applies only with an interior vector: length 20 gives min(4.4, 2.6) = 2.6, length
    // 10 gives 2.2.
    const double inset = std::fmin(0.22 * f.length, interior ? 2.6 : 0.0);
    const geom::Point a = p1 + f.u * inset;
    const geom::Point b = p2 - f.u * inset;
    return {
        line_path(CLS_SKELETON, p1, p2, width),
        line_path(CLS_EITHER_CROSS, a + v * f.off, b - v * f.off, width),
        line_path(CLS_EITHER_CROSS, a - v * f.off, b + v * f.off, width),
    };
}

BondStrokes bond_strokes(geom::Point p1, geom::Point p2, double order, const std::optional<std::string>& stereo,
                         std::optional<geom::Point> interior, const std::optional<Trims>& trims,
                         std::optional<double> width) {
    const double w = width.value_or(DEFAULT_STROKE_WIDTH);
    const double drawn = drawn_order(order);
    const std::string style = stereo_text(stereo);
    BondStrokes result;
    if (drawn < 1.5) {
        // A stereo form replaces the plain line, so primary stays unset; an unknown stereo text
        // falls through to the plain line.
        if (style == "up") {
            result.stereo_strokes.push_back(solid_wedge(p1, p2));
        } else if (style == "down") {
            result.stereo_strokes = hashed_wedge_sw(p1, p2, w);
        } else if (style == "either") {
            result.stereo_strokes.push_back(wavy_bond_sw(p1, p2, w));
        } else {
            result.primary = line_path(CLS_SKELETON, p1, p2, w);
        }
        return result;
    }
    if (style == "either") {
        result.stereo_strokes = crossed_double_sw(p1, p2, interior, w);
        return result;
    }
    const BondFrame f = bond_frame(p1, p2);
    if (interior) {
        // The second (and third) stroke inside the ring, inset from both ends.
        const geom::Point v = *interior;
        const double inset = std::fmin(0.22 * f.length, 2.6);
        const geom::Point a = p1 + f.u * inset;
        const geom::Point b = p2 - f.u * inset;
        // A triple bond has a stroke on either side, so it uses the frame's normal; a double bond
        // has one, and the interior vector chooses its side.
        if (drawn >= 2.5) {
            result.offsets.push_back(line_path(CLS_OFFSET, a - f.n * f.off, b - f.n * f.off, w));
            result.offsets.push_back(line_path(CLS_OFFSET, a + f.n * f.off, b + f.n * f.off, w));
        } else {
            result.offsets.push_back(line_path(CLS_OFFSET, a + v * f.off, b + v * f.off, w));
        }
        result.primary = line_path(CLS_SKELETON, p1, p2, w);
        return result;
    }
    // Centred: strokes on both sides of the bond line, trimmed at their ends.
    const std::vector<double> shifts = centered_displacements(drawn, f.off);
    const auto trim_at = [&](bool start, std::size_t k) {
        // Missing trims or a list that is too short mean no trimming.
        if (!trims) return 0.0;
        const std::vector<double>& list = start ? trims->first : trims->second;
        return k < list.size() ? list[k] : 0.0;
    };
    for (std::size_t k = 0; k < shifts.size(); ++k) {
        double p = trim_at(true, k);
        double q = trim_at(false, k);
        const double limit = 0.9 * f.length;
        // At least a tenth of the length must remain, or the stroke could vanish or turn round.
        // With length 10 and trims 6 and 6 the limit is 9, the factor 0.75 and both become 4.5. A
        // negative trim lengthens the stroke beyond its atom.
        if (p + q > 0.0 && p + q > limit) {
            const double factor = limit / (p + q);
            p *= factor;
            q *= factor;
        }
        const geom::Point start = p1 + f.u * p + f.n * shifts[k];
        const geom::Point end = p2 - f.u * q + f.n * shifts[k];
        // Only the middle stroke of a triple bond has shift 0, so a centred double bond yields two
        // offsets and no primary.
        const bool centre = std::abs(shifts[k]) < 1e-9;
        StrokePath line = line_path(centre ? CLS_SKELETON : CLS_OFFSET, start, end, w);
        if (centre) {
            result.primary = std::move(line);
        } else {
            result.offsets.push_back(std::move(line));
        }
    }
    return result;
}

}  // namespace morvik::bonds
