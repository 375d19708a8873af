/*
 * Builds the glyph lists of a label from its central symbol, hydrogens and charge. Hydrogen counts
 * and charges are first written as small markup strings, so all three pieces go through the same
 * parser and take the same face style. The pieces are then joined in an order that depends on the
 * side.
 */
#include "labels/label_glyphs.hpp"

#include <charconv>
#include <cstdlib>
#include <string>

#include "markup/parse.hpp"

namespace morvik::labels {

using font::FaceStyle;
using font::GlyphList;

GlyphList parse_label_markup(std::string_view text, FaceStyle style) {
    GlyphList glyphs;
    markup::parse_into(text, glyphs, font::is_bold(style), font::is_italic(style), false);
    return glyphs;
}

GlyphList h_travel_glyphs(std::string_view traveling, FaceStyle style) {
    if (traveling.empty() || traveling.front() != 'H') {
        return {};
    }
    std::uint32_t n = 1;
    if (traveling != "H" && traveling != "H+" && traveling != "H-") {
        std::string_view digits = traveling.substr(1);
        if (!digits.empty() && digits.front() == '+') {
            digits.remove_prefix(1);
        }
        std::uint32_t value = 0;
        const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // The count must use up all the remaining text: "H12" gives 12, while "H3x" or a number
        // too large for 32 bits falls back to one hydrogen.
        const bool read = !digits.empty() && ec == std::errc{} && ptr == digits.data() + digits.size();
        n = read ? value : 1;
    }
    if (n == 0) {
        return {};
    }
    if (n == 1) {
        return parse_label_markup("H", style);
    }
    return parse_label_markup("H_{" + std::to_string(n) + "}", style);
}

GlyphList charge_glyphs(std::int32_t charge, FaceStyle style) {
    if (charge == 0) {
        return {};
    }
    const char sign = charge > 0 ? '+' : '-';
    // Widening first keeps the magnitude of the lowest 32-bit charge representable.
    const std::int64_t magnitude = std::llabs(static_cast<long long>(charge));
    if (magnitude == 1) {
        return parse_label_markup(std::string{'^', sign}, style);
    }
    // A charge of -2 becomes "^{2-}"; the braces keep number and sign in one superscript.
    return parse_label_markup("^{" + std::to_string(magnitude) + sign + "}", style);
}

GlyphList glyphs_for_side(const LabelParts& parts, AtomLabelSide side, FaceStyle style) {
    const GlyphList center = parse_label_markup(parts.center, style);
    const GlyphList hydrogens = h_travel_glyphs(parts.traveling, style);
    const GlyphList charge = charge_glyphs(parts.charge, style);
    GlyphList out;
    out.reserve(center.size() + hydrogens.size() + charge.size());
    // Only the order of the pieces is reversed; the glyphs within each keep theirs, so a count
    // still follows its H.
    if (side == AtomLabelSide::WEST) {
        out.insert(out.end(), charge.begin(), charge.end());
        out.insert(out.end(), hydrogens.begin(), hydrogens.end());
        out.insert(out.end(), center.begin(), center.end());
    } else {
        out.insert(out.end(), center.begin(), center.end());
        out.insert(out.end(), hydrogens.begin(), hydrogens.end());
        out.insert(out.end(), charge.begin(), charge.end());
    }
    return out;
}

}  // namespace morvik::labels
