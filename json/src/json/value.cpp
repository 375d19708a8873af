/*
 * Holds JSON numbers as text, keeps object members in insertion order in parallel key and value
 * arrays, and copies, compares and tears down nested values without one recursive call per level.
 * Object access goes through lookup(), which scans keys_ or probes slots_, while
 * insert_or_assign() keeps the three arrays in step. The deep operations first ask
 * has_open_child(): without one they work directly on data_, otherwise they work through a
 * heap-allocated list of pending containers.
 */
#include "json/value.hpp"

#include <charconv>
#include <cmath>
#include <functional>
#include <new>
#include <system_error>
#include <vector>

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
    // 9223372036854775808 is UNSIGNED, so it gets past the class check, but it is one above the
    // int64 maximum and from_chars reports an error here.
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
        // Dereferencing unchecked relies on UNSIGNED and SIGNED being given only to texts that fit
        // in 64 bits.
        case NumberClass::UNSIGNED:
            return std::to_string(*to_uint64());
        case NumberClass::SIGNED:
            return std::to_string(*to_int64());
        case NumberClass::FLOAT:
            break;
    }
    const double value = to_double();
    // A text such as 1e400 reads as infinity, which double_text() would turn into null, so the
    // stored text is kept.
    return std::isfinite(value) ? double_text(value) : text_;
}

namespace {

// Objects up to this many members are searched directly; larger ones keep a hash index.
constexpr std::size_t INDEX_THRESHOLD = 12;

std::size_t hash_key(std::string_view key) { return std::hash<std::string_view>{}(key); }

}  // namespace

// Returns the key's position, or keys_.size() when it is absent.
std::size_t Object::lookup(std::string_view key) const {
    if (slots_.empty()) {
        for (std::size_t i = 0; i < keys_.size(); ++i) {
            if (keys_[i] == key) return i;
        }
        return keys_.size();
    }
    const std::size_t mask = slots_.size() - 1;
    // Linear probing, with the mask standing in for a modulo because the slot count is a power of
    // two. It ends because at least half the slots stay empty.
    for (std::size_t s = hash_key(key) & mask;; s = (s + 1) & mask) {
        // Slots hold position plus one, leaving 0 to mean empty: 1 refers to keys_[0].
        const std::uint32_t slot = slots_[s];
        if (slot == 0) return keys_.size();
        if (keys_[slot - 1] == key) return slot - 1;
    }
}

// Expects keys_[i] to be stored but not yet indexed, and a free slot to exist, or the probe would
// not end.
void Object::index_insert(std::size_t i) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t s = hash_key(keys_[i]) & mask;
    while (slots_[s] != 0) s = (s + 1) & mask;
    slots_[s] = static_cast<std::uint32_t>(i + 1);
}

// A key's slot depends on the mask, so a new capacity means inserting each key again.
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

// Returns true when a member was added; a replaced member keeps its place and gives false.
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
            // The 13th member builds the first index with 32 slots, which last through the 16th;
            // the 17th needs 34 and so gets 64.
            std::size_t capacity = 32;
            while (capacity < 2 * n) capacity *= 2;
            rebuild_index(capacity);
        } else {
            index_insert(n - 1);
        }
    }
    return true;
}

// Order counts, so the same members in another order compare unequal.
bool operator==(const Object& a, const Object& b) {
    return a.keys_ == b.keys_ && a.values_ == b.values_;
}

bool Value::is_open_container() const {
    if (const Array* array = as_array()) return !array->empty();
    if (const Object* object = as_object()) return !object->empty();
    return false;
}

// False means that any nested containers are empty, so handling the members directly goes at most
// one level down.
bool Value::has_open_child() const {
    if (const Array* array = as_array()) {
        for (const Value& element : *array) {
            if (element.is_open_container()) return true;
        }
    } else if (const Object* object = as_object()) {
        for (const Value& member : object->values_) {
            if (member.is_open_container()) return true;
        }
    }
    return false;
}

namespace {

// Moves every open container among the elements or members of `value` onto `pending`, leaving
// empty containers in their place, so that destroying `value` itself descends one level only.
void detach_open_children(Value& value, std::vector<Value>& pending) {
    auto detach = [&](Value& child) {
        const Array* array = child.as_array();
        const Object* object = child.as_object();
        if ((array == nullptr || array->empty()) && (object == nullptr || object->empty())) return;
        // If growing the vector throws, child has not been moved from yet and still owns its
        // contents.
        pending.push_back(std::move(child));
        child = Value();
    };
    if (Array* array = value.as_array()) {
        for (Value& element : *array) detach(element);
    } else if (Object* object = value.as_object()) {
        for (std::size_t i = 0; i < object->size(); ++i) detach(object->value(i));
    }
}

}  // namespace

void Value::take_apart() {
    if (!has_open_child()) return;
    // The levels below are taken apart from the top down; what the loop has not reached when
    // memory runs out is left to the ordinary destruction of the members.
    try {
        std::vector<Value> pending;
        detach_open_children(*this, pending);
        // For [[[1]]], the loop takes [[1]], moves [1] onto the list and lets the outer shell die,
        // then destroys [1] directly.
        while (!pending.empty()) {
            Value value = std::move(pending.back());
            pending.pop_back();
            detach_open_children(value, pending);
        }
    } catch (const std::bad_alloc&) {
    }
}

Value::Value(const Value& other) {
    if (!other.has_open_child()) {
        data_ = other.data_;
        return;
    }
    // Each open container is made with its elements or members, open ones as empty shells of
    // their kind that a later step fills; the shells sit in storage reserved beforehand, so the
    // pointers to them stay valid.
    struct Step {
        const Value* from;
        Value* to;
    };
    std::vector<Step> steps{{&other, this}};
    auto place = [&](const Value& from, std::vector<Value>& into) {
        if (!from.is_open_container()) {
            into.push_back(from);
            return;
        }
        into.push_back(from.is_array() ? Value(Array()) : Value(Object()));
        steps.push_back({&from, &into.back()});
    };
    while (!steps.empty()) {
        // Taken by value, because place() may grow steps and move its storage.
        const Step step = steps.back();
        steps.pop_back();
        if (const Array* array = step.from->as_array()) {
            Array& copy = step.to->data_.emplace<Array>();
            copy.reserve(array->size());
            for (const Value& element : *array) place(element, copy);
        } else {
            const Object& object = *step.from->as_object();
            Object& copy = step.to->data_.emplace<Object>();
            copy.keys_ = object.keys_;
            // The index can be copied as it is: it stores positions, and the values below are
            // placed in the same order.
            copy.slots_ = object.slots_;
            copy.values_.reserve(object.values_.size());
            for (const Value& member : object.values_) place(member, copy.values_);
        }
    }
}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // Copying first leaves this value untouched if memory runs out, and keeps other readable
        // when it lies inside this value.
        Value copy(other);
        data_.swap(copy.data_);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        // Emptying other first makes it possible to assign a value from one of its own elements.
        Value taken(std::move(other));
        data_.swap(taken.data_);
    }
    return *this;
}

bool operator==(const Value& a, const Value& b) {
    // One shallow side is enough to bound the recursion, since its members are scalars or empty
    // containers.
    if (!a.has_open_child() || !b.has_open_child()) return a.data_ == b.data_;
    // Pairs of open containers still to compare; everything else is compared on the spot.
    std::vector<std::pair<const Value*, const Value*>> pending{{&a, &b}};
    auto same = [&](const Value& x, const Value& y) {
        if (x.is_open_container() && y.is_open_container()) {
            // True here only means no difference so far; the pair is settled when the loop reaches
            // it.
            pending.emplace_back(&x, &y);
            return true;
        }
        return x.data_ == y.data_;
    };
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        // Equal kinds are what make the unchecked dereferences of y below valid.
        if (x->kind() != y->kind()) return false;
        if (const Array* xs = x->as_array()) {
            const Array& ys = *y->as_array();
            if (xs->size() != ys.size()) return false;
            for (std::size_t i = 0; i < xs->size(); ++i) {
                if (!same((*xs)[i], ys[i])) return false;
            }
        } else {
            const Object& xo = *x->as_object();
            const Object& yo = *y->as_object();
            if (xo.size() != yo.size()) return false;
            for (std::size_t i = 0; i < xo.size(); ++i) {
                if (xo.key(i) != yo.key(i) || !same(xo.value(i), yo.value(i))) return false;
            }
        }
    }
    return true;
}

Value Value::from_double(double value) {
    // JSON has no number for NaN or the infinities, so they become a default-constructed value.
    if (!std::isfinite(value)) return Value();
    return Value(Number::from_double(value));
}

const Value* Value::find(std::string_view key) const {
    const Object* object = as_object();
    return object != nullptr ? object->find(key) : nullptr;
}

}  // namespace morvik::json
