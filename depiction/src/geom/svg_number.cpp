#include "geom/svg_number.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

namespace morvik::geom {

void append_svg_number(std::string& out, double value) {
    if (is_short_svg_number(value)) {
        char buffer[SHORT_SVG_NUMBER];
        out.append(buffer, write_short_svg_number(buffer, value));
        return;
    }
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0.0 ? "-inf" : "inf";
        return;
    }
    // The largest finite double has 309 integral digits; sign, point and two decimals fit too.
    char buffer[330];
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    if (written.ec != std::errc{}) {
        out += "NaN";  // cannot happen: the buffer holds every finite double
        return;
    }
    out.append(buffer, written.ptr);
}

std::string svg_number(double value) {
    std::string text;
    append_svg_number(text, value);
    return text;
}

}  // namespace morvik::geom
