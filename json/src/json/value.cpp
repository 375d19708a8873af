#include "json/value.hpp"

#include <charconv>
#include <cmath>
#include <functional>
#include <system_error>

namespace morvik::json {

Number Number::from_double(double value) { return Number(double_text(value)); }

Number Number::from_int(std::int64_t value) { return Number(std::to_string(value)); }

Number Number::from_uint(std::uint64_t value) { return Number(std::to_string(value)); }

Number Number::from_checked_text(std::string_view text) { return Number(std::string(text)); }

std::optional<std::int64_t> Number::to_int64() const {
    if (number_class() == NumberClass::FLOAT) return std::nullopt;
    std::int64_t value = 0;
    const std::from_chars_result read =
        std::from_chars(text_.data(), text_.data() + text_.size(), value);
    if (read.ec != std::errc{}) return std::nullopt;
    return value;
}

std::optional<std::uint64_t> Number::to_uint64() const {
    if (number_class() != NumberClass::UNSIGNED) return std::nullopt;
    std::uint64_t value = 0;
    const std::from_chars_result read =
        std::from_chars(text_.data(), text_.data() + text_.size(), value);
    if (read.ec != std::errc{}) return std::nullopt;
    return value;
}

std::string Number::canonical_text() const {
    switch (number_class()) {
        case NumberClass::UNSIGNED:
            return std::to_string(*to_uint64());
        case NumberClass::SIGNED:
            return std::to_string(*to_int64());
        case NumberClass::FLOAT:
            break;
    }
    const double value = to_double();
    return std::isfinite(value) ? double_text(value) : text_;
}

namespace {

// Objects up to this many members are searched directly; larger ones keep a hash index.
constexpr std::size_t INDEX_THRESHOLD = 12;

std::size_t hash_key(std::string_view key) { return std::hash<std::string_view>{}(key); }

}  // namespace

std::size_t Object::lookup(std::string_view key) const {
    if (slots_.empty()) {
        for (std::size_t i = 0; i < keys_.size(); ++i) {
            if (keys_[i] == key) return i;
        }
        return keys_.size();
    }
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t s = hash_key(key) & mask;; s = (s + 1) & mask) {
        const std::uint32_t slot = slots_[s];
        if (slot == 0) return keys_.size();
        if (keys_[slot - 1] == key) return slot - 1;
    }
}

void Object::index_insert(std::size_t i) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t s = hash_key(keys_[i]) & mask;
    while (slots_[s] != 0) s = (s + 1) & mask;
    slots_[s] = static_cast<std::uint32_t>(i + 1);
}

void Object::rebuild_index(std::size_t capacity) {
    slots_.assign(capacity, 0);
    for (std::size_t i = 0; i < keys_.size(); ++i) index_insert(i);
}

const Value* Object::find(std::string_view key) const {
    const std::size_t i = lookup(key);
    return i < keys_.size() ? &values_[i] : nullptr;
}

Value* Object::find(std::string_view key) {
    const std::size_t i = lookup(key);
    return i < keys_.size() ? &values_[i] : nullptr;
}

bool Object::insert_or_assign(std::string key, Value value) {
    const std::size_t found = lookup(key);
    if (found < keys_.size()) {
        values_[found] = std::move(value);
        return false;
    }
    keys_.push_back(std::move(key));
    values_.push_back(std::move(value));
    const std::size_t n = keys_.size();
    if (n > INDEX_THRESHOLD) {
        // Keep the load factor at or below one half.
        if (slots_.size() < 2 * n) {
            std::size_t capacity = 32;
            while (capacity < 2 * n) capacity *= 2;
            rebuild_index(capacity);
        } else {
            index_insert(n - 1);
        }
    }
    return true;
}

bool operator==(const Object& a, const Object& b) {
    return a.keys_ == b.keys_ && a.values_ == b.values_;
}

Value Value::from_double(double value) {
    if (!std::isfinite(value)) return Value();
    return Value(Number::from_double(value));
}

const Value* Value::find(std::string_view key) const {
    const Object* object = as_object();
    return object != nullptr ? object->find(key) : nullptr;
}

}  // namespace morvik::json
