/*
 * Converts numbers to and from text and trims Unicode white space, independently of the locale.
 * Parsing checks the grammar itself and leaves only the value to from_chars, then settles
 * out-of-range numbers as infinity or zero. Trimming decodes UTF-8 from both ends of the text and
 * stops at the first character that is not white space.
 */
#include "core/util/java_text.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace morvik::core::util {

void append_double_text(std::string& out, double x) {
    if (std::isnan(x)) {
        out += "NaN";
        return;
    }
    if (std::isinf(x)) {
        out += x < 0 ? "-inf" : "inf";
        return;
    }
    // Large enough for any finite double in positional notation, which takes a little over 300
    // characters at both ends of the range; the results of to_chars are therefore used unchecked.
    char buf[400];
    // Whole numbers below 1e7 in magnitude get a ".0": 3 becomes "3.0" and negative zero "-0.0".
    // From 1e7 on they have none, so 1e7 becomes "10000000".
    if (std::fabs(x) < 1e7 && x == std::trunc(x)) {
        auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 0);
        out.append(buf, r.ptr);
        out += ".0";
        return;
    }
    // Shortest round-trip digits in plain positional notation.
    auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
    out.append(buf, r.ptr);
}

std::string double_text(double x) {
    std::string out;
    append_double_text(out, x);
    return out;
}

std::string int_text(std::int32_t x) {
    // The longest value, "-2147483648", takes 11 characters.
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, r.ptr);
}

namespace {

// Folds only `a` to lower case, so `b` must be given in lower case.
bool ascii_iequals(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return true;
}

bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

}  // namespace

std::expected<double, std::string> parse_float(std::string_view s) {
    if (s.empty()) return std::unexpected(std::string("cannot parse float from empty string"));
    const auto invalid = [] { return std::unexpected(std::string("invalid float literal")); };
    bool negative = false;
    std::string_view body = s;
    // from_chars does not accept a leading plus, so the sign is taken off here and applied on
    // return. A second sign, as in "+-1", then fails the digit check.
    if (body.front() == '+' || body.front() == '-') {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    if (body.empty()) return invalid();
    if (ascii_iequals(body, "inf") || ascii_iequals(body, "infinity")) {
        double inf = std::numeric_limits<double>::infinity();
        return negative ? -inf : inf;
    }
    if (ascii_iequals(body, "nan")) return std::numeric_limits<double>::quiet_NaN();

    // Mantissa: digits with at most one point and at least one digit; optional exponent.
    std::size_t i = 0;
    std::size_t int_digits = 0;
    std::size_t frac_digits = 0;
    while (i < body.size() && is_digit(body[i])) ++i, ++int_digits;
    const std::size_t int_end = i;
    if (i < body.size() && body[i] == '.') {
        ++i;
        while (i < body.size() && is_digit(body[i])) ++i, ++frac_digits;
    }
    // Accepts "5." and ".5" but not a lone ".".
    if (int_digits + frac_digits == 0) return invalid();
    const std::size_t mantissa_end = i;
    long long exponent = 0;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        ++i;
        bool exp_negative = false;
        if (i < body.size() && (body[i] == '+' || body[i] == '-')) {
            exp_negative = body[i] == '-';
            ++i;
        }
        std::size_t exp_digits = 0;
        while (i < body.size() && is_digit(body[i])) {
            // Stops growing once it reaches 1e9, which rules out overflow, while the remaining
            // digits are still consumed.
            if (exponent < 1000000000LL) exponent = exponent * 10 + (body[i] - '0');
            ++i;
            ++exp_digits;
        }
        if (exp_digits == 0) return invalid();
        if (exp_negative) exponent = -exponent;
    }
    if (i != body.size()) return invalid();

    double value = 0.0;
    auto r = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    // from_chars reports both too large and too small this way and leaves the value unset.
    if (r.ec == std::errc::result_out_of_range) {
        // Decide between overflow and underflow from the position of the first significant digit.
        long long magnitude = 0;
        bool found = false;
        for (std::size_t k = 0; k < int_end; ++k) {
            if (body[k] != '0') {
                // The power of ten of the leading digit: "12e400" gives 1, and with the exponent
                // 401, hence infinity.
                magnitude = static_cast<long long>(int_end - k) - 1;
                found = true;
                break;
            }
        }
        if (!found) {
            for (std::size_t k = int_end + 1; k < mantissa_end; ++k) {
                if (body[k] != '0') {
                    // Negative behind the point: "0.001e-400" gives -3, and with the exponent
                    // -403, hence zero.
                    magnitude = -static_cast<long long>(k - int_end);
                    found = true;
                    break;
                }
            }
        }
        magnitude += exponent;
        value = (found && magnitude > 0) ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (r.ec != std::errc() || r.ptr != body.data() + body.size()) {
        return invalid();
    }
    return negative ? -value : value;
}

namespace {

// Decodes one UTF-8 code point at text[i]; returns its length (1 for a stray byte).
std::size_t decode_at(std::string_view text, std::size_t i, char32_t& cp) noexcept {
    auto b = static_cast<unsigned char>(text[i]);
    // The lead byte decides the length; a continuation byte or an invalid lead counts as one byte,
    // and so does a sequence cut off by the end of the text.
    std::size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
    if (i + len > text.size()) len = 1;
    if (len == 1) {
        cp = b < 0x80 ? b : 0xFFFD;
        return 1;
    }
    // Keeps the payload bits of the lead byte. For the bytes E3 80 80 the mask is 0x0F, leaving 3,
    // and two shifts by six bits make 0x3000.
    cp = b & (0xFF >> (len + 1));
    for (std::size_t k = 1; k < len; ++k) {
        auto c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0) != 0x80) {
            // The replacement character is not white space, so trimming stops at malformed bytes
            // and keeps them.
            cp = 0xFFFD;
            return 1;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    return len;
}

// Length of the white-space character ending at text[end-1], or 0.
std::size_t white_space_before(std::string_view text, std::size_t end) noexcept {
    std::size_t start = end;
    // Steps back over continuation bytes to the start of the last character, at most four bytes
    // away.
    for (std::size_t back = 1; back <= 4 && back <= end; ++back) {
        auto c = static_cast<unsigned char>(text[end - back]);
        if ((c & 0xC0) != 0x80) {
            start = end - back;
            break;
        }
    }
    if (start == end) return 0;
    char32_t cp = 0;
    std::size_t len = decode_at(text, start, cp);
    // The decoded character must end exactly at `end`. For a space followed by a stray 0x80 it
    // ends one byte early, so nothing is trimmed.
    if (start + len != end) return 0;
    return is_unicode_white_space(cp) ? len : 0;
}

}  // namespace

bool is_unicode_white_space(char32_t c) noexcept {
    switch (c) {
        case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0x85: case 0xA0:
        case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200A;
    }
}

// The result is a view into `text` and lives no longer than its characters; text of white space
// alone gives an empty view.
std::string_view trim_white_space(std::string_view text) noexcept {
    std::size_t begin = 0;
    while (begin < text.size()) {
        char32_t cp = 0;
        std::size_t len = decode_at(text, begin, cp);
        if (!is_unicode_white_space(cp)) break;
        begin += len;
    }
    std::size_t end = text.size();
    while (end > begin) {
        std::size_t len = white_space_before(text, end);
        if (len == 0 || len > end - begin) break;
        end -= len;
    }
    return text.substr(begin, end - begin);
}

bool is_blank(std::string_view text) noexcept { return trim_white_space(text).empty(); }

}  // namespace morvik::core::util
