// The JSON value: null, boolean, number, string, array or object.
//
// Numbers keep the exact text they were read from (or were made with), so that a document can
// be written back digit for digit; their double is computed on demand. Objects keep their
// members in insertion order and find keys through a hash index once they grow beyond a few
// members.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "json/number_text.hpp"

namespace morvik::json {

class Value;

// A JSON number: its text as written in the document (always a valid JSON number).
class Number {
public:
    // The JSON output form of a finite double ("20.0", "1e+16"); callers check finiteness
    // (Value::from_double turns non-finite doubles into null).
    static Number from_double(double value);
    static Number from_int(std::int64_t value);
    static Number from_uint(std::uint64_t value);
    // Wraps a text the caller has checked to be a JSON number (the reader does this).
    static Number from_checked_text(std::string_view text);

    // The number's text exactly as written.
    const std::string& text() const { return text_; }
    // Integer (no fraction, no exponent, fits 64 bits) or float.
    NumberClass number_class() const { return classify_number(text_); }
    bool is_integer() const { return number_class() != NumberClass::FLOAT; }
    // The nearest double (an infinity or zero beyond the double range).
    double to_double() const { return number_to_double(text_); }
    // The value as a 64-bit integer when the text is an integer that fits.
    std::optional<std::int64_t> to_int64() const;
    std::optional<std::uint64_t> to_uint64() const;
    // Normalised text: integers as their decimal digits, every other number as the shortest
    // double form of append_double (so 20 gives "20", 20.0 and 2e1 give "20.0", 1.50 gives "1.5");
    // a number beyond the double range keeps its own text.
    std::string canonical_text() const;

    friend bool operator==(const Number&, const Number&) = default;

private:
    explicit Number(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

using Array = std::vector<Value>;

// One member of an object, as seen while iterating.
struct MemberRef {
    const std::string& key;
    const Value& value;
};

// An insertion-ordered map from string keys to values with unique keys.
class Object {
public:
    Object() = default;

    std::size_t size() const { return keys_.size(); }
    bool empty() const { return keys_.empty(); }

    const std::string& key(std::size_t i) const { return keys_[i]; }
    const Value& value(std::size_t i) const;
    Value& value(std::size_t i);

    // The value stored under `key`, or nullptr.
    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    bool contains(std::string_view key) const { return find(key) != nullptr; }

    // Room for n members.
    void reserve(std::size_t n);

    // Stores the value under the key: a present key keeps its position and gets the new value,
    // a new key is appended. Returns true when the key was new.
    bool insert_or_assign(std::string key, Value value);

    class Iterator {
    public:
        Iterator(const Object* object, std::size_t i) : object_(object), i_(i) {}
        MemberRef operator*() const { return {object_->key(i_), object_->value(i_)}; }
        Iterator& operator++() {
            ++i_;
            return *this;
        }
        bool operator==(const Iterator& other) const { return i_ == other.i_; }

    private:
        const Object* object_;
        std::size_t i_;
    };
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, keys_.size()}; }

    friend bool operator==(const Object& a, const Object& b);

private:
    friend class Value;  // copies the keys and their index directly

    std::size_t lookup(std::string_view key) const;  // index, or size() when absent
    void index_insert(std::size_t i);
    void rebuild_index(std::size_t capacity);

    std::vector<std::string> keys_;
    std::vector<Value> values_;
    // Open-addressing hash index over keys_ (slot = member index + 1, 0 = empty); kept only
    // once the object has more than a few members.
    std::vector<std::uint32_t> slots_;
};

enum class Kind : std::uint8_t { NIL, BOOL, NUMBER, STRING, ARRAY, OBJECT };

class Value {
public:
    Value() = default;  // null
    Value(std::nullptr_t) {}
    // Only a bool itself: integers and pointers must not turn into booleans silently.
    template <class B>
        requires std::same_as<B, bool>
    Value(B b) : data_(b) {}
    Value(Number n) : data_(std::move(n)) {}
    Value(std::string s) : data_(std::move(s)) {}
    Value(std::string_view s) : data_(std::string(s)) {}
    Value(const char* s) : data_(std::string(s)) {}
    Value(Array a) : data_(std::move(a)) {}
    Value(Object o) : data_(std::move(o)) {}
    Value(const Value& other);
    Value(Value&& other) noexcept = default;
    // Both assignments take the new value first, so a value may be assigned one of its own
    // descendants.
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    // Scalars go at once; containers are taken apart level by level (see take_apart).
    ~Value() {
        if (kind() >= Kind::ARRAY) take_apart();
    }
    // A finite double as a number; NaN and the infinities become null.
    static Value from_double(double value);

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    bool is_null() const { return kind() == Kind::NIL; }
    bool is_bool() const { return kind() == Kind::BOOL; }
    bool is_number() const { return kind() == Kind::NUMBER; }
    bool is_string() const { return kind() == Kind::STRING; }
    bool is_array() const { return kind() == Kind::ARRAY; }
    bool is_object() const { return kind() == Kind::OBJECT; }

    // Typed access: nullptr when the value is of another kind.
    const bool* as_bool() const { return std::get_if<bool>(&data_); }
    const Number* as_number() const { return std::get_if<Number>(&data_); }
    const std::string* as_string() const { return std::get_if<std::string>(&data_); }
    const Array* as_array() const { return std::get_if<Array>(&data_); }
    Array* as_array() { return std::get_if<Array>(&data_); }
    const Object* as_object() const { return std::get_if<Object>(&data_); }
    Object* as_object() { return std::get_if<Object>(&data_); }

    // Member of an object value, or nullptr (also when this is no object).
    const Value* find(std::string_view key) const;

    friend bool operator==(const Value& a, const Value& b);

private:
    // Leaves the open containers below this one to a loop instead of nested destructor calls.
    void take_apart();
    // An array or object with at least one element or member.
    bool is_open_container() const;
    // Whether an element or member is itself an open container (the value is more than one
    // level deep).
    bool has_open_child() const;

    std::variant<std::monostate, bool, Number, std::string, Array, Object> data_;
};

inline const Value& Object::value(std::size_t i) const { return values_[i]; }
inline Value& Object::value(std::size_t i) { return values_[i]; }
inline void Object::reserve(std::size_t n) {
    keys_.reserve(n);
    values_.reserve(n);
}

}  // namespace morvik::json
