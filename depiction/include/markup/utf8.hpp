// UTF-8 decoding and encoding of Unicode code points.
#pragma once

#include <string>
#include <string_view>

namespace morvik::markup {

// The code points of a UTF-8 text; a malformed sequence decodes as U+FFFD.
std::u32string utf8_decode(std::string_view text);

// Appends the UTF-8 form of one code point (code points that cannot be encoded become U+FFFD).
void utf8_append(std::string& out, char32_t ch);

std::string utf8_encode(std::u32string_view chars);

}  // namespace morvik::markup
