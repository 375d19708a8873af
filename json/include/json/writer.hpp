// Compact JSON text: no white space, object members in insertion order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.hpp"

namespace morvik::json {

// Appends `text` as a JSON string: quotation mark and backslash escaped, backspace, form feed,
// line feed, carriage return and tab as \b \f \n \r \t, other bytes below 0x20 as \u00xx
// (lower-case hex); everything else, non-ASCII included, unchanged.
void append_string(std::string& out, std::string_view text);

// Appends a value; numbers as their text, containers followed with an explicit stack.
void append_value(std::string& out, const Value& value);

// The compact text of a value.
std::string to_string(const Value& value);

// Writes compact JSON straight into a string, placing the commas and colons; the caller keeps
// the structure well nested (key() only inside objects, before each member's value).
class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}

    void begin_object() {
        separate();
        out_ += '{';
        open();
    }
    void end_object() {
        out_ += '}';
        close();
    }
    void begin_array() {
        separate();
        out_ += '[';
        open();
    }
    void end_array() {
        out_ += ']';
        close();
    }
    void key(std::string_view name);

    void null();
    void boolean(bool value);
    void number(double value);  // the output form of append_double; non-finite as null
    void integer(std::int64_t value);
    void string(std::string_view text);
    void value(const Value& value);
    // A member name already written as JSON text with its colon (`"name":`), as key() writes it.
    void written_key(std::string_view text) {
        separate();
        out_ += text;
        after_key_ = true;
    }
    // A value already written as JSON text.
    void written_value(std::string_view text) {
        separate();
        out_ += text;
    }

private:
    // A comma before an element of a container that already holds one; none after a key.
    void separate() {
        if (after_key_) {
            after_key_ = false;
            return;
        }
        if (depth_ > 0 && has_element_) out_ += ',';
        has_element_ = true;
    }
    // A new container holds nothing yet; a closed one is an element of the container around it
    // (which separate() marked when the container began).
    void open() {
        ++depth_;
        has_element_ = false;
    }
    void close() {
        --depth_;
        has_element_ = true;
    }

    std::string& out_;
    std::size_t depth_ = 0;
    // Whether the innermost open container already holds an element.
    bool has_element_ = false;
    bool after_key_ = false;
};

}  // namespace morvik::json
