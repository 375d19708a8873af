// Number texts as option values are written and read: doubles never with an exponent, the
// reference platform's integer text, and the strict number grammar of the value parsers.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace morvik::core::util {

// "5.0", "-0.0", "0.0001", "10000000", "NaN", "inf", "-inf", "0.3333333333333333".
std::string double_text(double x);
void append_double_text(std::string& out, double x);

// Decimal digits with a leading "-" for negative values.
std::string int_text(std::int32_t x);

// Reads a whole piece as a number: optional sign, then "inf"/"infinity"/"nan" in any case or a
// decimal number with optional exponent; nothing else. Fails with "cannot parse float from empty
// string" or "invalid float literal". Out-of-range magnitudes give a signed infinity or zero.
std::expected<double, std::string> parse_float(std::string_view piece);

// True for the characters of the Unicode White_Space property (code points).
bool is_unicode_white_space(char32_t c) noexcept;

// Removes Unicode white space (UTF-8 encoded) from both ends.
std::string_view trim_white_space(std::string_view text) noexcept;

// True when the text is empty or consists of Unicode white space only.
bool is_blank(std::string_view text) noexcept;

}  // namespace morvik::core::util
