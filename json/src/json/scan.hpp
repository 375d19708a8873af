// The quick reading of a whole document, shared by parse() and CompactDocument::parse().
//
// read_document() walks the text once with plain pointer reads: structural characters are looked
// at once each, runs of plain string bytes are skipped sixteen (or eight) at a time, numbers are
// only delimited (their texts are kept as written). It accepts a subset of what the checking
// Reader accepts, reading it to the same values, and gives up (returns false) on everything else:
// every malformed text, a text nested too deeply, and whatever its sink refuses. The caller then
// reads the text again with the Reader, which finds the exact message and position, so the quick
// reading never has to phrase a fault itself.
//
// The sink is told the document's structure in order:
//   begin_array(), begin_object()     an opening bracket
//   end_array(), end_object()         its closing bracket
//   bool key(std::string_view, bool decoded)           a member's key; false gives up
//   null(), boolean(bool), number(std::string_view)    scalars (the number's text as written)
//   string(std::string_view, bool decoded)
// Texts are views into the input unless `decoded` is set; then they view a scratch string that
// the next text may overwrite. Strings are decoded by the Reader itself where they hold escapes.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "json/reader.hpp"

namespace morvik::json::scan {

// Whether a byte must be escaped in JSON text: '"', '\\' or a control byte.
inline bool must_escape(unsigned char c) { return c == '"' || c == '\\' || c < 0x20; }

// Whether a byte ends a run of plain string bytes: one that must be escaped, or a byte of a
// multi-byte sequence.
inline bool ends_plain(unsigned char c) { return must_escape(c) || c >= 0x80; }

// The first byte at or after p that must be escaped or, when HIGH_ENDS, that ends a run of plain
// string bytes (see ends_plain); end when there is none. Runs are passed over sixteen (or eight)
// bytes at a time.
template <bool HIGH_ENDS>
inline const char* run_to_stop(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    while (end - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i low;
        if constexpr (HIGH_ENDS) {
            // Compared as signed bytes, everything from 0x80 up is below the space too.
            low = _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20));
        } else {
            // A control byte is its own unsigned minimum with 0x1F; bytes from 0x80 up are not.
            low = _mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(0x1F)), bytes);
        }
        const __m128i stop = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)), low);
        const int mask = _mm_movemask_epi8(stop);
        if (mask != 0) return p + std::countr_zero(static_cast<unsigned>(mask));
        p += 16;
    }
#else
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t ONES = 0x0101010101010101ULL;
        constexpr std::uint64_t HIGHS = 0x8080808080808080ULL;
        while (end - p >= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, p, sizeof word);
            // Each test marks the high bit of the bytes it finds; a mark can be wrong only above
            // a right one, so the lowest mark is the first byte that ends the run.
            const auto zero_byte = [](std::uint64_t v) { return (v - ONES) & ~v & HIGHS; };
            const std::uint64_t stop = ((word - ONES * 0x20) & ~word & HIGHS) | (HIGH_ENDS ? word & HIGHS : 0) |
                                       zero_byte(word ^ (ONES * '"')) | zero_byte(word ^ (ONES * '\\'));
            if (stop != 0) return p + std::countr_zero(stop) / 8;
            p += 8;
        }
    }
#endif
    while (p < end && !(HIGH_ENDS ? ends_plain(static_cast<unsigned char>(*p)) : must_escape(static_cast<unsigned char>(*p)))) ++p;
    return p;
}

// The first byte at or after p that ends a run of plain string bytes, or end.
inline const char* plain_run(const char* p, const char* end) { return run_to_stop<true>(p, end); }

// What a UTF-8 lead byte from 0x80 up asks of the bytes after it: how many continuation bytes
// follow (0 when the byte cannot lead a well-formed sequence) and the range of the first of them;
// the later ones lie in 0x80..0xBF. Well-formed means no overlong forms, no surrogates, nothing
// above U+10FFFF.
struct Utf8Lead {
    int continuation = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
};

inline Utf8Lead utf8_lead(unsigned char lead) {
    Utf8Lead r;
    if (lead >= 0xC2 && lead <= 0xDF) {
        r.continuation = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        r.continuation = 2;
        if (lead == 0xE0) r.low = 0xA0;
        if (lead == 0xED) r.high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        r.continuation = 3;
        if (lead == 0xF0) r.low = 0x90;
        if (lead == 0xF4) r.high = 0x8F;
    }
    return r;
}

// The end of the well-formed UTF-8 sequence starting at p (a byte from 0x80 up), or nullptr when
// it is not one.
inline const char* utf8_sequence(const char* p, const char* end) {
    Utf8Lead lead = utf8_lead(static_cast<unsigned char>(*p++));
    if (lead.continuation == 0) return nullptr;
    if (end - p < lead.continuation) return nullptr;
    for (int k = 0; k < lead.continuation; ++k) {
        const unsigned char c = static_cast<unsigned char>(*p++);
        if (c < lead.low || c > lead.high) return nullptr;
        lead.low = 0x80;
        lead.high = 0xBF;
    }
    return p;
}

// White space: space, tab, line feed, carriage return (one bit each of a word, by byte value).
inline constexpr std::uint64_t SPACE_BITS =
    (std::uint64_t{1} << ' ') | (std::uint64_t{1} << '\t') | (std::uint64_t{1} << '\n') | (std::uint64_t{1} << '\r');

inline const char* skip_space(const char* p, const char* end) {
    for (; p < end; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c > ' ' || ((SPACE_BITS >> c) & 1) == 0) break;
    }
    return p;
}

inline bool is_digit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

inline const char* digits(const char* p, const char* end) {
    while (p < end && is_digit(*p)) ++p;
    return p;
}

template <class Sink>
class Scanner {
public:
    Scanner(std::string_view text, int max_depth, Sink& sink)
        : text_(text), end_(text.data() + text.size()), max_depth_(max_depth), sink_(sink) {}

    bool run() {
        const char* p = skip_space(text_.data(), end_);
        for (;;) {
            // One value: a scalar, or the opening bracket of a container.
            if (p == end_) return false;
            switch (*p) {
                case '{':
                case '[': {
                    const bool array = *p == '[';
                    if (static_cast<int>(open_.size()) + 1 >= max_depth_) return false;
                    p = skip_space(p + 1, end_);
                    if (p == end_) return false;
                    if (array) {
                        sink_.begin_array();
                        if (*p == ']') {
                            sink_.end_array();
                            ++p;
                            break;
                        }
                        open_.push_back(ARRAY);
                        continue;  // the first element
                    }
                    sink_.begin_object();
                    if (*p == '}') {
                        sink_.end_object();
                        ++p;
                        break;
                    }
                    open_.push_back(OBJECT);
                    p = member_key(p);
                    if (p == nullptr) return false;
                    continue;  // the first member's value
                }
                case '"': {
                    bool decoded = false;
                    const char* after = string(p, decoded);
                    if (after == nullptr) return false;
                    sink_.string(last_, decoded);
                    p = after;
                    break;
                }
                case 'n':
                    if (end_ - p < 4 || std::memcmp(p, "null", 4) != 0) return false;
                    sink_.null();
                    p += 4;
                    break;
                case 't':
                    if (end_ - p < 4 || std::memcmp(p, "true", 4) != 0) return false;
                    sink_.boolean(true);
                    p += 4;
                    break;
                case 'f':
                    if (end_ - p < 5 || std::memcmp(p, "false", 5) != 0) return false;
                    sink_.boolean(false);
                    p += 5;
                    break;
                default: {
                    const char* after = number(p);
                    if (after == nullptr) return false;
                    sink_.number(std::string_view(p, static_cast<std::size_t>(after - p)));
                    p = after;
                    break;
                }
            }
            // After a value: separators and closing brackets until the next value starts.
            for (;;) {
                p = skip_space(p, end_);
                if (open_.empty()) return p == end_;
                if (p == end_) return false;
                const char c = *p;
                if (open_.back() == ARRAY) {
                    if (c == ',') {
                        p = skip_space(p + 1, end_);
                        break;
                    }
                    if (c != ']') return false;
                    sink_.end_array();
                } else {
                    if (c == ',') {
                        p = member_key(skip_space(p + 1, end_));
                        if (p == nullptr) return false;
                        break;
                    }
                    if (c != '}') return false;
                    sink_.end_object();
                }
                open_.pop_back();
                ++p;
            }
        }
    }

private:
    static constexpr char ARRAY = 0;
    static constexpr char OBJECT = 1;

    // At a member's key: reads the key and its colon; returns the start of the value (white space
    // skipped), or nullptr.
    [[gnu::always_inline]] const char* member_key(const char* p) {
        if (p == end_ || *p != '"') return nullptr;
        bool decoded = false;
        p = string(p, decoded);
        if (p == nullptr || !sink_.key(last_, decoded)) return nullptr;
        p = skip_space(p, end_);
        if (p == end_ || *p != ':') return nullptr;
        return skip_space(p + 1, end_);
    }

    // At the opening quotation mark: the string's text into last_ (decoded into scratch_ when it
    // holds an escape); returns the position after the closing mark, or nullptr.
    [[gnu::always_inline]] const char* string(const char* quote, bool& decoded) {
        const char* p = quote + 1;
        for (;;) {
            p = plain_run(p, end_);
            if (p == end_) return nullptr;
            const unsigned char c = static_cast<unsigned char>(*p);
            if (c == '"') {
                last_ = std::string_view(quote + 1, static_cast<std::size_t>(p - quote - 1));
                return p + 1;
            }
            if (c >= 0x80) {
                p = utf8_sequence(p, end_);
                if (p == nullptr) return nullptr;
                continue;
            }
            if (c != '\\') return nullptr;  // a control byte
            decoded = true;
            return escaped_string(quote);
        }
    }

    // A string with an escape: the Reader decodes it whole.
    [[gnu::noinline]] const char* escaped_string(const char* quote) {
        const std::size_t start = static_cast<std::size_t>(quote - text_.data());
        Reader reader(text_.substr(start));
        Result<std::string> text = reader.read_string();
        if (!text) return nullptr;
        scratch_ = std::move(*text);
        last_ = scratch_;
        return quote + reader.offset();
    }

    // At a number's first byte: the end of the number's text, or nullptr when there is no number
    // of the strict grammar (a leading zero followed by a digit is left to the caller's next
    // look, which fails).
    const char* number(const char* p) const {
        if (*p == '-') ++p;
        if (p == end_) return nullptr;
        if (*p == '0') {
            ++p;
        } else if (*p >= '1' && *p <= '9') {
            p = digits(p + 1, end_);
        } else {
            return nullptr;
        }
        if (p < end_ && *p == '.') {
            ++p;
            if (p == end_ || !is_digit(*p)) return nullptr;
            p = digits(p + 1, end_);
        }
        if (p < end_ && (*p == 'e' || *p == 'E')) {
            ++p;
            if (p < end_ && (*p == '+' || *p == '-')) ++p;
            if (p == end_ || !is_digit(*p)) return nullptr;
            p = digits(p + 1, end_);
        }
        if (p < end_ && is_digit(*p)) return nullptr;  // "01"
        return p;
    }

    std::string_view text_;
    const char* end_;
    int max_depth_;
    Sink& sink_;
    std::vector<char> open_;  // ARRAY or OBJECT per open container
    std::string_view last_;
    std::string scratch_;
};

// Reads a whole document into the sink; false when the text is not read this way (see above).
template <class Sink>
bool read_document(std::string_view text, int max_depth, Sink& sink) {
    return Scanner<Sink>(text, max_depth, sink).run();
}

}  // namespace morvik::json::scan
