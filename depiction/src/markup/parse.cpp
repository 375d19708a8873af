#include "markup/parse.hpp"

#include <vector>

#include "markup/commands.hpp"
#include "markup/utf8.hpp"

namespace morvik::markup {

namespace {

using font::ChemGlyph;
using font::GlyphList;
using font::ScriptRole;

struct ScriptForm {
    char32_t ascii;
    ScriptRole role;  // the role the form itself carries
};

// Superscript and subscript forms of digits and signs.
std::optional<ScriptForm> script_form(char32_t c) {
    switch (c) {
        case U'\u2070': return ScriptForm{U'0', ScriptRole::SUPERSCRIPT};
        case U'\u00B9': return ScriptForm{U'1', ScriptRole::SUPERSCRIPT};
        case U'\u00B2': return ScriptForm{U'2', ScriptRole::SUPERSCRIPT};
        case U'\u00B3': return ScriptForm{U'3', ScriptRole::SUPERSCRIPT};
        case U'\u207A': return ScriptForm{U'+', ScriptRole::SUPERSCRIPT};
        case U'\u207B': return ScriptForm{U'-', ScriptRole::SUPERSCRIPT};
        default: break;
    }
    if (c >= U'\u2074' && c <= U'\u2079') {
        return ScriptForm{U'4' + (c - U'\u2074'), ScriptRole::SUPERSCRIPT};
    }
    if (c >= U'\u2080' && c <= U'\u2089') {
        return ScriptForm{U'0' + (c - U'\u2080'), ScriptRole::SUBSCRIPT};
    }
    return std::nullopt;
}

// One pending piece of text to read, with its flags. Nested groups push a new frame, so the
// nesting depth of the markup costs heap, not stack.
struct Frame {
    std::u32string_view text;
    std::size_t pos;
    bool bold;
    bool italic;
    bool math;
};

bool is_ascii_letter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

// Position of the brace that matches the '{' at `open`, counting depth; absent when unclosed.
std::optional<std::size_t> matching_brace(std::u32string_view chars, std::size_t open) {
    std::size_t depth = 0;
    for (std::size_t j = open; j < chars.size(); ++j) {
        if (chars[j] == U'{') {
            ++depth;
        } else if (chars[j] == U'}') {
            --depth;
            if (depth == 0) {
                return j;
            }
        }
    }
    return std::nullopt;
}

constexpr std::u32string_view ESCAPABLE = U"$*\\^_{}";

}  // namespace

void push_char(GlyphList& out, char32_t c, ScriptRole role, bool bold, bool italic) {
    const font::FaceStyle style = font::face_style_of(bold, italic);
    if (const std::optional<ScriptForm> form = script_form(c)) {
        out.push_back({form->ascii, role != ScriptRole::NORMAL ? role : form->role, style});
    } else {
        out.push_back({c, role, style});
    }
}

std::optional<std::pair<std::u32string, std::size_t>> read_braced(std::u32string_view chars,
                                                                  std::size_t start) {
    if (start >= chars.size() || chars[start] != U'{') {
        return std::nullopt;
    }
    const std::optional<std::size_t> close = matching_brace(chars, start);
    if (!close) {
        return std::nullopt;
    }
    return std::pair{std::u32string(chars.substr(start + 1, *close - start - 1)), *close + 1};
}

void parse_into(std::string_view text, GlyphList& out, bool bold, bool italic, bool math) {
    const std::u32string chars = utf8_decode(text);
    parse_chars_into(chars, out, bold, italic, math);
}

void parse_chars_into(std::u32string_view chars, GlyphList& out, bool bold, bool italic,
                      bool math) {
    std::vector<Frame> stack;
    stack.push_back({chars, 0, bold, italic, math});
    while (!stack.empty()) {
        Frame& f = stack.back();
        const std::u32string_view s = f.text;
        const std::size_t n = s.size();
        if (f.pos >= n) {
            stack.pop_back();
            continue;
        }
        const std::size_t i = f.pos;
        const char32_t c = s[i];
        const bool last = i + 1 == n;
        const font::FaceStyle style = font::face_style_of(f.bold, f.italic);
        auto literal = [&](char32_t ch) { out.push_back({ch, ScriptRole::NORMAL, style}); };
        auto push = [&](char32_t ch, ScriptRole role) { push_char(out, ch, role, f.bold, f.italic); };
        // Reads s[from, to) as a nested group after the current frame has moved on to `resume`.
        auto descend = [&](std::size_t from, std::size_t to, std::size_t resume, bool b, bool it,
                           bool m) {
            f.pos = resume;
            stack.push_back({s.substr(from, to - from), 0, b, it, m});  // invalidates f
        };

        switch (c) {
            case U'$': {
                const std::size_t j = s.find(U'$', i + 1);
                if (j != std::u32string_view::npos) {
                    descend(i + 1, j, j + 1, f.bold, f.italic, true);
                } else {
                    literal(U'$');
                    f.pos = i + 1;
                }
                break;
            }
            case U'*': {
                if (last) {
                    literal(U'*');
                    f.pos = i + 1;
                } else if (s[i + 1] == U'*') {
                    const std::size_t j = s.find(U"**", i + 2);
                    if (j != std::u32string_view::npos) {
                        descend(i + 2, j, j + 2, true, f.italic, f.math);
                    } else {
                        literal(U'*');
                        literal(U'*');
                        f.pos = i + 2;
                    }
                } else {
                    std::size_t j = i + 1;
                    std::optional<std::size_t> closing;
                    while (j < n) {
                        if (s[j] == U'*') {
                            if (j + 1 < n && s[j + 1] == U'*') {
                                j += 2;
                            } else {
                                closing = j;
                                break;
                            }
                        } else if (s[j] == U'\\') {
                            j += 2;
                        } else {
                            ++j;
                        }
                    }
                    if (closing) {
                        descend(i + 1, *closing, *closing + 1, f.bold, true, f.math);
                    } else {
                        literal(U'*');
                        f.pos = i + 1;
                    }
                }
                break;
            }
            case U'\\': {
                if (last) {
                    literal(U'\\');
                    f.pos = i + 1;
                    break;
                }
                const char32_t next = s[i + 1];
                if (ESCAPABLE.find(next) != std::u32string_view::npos) {
                    push(next, ScriptRole::NORMAL);
                    f.pos = i + 2;
                    break;
                }
                if (!is_ascii_letter(next)) {
                    literal(U'\\');
                    f.pos = i + 1;
                    break;
                }
                std::size_t run_end = i + 1;
                while (run_end < n && is_ascii_letter(s[run_end])) {
                    ++run_end;
                }
                // The longest prefix of the letter run that names a command.
                std::optional<char32_t> symbol;
                std::optional<StyleCmd> style_cmd;
                std::size_t e = run_end;
                for (std::size_t len = run_end - (i + 1); len >= 1; --len) {
                    const std::u32string_view name = s.substr(i + 1, len);
                    symbol = lookup_symbol_cmd(name);
                    if (!symbol) {
                        style_cmd = lookup_style_cmd(name);
                    }
                    if (symbol || style_cmd) {
                        e = i + 1 + len;
                        break;
                    }
                }
                if (symbol) {
                    push(*symbol, ScriptRole::NORMAL);
                    f.pos = e;
                } else if (style_cmd) {
                    if (e < n && s[e] == U'{') {
                        if (const std::optional<std::size_t> close = matching_brace(s, e)) {
                            const bool b = f.bold || *style_cmd == StyleCmd::BOLD;
                            const bool it = f.italic || *style_cmd == StyleCmd::ITALIC;
                            descend(e + 1, *close, *close + 1, b, it, f.math);
                            break;
                        }
                    }
                    literal(U'\\');
                    for (std::size_t k = i + 1; k < e; ++k) {
                        push(s[k], ScriptRole::NORMAL);
                    }
                    f.pos = e;
                } else {
                    literal(U'\\');
                    for (std::size_t k = i + 1; k < run_end; ++k) {
                        push(s[k], ScriptRole::NORMAL);
                    }
                    f.pos = run_end;
                }
                break;
            }
            case U'^':
            case U'_': {
                const ScriptRole role = c == U'^' ? ScriptRole::SUPERSCRIPT : ScriptRole::SUBSCRIPT;
                if (last) {
                    push(c, ScriptRole::NORMAL);
                    f.pos = i + 1;
                } else if (s[i + 1] == U'{') {
                    if (const std::optional<std::size_t> close = matching_brace(s, i + 1)) {
                        for (std::size_t k = i + 2; k < *close; ++k) {
                            push(s[k], role);
                        }
                        f.pos = *close + 1;
                    } else {
                        f.pos = i + 1;  // the script sign is dropped; the brace reads as text
                    }
                } else if (c == U'^' || f.math) {
                    push(s[i + 1], role);
                    f.pos = i + 2;
                } else {
                    push(U'_', ScriptRole::NORMAL);
                    f.pos = i + 1;
                }
                break;
            }
            default:
                push(c, ScriptRole::NORMAL);
                f.pos = i + 1;
                break;
        }
    }
}

}  // namespace morvik::markup
