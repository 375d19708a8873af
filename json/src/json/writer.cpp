/*
 * Turns values into JSON text without whitespace, appending to a string the caller owns. Strings
 * are copied in runs that need no escape, and nested containers are walked with an explicit stack,
 * so depth costs heap memory instead of call stack. The Writer methods build text piece by piece
 * on the same helpers: each calls separate() before appending its own item, and key() sets
 * after_key_ to record that a value is due next.
 */
#include "json/writer.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "json/scan.hpp"

namespace morvik::json {

void append_string(std::string& out, std::string_view text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    const char* stop = scan::run_to_stop<false>(p, end);
    if (stop == end) {
        // Most texts need no escape: they go out in one piece with their quotation marks.
        // The length is counted here: the size handed to the writer may be the grown capacity.
        const std::size_t start = out.size();
        // The 2 is for the quotation marks: writing ab after 3 existing characters gives length 7,
        // with the marks at offsets 3 and 6.
        const std::size_t length = start + text.size() + 2;
        out.resize_and_overwrite(length, [start, length, text](char* written, std::size_t) {
            char* at = written + start;
            *at = '"';
            // An empty view may hold a null pointer, which memcpy does not accept even for zero
            // bytes.
            if (!text.empty()) std::memcpy(at + 1, text.data(), text.size());
            at[text.size() + 1] = '"';
            return length;
        });
        return;
    }
    static constexpr char HEX[] = "0123456789abcdef";
    out += '"';
    for (;;) {
        out.append(p, stop);
        // Tested after the append, so the run behind the last escape is written before leaving.
        if (stop == end) break;
        // Unsigned, so that the shift and mask below give valid positions in HEX.
        const unsigned char c = static_cast<unsigned char>(*stop);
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
        p = stop + 1;
        stop = scan::run_to_stop<false>(p, end);
    }
    out += '"';
}

namespace {

// A container being written: the value and the index of the next element or member.
struct OpenContainer {
    const Value* value;
    std::size_t next;
};

// Containers add nothing here, because append_value() opens and closes them itself.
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
            // With nothing current, the rest of the round works on the innermost open container,
            // which may be the one just pushed; an empty one is closed at once.
            current = nullptr;
        }
        if (stack.empty()) return;
        // This reference is not used past the current round, so the push in a later round cannot
        // leave it dangling.
        OpenContainer& top = stack.back();
        if (const Array* array = top.value->as_array()) {
            if (top.next == array->size()) {
                out += ']';
                stack.pop_back();
                continue;
            }
            if (top.next > 0) out += ',';
            // The index moves on before the child is written, so that when a nested container
            // closes, its parent resumes at the following element.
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
