#include "markup/parse.hpp"

#include <algorithm>
#include <limits>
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
    std::size_t offset;  // position of text[0] in the whole text
    std::size_t serial;  // tells this frame's emphasis scans from those of other frames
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

constexpr std::size_t NONE = std::numeric_limits<std::size_t>::max();

// Answers the forward searches of the reader in time linear in the text overall, where searching
// afresh from every delimiter would take quadratic time on texts full of unmatched delimiters.
class Lookahead {
public:
    explicit Lookahead(std::u32string_view chars) : chars_(chars) {}

    // The '}' matching the '{' at frame position `open`, as a frame position; absent when the
    // brace is not closed inside the frame. Matching counts depth from the brace, so the match
    // inside a frame is the match in the whole text whenever it lies inside the frame.
    std::optional<std::size_t> matching_brace(const Frame& f, std::size_t open) {
        if (brace_match_.empty()) {
            match_all_braces();
        }
        const std::size_t match = brace_match_[f.offset + open];
        if (match == NONE || match >= f.offset + f.text.size()) {
            return std::nullopt;
        }
        return match - f.offset;
    }

    // The star that closes an emphasis opened by the single '*' at frame position `open`: from
    // the next position, "**" is stepped over, a backslash skips itself and the next character,
    // and the first other '*' closes. Each scan walks a chain of positions that depends on the
    // start only through where it enters the chain; a walk that reached the frame's end leaves
    // its positions marked, and a later scan of the same frame stops when it meets a mark.
    std::optional<std::size_t> closing_star(const Frame& f, std::size_t open) {
        if (walked_.empty()) {
            walked_.assign(chars_.size(), 0);
        }
        const std::u32string_view s = f.text;
        const std::size_t n = s.size();
        std::size_t j = open + 1;
        while (j < n) {
            std::size_t& mark = walked_[f.offset + j];
            if (mark == f.serial) {
                return std::nullopt;  // walked before by a scan of this frame that found none
            }
            // Marks left by a scan that does find a star lie inside the emphasis, which this
            // frame never scans again.
            mark = f.serial;
            if (s[j] == U'*') {
                if (j + 1 < n && s[j + 1] == U'*') {
                    j += 2;
                } else {
                    return j;
                }
            } else if (s[j] == U'\\') {
                j += 2;
            } else {
                ++j;
            }
        }
        return std::nullopt;
    }

private:
    void match_all_braces() {
        brace_match_.assign(chars_.size(), NONE);
        std::vector<std::size_t> open;
        for (std::size_t j = 0; j < chars_.size(); ++j) {
            if (chars_[j] == U'{') {
                open.push_back(j);
            } else if (chars_[j] == U'}' && !open.empty()) {
                brace_match_[open.back()] = j;
                open.pop_back();
            }
        }
    }

    std::u32string_view chars_;
    std::vector<std::size_t> brace_match_;  // built on the first brace question
    std::vector<std::size_t> walked_;       // frame serial of the last scan through a position
};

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
    Lookahead lookahead(chars);
    std::size_t frames_opened = 1;
    std::vector<Frame> stack;
    stack.push_back({chars, 0, frames_opened, 0, bold, italic, math});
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
        // A group beyond the nesting limit is not opened: the rest of this frame, from the
        // construct at i on, is taken literally.
        auto descend = [&](std::size_t from, std::size_t to, std::size_t resume, bool b, bool it,
                           bool m) {
            if (stack.size() > MAX_NESTING_DEPTH) {
                for (std::size_t k = i; k < n; ++k) {
                    literal(s[k]);
                }
                f.pos = n;
                return;
            }
            f.pos = resume;
            ++frames_opened;
            stack.push_back({s.substr(from, to - from), f.offset + from, frames_opened, 0, b, it,
                             m});  // invalidates f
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
                    if (const std::optional<std::size_t> closing = lookahead.closing_star(f, i)) {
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
                const std::size_t longest = std::min(run_end - (i + 1), longest_command_name());
                for (std::size_t len = longest; len >= 1; --len) {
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
                        if (const std::optional<std::size_t> close =
                                lookahead.matching_brace(f, e)) {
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
                    if (const std::optional<std::size_t> close =
                            lookahead.matching_brace(f, i + 1)) {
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
