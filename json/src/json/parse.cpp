#include "json/parse.hpp"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "json/scan.hpp"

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

namespace {

// Builds values from the quick reading: the elements and members of the open containers wait on
// one stack each, and every container is made at its closing bracket with room for exactly them.
class ValueBuilder {
    // Objects with more members than this are not checked for repeated keys here.
    static constexpr std::size_t PAIRWISE_KEYS = 16;

public:
    explicit ValueBuilder(DuplicateKeys duplicate_keys) : reject_repeats_(duplicate_keys == DuplicateKeys::REJECT) {}

    Value take() { return std::move(*root_); }

    void begin_array() { frames_.push_back({true, values_.size()}); }
    void begin_object() { frames_.push_back({false, values_.size()}); }
    void end_array() {
        const std::size_t start = frames_.back().start;
        frames_.pop_back();
        Array array;
        array.reserve(values_.size() - start);
        for (std::size_t i = start; i < values_.size(); ++i) array.push_back(std::move(values_[i]));
        values_.resize(start);
        add(std::move(array));
    }
    void end_object() {
        const std::size_t start = frames_.back().start;
        frames_.pop_back();
        const std::size_t n = values_.size() - start;
        const std::size_t first_key = keys_.size() - n;
        Object object;
        object.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            object.insert_or_assign(std::move(keys_[first_key + i]), std::move(values_[start + i]));
        }
        values_.resize(start);
        keys_.resize(first_key);
        add(std::move(object));
    }
    bool key(std::string_view text, bool) {
        if (reject_repeats_) {
            // The keys of this object so far: as many as its values. A longer object is left to
            // the checking reader, whose objects find their keys through an index, so that this
            // comparison of every pair stays short.
            const std::size_t n = values_.size() - frames_.back().start;
            if (n >= PAIRWISE_KEYS) return false;
            if (std::find(keys_.end() - static_cast<std::ptrdiff_t>(n), keys_.end(), text) != keys_.end()) return false;
        }
        keys_.emplace_back(text);
        return true;
    }
    void null() { add(); }
    void boolean(bool value) { add(value); }
    void number(std::string_view text) { add(Number::from_checked_text(text)); }
    void string(std::string_view text, bool) { add(std::string(text)); }

private:
    struct Frame {
        bool is_array;
        std::size_t start;  // of the container's elements or members on values_
    };

    template <class... Args>
    void add(Args&&... args) {
        if (frames_.empty()) {
            root_.emplace(std::forward<Args>(args)...);
        } else {
            values_.emplace_back(std::forward<Args>(args)...);
        }
    }

    bool reject_repeats_;
    std::vector<Frame> frames_;
    std::vector<Value> values_;
    std::vector<std::string> keys_;  // of the open objects' members, in order
    std::optional<Value> root_;
};

}  // namespace

Result<Value> parse(std::string_view text, const ParseOptions& options) {
    // The quick reading first; a text it does not take is read again by the checking reader, which
    // tells the fault.
    {
        ValueBuilder builder(options.duplicate_keys);
        if (scan::read_document(text, options.max_depth, builder)) return builder.take();
    }
    Reader reader(text, options.max_depth);
    Result<Value> value = read_value(reader, options);
    if (!value) return value;
    if (Result<void> r = reader.finish(); !r) return std::unexpected(r.error());
    return value;
}

}  // namespace morvik::json
