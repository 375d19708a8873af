#include "json/number_text.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <system_error>

namespace morvik::json {
namespace {

// The shortest round-trip digits of a finite non-zero double and the decimal exponent of the
// first digit: value = 0.d1d2d3... × 10^(exponent + 1).
struct ShortestDigits {
    bool negative = false;
    char digits[24] = {};
    int count = 0;
    int exponent = 0;
};

ShortestDigits shortest_digits(double value) {
    ShortestDigits result;
    char buffer[40];
    // Scientific form: "-d.ddde±xx"; the digits are the shortest that read back to the value.
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const char* p = buffer;
    const char* end = written.ptr;
    if (p < end && *p == '-') {
        result.negative = true;
        ++p;
    }
    for (; p < end && *p != 'e'; ++p) {
        if (*p != '.' && result.count < static_cast<int>(sizeof result.digits)) {
            result.digits[result.count++] = *p;
        }
    }
    if (p < end) {
        ++p;  // 'e'
        bool negative_exponent = false;
        if (p < end && (*p == '+' || *p == '-')) {
            negative_exponent = *p == '-';
            ++p;
        }
        int exponent = 0;
        for (; p < end; ++p) exponent = exponent * 10 + (*p - '0');
        result.exponent = negative_exponent ? -exponent : exponent;
    }
    // to_chars never writes trailing zeros in the shortest form except for a single "0".
    while (result.count > 1 && result.digits[result.count - 1] == '0') --result.count;
    return result;
}

void append_plain(std::string& out, const ShortestDigits& d) {
    if (d.negative) out += '-';
    const int e = d.exponent;
    if (e < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-e - 1), '0');
        out.append(d.digits, static_cast<std::size_t>(d.count));
    } else if (e >= d.count - 1) {
        out.append(d.digits, static_cast<std::size_t>(d.count));
        out.append(static_cast<std::size_t>(e - (d.count - 1)), '0');
        out += ".0";
    } else {
        out.append(d.digits, static_cast<std::size_t>(e + 1));
        out += '.';
        out.append(d.digits + e + 1, static_cast<std::size_t>(d.count - e - 1));
    }
}

}  // namespace

char* write_double(char* out, double value) {
    const auto put = [&out](std::string_view text) {
        for (char c : text) *out++ = c;
    };
    if (!std::isfinite(value)) {
        put("null");
        return out;
    }
    if (value == 0.0) {
        put(std::signbit(value) ? "-0.0" : "0.0");
        return out;
    }
    // Whole numbers below 2^53 in magnitude: every integer there is a double of its own, so the
    // shortest digits are the integer's own digits (trailing zeros aside) and the plain form is
    // the integer followed by ".0".
    if (value > -9007199254740992.0 && value < 9007199254740992.0) {
        const auto whole = static_cast<std::int64_t>(value);
        if (static_cast<double>(whole) == value) {
            out = std::to_chars(out, out + 24, whole).ptr;
            put(".0");
            return out;
        }
    }
    // Up to four decimals: when N / 10^j reads back as the value for the smallest such j, the
    // digits of N are the shortest ones (fewer decimals do not read back, and while |N| < 2^52 no
    // other j-decimal text lies as close), written in plain form with j decimals.
    {
        constexpr double POWERS[] = {1.0, 10.0, 100.0, 1000.0, 10000.0};
        for (int j = 1; j <= 4; ++j) {
            const double scaled = value * POWERS[j];
            if (!(scaled > -4503599627370496.0 && scaled < 4503599627370496.0)) break;
            const auto n = static_cast<std::int64_t>(scaled < 0.0 ? scaled - 0.5 : scaled + 0.5);
            if (static_cast<double>(n) / POWERS[j] != value) continue;
            if (n < 0) *out++ = '-';
            char digits[24];
            const char* end = std::to_chars(digits, digits + sizeof digits, n < 0 ? -n : n).ptr;
            const int length = static_cast<int>(end - digits);
            if (length <= j) {
                put("0.");
                for (int k = length; k < j; ++k) *out++ = '0';
                for (int k = 0; k < length; ++k) *out++ = digits[k];
            } else {
                for (int k = 0; k < length - j; ++k) *out++ = digits[k];
                *out++ = '.';
                for (int k = length - j; k < length; ++k) *out++ = digits[k];
            }
            return out;
        }
    }
    const ShortestDigits d = shortest_digits(value);
    const auto digits = [&](int from, int to) {
        for (int k = from; k < to; ++k) *out++ = d.digits[k];
    };
    if (d.negative) *out++ = '-';
    const int e = d.exponent;
    if (e >= -5 && e <= 15) {
        if (e < 0) {
            put("0.");
            for (int k = 0; k < -e - 1; ++k) *out++ = '0';
            digits(0, d.count);
        } else if (e >= d.count - 1) {
            digits(0, d.count);
            for (int k = 0; k < e - (d.count - 1); ++k) *out++ = '0';
            put(".0");
        } else {
            digits(0, e + 1);
            *out++ = '.';
            digits(e + 1, d.count);
        }
        return out;
    }
    *out++ = d.digits[0];
    if (d.count > 1) {
        *out++ = '.';
        digits(1, d.count);
    }
    *out++ = 'e';
    *out++ = e < 0 ? '-' : '+';
    return std::to_chars(out, out + 8, e < 0 ? -e : e).ptr;
}

void append_double(std::string& out, double value) {
    char buffer[DOUBLE_TEXT_CAPACITY];
    out.append(buffer, write_double(buffer, value));
}

std::string double_text(double value) {
    std::string text;
    append_double(text, value);
    return text;
}

std::string plain_double_text(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0.0 ? "-inf" : "inf";
    if (value == 0.0) return std::signbit(value) ? "-0.0" : "0.0";
    std::string text;
    append_plain(text, shortest_digits(value));
    return text;
}

NumberClass classify_number(std::string_view text) {
    for (const char c : text) {
        if (c == '.' || c == 'e' || c == 'E') return NumberClass::FLOAT;
    }
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    std::uint64_t magnitude = 0;
    // Up to 19 digits always fit in 64 bits; longer texts are left to from_chars.
    bool read_here = !digits.empty() && digits.size() <= 19;
    for (std::size_t i = 0; read_here && i < digits.size(); ++i) {
        const unsigned digit = static_cast<unsigned char>(digits[i]) - unsigned{'0'};
        read_here = digit < 10;
        magnitude = magnitude * 10 + digit;
    }
    if (!read_here) {
        magnitude = 0;
        const std::from_chars_result read =
            std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
        if (read.ec != std::errc{}) return NumberClass::FLOAT;  // beyond 64 bits
    }
    if (!negative) return NumberClass::UNSIGNED;
    // "-0" is a negative zero, a float; the most negative integer still fits.
    if (magnitude == 0 || magnitude > (std::uint64_t{1} << 63)) return NumberClass::FLOAT;
    return NumberClass::SIGNED;
}

namespace {

// The exact powers of ten of a double.
constexpr double EXACT_POWERS[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The common short numbers: when the digits without the point make an integer M up to 2^53 and the
// decimal exponent E lies within ±22, both M and 10^|E| are doubles exactly, so the one rounding
// of M * 10^E or M / 10^-E is the correctly rounded value. False when the text is of another kind.
bool short_number_to_double(std::string_view text, double& value) {
    const char* p = text.data();
    const char* end = p + text.size();
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    std::uint64_t mantissa = 0;
    int digit_count = 0;
    int exponent = 0;
    for (; p < end && static_cast<unsigned char>(*p - '0') < 10; ++p, ++digit_count) {
        mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
    }
    if (p < end && *p == '.') {
        for (++p; p < end && static_cast<unsigned char>(*p - '0') < 10; ++p, ++digit_count, --exponent) {
            mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
        }
    }
    if (digit_count > 19) return false;  // the integer may have wrapped
    if (p < end) {
        if (*p != 'e' && *p != 'E') return false;
        ++p;
        bool negative_exponent = false;
        if (p < end && (*p == '+' || *p == '-')) negative_exponent = *p++ == '-';
        int written = 0;
        int digits = 0;
        for (; p < end && static_cast<unsigned char>(*p - '0') < 10 && digits < 4; ++p, ++digits) {
            written = written * 10 + (*p - '0');
        }
        if (p != end || digits == 0) return false;
        exponent += negative_exponent ? -written : written;
    }
    if (mantissa > (std::uint64_t{1} << 53) || exponent < -22 || exponent > 22) return false;
    const double m = static_cast<double>(mantissa);
    const double magnitude = exponent >= 0 ? m * EXACT_POWERS[exponent] : m / EXACT_POWERS[-exponent];
    value = negative ? -magnitude : magnitude;
    return true;
}

}  // namespace

double number_to_double(std::string_view text) {
    double value = 0.0;
    if (short_number_to_double(text, value)) return value;
    const std::from_chars_result read = std::from_chars(text.data(), text.data() + text.size(), value);
    if (read.ec == std::errc{}) return value;
    // Out of range: decide between overflow and underflow from the decimal exponent of the first
    // significant digit. Exponents are read saturating, so any length of text is fine.
    const bool negative = !text.empty() && text.front() == '-';
    std::size_t i = negative ? 1 : 0;
    long long first_digit_exponent = 0;
    bool seen_significant = false;
    long long integral_digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (text[i] != '0' && !seen_significant) {
            seen_significant = true;
            integral_digits = 0;
        }
        if (seen_significant) ++integral_digits;
    }
    if (seen_significant) first_digit_exponent = integral_digits - 1;
    if (i < text.size() && text[i] == '.') {
        long long position = 0;
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            --position;
            if (!seen_significant && text[i] != '0') {
                seen_significant = true;
                first_digit_exponent = position;
            }
        }
    }
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negative_exponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            negative_exponent = text[i] == '-';
            ++i;
        }
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            if (exponent < 1'000'000'000LL) exponent = exponent * 10 + (text[i] - '0');
        }
        if (negative_exponent) exponent = -exponent;
    }
    if (!seen_significant) return negative ? -0.0 : 0.0;
    const bool overflow = first_digit_exponent + exponent > 0;
    const double magnitude = overflow ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -magnitude : magnitude;
}

}  // namespace morvik::json
