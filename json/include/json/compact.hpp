// A compact, read-only JSON document for reading large inputs.
//
// Every value is 16 bytes: strings and number texts are views into the input text where they
// need no unescaping (copies in the document's arena otherwise), arrays and objects are flat runs
// of values and members in the arena. The document reads exactly what parse() reads, with the
// same messages; an object naming a key twice keeps the key at its first position with the later
// value. Views into the input stay valid only while the input text lives: the document must not
// outlive it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "json/parse.hpp"
#include "json/value.hpp"

namespace morvik::json {

class CompactArray;
class CompactObject;

class CompactValue {
public:
    CompactValue() = default;  // null

    Kind kind() const { return static_cast<Kind>(bits_ & 0xff); }
    bool is_null() const { return kind() == Kind::NIL; }
    bool is_bool() const { return kind() == Kind::BOOL; }
    bool is_number() const { return kind() == Kind::NUMBER; }
    bool is_string() const { return kind() == Kind::STRING; }
    bool is_array() const { return kind() == Kind::ARRAY; }
    bool is_object() const { return kind() == Kind::OBJECT; }

    // Typed access: nothing when the value is of another kind.
    std::optional<bool> as_bool() const;
    std::optional<std::string_view> as_string() const;
    // The number's text exactly as written.
    std::optional<std::string_view> number_text() const;
    std::optional<CompactArray> as_array() const;
    std::optional<CompactObject> as_object() const;

private:
    friend class CompactDocument;
    CompactValue(Kind kind, const void* data, std::size_t size)
        : data_(data), bits_((static_cast<std::uint64_t>(size) << 8) | static_cast<std::uint64_t>(kind)) {}
    std::size_t size() const { return static_cast<std::size_t>(bits_ >> 8); }

    const void* data_ = nullptr;
    std::uint64_t bits_ = 0;  // size << 8 | kind
};

struct CompactMember {
    std::string_view key;
    CompactValue value;
};

// The elements of an array value.
class CompactArray {
public:
    CompactArray(const CompactValue* data, std::size_t size) : data_(data), size_(size) {}
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const CompactValue* begin() const { return data_; }
    const CompactValue* end() const { return data_ + size_; }
    std::reverse_iterator<const CompactValue*> rbegin() const { return std::reverse_iterator(end()); }
    std::reverse_iterator<const CompactValue*> rend() const { return std::reverse_iterator(begin()); }
    const CompactValue& operator[](std::size_t i) const { return data_[i]; }

private:
    const CompactValue* data_;
    std::size_t size_;
};

// The members of an object value, in the order their keys first appear, each key once.
class CompactObject {
public:
    CompactObject(const CompactMember* data, std::size_t size) : data_(data), size_(size) {}
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const CompactMember* begin() const { return data_; }
    const CompactMember* end() const { return data_ + size_; }
    // The value stored under `key`, or nullptr (a search through the members).
    const CompactValue* find(std::string_view key) const;

private:
    const CompactMember* data_;
    std::size_t size_;
};

// One parsed document: its root value and the arena holding its containers and unescaped texts.
class CompactDocument {
public:
    // Reads a whole document as parse() does (same acceptance and messages; duplicate keys replace).
    static Result<CompactDocument> parse(std::string_view text, const ParseOptions& options = {});

    const CompactValue& root() const { return root_; }

private:
    class Builder;
    void* allocate(std::size_t bytes);
    std::string_view copy_text(std::string_view text);

    CompactValue root_;
    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::byte* free_ = nullptr;
    std::size_t left_ = 0;
};

// The compact text of a value, as to_string() writes the equal Value.
std::string to_string(const CompactValue& value);

}  // namespace morvik::json
