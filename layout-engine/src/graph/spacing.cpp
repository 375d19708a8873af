/*
 * Reads four-sided spacing from lenient key=value text and writes it out in two text forms. parse
 * strips brackets, quotes and blanks from both ends, cuts the rest at commas and semicolons, and
 * stores each known key in a Spacing whose sides start at 0. The first bad piece ends it with an
 * error.
 */
#include "graph/spacing.hpp"

#include "core/util/java_text.hpp"

namespace morvik::graph {

namespace {

using core::util::append_double_text;

bool is_leading_bracket(char c) noexcept {
    switch (c) {
        case '(': case '[': case '{': case '"': case '\'': case ' ': case '\t': case '\r': case '\n':
            return true;
        default:
            return false;
    }
}

bool is_trailing_bracket(char c) noexcept {
    switch (c) {
        case ')': case ']': case '}': case '"': case '\'': case ' ': case '\t': case '\r': case '\n':
            return true;
        default:
            return false;
    }
}

}  // namespace

std::expected<Spacing, std::string> Spacing::parse(std::string_view text) {
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && is_leading_bracket(text[b])) ++b;
    while (e > b && is_trailing_bracket(text[e - 1])) --e;
    Spacing s;
    // Text that is empty or holds nothing but brackets, quotes and blanks is accepted as zero
    // spacing.
    if (b == e) return s;
    std::string_view rest = text.substr(b, e - b);
    std::size_t start = 0;
    // Runs one step past the end so that the last piece is handled too; hence "top=1," yields an
    // empty final piece and fails.
    for (std::size_t i = 0; i <= rest.size(); ++i) {
        if (i < rest.size() && rest[i] != ',' && rest[i] != ';') continue;
        std::string_view piece = rest.substr(start, i - start);
        start = i + 1;
        std::size_t eq = piece.find('=');
        // A piece needs exactly one '=': "top" and "top=1=2" both fail.
        if (eq == std::string_view::npos || piece.find('=', eq + 1) != std::string_view::npos) {
            return std::unexpected(std::string("Expecting a list of key-value pairs."));
        }
        std::string_view key = core::util::trim_white_space(piece.substr(0, eq));
        // The value is parsed before the key is looked at, so an unknown key is ignored but its
        // value must still be a number.
        auto value = core::util::parse_float(core::util::trim_white_space(piece.substr(eq + 1)));
        if (!value) {
            return std::unexpected("The given string contains parts that cannot be parsed as numbers." + value.error());
        }
        // Keys are case-sensitive, and a repeated key overwrites the earlier value.
        if (key == "top") {
            s.top = *value;
        } else if (key == "bottom") {
            s.bottom = *value;
        } else if (key == "left") {
            s.left = *value;
        } else if (key == "right") {
            s.right = *value;
        }
    }
    return s;
}

std::string java_text(const Spacing& s) {
    std::string out = "[top=";
    append_double_text(out, s.top);
    out += ",left=";
    append_double_text(out, s.left);
    out += ",bottom=";
    append_double_text(out, s.bottom);
    out += ",right=";
    append_double_text(out, s.right);
    out += "]";
    return out;
}

std::string debug_text(const Spacing& s) {
    std::string out = "Spacing { top: ";
    append_double_text(out, s.top);
    out += ", bottom: ";
    append_double_text(out, s.bottom);
    out += ", left: ";
    append_double_text(out, s.left);
    out += ", right: ";
    append_double_text(out, s.right);
    out += " }";
    return out;
}

}  // namespace morvik::graph
