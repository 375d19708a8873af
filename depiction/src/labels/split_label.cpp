/*
 * Splits raw label text into a centre, a hydrogen suffix such as "H3" and a signed charge. White
 * space at both ends is removed first, and blank text yields empty parts. Trailing signs come off
 * next, because the suffix is recognised only when nothing follows it. Text that does not fit the
 * form of a symbol plus hydrogens stays whole as the centre.
 */
#include "labels/split_label.hpp"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "markup/utf8.hpp"

namespace morvik::labels {

namespace {

bool is_unicode_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

bool is_plus(char32_t c) { return c == U'+' || c == U'\u207A'; }
bool is_minus(char32_t c) { return c == U'-' || c == U'\u207B' || c == U'\u2212'; }
bool is_ascii_digit(char32_t c) { return c >= U'0' && c <= U'9'; }

// Saturates instead of wrapping, so negating the count later cannot overflow.
std::int32_t clamp_count(std::size_t n) {
    constexpr auto MAX = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(n < MAX ? n : MAX);
}

}  // namespace

std::string_view trim_unicode_space(std::string_view text) {
    // Decode only as far as needed from each end: white space is short and rare.
    const std::u32string chars = markup::utf8_decode(text);
    std::size_t lead = 0;
    while (lead < chars.size() && is_unicode_space(chars[lead])) {
        ++lead;
    }
    if (lead == chars.size()) {
        return {};
    }
    std::size_t trail = chars.size();
    // No lower bound is needed: the character at lead is not a space and stops the loop.
    while (is_unicode_space(chars[trail - 1])) {
        --trail;
    }
    // Map code point positions back to byte positions (white space is always valid UTF-8).
    std::size_t begin = 0;
    // One code point may take several bytes: a leading U+00A0 moves begin by 2.
    for (std::size_t k = 0; k < lead; ++k) {
        std::string encoded;
        markup::utf8_append(encoded, chars[k]);
        begin += encoded.size();
    }
    std::size_t end = text.size();
    for (std::size_t k = chars.size(); k > trail; --k) {
        std::string encoded;
        markup::utf8_append(encoded, chars[k - 1]);
        end -= encoded.size();
    }
    return text.substr(begin, end - begin);
}

// Accepts "H" alone or "H" followed by ASCII digits and returns it unchanged. Empty text is
// refused, which keeps "Cl" whole as a centre.
std::optional<std::string> parse_h_suffix(std::string_view text) {
    if (text.empty() || text.front() != 'H') {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
    }
    return std::string(text);
}

LabelParts split_label(std::string_view raw) {
    const std::string_view trimmed = trim_unicode_space(raw);
    LabelParts parts;
    if (trimmed.empty()) {
        return parts;
    }
    const std::u32string s = markup::utf8_decode(trimmed);

    // Base and charge.
    std::u32string base = s;
    const bool math = trimmed.size() > 1 && trimmed.front() == '$' && trimmed.back() == '$';
    if (!math && (is_plus(s.back()) || is_minus(s.back()))) {
        const bool plus = is_plus(s.back());
        std::size_t run_start = s.size();
        while (run_start > 0 && (plus ? is_plus(s[run_start - 1]) : is_minus(s[run_start - 1]))) {
            --run_start;
        }
        std::int32_t n = clamp_count(s.size() - run_start);
        std::u32string stem = s.substr(0, run_start);
        // With an H in the stem, digits before the sign stay in the text: "NH3+" keeps "NH3" and
        // gets charge 1. Without one they are the charge: "Fe3+" gives "Fe" and 3. "O--" has no
        // digits and gets -2 from the length of the sign run.
        if (stem.find(U'H') != std::u32string::npos) {
            base = std::move(stem);
        } else {
            std::size_t digits_start = stem.size();
            while (digits_start > 0 && is_ascii_digit(stem[digits_start - 1])) {
                --digits_start;
            }
            if (digits_start < stem.size()) {
                const std::string digits = markup::utf8_encode(std::u32string_view(stem).substr(digits_start));
                std::int32_t t = 0;
                const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), t);
                if (ec != std::errc{} || ptr != digits.data() + digits.size()) {
                    t = n;  // too many digits for a 32-bit number
                }
                // Digits replace the run length, and 0 and 1 both give 1, so a trailing sign never
                // yields charge 0.
                n = t >= 2 ? t : 1;
                stem.resize(digits_start);
            }
            base = std::move(stem);
        }
        parts.charge = plus ? n : -n;
    }

    // Central symbol and travelling hydrogens.
    const bool has_markup = base.find_first_of(U"$^\\*") != std::u32string::npos ||
                            base.find(U"_{") != std::u32string::npos;
    const bool starts_capital = !base.empty() && base[0] >= U'A' && base[0] <= U'Z';
    if (!has_markup && starts_capital) {
        // A lower-case second letter belongs to the symbol: "SiH3" gives "Si" and "H3", "NH2"
        // gives "N" and "H2". "OMe" leaves "Me", which is no hydrogen suffix, so it stays whole.
        const std::size_t p = base.size() > 1 && base[1] >= U'a' && base[1] <= U'z' ? 2 : 1;
        const std::string rest = markup::utf8_encode(std::u32string_view(base).substr(p));
        if (std::optional<std::string> hydrogens = parse_h_suffix(rest)) {
            parts.center = markup::utf8_encode(std::u32string_view(base).substr(0, p));
            parts.traveling = std::move(*hydrogens);
            return parts;
        }
    }
    parts.center = markup::utf8_encode(base);
    return parts;
}

}  // namespace morvik::labels
