// The interface of a value stored in a property map, and the one generic implementation of it.
#pragma once

#include <concepts>
#include <cstring>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "graph/ruv_enum.hpp"

namespace morvik::graph {

// Identity of a concrete value type: the address of a per-type tag.
using TypeKey = const void*;

namespace detail {
template <class T>
struct TypeTag {
    static constexpr char tag = 0;
};
}  // namespace detail

template <class T>
constexpr TypeKey type_key_of() noexcept {
    return &detail::TypeTag<std::remove_cvref_t<T>>::tag;
}

// Read and write access to a stored value together with its type identity.
struct AnyRef {
    TypeKey type;
    const void* ptr;
};
struct AnyMut {
    TypeKey type;
    void* ptr;
};

// A stored option value. Values are created with `make_value` (BoxedValue<T>); a type T qualifies
// when it is copyable. Its text form comes from `java_text(const T&)`, its debug text from
// `debug_text(const T&)` and its equality from `operator==`, each found by argument-dependent lookup
// (declared beside the type); without them the text is the debug text, the debug text "<value>", and
// two values are never equal.
class PropValue {
public:
    virtual ~PropValue() = default;

    TypeKey type_key() const noexcept { return type_; }
    virtual std::string debug_text() const = 0;
    virtual std::unique_ptr<PropValue> clone_box() const = 0;
    AnyRef as_any() const noexcept { return {type_, data_}; }
    AnyMut as_any_mut() noexcept { return {type_, data_}; }
    virtual std::string to_java_string() const = 0;
    virtual bool eq_value(const PropValue& other) const = 0;
    // Whether the other value has this one's type and the very same bits, so that every text of
    // the two is the same; false where that cannot be told cheaply (0.0 and -0.0 are equal values
    // with different texts, and have different bits).
    virtual bool same_bits(const PropValue& other) const { (void)other; return false; }

    // The value as T when its type is exactly T, else null.
    template <class T>
    const T* get_if() const noexcept {
        return type_ == type_key_of<T>() ? static_cast<const T*>(data_) : nullptr;
    }
    template <class T>
    T* get_if() noexcept {
        return type_ == type_key_of<T>() ? static_cast<T*>(data_) : nullptr;
    }

    PropValue(const PropValue&) = delete;
    PropValue& operator=(const PropValue&) = delete;

protected:
    explicit PropValue(TypeKey type) noexcept : type_(type) {}
    void bind(void* data) noexcept { data_ = data; }

private:
    TypeKey type_;
    void* data_ = nullptr;
};

// Text forms of the primitive option values (declared before the generic box so that its
// unqualified calls find them).
std::string java_text(bool v);
std::string java_text(std::int32_t v);
std::string java_text(double v);
std::string java_text(const std::string& v);
std::string java_text(const std::vector<std::int32_t>& v);
std::string debug_text(bool v);
std::string debug_text(std::int32_t v);
std::string debug_text(double v);
std::string debug_text(const std::string& v);
std::string debug_text(const std::vector<std::int32_t>& v);

// Lists of other element types: "[", element texts joined by ", ", "]".
template <class T>
std::string java_text(const std::vector<T>& v);
template <class T>
std::string debug_text(const std::vector<T>& v);

namespace detail {

template <class T>
std::string value_debug_text(const T& v) {
    if constexpr (requires { { debug_text(v) } -> std::convertible_to<std::string>; }) {
        return debug_text(v);
    } else {
        return "<value>";
    }
}

template <class T>
std::string value_java_text(const T& v) {
    if constexpr (requires { { java_text(v) } -> std::convertible_to<std::string>; }) {
        return java_text(v);
    } else {
        return value_debug_text(v);
    }
}

template <class T>
bool value_equal(const T& a, const T& b) {
    if constexpr (std::equality_comparable<T>) {
        return a == b;
    } else {
        return false;
    }
}

}  // namespace detail

template <class T>
std::string java_text(const std::vector<T>& v) {
    std::string out = "[";
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (i) out += ", ";
        out += detail::value_java_text(v[i]);
    }
    out += "]";
    return out;
}

template <class T>
std::string debug_text(const std::vector<T>& v) {
    std::string out = "[";
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (i) out += ", ";
        out += detail::value_debug_text(v[i]);
    }
    out += "]";
    return out;
}

// The stored form of a value of type T.
template <class T>
class BoxedValue final : public PropValue {
public:
    T value;

    explicit BoxedValue(T v) : PropValue(type_key_of<T>()), value(std::move(v)) { bind(&value); }

    std::string debug_text() const override { return detail::value_debug_text(value); }
    std::unique_ptr<PropValue> clone_box() const override { return std::make_unique<BoxedValue>(value); }
    std::string to_java_string() const override { return detail::value_java_text(value); }
    bool eq_value(const PropValue& other) const override {
        const T* o = other.get_if<T>();
        return o != nullptr && detail::value_equal(value, *o);
    }
    bool same_bits(const PropValue& other) const override {
        const T* o = other.get_if<T>();
        if (o == nullptr) return false;
        if constexpr (std::is_trivially_copyable_v<T>) {
            return std::memcmp(static_cast<const void*>(&value), static_cast<const void*>(o), sizeof(T)) == 0;
        } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::vector<std::int32_t>>) {
            return value == *o;
        } else {
            return false;
        }
    }
};

template <class T>
std::unique_ptr<PropValue> make_value(T v) {
    return std::make_unique<BoxedValue<std::remove_cvref_t<T>>>(std::move(v));
}

// Whether a read that falls back on a key's default also stores it (sets, lists and the geometry
// values do; scalars, texts and enumerations do not). Specialise for further types.
template <class T>
inline constexpr bool stores_default_v = false;
template <class T>
inline constexpr bool stores_default_v<std::vector<T>> = true;

}  // namespace morvik::graph
