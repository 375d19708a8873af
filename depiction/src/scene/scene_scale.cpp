// Uniform scaling of scenes and of the numbers inside path data and dash arrays.
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <utility>

#include "geom/svg_number.hpp"
#include "json/number_text.hpp"
#include "scene/scene.hpp"

namespace morvik::scene {
namespace {

// The cut-off absorbs rounding in a computed factor. The scale functions that test it hand back
// their input as it is, so number text is not reformatted. A NaN factor compares false and goes on
// to the multiplication.
bool is_identity(double s) { return std::abs(s - 1.0) < 1e-12; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Only `a` is lowered, so `b` must already be in lower case, as the literals passed by read_number
// are.
bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return true;
}

// Reads a decimal number the way the path and dash-array texts are read: an optional sign,
// then "inf", "infinity" or "nan" in any case, or digits with at most one point (at least one
// digit in all) and an optional exponent with at least one digit. Nothing may follow.
std::optional<double> read_number(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // `i` still stands just after the sign, so the digit scan below can start from it when no word
    // matches.
    const std::string_view body = text.substr(i);
    if (equals_ignoring_ascii_case(body, "inf") || equals_ignoring_ascii_case(body, "infinity")) {
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    if (equals_ignoring_ascii_case(body, "nan")) return std::numeric_limits<double>::quiet_NaN();
    std::size_t digits = 0;
    while (i < text.size() && is_digit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && is_digit(text[i])) ++i, ++digits;
    }
    // Digits on both sides of the point share one count, so "5." and ".5" pass while "." and a
    // lone sign fail.
    if (digits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t exponent_digits = 0;
        while (i < text.size() && is_digit(text[i])) ++i, ++exponent_digits;
        if (exponent_digits == 0) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    // from_chars takes no leading '+'.
    const std::string_view unsigned_text = (text.front() == '+') ? text.substr(1) : text;
    double value = 0.0;
    const std::from_chars_result r =
        std::from_chars(unsigned_text.data(), unsigned_text.data() + unsigned_text.size(), value);
    // from_chars leaves `value` unset for a number such as 1e999. Without this line such text
    // would count as no number at all, and scale_path_d would write 0 for it.
    if (r.ec == std::errc::result_out_of_range) return json::number_to_double(unsigned_text);
    if (r.ec != std::errc{} || r.ptr != unsigned_text.data() + unsigned_text.size()) return std::nullopt;
    return value;
}

// The byte length of a white-space character starting at `text[i]`, or 0.
std::size_t white_space_length(std::string_view text, std::size_t i) {
    // Plain char may be signed, in which case bytes from 0x80 up would be negative and never equal
    // the constants below.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
    // Reads past the end give 0, which matches no continuation byte, so a sequence cut off by the
    // end of the text is not white space.
    const auto at = [&](std::size_t k) {
        return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u;
    };
    if (c == 0xC2 && (at(1) == 0x85 || at(1) == 0xA0)) return 2;  // U+0085, U+00A0
    if (c == 0xE1 && at(1) == 0x9A && at(2) == 0x80) return 3;     // U+1680
    if (c == 0xE2 && at(1) == 0x80) {
        const unsigned d = at(2);
        // U+2000..U+200A, U+2028, U+2029, U+202F
        if ((d >= 0x80 && d <= 0x8A) || d == 0xA8 || d == 0xA9 || d == 0xAF) return 3;
    }
    if (c == 0xE2 && at(1) == 0x81 && at(2) == 0x9F) return 3;  // U+205F
    if (c == 0xE3 && at(1) == 0x80 && at(2) == 0x80) return 3;  // U+3000
    return 0;
}

}  // namespace

// Works on the numbers alone: letters, commas and spaces are copied byte for byte. With s = 2, "M
// 10 5" keeps its M and spaces and gets the values 20 and 10.
std::string scale_path_d(std::string_view d, double s) {
    if (d.empty() || is_identity(s)) return std::string(d);
    std::string out;
    out.reserve(d.size() + d.size() / 2);
    std::size_t i = 0;
    while (i < d.size()) {
        const char c = d[i];
        // Each character that passes this test is consumed by one of the steps below, even a lone
        // sign or point, so the outer loop always moves on.
        if (!is_digit(c) && c != '.' && c != '+' && c != '-') {
            out += c;
            ++i;
            continue;
        }
        const std::size_t start = i;
        // A sign is taken only at the start or right after the exponent letter, so "10-5" splits
        // into 10 and -5. One point per number likewise splits "1.5.5" into 1.5 and .5.
        if (c == '+' || c == '-') ++i;
        while (i < d.size() && is_digit(d[i])) ++i;
        if (i < d.size() && d[i] == '.') {
            ++i;
            while (i < d.size() && is_digit(d[i])) ++i;
        }
        if (i < d.size() && (d[i] == 'e' || d[i] == 'E')) {
            ++i;
            if (i < d.size() && (d[i] == '+' || d[i] == '-')) ++i;
            while (i < d.size() && is_digit(d[i])) ++i;
        }
        // The scan above is looser than read_number: it also takes a lone "-" or "1e", which
        // read_number refuses and which are then written as zero.
        const double value = read_number(d.substr(start, i - start)).value_or(0.0);
        geom::append_svg_number(out, value * s);
    }
    return out;
}

// Pieces between commas or white space are scaled and joined again with single spaces, so "4,2"
// with s = 2 gives the values 8 and 4. There is no identity test here: a direct call with s = 1
// still rewrites separators and numbers.
std::string scale_dasharray(std::string_view dasharray, double s) {
    std::string out;
    std::size_t i = 0;
    std::size_t piece_start = 0;
    const auto emit = [&](std::size_t end) {
        // Neighbouring separators, as in "4, 2", and separators at either end leave empty pieces,
        // which must not add a space.
        if (end == piece_start) return;
        const std::string_view piece = dasharray.substr(piece_start, end - piece_start);
        if (!out.empty()) out += ' ';
        if (const std::optional<double> value = read_number(piece)) {
            geom::append_svg_number(out, *value * s);
        } else {
            // A piece that is not a number, such as "none", is kept as written.
            out += piece;
        }
    };
    while (i < dasharray.size()) {
        std::size_t separator = dasharray[i] == ',' ? 1 : white_space_length(dasharray, i);
        if (separator == 0) {
            // Stepping by single bytes cannot split a character wrongly, because UTF-8
            // continuation bytes never equal a comma or the first byte of a white-space character.
            ++i;
            continue;
        }
        // Must run before `piece_start` moves, since emit cuts the piece from there up to `i`.
        emit(i);
        i += separator;
        piece_start = i;
    }
    // The last piece has no separator after it, so the loop has not emitted it.
    emit(dasharray.size());
    return out;
}

// Starts from a full copy, so colours, opacity, classes and text content carry over and only
// lengths and positions change.
Primitive Primitive::scale_uniform(double s) const {
    if (is_identity(s)) return *this;
    Primitive result = *this;
    if (auto* path = std::get_if<Path>(&result.kind)) {
        path->d = scale_path_d(path->d, s);
        path->stroke_width *= s;
        if (path->stroke_dasharray) path->stroke_dasharray = scale_dasharray(*path->stroke_dasharray, s);
    } else if (auto* circle = std::get_if<Circle>(&result.kind)) {
        circle->cx *= s;
        circle->cy *= s;
        circle->r *= s;
        circle->stroke_width *= s;
    } else if (auto* text = std::get_if<Text>(&result.kind)) {
        text->x *= s;
        text->y *= s;
        text->font_size *= s;
    }
    return result;
}

// The result is filled member by member, which avoids copying the layers only to replace them. A
// member added to Viewport must be added here too, or it keeps its default once the scale is not
// 1.
Viewport Viewport::scale_uniform(double s) const {
    if (is_identity(s)) return *this;
    Viewport result;
    result.id = id;
    result.x = x * s;
    result.y = y * s;
    result.width = width * s;
    result.height = height * s;
    result.layers.reserve(layers.size());
    for (const Layer& layer : layers) {
        Layer scaled{layer.name, {}};
        scaled.primitives.reserve(layer.primitives.size());
        for (const Primitive& p : layer.primitives) scaled.primitives.push_back(p.scale_uniform(s));
        result.layers.push_back(std::move(scaled));
    }
    return result;
}

// A temporary scene scaled by 1 is moved out without copying its lists. Otherwise as_const yields
// an lvalue, which selects the const& overload below.
Scene Scene::scale_uniform(double s) && {
    if (is_identity(s)) return std::move(*this);
    return std::as_const(*this).scale_uniform(s);
}

// Built like Viewport::scale_uniform, so a new Scene member needs its own line here. Overlays and
// halo lie outside the viewports and are scaled separately.
Scene Scene::scale_uniform(double s) const& {
    if (is_identity(s)) return *this;
    Scene result;
    result.width = width * s;
    result.height = height * s;
    result.viewports.reserve(viewports.size());
    for (const Viewport& v : viewports) result.viewports.push_back(v.scale_uniform(s));
    for (const Primitive& p : overlays) result.overlays.push_back(p.scale_uniform(s));
    for (const Primitive& p : halo) result.halo.push_back(p.scale_uniform(s));
    return result;
}

}  // namespace morvik::scene
