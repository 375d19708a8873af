#include "json/writer.hpp"

#include <cstdint>
#include <cstring>

#include <cstddef>
#include <utility>

namespace morvik::json {

namespace {

// Whether any of the eight characters at p is a control character, '"' or '\\' (bitwise tests
// on the eight bytes at once: a byte below 0x20, or equal to either character).
bool needs_escape(const char* p) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    constexpr std::uint64_t ONES = 0x0101010101010101ULL;
    constexpr std::uint64_t HIGHS = 0x8080808080808080ULL;
    const auto zero_byte = [](std::uint64_t v) { return (v - ONES) & ~v & HIGHS; };
    const std::uint64_t below_space = (word - ONES * 0x20) & ~word & HIGHS;
    return (below_space | zero_byte(word ^ (ONES * '"')) | zero_byte(word ^ (ONES * '\\'))) != 0;
}

// Whether any of the last (fewer than eight) characters needs an escape: they are tested as one
// word padded with letters.
bool tail_needs_escape(const char* p, std::size_t n) {
    char word[8] = {'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a'};
    std::memcpy(word, p, n);
    return needs_escape(word);
}

}  // namespace

void append_string(std::string& out, std::string_view text) {
    // Most texts need no escape: they go out in one piece with their quotation marks.
    std::size_t plain = 0;
    while (plain + 8 <= text.size() && !needs_escape(text.data() + plain)) plain += 8;
    if (plain + 8 > text.size() && !tail_needs_escape(text.data() + plain, text.size() - plain)) {
        const std::size_t at = out.size();
        out.resize(at + text.size() + 2);
        char* p = out.data() + at;
        *p = '"';
        if (!text.empty()) std::memcpy(p + 1, text.data(), text.size());
        p[text.size() + 1] = '"';
        return;
    }
    static constexpr char HEX[] = "0123456789abcdef";
    out += '"';
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Eight characters at a time while none of them needs an escape.
        while (i + 8 <= text.size() && !needs_escape(text.data() + i)) i += 8;
        if (i >= text.size()) break;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(text.substr(run, i - run));
        run = i + 1;
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                out += "\\u00";
                out += HEX[c >> 4];
                out += HEX[c & 0xF];
                break;
        }
    }
    out.append(text.substr(run));
    out += '"';
}

namespace {

// A container being written: the value and the index of the next element or member.
struct OpenContainer {
    const Value* value;
    std::size_t next;
};

void append_scalar(std::string& out, const Value& value) {
    switch (value.kind()) {
        case Kind::NIL: out += "null"; break;
        case Kind::BOOL: out += *value.as_bool() ? "true" : "false"; break;
        case Kind::NUMBER: out += value.as_number()->text(); break;
        case Kind::STRING: append_string(out, *value.as_string()); break;
        case Kind::ARRAY:
        case Kind::OBJECT: break;
    }
}

}  // namespace

void append_value(std::string& out, const Value& value) {
    std::vector<OpenContainer> stack;
    const Value* current = &value;
    for (;;) {
        if (current != nullptr) {
            if (current->is_array()) {
                out += '[';
                stack.push_back({current, 0});
            } else if (current->is_object()) {
                out += '{';
                stack.push_back({current, 0});
            } else {
                append_scalar(out, *current);
            }
            current = nullptr;
        }
        if (stack.empty()) return;
        OpenContainer& top = stack.back();
        if (const Array* array = top.value->as_array()) {
            if (top.next == array->size()) {
                out += ']';
                stack.pop_back();
                continue;
            }
            if (top.next > 0) out += ',';
            current = &(*array)[top.next++];
        } else {
            const Object& object = *top.value->as_object();
            if (top.next == object.size()) {
                out += '}';
                stack.pop_back();
                continue;
            }
            if (top.next > 0) out += ',';
            append_string(out, object.key(top.next));
            out += ':';
            current = &object.value(top.next++);
        }
    }
}

std::string to_string(const Value& value) {
    std::string out;
    append_value(out, value);
    return out;
}

void Writer::key(std::string_view name) {
    separate();
    append_string(out_, name);
    out_ += ':';
    after_key_ = true;
}

void Writer::null() {
    separate();
    out_ += "null";
}

void Writer::boolean(bool value) {
    separate();
    out_ += value ? "true" : "false";
}

void Writer::number(double value) {
    separate();
    append_double(out_, value);
}

void Writer::integer(std::int64_t value) {
    separate();
    out_ += std::to_string(value);
}

void Writer::string(std::string_view text) {
    separate();
    append_string(out_, text);
}

void Writer::value(const Value& value) {
    separate();
    append_value(out_, value);
}

}  // namespace morvik::json
