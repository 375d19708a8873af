// Label markup: TeX-style commands, scripts, math mode and asterisk emphasis, turned into glyphs.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "face/chem_glyph.hpp"

namespace morvik::markup {

// Groups (math between '$', bold between "**", italic between '*', and the braced group of a
// style command) nest at most this deep; the text itself is depth 0. A group that would open one
// level deeper is not opened: its opening delimiter and everything after it up to the end of the
// group that contains it are appended literally (each character as itself, normal role, the
// containing group's face; script forms are not mapped), and reading carries on after that group.
// Shallower markup reads as usual. This keeps the work per character bounded on any input.
inline constexpr std::size_t MAX_NESTING_DEPTH = 64;

// Appends the glyphs of a UTF-8 markup text to `out`. bold and italic start from the label's
// face, math is normally off. Never fails: unmatched delimiters read as literal characters.
// Time and memory grow linearly with the length of the text.
void parse_into(std::string_view text, font::GlyphList& out, bool bold, bool italic, bool math);

// The same on text already split into code points.
void parse_chars_into(std::u32string_view chars, font::GlyphList& out, bool bold, bool italic,
                      bool math);

// The text between the '{' at `start` and its matching '}', with the position after that '}';
// absent when chars[start] is not '{' or the brace is never closed.
std::optional<std::pair<std::u32string, std::size_t>> read_braced(std::u32string_view chars,
                                                                  std::size_t start);

// Appends one glyph. Superscript and subscript forms of digits and signs become their ASCII
// character with the matching role (the given role wins when it is not normal).
void push_char(font::GlyphList& out, char32_t c, font::ScriptRole role, bool bold, bool italic);

}  // namespace morvik::markup
