/*
 * Converts text between UTF-8 bytes and code points without reporting errors. Decoding puts U+FFFD
 * where bytes do not form a valid character, and encoding writes U+FFFD for a value that has no
 * UTF-8 form, so malformed input stays visible as marks. Both directions refuse the same values:
 * surrogates and anything above 0x10FFFF.
 */
#include "markup/utf8.hpp"

#include <cstddef>
#include <cstdint>

namespace morvik::markup {

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

}  // namespace

std::u32string utf8_decode(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const auto b0 = static_cast<std::uint8_t>(text[i]);
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        std::size_t len = 0;
        char32_t cp = 0;
        // Smallest value allowed for this length; C0 80 decodes to 0, which is below 0x80, and is
        // therefore replaced as an overlong form.
        char32_t min = 0;
        if ((b0 & 0xE0) == 0xC0) {
            len = 2;
            cp = b0 & 0x1F;
            min = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            len = 3;
            cp = b0 & 0x0F;
            min = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            len = 4;
            cp = b0 & 0x07;
            min = 0x10000;
        } else {
            // A stray continuation byte or a lead byte from 0xF8 up costs one replacement per
            // byte.
            out.push_back(REPLACEMENT);
            ++i;
            continue;
        }
        std::size_t k = 1;
        for (; k < len && i + k < n; ++k) {
            const auto b = static_cast<std::uint8_t>(text[i + k]);
            if ((b & 0xC0) != 0x80) {
                break;
            }
            cp = (cp << 6) | (b & 0x3F);
        }
        if (k < len) {
            out.push_back(REPLACEMENT);
            // Skips just the bytes that fitted, so the byte that broke the sequence is read
            // afresh: E2 82 41 gives U+FFFD and then 'A'.
            i += k;
            continue;
        }
        // The whole sequence becomes one mark, since i still moves by len.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            cp = REPLACEMENT;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

void utf8_append(std::string& out, char32_t ch) {
    if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) {
        ch = REPLACEMENT;
    }
    if (ch < 0x80) {
        out.push_back(static_cast<char>(ch));
    } else if (ch < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else if (ch < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (ch >> 18)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    }
}

std::string utf8_encode(std::u32string_view chars) {
    std::string out;
    out.reserve(chars.size());
    for (const char32_t ch : chars) {
        utf8_append(out, ch);
    }
    return out;
}

}  // namespace morvik::markup
