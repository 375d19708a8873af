/*
 * Turns raw label text into a placed label with its text, baseline origin, clearance and SVG
 * outline. The text is split into centre, hydrogens and charge, then the centre is measured, and
 * that measurement fixes the origin so that the measured glyphs sit on the atom. The outline comes
 * last because it starts from that origin. Callers that already hold the parts and the ink can
 * enter at the later steps, with or without the outline. Font lengths are in font units and are
 * scaled by font_size / upem.
 */
#include "labels/placed_label.hpp"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <utility>

#include "fail.hpp"
#include "font/chem_run.hpp"
#include "labels/compose_label.hpp"
#include "labels/label_glyphs.hpp"
#include "labels/split_label.hpp"
#include "metrics/face_metrics.hpp"

namespace morvik::labels {

namespace {

using font::FaceStyle;
using font::GlyphList;
using geom::ops::Shape;

// The stroke width of bonds at weight 2/3 (a third of the way to 1.5).
constexpr double STROKE_PX = 0.8400000000000001;
// Slightly below 2/3, so a weight of 2/3 that lost a little to rounding still passes check_weight.
constexpr double MIN_WEIGHT = 0.6666666666656667;

// The shortest decimal digits that read back to the value, written without exponent
// ("0.5", "-3", "0.0000001", "NaN", "inf").
std::string shortest_plain_text(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "inf" : "-inf";
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::scientific);
    const std::string_view sci(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = sci.find('e');
    std::string_view mantissa = sci.substr(0, e);
    int exponent = 0;
    // from_chars does not accept a leading '+', so it is stepped over; a '-' is left for it to
    // read.
    std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+' ? 1 : 0), sci.data() + sci.size(),
                    exponent);
    std::string text;
    if (!mantissa.empty() && mantissa.front() == '-') {
        text.push_back('-');
        mantissa.remove_prefix(1);
    }
    std::string digits;
    for (const char c : mantissa) {
        if (c != '.') {
            digits.push_back(c);
        }
    }
    // value = 0.digits × 10^(exponent + 1)
    const int point = exponent + 1;
    // The point can fall in three places. 0.05 is "5e-02", so point is -1 and one zero goes before
    // the 5; 1200 is "1.2e+03", so point is 4 and two zeros follow "12"; 12.5 has point 2 and
    // splits into "12" and "5".
    if (point <= 0) {
        text += "0.";
        text.append(static_cast<std::size_t>(-point), '0');
        text += digits;
    } else if (static_cast<std::size_t>(point) >= digits.size()) {
        text += digits;
        text.append(static_cast<std::size_t>(point) - digits.size(), '0');
    } else {
        text += digits.substr(0, static_cast<std::size_t>(point));
        text += '.';
        text += digits.substr(static_cast<std::size_t>(point));
    }
    return text;
}

// The first or last glyph of normal role, as a one-glyph list; the whole list when it has none.
GlyphList anchor_glyphs(const GlyphList& glyphs, bool last) {
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        if (glyphs[i].role == font::ScriptRole::NORMAL) {
            found = i;
            if (!last) {
                break;
            }
        }
    }
    if (!found) {
        return glyphs;
    }
    return {glyphs[*found]};
}

// The run outline scaled to pixels (y down) and moved so its advance is centred on centre_x.
std::optional<Shape> centred_run(const GlyphList& glyphs, double k, double centre_x, double y) {
    const font::EmOutline run = font::outline_chem_run_em(glyphs);
    if (!run.shape) {
        return std::nullopt;
    }
    // The scale must come before the move, since the shift is already in pixels: an advance of 600
    // units at k = 0.01 is 6 px, so the run starts 3 px left of centre_x.
    return run.shape->scale(k, -k, 0.0, 0.0).translate(centre_x - 0.5 * run.advance * k, y);
}

}  // namespace

// Extra clearance for heavier bonds, zero at weight 2/3 where s is 1. At weight 1, s is 1.5: half
// the stroke growth is 0.21 and the second term about 0.21, together about 0.42 px.
double weight_allowance(double weight) {
    const double s = 1.5 * weight;
    return (s * STROKE_PX - STROKE_PX) * 0.5 + (s - 1.0) * 0.41984999999999995;
}

void check_weight(double weight) {
    if (!std::isfinite(weight) || weight < MIN_WEIGHT) {
        fail("mol weight must be finite and >= 0.6666666666666666, got " +
             shortest_plain_text(weight));
    }
}

double advance_glyphs_px(const GlyphList& glyphs, FaceStyle style, double font_size) {
    if (glyphs.empty()) {
        return 0.0;
    }
    const double k = font_size / font::face_metrics(style).upem;
    return k * font::chem_run_advance_em(glyphs);
}

// Measures what is to be centred on the atom, with x counted from the middle of the advance and y
// from the atom. An empty centre returns the ink as constructed. With no hydrogens and no charge,
// one normal glyph is measured: the last for west, otherwise the first. The prefix in
// place_measured_label_without_outline stops at the same glyph for west, and the two must stay in
// step.
CenterInk center_glyph_ink_rel(const LabelParts& parts, AtomLabelSide side, FaceStyle style,
                               double font_size) {
    const GlyphList center = parse_label_markup(parts.center, style);
    CenterInk ink;
    if (center.empty()) {
        return ink;
    }
    const bool bare = parts.traveling.empty() && parts.charge == 0;
    const GlyphList measured = bare ? anchor_glyphs(center, side == AtomLabelSide::WEST) : center;
    const font::FaceMetrics& metrics = font::face_metrics(style);
    const double k = font_size / metrics.upem;
    const font::EmOutline run = font::outline_chem_run_em(measured);
    ink.advance_px = run.advance * k;
    const std::optional<geom::ops::Bounds> bounds =
        run.shape ? run.shape->bounds() : std::optional<geom::ops::Bounds>{};
    if (bounds) {
        ink.has_ink = true;
        // Half the cap height, the same drop that placement gives the baseline. With a cap height
        // of 0.7 em at size 10, h is 3.5, and a glyph from 0 to 0.7 em spans y0 = -3.5 to y1 =
        // 3.5.
        const double h = font_size * ((metrics.cap_height / metrics.upem) * 0.5);
        ink.x0 = bounds->xmin * k - ink.advance_px * 0.5;
        ink.x1 = bounds->xmax * k - ink.advance_px * 0.5;
        ink.y0 = h - bounds->ymax * k;
        ink.y1 = h - bounds->ymin * k;
    }
    return ink;
}

// East and west draw the glyphs as one run from origin_x. North and south ignore origin_x and
// centre two runs on atom_x: the centre on the baseline y, then hydrogens and charge 1.1 cap
// heights above or below it. A label without ink gives an absent result.
std::optional<Shape> outline_placed(const LabelParts& parts, AtomLabelSide side, FaceStyle style,
                                    double origin_x, double y, double atom_x, double font_size) {
    std::optional<Shape> outline;
    if (side == AtomLabelSide::EAST || side == AtomLabelSide::WEST) {
        outline = font::compile_chem_shapes(glyphs_for_side(parts, side, style), "start", style,
                                            origin_x, y, font_size);
    } else {
        const font::FaceMetrics& metrics = font::face_metrics(style);
        const double k = font_size / metrics.upem;
        outline = centred_run(parse_label_markup(parts.center, style), k, atom_x, y);
        GlyphList group = h_travel_glyphs(parts.traveling, style);
        const GlyphList charge = charge_glyphs(parts.charge, style);
        group.insert(group.end(), charge.begin(), charge.end());
        if (!group.empty()) {
            double dy = font_size * ((metrics.cap_height / metrics.upem) * 1.1);
            if (side == AtomLabelSide::NORTH) {
                dy = -dy;
            }
            if (std::optional<Shape> above_below = centred_run(group, k, atom_x, y + dy)) {
                outline = outline ? outline->union_(*above_below) : std::move(above_below);
            }
        }
    }
    if (!outline || outline->is_empty()) {
        return std::nullopt;
    }
    return outline;
}

PlacedLabel place_label_weighted(std::string_view raw, AtomLabelSide side, FaceStyle style,
                                 double atom_x, double atom_y, double font_size, double weight) {
    const LabelParts parts = split_label(raw);
    const CenterInk ink = center_glyph_ink_rel(parts, side, style, font_size);
    return place_measured_label(raw, parts, ink, side, style, atom_x, atom_y, font_size, weight);
}

PlacedLabel place_measured_label(std::string_view raw, const LabelParts& parts,
                                 const CenterInk& ink, AtomLabelSide side, FaceStyle style,
                                 double atom_x, double atom_y, double font_size, double weight) {
    PlacedLabel placed = place_measured_label_without_outline(raw, parts, ink, side, style, atom_x,
                                                              atom_y, font_size, weight);
    const std::optional<Shape> outline = outline_placed(parts, side, style, placed.origin_x,
                                                        placed.y, atom_x, font_size);
    if (outline) {
        placed.path_d = outline->to_svg_d();
    }
    return placed;
}

PlacedLabel place_measured_label_without_outline(std::string_view raw, const LabelParts& parts,
                                                 const CenterInk& ink, AtomLabelSide side,
                                                 FaceStyle style, double atom_x, double atom_y,
                                                 double font_size, double weight) {
    std::string text = compose_label(parts, side);

    // A west label is drawn right to left of its anchor glyph: everything before the anchor.
    double prefix = 0.0;
    if (side == AtomLabelSide::WEST) {
        if (!parts.traveling.empty() || parts.charge != 0) {
            GlyphList before = charge_glyphs(parts.charge, style);
            const GlyphList hydrogens = h_travel_glyphs(parts.traveling, style);
            before.insert(before.end(), hydrogens.begin(), hydrogens.end());
            prefix = advance_glyphs_px(before, style, font_size);
        } else {
            // For a bare label the anchor is the last normal glyph, matching anchor_glyphs.
            // Without one the prefix stays 0 and the whole centre, which is what was measured, is
            // centred.
            const GlyphList center = parse_label_markup(parts.center, style);
            std::optional<std::size_t> anchor;
            for (std::size_t i = 0; i < center.size(); ++i) {
                if (center[i].role == font::ScriptRole::NORMAL) {
                    anchor = i;
                }
            }
            if (anchor) {
                const GlyphList before(center.begin(),
                                       center.begin() + static_cast<std::ptrdiff_t>(*anchor));
                prefix = advance_glyphs_px(before, style, font_size);
            }
        }
    }

    check_weight(weight);

    const font::FaceMetrics& metrics = font::face_metrics(style);
    // Stepping back by the prefix and half the measured advance puts the middle of the measured
    // glyphs on atom_x: atom 100, prefix 8 and advance 6 give origin 89, and those glyphs run from
    // 97 to 103.
    const double origin_x = atom_x - prefix - 0.5 * ink.advance_px;
    const double y = atom_y + ((metrics.cap_height / metrics.upem) * 0.5) * font_size;

    const double half_advance = 0.5 * ink.advance_px;
    // The wider of advance and ink decides. An advance of 6 with ink 7 wide gives r = 3.5, so the
    // clearance is 4.5 at weight 2/3 and about 4.92 at weight 1.
    const double r = ink.has_ink ? std::fmax(half_advance, (ink.x1 - ink.x0) * 0.5) : half_advance;
    const double clearance = weight_allowance(weight) + (r + 1.0);

    return PlacedLabel{std::move(text),
                       origin_x,
                       y,
                       atom_x,
                       atom_y,
                       side,
                       clearance,
                       std::string{},
                       std::string(raw)};
}

// Builds the outline again from the kept raw text, so it also works on a label placed without one.
// Pass the style and font size used for placing, because origin_x and y were derived from them.
std::optional<Shape> label_ink_shape(const PlacedLabel& placed, FaceStyle style, double font_size) {
    const LabelParts parts = split_label(placed.raw);
    return outline_placed(parts, placed.side, style, placed.origin_x, placed.y, placed.atom_x,
                          font_size);
}

}  // namespace morvik::labels
