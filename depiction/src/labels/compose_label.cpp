/*
 * Turns an atom label into plain UTF-8 text, taking the glyphs in the order for the given side and
 * replacing raised and lowered digits and signs with Unicode script characters.
 */
#include "labels/compose_label.hpp"

#include "labels/label_glyphs.hpp"
#include "markup/utf8.hpp"

namespace morvik::labels {

namespace {

char32_t subscript_form(char32_t c) {
    // The subscript digits are contiguous, so '2' becomes U+2082. Other characters pass through
    // unchanged.
    if (c >= U'0' && c <= U'9') {
        return U'\u2080' + (c - U'0');
    }
    return c;
}

char32_t superscript_form(char32_t c) {
    // Superscript 1, 2 and 3 sit in Latin-1, apart from the run that holds 0 and 4 to 9, so one
    // offset cannot serve all digits.
    switch (c) {
        case U'+': return U'\u207A';
        case U'-': return U'\u207B';
        case U'0': return U'\u2070';
        case U'1': return U'\u00B9';
        case U'2': return U'\u00B2';
        case U'3': return U'\u00B3';
        default: break;
    }
    if (c >= U'4' && c <= U'9') {
        return U'\u2074' + (c - U'4');
    }
    return c;
}

}  // namespace

std::string compose_label(const LabelParts& parts, AtomLabelSide side) {
    std::string text;
    for (const font::ChemGlyph& glyph : glyphs_for_side(parts, side, font::FaceStyle::REGULAR)) {
        switch (glyph.role) {
            case font::ScriptRole::SUBSCRIPT:
                markup::utf8_append(text, subscript_form(glyph.ch));
                break;
            case font::ScriptRole::SUPERSCRIPT:
                markup::utf8_append(text, superscript_form(glyph.ch));
                break;
            default:
                markup::utf8_append(text, glyph.ch);
                break;
        }
    }
    return text;
}

}  // namespace morvik::labels
