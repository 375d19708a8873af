// Numbers in SVG path data: fixed point with exactly two decimals.
#pragma once

#include <cstddef>
#include <string>

namespace morvik::geom {

// Appends `value` with exactly two digits after the decimal point, rounded to nearest from the
// exact binary value with ties to even (0.125 -> "0.12", 2.675 -> "2.67"). Negative values keep
// their sign even when they round to zero ("-0.00"); no exponent is ever written; NaN is written
// "NaN" and the infinities "inf" and "-inf".
void append_svg_number(std::string& out, double value);

// The largest number of characters append_svg_number writes for a value below 2^40 in
// magnitude (sign, 13 integral digits, point and two decimals).
inline constexpr std::size_t SHORT_SVG_NUMBER = 17;

// True when append_svg_number writes `value` in at most SHORT_SVG_NUMBER characters through
// write_short_svg_number (finite values below 2^40 in magnitude).
bool is_short_svg_number(double value);

// Writes the text of a short value (see is_short_svg_number) at `at`; returns the end.
char* write_short_svg_number(char* at, double value);

// The same text as a new string.
std::string svg_number(double value);

}  // namespace morvik::geom
