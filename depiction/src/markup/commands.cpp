/*
 * Maps command names to a text style or to a replacement character. The parser tries prefixes of a
 * letter run from the longest down, symbols before styles, so a name added here also changes
 * longer runs that begin with it: a backslash and "top" reads as the command "to" followed by "p".
 * The longest name, worked out from the tables at compile time, caps how many prefixes are tried.
 */
#include "markup/commands.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <unordered_map>

namespace morvik::markup {

namespace {

struct Symbol {
    std::u32string_view name;
    char32_t ch;
};

// The Greek letter names in alphabet order; small letters run from U+03B1 and capitals from
// U+0391, both skipping the final-sigma slot.
constexpr std::array<std::u32string_view, 24> GREEK_NAMES{
    U"alpha", U"beta", U"gamma", U"delta", U"epsilon", U"zeta", U"eta", U"theta",
    U"iota", U"kappa", U"lambda", U"mu", U"nu", U"xi", U"omicron", U"pi",
    U"rho", U"sigma", U"tau", U"upsilon", U"phi", U"chi", U"psi", U"omega",
};

constexpr std::array<Symbol, 33> OTHER_SYMBOLS{{
    {U"varepsilon", U'\u03B5'},
    {U"vartheta", U'\u03D1'},
    {U"varpi", U'\u03D6'},
    {U"varrho", U'\u03F1'},
    {U"varsigma", U'\u03C2'},
    {U"varphi", U'\u03D5'},
    {U"degree", U'\u00B0'},
    {U"circ", U'\u00B0'},
    {U"pm", U'\u00B1'},
    {U"mp", U'\u2213'},
    {U"times", U'\u00D7'},
    {U"cdot", U'\u00B7'},
    {U"ast", U'\u2217'},
    {U"dagger", U'\u2020'},
    {U"ddagger", U'\u2021'},
    {U"infty", U'\u221E'},
    {U"approx", U'\u2248'},
    {U"neq", U'\u2260'},
    {U"ne", U'\u2260'},
    {U"leq", U'\u2264'},
    {U"le", U'\u2264'},
    {U"geq", U'\u2265'},
    {U"ge", U'\u2265'},
    {U"prime", U'\u2032'},
    {U"rightarrow", U'\u2192'},
    {U"to", U'\u2192'},
    {U"leftarrow", U'\u2190'},
    {U"leftrightarrow", U'\u2194'},
    {U"uparrow", U'\u2191'},
    {U"downarrow", U'\u2193'},
    {U"micro", U'\u00B5'},
    {U"AA", U'\u00C5'},
    {U"angstrom", U'\u00C5'},
}};

struct StyleName {
    std::u32string_view name;
    StyleCmd cmd;
};

constexpr std::array<StyleName, 7> STYLE_NAMES{{
    {U"bf", StyleCmd::BOLD},
    {U"textbf", StyleCmd::BOLD},
    {U"mathbf", StyleCmd::BOLD},
    {U"it", StyleCmd::ITALIC},
    {U"emph", StyleCmd::ITALIC},
    {U"textit", StyleCmd::ITALIC},
    {U"mathit", StyleCmd::ITALIC},
}};

constexpr std::size_t longest_name() {
    std::size_t longest = 0;
    for (const std::u32string_view name : GREEK_NAMES) {
        longest = std::max(longest, name.size());
    }
    for (const Symbol& symbol : OTHER_SYMBOLS) {
        longest = std::max(longest, symbol.name.size());
    }
    for (const StyleName& style : STYLE_NAMES) {
        longest = std::max(longest, style.name.size());
    }
    return longest;
}

constexpr std::size_t LONGEST_NAME = longest_name();
// Adding a longer name stops the build here until the number is updated; the cap itself follows
// the tables.
static_assert(LONGEST_NAME == 14);  // "leftrightarrow"

using SymbolMap = std::unordered_map<std::u32string, char32_t>;

SymbolMap build_symbol_map() {
    SymbolMap map;
    for (std::size_t k = 0; k < GREEK_NAMES.size(); ++k) {
        // Skip the final-sigma code point that sits between rho and sigma.
        const char32_t offset = static_cast<char32_t>(k < 17 ? k : k + 1);
        // Rho is entry 16 and gets U+03C1; sigma is entry 17 but has offset 18, which gives
        // U+03C3.
        std::u32string name(GREEK_NAMES[k]);
        map.emplace(name, U'\u03B1' + offset);
        // Only the first letter is raised, so the capital is named "Gamma", not "GAMMA".
        name[0] = name[0] - U'a' + U'A';
        map.emplace(name, U'\u0391' + offset);
    }
    // emplace keeps an entry that is already there, so a Greek name repeated in this table would
    // not replace the letter. The skipped slot U+03C2 is filled from here, as "varsigma".
    for (const Symbol& symbol : OTHER_SYMBOLS) {
        map.emplace(std::u32string(symbol.name), symbol.ch);
    }
    return map;
}

}  // namespace

std::optional<StyleCmd> lookup_style_cmd(std::u32string_view name) {
    for (const StyleName& style : STYLE_NAMES) {
        if (name == style.name) {
            return style.cmd;
        }
    }
    return std::nullopt;
}

std::size_t longest_command_name() { return LONGEST_NAME; }

std::optional<char32_t> lookup_symbol_cmd(std::u32string_view name) {
    // Built on the first call and only read afterwards; the language makes that build run once
    // even when several threads arrive together.
    static const SymbolMap symbols = build_symbol_map();
    // The map is keyed by an owning string, so the view is copied for the search.
    const auto it = symbols.find(std::u32string(name));
    if (it == symbols.end()) {
        return std::nullopt;
    }
    return it->second;
}

}  // namespace morvik::markup
