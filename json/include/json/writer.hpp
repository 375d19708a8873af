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

    void begin_object();
    void end_object();
    void begin_array();
    void end_array();
    void key(std::string_view name);

    void null();
    void boolean(bool value);
    void number(double value);  // the output form of append_double; non-finite as null
    void integer(std::int64_t value);
    void string(std::string_view text);
    void value(const Value& value);

private:
    void separate();

    std::string& out_;
    // One flag per open container: whether it already holds an element.
    std::vector<bool> has_element_;
    bool after_key_ = false;
};

}  // namespace morvik::json
