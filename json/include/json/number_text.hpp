// Text forms of doubles and the reading of JSON number texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace morvik::json {

// Appends the JSON output form of `value`: the shortest digit string that reads back to the same
// double, in plain decimal notation when the decimal exponent of its first digit lies in
// [-5, 15] (integral values end in ".0": "20.0", "1000000000000000.0", "0.00001"), otherwise in
// scientific notation with a signed exponent ("1e+16", "1.5e-7"). Zero is "0.0", negative zero
// "-0.0". NaN and the infinities are written as "null".
void append_double(std::string& out, double value);
// The same text written at `out`, which has room for DOUBLE_TEXT_CAPACITY characters; returns the
// end of the text.
inline constexpr std::size_t DOUBLE_TEXT_CAPACITY = 48;
char* write_double(char* out, double value);
std::string double_text(double value);

// The same shortest digits, always in plain decimal notation and with ".0" on integral values
// ("1e300" becomes a 1 followed by 300 zeros and ".0"). Used to quote numbers in messages.
// NaN is "NaN", the infinities "inf" and "-inf".
std::string plain_double_text(double value);

// How a JSON number text reads: as an unsigned or signed 64-bit integer when it has no fraction,
// no exponent and fits (a negative zero "-0" is a float), otherwise as a double.
enum class NumberClass : std::uint8_t { UNSIGNED, SIGNED, FLOAT };

// Classifies a valid JSON number text (as accepted by the reader).
NumberClass classify_number(std::string_view text);

// The double nearest to a valid JSON number text, correctly rounded; texts beyond the double
// range give an infinity of their sign, texts too small give a zero of their sign.
double number_to_double(std::string_view text);

}  // namespace morvik::json
