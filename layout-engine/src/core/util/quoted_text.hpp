// Texts quoted for messages and debug output.
#pragma once

#include <string>
#include <string_view>

namespace morvik::core {

// The text in double quotes: a double quote or backslash is preceded by a backslash; NUL, tab,
// carriage return and line feed are written \0, \t, \r and \n; other characters that do not print
// (control characters, format characters such as U+00AD or U+200B, line and paragraph separators)
// as \u{hex}. Invalid UTF-8 bytes are written as \u{fffd}.
std::string quoted_text(std::string_view text);

}  // namespace morvik::core
