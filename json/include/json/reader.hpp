// A strict RFC 8259 pull reader over UTF-8 text.
//
// The reader hands out one token at a time and leaves the structure to its caller: parse()
// (parse.hpp) builds values from it, record readers read their fields straight from it. Every
// failure is a message completed with the position of the fault, "... at line L column C"
// (line from 1; column = bytes from the line start up to and including the last byte read, or
// the byte looked at for faults found by looking ahead).
#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include "json/number_text.hpp"

namespace morvik::json {

// Containers may nest at most this deep less one: the 128th open bracket is refused.
inline constexpr int MAX_DEPTH = 128;

// The reader's messages (before the position is appended).
namespace message {
inline constexpr std::string_view EOF_VALUE = "EOF while parsing a value";
inline constexpr std::string_view EOF_LIST = "EOF while parsing a list";
inline constexpr std::string_view EOF_OBJECT = "EOF while parsing an object";
inline constexpr std::string_view EOF_STRING = "EOF while parsing a string";
inline constexpr std::string_view EXPECTED_COLON = "expected `:`";
inline constexpr std::string_view EXPECTED_LIST_COMMA_OR_END = "expected `,` or `]`";
inline constexpr std::string_view EXPECTED_OBJECT_COMMA_OR_END = "expected `,` or `}`";
inline constexpr std::string_view EXPECTED_IDENT = "expected ident";
inline constexpr std::string_view EXPECTED_VALUE = "expected value";
inline constexpr std::string_view INVALID_ESCAPE = "invalid escape";
inline constexpr std::string_view INVALID_NUMBER = "invalid number";
inline constexpr std::string_view NUMBER_OUT_OF_RANGE = "number out of range";
inline constexpr std::string_view INVALID_UNICODE = "invalid unicode code point";
inline constexpr std::string_view CONTROL_CHARACTER =
    "control character (\\u0000-\\u001F) found while parsing a string";
inline constexpr std::string_view KEY_MUST_BE_A_STRING = "key must be a string";
inline constexpr std::string_view LONE_SURROGATE = "lone leading surrogate in hex escape";
inline constexpr std::string_view UNEXPECTED_END_OF_HEX_ESCAPE = "unexpected end of hex escape";
inline constexpr std::string_view TRAILING_COMMA = "trailing comma";
inline constexpr std::string_view TRAILING_CHARACTERS = "trailing characters";
inline constexpr std::string_view RECURSION_LIMIT = "recursion limit exceeded";
}  // namespace message

struct Position {
    std::size_t line = 1;
    std::size_t column = 0;
};

// A number as read: its text (a view into the document) and how it reads.
struct NumberToken {
    std::string_view text;
    NumberClass number_class = NumberClass::UNSIGNED;
};

template <class T>
using Result = std::expected<T, std::string>;

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}
    // A reader whose containers may nest at most `max_depth` less one deep.
    Reader(std::string_view text, int max_depth) : text_(text), remaining_depth_(max_depth) {}

    // Skips white space (space, tab, line feed, carriage return) and returns the next byte
    // (0-255) without consuming it, or -1 at the end of the text.
    int peek_ws();
    // The next byte without skipping anything, or -1.
    int peek() const { return index_ < text_.size() ? static_cast<unsigned char>(text_[index_]) : -1; }
    void eat() { ++index_; }
    std::size_t offset() const { return index_; }

    Position position() const;       // of the last byte read
    Position peek_position() const;  // of the next byte
    // `message` completed with position() or peek_position().
    std::string error(std::string_view message) const;
    std::string peek_error(std::string_view message) const;

    // Scalars; each starts at the value's first byte (as returned by peek_ws).
    Result<void> read_null();
    Result<bool> read_bool();
    Result<NumberToken> read_number();
    Result<std::string> read_string();  // at the opening quotation mark; escapes decoded
    // The same as a view: into the text when the string has no escapes and only ASCII, otherwise
    // into `scratch`, which then holds the decoded string.
    Result<std::string_view> read_string_view(std::string& scratch);

    // Containers. enter() checks the depth and consumes the bracket at the current position;
    // leave() is called once the container is closed.
    Result<void> enter();
    void leave() { ++remaining_depth_; }
    // Whether another element follows in an array (consuming the separating comma); false at
    // the closing bracket, which is left for end_array(). `first` is true before the first
    // element and is cleared.
    Result<bool> next_element(bool& first);
    // Whether another member follows in an object; true leaves the reader at the key's
    // opening quotation mark.
    Result<bool> next_key(bool& first);
    Result<void> colon();
    // Close a container after its last wanted element or member: the closing bracket must
    // come next (anything else is "trailing characters", a comma before ']' or '}' "trailing comma").
    Result<void> end_array();
    Result<void> end_object();

    // After the document's value: only white space may follow.
    Result<void> finish();

private:
    Position position_of(std::size_t index) const;
    Result<void> read_escape(std::string& out);
    Result<unsigned> read_hex4();
    Result<void> read_utf8_sequence(std::string& out);

    std::string_view text_;
    std::size_t index_ = 0;
    int remaining_depth_ = MAX_DEPTH;
};

}  // namespace morvik::json
