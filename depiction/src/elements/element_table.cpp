#include "elements/element_table.hpp"

namespace morvik::elements {

namespace {

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Decodes the code point starting at `pos`, or returns false when the bytes there are not a
// well-formed sequence of at most three bytes (every white space character fits in three).
bool decode_at(std::string_view s, std::size_t pos, char32_t& cp, std::size_t& len) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        cp = b0;
        len = 1;
        return true;
    }
    if ((b0 & 0xE0) == 0xC0 && pos + 1 < s.size() && is_continuation(s[pos + 1])) {
        cp = (char32_t(b0 & 0x1F) << 6) | char32_t(s[pos + 1] & 0x3F);
        len = 2;
        return cp >= 0x80;
    }
    if ((b0 & 0xF0) == 0xE0 && pos + 2 < s.size() && is_continuation(s[pos + 1]) &&
        is_continuation(s[pos + 2])) {
        cp = (char32_t(b0 & 0x0F) << 12) | (char32_t(s[pos + 1] & 0x3F) << 6) |
             char32_t(s[pos + 2] & 0x3F);
        len = 3;
        return cp >= 0x800;
    }
    return false;
}

char fold_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (fold_ascii(a[i]) != fold_ascii(b[i])) return false;
    }
    return true;
}

}  // namespace

std::string_view trim_unicode_space(std::string_view text) {
    // Leading white space.
    std::size_t begin = 0;
    while (begin < text.size()) {
        char32_t cp = 0;
        std::size_t len = 0;
        if (!decode_at(text, begin, cp, len) || !is_white_space(cp)) break;
        begin += len;
    }
    // Trailing white space: step back over continuation bytes to the start of the last code
    // point (at most three bytes back for the characters that can be white space).
    std::size_t end = text.size();
    while (end > begin) {
        std::size_t start = end - 1;
        while (start > begin && end - start < 3 && is_continuation(text[start])) --start;
        char32_t cp = 0;
        std::size_t len = 0;
        if (!decode_at(text, start, cp, len) || start + len != end || !is_white_space(cp)) break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

std::optional<std::uint32_t> atomic_number(std::string_view symbol) {
    const std::string_view s = trim_unicode_space(symbol);
    if (s.empty()) return std::nullopt;
    if (s == "*" || s == "R" || s == "r") return 0;
    for (std::size_t z = 0; z < ELEMENT_COUNT; ++z) {
        if (equal_ignoring_ascii_case(s, ELEMENT_SYMBOLS[z])) return static_cast<std::uint32_t>(z);
    }
    return std::nullopt;
}

}  // namespace morvik::elements
