// The interface of a value stored in a property map, and the one generic implementation of it.
#pragma once

#include <concepts>
#include <cstring>
#include <cstdint>
#include <cstddef>
#include <memory>
#include <new>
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

// A stored option value: any copyable type T, held by value. Small trivially copyable values
// (booleans, numbers, enumerations, sets, vectors, spacings) lie inside the value itself; others are
// held in one heap object of their own. Its text form comes from `java_text(const T&)`, its debug text
// from `debug_text(const T&)` and its equality from `operator==`, each found by argument-dependent
// lookup (declared beside the type); without them the text is the debug text, the debug text
// "<value>", and two values are never equal. A value made with `make_value` or `PropValue::of`;
// a default-made one is empty (no type; used only as a moved-from or not yet filled place).
class PropValue {
public:
    // Room for a value held inside: four doubles.
    static constexpr std::size_t INLINE_SIZE = 32;
    template <class T>
    static constexpr bool held_inline = std::is_trivially_copyable_v<T> && sizeof(T) <= INLINE_SIZE &&
                                        alignof(T) <= alignof(std::max_align_t) && alignof(T) <= 8;

    PropValue() noexcept;
    template <class T, class... Args>
    explicit PropValue(std::in_place_type_t<T>, Args&&... args);
    template <class T>
    static PropValue of(T v) {
        return PropValue(std::in_place_type<std::remove_cvref_t<T>>, std::move(v));
    }

    PropValue(const PropValue& other);
    PropValue(PropValue&& other) noexcept : ops_(other.ops_) {
        std::memcpy(buf_, other.buf_, INLINE_SIZE);
        other.ops_ = empty_ops();
    }
    PropValue& operator=(const PropValue& other);
    PropValue& operator=(PropValue&& other) noexcept {
        if (this != &other) {
            release();
            ops_ = other.ops_;
            std::memcpy(buf_, other.buf_, INLINE_SIZE);
            other.ops_ = empty_ops();
        }
        return *this;
    }
    ~PropValue() { release(); }

    TypeKey type_key() const noexcept { return ops_->type; }
    bool empty() const noexcept { return ops_ == empty_ops(); }
    std::string debug_text() const { return ops_->debug(data()); }
    std::unique_ptr<PropValue> clone_box() const { return std::make_unique<PropValue>(*this); }
    AnyRef as_any() const noexcept { return {ops_->type, data()}; }
    AnyMut as_any_mut() noexcept { return {ops_->type, data()}; }
    std::string to_java_string() const { return ops_->java(data()); }
    bool eq_value(const PropValue& other) const {
        return ops_->type == other.ops_->type && ops_->eq(data(), other.data());
    }
    // Whether the other value has this one's type and the very same bits, so that every text of
    // the two is the same; false where that cannot be told cheaply (0.0 and -0.0 are equal values
    // with different texts, and have different bits).
    bool same_bits(const PropValue& other) const {
        return ops_->type == other.ops_->type && ops_->same_bits(data(), other.data());
    }

    // The value as T when its type is exactly T, else null. The address stays valid until the
    // value is replaced or released; a value held inside moves with the value (and so with its
    // map entry when the map grows or an earlier entry is removed).
    template <class T>
    const T* get_if() const noexcept {
        if (ops_->type != type_key_of<T>()) return nullptr;
        if constexpr (held_inline<T>) {
            return std::launder(reinterpret_cast<const T*>(buf_));
        } else {
            return *reinterpret_cast<T* const*>(buf_);
        }
    }
    template <class T>
    T* get_if() noexcept {
        if (ops_->type != type_key_of<T>()) return nullptr;
        if constexpr (held_inline<T>) {
            return std::launder(reinterpret_cast<T*>(buf_));
        } else {
            return *reinterpret_cast<T* const*>(buf_);
        }
    }

    // Replaces the value by one of type T.
    template <class T>
    void emplace(T v) {
        PropValue made(std::in_place_type<T>, std::move(v));
        *this = std::move(made);
    }

private:
    struct Ops {
        TypeKey type;
        bool boxed;
        void* (*copy)(const void* src);  // boxed: a new heap copy
        void (*destroy)(void* p);         // boxed: deletes the heap object
        std::string (*debug)(const void* p);
        std::string (*java)(const void* p);
        bool (*eq)(const void* a, const void* b);
        bool (*same_bits)(const void* a, const void* b);
    };
    template <class T>
    struct OpsOf;
    static const Ops* empty_ops() noexcept;

    const void* data() const noexcept { return ops_->boxed ? *reinterpret_cast<void* const*>(buf_) : buf_; }
    void* data() noexcept { return ops_->boxed ? *reinterpret_cast<void* const*>(buf_) : buf_; }
    void release() noexcept {
        if (ops_->boxed) ops_->destroy(*reinterpret_cast<void* const*>(buf_));
    }

    const Ops* ops_;
    alignas(8) unsigned char buf_[INLINE_SIZE];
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

template <class T>
struct PropValue::OpsOf {
    static std::string debug(const void* p) { return detail::value_debug_text(*static_cast<const T*>(p)); }
    static std::string java(const void* p) { return detail::value_java_text(*static_cast<const T*>(p)); }
    static bool eq(const void* a, const void* b) {
        return detail::value_equal(*static_cast<const T*>(a), *static_cast<const T*>(b));
    }
    static bool same_bits(const void* a, const void* b) {
        if constexpr (std::is_trivially_copyable_v<T>) {
            return std::memcmp(a, b, sizeof(T)) == 0;
        } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::vector<std::int32_t>>) {
            return *static_cast<const T*>(a) == *static_cast<const T*>(b);
        } else {
            return false;
        }
    }
    static void* copy(const void* src) { return new T(*static_cast<const T*>(src)); }
    static void destroy(void* p) { delete static_cast<T*>(p); }
    static constexpr Ops ops{type_key_of<T>(), !held_inline<T>, held_inline<T> ? nullptr : &copy,
                             held_inline<T> ? nullptr : &destroy, &debug, &java, &eq, &same_bits};
};

template <class T, class... Args>
PropValue::PropValue(std::in_place_type_t<T>, Args&&... args) : ops_(&OpsOf<T>::ops) {
    static_assert(std::is_copy_constructible_v<T>, "a stored value must be copyable");
    if constexpr (held_inline<T>) {
        ::new (static_cast<void*>(buf_)) T(std::forward<Args>(args)...);
    } else {
        T* p = new T(std::forward<Args>(args)...);
        std::memcpy(buf_, &p, sizeof p);
    }
}

inline PropValue::PropValue(const PropValue& other) : ops_(other.ops_) {
    if (ops_->boxed) {
        void* p = ops_->copy(*reinterpret_cast<void* const*>(other.buf_));
        std::memcpy(buf_, &p, sizeof p);
    } else {
        std::memcpy(buf_, other.buf_, INLINE_SIZE);
    }
}

inline PropValue& PropValue::operator=(const PropValue& other) {
    if (this != &other) {
        PropValue copy(other);
        *this = std::move(copy);
    }
    return *this;
}

namespace detail {
// The type of an empty value.
struct NoValue {};
}  // namespace detail

inline const PropValue::Ops* PropValue::empty_ops() noexcept { return &OpsOf<detail::NoValue>::ops; }
inline PropValue::PropValue() noexcept : ops_(empty_ops()) {}

template <class T>
std::unique_ptr<PropValue> make_value(T v) {
    return std::make_unique<PropValue>(std::in_place_type<std::remove_cvref_t<T>>, std::move(v));
}

// Whether a read that falls back on a key's default also stores it (sets, lists and the geometry
// values do; scalars, texts and enumerations do not). Specialise for further types.
template <class T>
inline constexpr bool stores_default_v = false;
template <class T>
inline constexpr bool stores_default_v<std::vector<T>> = true;

}  // namespace morvik::graph
