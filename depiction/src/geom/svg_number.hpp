// Numbers in SVG path data: fixed point with exactly two decimals.
#pragma once

#include <string>

namespace morvik::geom {

// Appends `value` with exactly two digits after the decimal point, rounded to nearest from the
// exact binary value with ties to even (0.125 -> "0.12", 2.675 -> "2.67"). Negative values keep
// their sign even when they round to zero ("-0.00"); no exponent is ever written; NaN is written
// "NaN" and the infinities "inf" and "-inf".
void append_svg_number(std::string& out, double value);

// The same text as a new string.
std::string svg_number(double value);

}  // namespace morvik::geom
