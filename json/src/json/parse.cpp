#include "json/parse.hpp"

#include <utility>
#include <vector>

namespace morvik::json {
namespace {

// An open array or object while reading.
struct Frame {
    Value container;  // Array or Object
    std::string key;  // the key whose value is being read (objects)
    bool first = true;
};

}  // namespace

Result<Value> read_value(Reader& reader, const ParseOptions& options) {
    std::vector<Frame> stack;
    for (;;) {
        // Read the start of one value: a scalar, or the opening bracket of a container.
        Value done;
        bool complete = true;
        const int c = reader.peek_ws();
        switch (c) {
            case -1:
                return std::unexpected(reader.peek_error(message::EOF_VALUE));
            case 'n':
                if (Result<void> r = reader.read_null(); !r) return std::unexpected(r.error());
                break;
            case 't':
            case 'f': {
                Result<bool> r = reader.read_bool();
                if (!r) return std::unexpected(r.error());
                done = Value(*r);
                break;
            }
            case '"': {
                Result<std::string> r = reader.read_string();
                if (!r) return std::unexpected(r.error());
                done = Value(std::move(*r));
                break;
            }
            case '[':
            case '{':
                if (Result<void> r = reader.enter(); !r) return std::unexpected(r.error());
                stack.push_back(Frame{c == '[' ? Value(Array{}) : Value(Object{}), {}, true});
                complete = false;
                break;
            default:
                if (c == '-' || (c >= '0' && c <= '9')) {
                    Result<NumberToken> r = reader.read_number();
                    if (!r) return std::unexpected(r.error());
                    done = Value(Number::from_checked_text(r->text));
                    break;
                }
                return std::unexpected(reader.peek_error(message::EXPECTED_VALUE));
        }
        // Attach finished values to their containers and close containers until one wants
        // another value.
        for (;;) {
            if (complete) {
                if (stack.empty()) return done;
                Frame& top = stack.back();
                if (Array* array = top.container.as_array()) {
                    array->push_back(std::move(done));
                } else {
                    top.container.as_object()->insert_or_assign(std::move(top.key), std::move(done));
                }
            }
            Frame& top = stack.back();
            if (top.container.is_array()) {
                Result<bool> more = reader.next_element(top.first);
                if (!more) return std::unexpected(more.error());
                if (*more) break;
                if (Result<void> r = reader.end_array(); !r) return std::unexpected(r.error());
            } else {
                Result<bool> more = reader.next_key(top.first);
                if (!more) return std::unexpected(more.error());
                if (*more) {
                    Result<std::string> key = reader.read_string();
                    if (!key) return std::unexpected(key.error());
                    if (options.duplicate_keys == DuplicateKeys::REJECT &&
                        top.container.as_object()->contains(*key)) {
                        return std::unexpected(reader.error("duplicate key `" + *key + "`"));
                    }
                    if (Result<void> r = reader.colon(); !r) return std::unexpected(r.error());
                    top.key = std::move(*key);
                    break;
                }
                if (Result<void> r = reader.end_object(); !r) return std::unexpected(r.error());
            }
            reader.leave();
            done = std::move(top.container);
            stack.pop_back();
            complete = true;
        }
    }
}

Result<Value> parse(std::string_view text, const ParseOptions& options) {
    Reader reader(text, options.max_depth);
    Result<Value> value = read_value(reader, options);
    if (!value) return value;
    if (Result<void> r = reader.finish(); !r) return std::unexpected(r.error());
    return value;
}

}  // namespace morvik::json
