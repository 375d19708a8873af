/*
 * Reads JSON text piece by piece over one shared cursor, index_: each method looks at or consumes
 * the bytes of one token and leaves index_ where the next call starts. A caller such as read_value
 * looks with peek_ws(), picks the matching read method, and for containers runs enter(), then
 * next_element() or next_key() with colon(), then the closing method. Failures come back as
 * message text with a line and column worked out from index_. That is why a byte is reported
 * either with error() after it is consumed or with peek_error() while it is still ahead.
 */
#include "json/reader.hpp"
#include "json/scan.hpp"

#include <algorithm>
#include <utility>

namespace morvik::json {
namespace {

// Takes an int so that the negative end-of-text result of peek() can be passed directly and counts
// as no digit.
bool is_digit(int c) { return c >= '0' && c <= '9'; }

// The end of the run of digits that starts at `index`.
std::size_t digits_end(std::string_view text, std::size_t index) {
    while (index < text.size() && is_digit(static_cast<unsigned char>(text[index]))) ++index;
    return index;
}

// Gives -1 for a byte that is no hex digit, which read_hex4() tests for.
int hex_value(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Splits the code point into six-bit groups below a lead byte that marks the length: 0xE9 becomes
// 0xC3 0xA9. Surrogates are not checked here; read_escape() rejects or combines them first.
void append_utf8(std::string& out, unsigned code_point) {
    if (code_point < 0x80) {
        out += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        out += static_cast<char>(0xC0 | (code_point >> 6));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        out += static_cast<char>(0xE0 | (code_point >> 12));
        out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code_point >> 18));
        out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    }
}

}  // namespace

// Skips white space for good but leaves the byte it returns unconsumed. The cast to unsigned char
// keeps bytes from 0x80 up positive, so they cannot be mistaken for the -1 that means end of text.
int Reader::peek_ws() {
    while (index_ < text_.size()) {
        const char c = text_[index_];
        if (c != ' ' && c != '\n' && c != '\t' && c != '\r') {
            return static_cast<unsigned char>(c);
        }
        ++index_;
    }
    return -1;
}

Position Reader::position_of(std::size_t index) const {
    const std::string_view before = text_.substr(0, index);
    const std::size_t newline = before.rfind('\n');
    const std::size_t start_of_line = newline == std::string_view::npos ? 0 : newline + 1;
    Position p;
    p.line = 1 + static_cast<std::size_t>(
                     std::count(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(start_of_line), '\n'));
    p.column = index - start_of_line;
    return p;
}

Position Reader::position() const { return position_of(index_); }

// Counts the byte ahead as if it were consumed, so error() and peek_error() name the same column
// for the same bad byte. At the end of the text there is no such byte, hence the clamp.
Position Reader::peek_position() const { return position_of(std::min(text_.size(), index_ + 1)); }

namespace {
std::string with_position(std::string_view message, Position p) {
    std::string text(message);
    text += " at line ";
    text += std::to_string(p.line);
    text += " column ";
    text += std::to_string(p.column);
    return text;
}
}  // namespace

std::string Reader::error(std::string_view message) const { return with_position(message, position()); }

std::string Reader::peek_error(std::string_view message) const {
    return with_position(message, peek_position());
}

Result<void> Reader::read_null() {
    // The first byte has been looked at by the caller; consume it and match the rest.
    ++index_;
    for (const char expected : std::string_view("ull")) {
        if (index_ >= text_.size()) return std::unexpected(error(message::EOF_VALUE));
        const char c = text_[index_++];
        if (c != expected) return std::unexpected(error(message::EXPECTED_IDENT));
    }
    return {};
}

// The caller must have seen 't' or 'f' at index_: anything but 't' is taken as the start of
// "false", and the first byte is read without a bounds check.
Result<bool> Reader::read_bool() {
    const bool value = text_[index_] == 't';
    ++index_;
    for (const char expected : std::string_view(value ? "rue" : "alse")) {
        if (index_ >= text_.size()) return std::unexpected(error(message::EOF_VALUE));
        const char c = text_[index_++];
        if (c != expected) return std::unexpected(error(message::EXPECTED_IDENT));
    }
    return value;
}

// Walks the strict grammar of sign, integer part, fraction and exponent, and stops at the first
// byte that does not belong, which is left for the next call. Text that ends too early, such as
// "-" or "1e", gives EOF_VALUE rather than INVALID_NUMBER.
Result<NumberToken> Reader::read_number() {
    const std::size_t start = index_;
    bool integral = true;  // no fraction and no exponent
    if (peek() == '-') ++index_;
    if (index_ >= text_.size()) return std::unexpected(error(message::EOF_VALUE));
    const char first = text_[index_++];
    if (first == '0') {
        // A single leading zero only.
        if (is_digit(peek())) return std::unexpected(peek_error(message::INVALID_NUMBER));
    } else if (first >= '1' && first <= '9') {
        index_ = digits_end(text_, index_);
    } else {
        return std::unexpected(error(message::INVALID_NUMBER));
    }
    if (peek() == '.') {
        integral = false;
        ++index_;
        // At least one digit must follow the point. The byte is only looked at, so the fault goes
        // through peek_error().
        if (!is_digit(peek())) {
            return std::unexpected(
                peek_error(peek() < 0 ? message::EOF_VALUE : message::INVALID_NUMBER));
        }
        index_ = digits_end(text_, index_);
    }
    if (peek() == 'e' || peek() == 'E') {
        integral = false;
        ++index_;
        if (peek() == '+' || peek() == '-') ++index_;
        if (index_ >= text_.size()) return std::unexpected(error(message::EOF_VALUE));
        // This byte is consumed before the test, so error() already counts it.
        if (!is_digit(text_[index_++])) return std::unexpected(error(message::INVALID_NUMBER));
        index_ = digits_end(text_, index_);
    }
    NumberToken token;
    // The token's text is a view into the input, not a copy, and keeps the number exactly as
    // written.
    token.text = text_.substr(start, index_ - start);
    // A fraction or an exponent makes a float whatever the digits.
    token.number_class = integral ? classify_number(token.text) : NumberClass::FLOAT;
    return token;
}

Result<unsigned> Reader::read_hex4() {
    // The subtraction cannot wrap because index_ never passes the end of the text. Moving to the
    // end first makes the error point there.
    if (text_.size() - index_ < 4) {
        index_ = text_.size();
        return std::unexpected(error(message::EOF_STRING));
    }
    unsigned value = 0;
    bool valid = true;
    // All four digits are taken even after a bad one, so an invalid escape is reported at the end
    // of its group. For "00e9" the value runs 0, 0, 14, 233.
    for (int k = 0; k < 4; ++k) {
        const int digit = hex_value(static_cast<unsigned char>(text_[index_ + static_cast<std::size_t>(k)]));
        if (digit < 0) valid = false;
        value = value * 16 + static_cast<unsigned>(digit < 0 ? 0 : digit);
    }
    index_ += 4;
    if (!valid) return std::unexpected(error(message::INVALID_ESCAPE));
    return value;
}

// Starts after the backslash, which read_string() has consumed, and appends the decoded character
// to `out` only once the whole escape has proved valid.
Result<void> Reader::read_escape(std::string& out) {
    if (index_ >= text_.size()) return std::unexpected(error(message::EOF_STRING));
    const char c = text_[index_++];
    switch (c) {
        case '"': out += '"'; return {};
        case '\\': out += '\\'; return {};
        case '/': out += '/'; return {};
        case 'b': out += '\b'; return {};
        case 'f': out += '\f'; return {};
        case 'n': out += '\n'; return {};
        case 'r': out += '\r'; return {};
        case 't': out += '\t'; return {};
        case 'u': break;
        default: return std::unexpected(error(message::INVALID_ESCAPE));
    }
    const Result<unsigned> first = read_hex4();
    if (!first) return std::unexpected(first.error());
    const unsigned n1 = *first;
    // A trailing surrogate cannot come first; only a leading one opens a pair.
    if (n1 >= 0xDC00 && n1 <= 0xDFFF) return std::unexpected(error(message::LONE_SURROGATE));
    if (n1 < 0xD800 || n1 > 0xDBFF) {
        append_utf8(out, n1);
        return {};
    }
    // A leading surrogate must be followed by an escaped trailing one.
    for (const char expected : std::string_view("\\u")) {
        if (index_ >= text_.size()) return std::unexpected(error(message::EOF_STRING));
        if (text_[index_++] != expected) return std::unexpected(error(message::UNEXPECTED_END_OF_HEX_ESCAPE));
    }
    const Result<unsigned> second = read_hex4();
    if (!second) return std::unexpected(second.error());
    const unsigned n2 = *second;
    if (n2 < 0xDC00 || n2 > 0xDFFF) return std::unexpected(error(message::LONE_SURROGATE));
    // Each half carries ten bits, and the offset is added after they are joined. D83D and DE00
    // give 0xF600, then 0x1F600. The largest pair gives 0x10FFFF, so four UTF-8 bytes are enough.
    append_utf8(out, (((n1 - 0xD800) << 10) | (n2 - 0xDC00)) + 0x10000);
    return {};
}

Result<void> Reader::read_utf8_sequence(std::string& out) {
    // Well-formed UTF-8 only: no overlong forms, no surrogates, nothing above U+10FFFF.
    const std::size_t start = index_;
    // The lead byte sets how many bytes follow and the range of the first of them.
    scan::Utf8Lead lead = scan::utf8_lead(static_cast<unsigned char>(text_[index_++]));
    if (lead.continuation == 0) return std::unexpected(error(message::INVALID_UNICODE));
    for (int k = 0; k < lead.continuation; ++k) {
        if (index_ >= text_.size()) return std::unexpected(error(message::EOF_STRING));
        const unsigned char c = static_cast<unsigned char>(text_[index_++]);
        if (c < lead.low || c > lead.high) return std::unexpected(error(message::INVALID_UNICODE));
        // Only the first continuation byte has a narrowed range. After E0 it must be at least A0,
        // which shuts out overlong forms; the later ones may be anything in 80..BF.
        lead.low = 0x80;
        lead.high = 0xBF;
    }
    out.append(text_.substr(start, index_ - start));
    return {};
}

// Expects index_ at the opening quotation mark and leaves it after the closing one. Plain ASCII
// runs are appended in one piece; each stop byte then ends the string, starts an escape or a
// multi-byte sequence, or is a fault.
Result<std::string> Reader::read_string() {
    ++index_;  // opening quotation mark
    std::string out;
    for (;;) {
        std::size_t run = index_;
        while (run < text_.size()) {
            const unsigned char c = static_cast<unsigned char>(text_[run]);
            if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
            ++run;
        }
        out.append(text_.substr(index_, run - index_));
        index_ = run;
        if (index_ >= text_.size()) return std::unexpected(error(message::EOF_STRING));
        const unsigned char c = static_cast<unsigned char>(text_[index_]);
        if (c == '"') {
            ++index_;
            return out;
        }
        if (c == '\\') {
            ++index_;
            if (Result<void> r = read_escape(out); !r) return std::unexpected(r.error());
        } else if (c < 0x20) {
            ++index_;
            return std::unexpected(error(message::CONTROL_CHARACTER));
        } else {
            if (Result<void> r = read_utf8_sequence(out); !r) return std::unexpected(r.error());
        }
    }
}

// Returns a view into the input when the string is plain ASCII without escapes, and otherwise
// decodes into `scratch`. In the second case the view lasts only until `scratch` is changed.
Result<std::string_view> Reader::read_string_view(std::string& scratch) {
    const std::size_t start = index_ + 1;
    std::size_t run = start;
    while (run < text_.size()) {
        const unsigned char c = static_cast<unsigned char>(text_[run]);
        if (c == '"') {
            index_ = run + 1;
            return text_.substr(start, run - start);
        }
        if (c == '\\' || c < 0x20 || c >= 0x80) break;
        ++run;
    }
    // index_ has not moved yet, so read_string() starts again from the opening quotation mark. It
    // also reports a string that is never closed.
    Result<std::string> decoded = read_string();
    if (!decoded) return std::unexpected(std::move(decoded.error()));
    scratch = std::move(*decoded);
    return std::string_view(scratch);
}

// Fails when the count reaches zero, so a remaining depth of 3 admits two nested containers and
// refuses the third. The bracket is consumed only on success. read_value() pairs each closed
// container with leave().
Result<void> Reader::enter() {
    if (--remaining_depth_ == 0) return std::unexpected(peek_error(message::RECURSION_LIMIT));
    ++index_;
    return {};
}

// True means a value should be read next; false means ']' is ahead, left for end_array() to
// consume. `first` belongs to the caller's container and must start true.
Result<bool> Reader::next_element(bool& first) {
    const int c = peek_ws();
    if (c < 0) return std::unexpected(peek_error(message::EOF_LIST));
    if (c == ']') return false;
    // No comma is due before the first element. Whatever stands here is left to the value reader,
    // so "[,"  fails there.
    if (first) {
        first = false;
        return true;
    }
    if (c != ',') return std::unexpected(peek_error(message::EXPECTED_LIST_COMMA_OR_END));
    ++index_;
    const int next = peek_ws();
    if (next == ']') return std::unexpected(peek_error(message::TRAILING_COMMA));
    if (next < 0) return std::unexpected(peek_error(message::EOF_VALUE));
    return true;
}

// On true, index_ is at the key's opening quotation mark, ready for read_string(). On false, '}'
// is left for end_object().
Result<bool> Reader::next_key(bool& first) {
    int c = peek_ws();
    if (c < 0) return std::unexpected(peek_error(message::EOF_OBJECT));
    if (c == '}') return false;
    if (first) {
        first = false;
    } else if (c == ',') {
        ++index_;
        c = peek_ws();
    } else {
        return std::unexpected(peek_error(message::EXPECTED_OBJECT_COMMA_OR_END));
    }
    if (c == '"') return true;
    // Only reached after a comma, since a '}' without one has already returned false.
    if (c == '}') return std::unexpected(peek_error(message::TRAILING_COMMA));
    if (c < 0) return std::unexpected(peek_error(message::EOF_VALUE));
    return std::unexpected(peek_error(message::KEY_MUST_BE_A_STRING));
}

Result<void> Reader::colon() {
    const int c = peek_ws();
    if (c == ':') {
        ++index_;
        return {};
    }
    if (c < 0) return std::unexpected(peek_error(message::EOF_OBJECT));
    return std::unexpected(peek_error(message::EXPECTED_COLON));
}

// After next_element() has returned false the first branch is taken. The others report a caller
// that closes the array while something else is ahead.
Result<void> Reader::end_array() {
    const int c = peek_ws();
    if (c == ']') {
        ++index_;
        return {};
    }
    if (c < 0) return std::unexpected(peek_error(message::EOF_LIST));
    if (c == ',') {
        ++index_;
        if (peek_ws() == ']') return std::unexpected(peek_error(message::TRAILING_COMMA));
    }
    return std::unexpected(peek_error(message::TRAILING_CHARACTERS));
}

Result<void> Reader::end_object() {
    const int c = peek_ws();
    if (c == '}') {
        ++index_;
        return {};
    }
    if (c < 0) return std::unexpected(peek_error(message::EOF_OBJECT));
    if (c == ',') return std::unexpected(peek_error(message::TRAILING_COMMA));
    return std::unexpected(peek_error(message::TRAILING_CHARACTERS));
}

// Call after the top-level value: only white space may remain, so "1 2" is refused at the 2.
Result<void> Reader::finish() {
    if (peek_ws() >= 0) return std::unexpected(peek_error(message::TRAILING_CHARACTERS));
    return {};
}

}  // namespace morvik::json
