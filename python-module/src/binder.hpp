// Argument binding and value conversion between Python and the core.
//
// Every callable of the module is described by a Signature (its name and parameter table) and a
// body: a plain C++ function whose parameters are the converted arguments, in order, and which
// returns its result as a PyRef (usually `to_python(value)`). `call<Body>` binds the Python
// arguments to the parameter table, converts each one by the C++ type of the body's parameter
// (one FromPython converter per argument kind), runs the body and catches every C++ exception
// at the boundary.
//
// Argument kinds by C++ parameter type:
//   double                      float
//   std::int32_t / std::uint32_t int32 / uint32
//   std::size_t                 size
//   bool                        bool
//   std::string                 str (UTF-8)
//   std::optional<double>       optional float (left out or None -> nullopt)
//   std::optional<std::string>  str or None
//   std::vector<K>              list of K (any sequence but str)
//   std::pair<K, L>             pair (a tuple of exactly 2 items)
//   std::tuple<K, L, M>         triple (a tuple of exactly 3 items)
// Further kinds (the Shape argument) add a FromPython specialisation.
//
// Failures inside a body: throw (or let through) morvik::Abort, std::bad_alloc or any other
// exception to end in the abort exception; call raise_runtime_error(message) for RuntimeError.
#pragma once

#include <Python.h>

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "abort_exception.hpp"
#include "fail.hpp"
#include "py_ref.hpp"

namespace morvik::pymod {

// Thrown after a Python exception has been set; the boundary then returns null to the
// interpreter with that exception pending.
struct PythonErrorSet {};

// Sets RuntimeError with `message` and throws PythonErrorSet.
[[noreturn]] void raise_runtime_error(std::string_view message);
// Sets `type` with `message` and throws PythonErrorSet.
[[noreturn]] void raise_error(PyObject* type, std::string_view message);
// Throws PythonErrorSet when `obj` is null (an exception is then pending), else returns it owned.
PyRef checked(PyObject* obj);

// ---------------------------------------------------------------------------------------------
// Parameter tables

struct NoneDefault {};
inline constexpr NoneDefault none_default{};

// The default of a parameter: what its text signature shows and what object stands for the
// argument when it is left out.
struct Default {
    enum class Kind : std::uint8_t { REQUIRED, NONE, BOOL, INT, FLOAT, STR };
    Kind kind = Kind::REQUIRED;
    bool bool_value = false;
    long long int_value = 0;
    double float_value = 0.0;
    const char* str_value = nullptr;
};

struct Param {
    const char* name = nullptr;
    Default def;

    constexpr bool required() const { return def.kind == Default::Kind::REQUIRED; }
};

constexpr Param required(const char* name) { return Param{name, {}}; }
constexpr Param defaulted(const char* name, NoneDefault) {
    return Param{name, {Default::Kind::NONE}};
}
constexpr Param defaulted(const char* name, bool value) {
    return Param{name, {Default::Kind::BOOL, value}};
}
constexpr Param defaulted(const char* name, int value) {
    return Param{name, {Default::Kind::INT, false, value}};
}
constexpr Param defaulted(const char* name, double value) {
    return Param{name, {Default::Kind::FLOAT, false, 0, value}};
}
constexpr Param defaulted(const char* name, const char* value) {
    return Param{name, {Default::Kind::STR, false, 0, 0.0, value}};
}

inline constexpr std::size_t MAX_PARAMS = 8;

// The parameters of one callable, in order.
struct ParamList {
    std::array<Param, MAX_PARAMS> items{};
    std::size_t count = 0;

    constexpr ParamList() = default;
    template <class... P>
        requires(sizeof...(P) <= MAX_PARAMS && (std::same_as<P, Param> && ...))
    constexpr ParamList(P... params) : items{params...}, count(sizeof...(P)) {}
};

// A callable as the binding errors name it ("kabsch_2d", "Shape.disk"; the texts append "()").
struct Signature {
    const char* name = nullptr;
    const ParamList* params = nullptr;
};

// "name(a, b, c=True)": the first line of a docstring, defaults written as Python literals.
// `self_prefix` puts "$self" first (methods).
std::string text_signature(const char* name, const ParamList& params, bool self_prefix = false);

// The docstring the interpreter reads a text signature from: signature line, "--", an empty
// line, then the body.
std::string docstring(const char* name, const ParamList& params, std::string_view body,
                      bool self_prefix = false);

// Binds positional and keyword arguments to the parameters by the interpreter's rules and
// fills `bound[0 .. count)`; a parameter left out takes its default object. Raises the binding
// TypeErrors (surplus positional, unexpected keyword, multiple values, missing required).
void bind_arguments(const Signature& sig, PyObject* args, PyObject* kwargs, PyRef* bound);

// When the pending exception is exactly TypeError, replaces it by
// TypeError("argument '<param>': <text>") whose cause is the original exception.
void rewrite_type_error(const char* param) noexcept;

// Sets TypeError "'<type of obj>' object cannot be converted to '<expected>'" and throws.
[[noreturn]] void raise_cannot_convert(PyObject* obj, const char* expected);

// ---------------------------------------------------------------------------------------------
// Python -> C++

template <class T>
struct FromPython;

template <>
struct FromPython<double> {
    static double convert(PyObject* obj);
};
template <>
struct FromPython<std::int32_t> {
    static std::int32_t convert(PyObject* obj);
};
template <>
struct FromPython<std::uint32_t> {
    static std::uint32_t convert(PyObject* obj);
};
template <>
struct FromPython<std::size_t> {
    static std::size_t convert(PyObject* obj);
};
template <>
struct FromPython<bool> {
    static bool convert(PyObject* obj);
};
template <>
struct FromPython<std::string> {
    static std::string convert(PyObject* obj);
};
// The str's own UTF-8 text without a copy: valid while the argument object lives, that is for
// the call.
template <>
struct FromPython<std::string_view> {
    static std::string_view convert(PyObject* obj);
};
template <>
struct FromPython<std::optional<double>> {
    static std::optional<double> convert(PyObject* obj) {
        if (obj == Py_None) return std::nullopt;
        return FromPython<double>::convert(obj);
    }
};
template <>
struct FromPython<std::optional<std::string>> {
    static std::optional<std::string> convert(PyObject* obj) {
        if (obj == Py_None) return std::nullopt;
        return FromPython<std::string>::convert(obj);
    }
};

// An iterator over a sequence argument (any object with the sequence protocol except str).
PyRef sequence_iterator(PyObject* obj);
// The next item, or an empty PyRef at the end; throws on an error of the iteration.
PyRef next_item(PyObject* iterator);

template <class T>
struct FromPython<std::vector<T>> {
    static std::vector<T> convert(PyObject* obj) {
        PyRef it = sequence_iterator(obj);
        std::vector<T> out;
        while (PyRef item = next_item(it.get())) out.push_back(FromPython<T>::convert(item.get()));
        return out;
    }
};

// Checks that obj is a tuple of exactly n items (TypeError / ValueError otherwise).
void expect_tuple(PyObject* obj, std::size_t n);
// Item i of a tuple that expect_tuple accepted (borrowed).
PyObject* tuple_item(PyObject* tuple, std::size_t i);

template <class... Ts>
struct FromPython<std::tuple<Ts...>> {
    static std::tuple<Ts...> convert(PyObject* obj) {
        expect_tuple(obj, sizeof...(Ts));
        return convert_items(obj, std::index_sequence_for<Ts...>{});
    }

private:
    template <std::size_t... I>
    static std::tuple<Ts...> convert_items(PyObject* obj, std::index_sequence<I...>) {
        // Braced initialisation converts the items left to right.
        return std::tuple<Ts...>{FromPython<Ts>::convert(tuple_item(obj, I))...};
    }
};

template <class A, class B>
struct FromPython<std::pair<A, B>> {
    static std::pair<A, B> convert(PyObject* obj) {
        auto [a, b] = FromPython<std::tuple<A, B>>::convert(obj);
        return {std::move(a), std::move(b)};
    }
};

// ---------------------------------------------------------------------------------------------
// C++ -> Python. Each ToPython<T>::convert returns a new reference, or null with an exception
// set; to_python() turns such a failure into the abort exception.

template <class T>
struct ToPython;

template <>
struct ToPython<PyRef> {
    static PyObject* convert(const PyRef& value) { return Py_NewRef(value.get()); }
};
template <>
struct ToPython<double> {
    static PyObject* convert(double value) { return PyFloat_FromDouble(value); }
};
template <>
struct ToPython<bool> {
    static PyObject* convert(bool value) { return PyBool_FromLong(value ? 1 : 0); }
};
template <std::signed_integral T>
    requires(!std::same_as<T, bool>)
struct ToPython<T> {
    static PyObject* convert(T value) { return PyLong_FromLongLong(value); }
};
template <std::unsigned_integral T>
    requires(!std::same_as<T, bool>)
struct ToPython<T> {
    static PyObject* convert(T value) { return PyLong_FromUnsignedLongLong(value); }
};
template <>
struct ToPython<std::string_view> {
    static PyObject* convert(std::string_view value) {
        return PyUnicode_FromStringAndSize(value.data(), static_cast<Py_ssize_t>(value.size()));
    }
};
template <>
struct ToPython<std::string> {
    static PyObject* convert(const std::string& value) {
        return ToPython<std::string_view>::convert(value);
    }
};
template <>
struct ToPython<std::nullopt_t> {
    static PyObject* convert(std::nullopt_t) { return Py_NewRef(Py_None); }
};
template <class T>
struct ToPython<std::optional<T>> {
    static PyObject* convert(const std::optional<T>& value) {
        if (!value) return Py_NewRef(Py_None);
        return ToPython<T>::convert(*value);
    }
};
template <class T>
struct ToPython<std::vector<T>> {
    static PyObject* convert(const std::vector<T>& value) {
        PyRef list(PyList_New(static_cast<Py_ssize_t>(value.size())));
        if (!list) return nullptr;
        for (std::size_t i = 0; i < value.size(); ++i) {
            PyObject* item = ToPython<T>::convert(value[i]);
            if (item == nullptr) return nullptr;
            PyList_SetItem(list.get(), static_cast<Py_ssize_t>(i), item);  // steals item
        }
        return list.release();
    }
};
template <class... Ts>
struct ToPython<std::tuple<Ts...>> {
    static PyObject* convert(const std::tuple<Ts...>& value) {
        PyRef tuple(PyTuple_New(sizeof...(Ts)));
        if (!tuple) return nullptr;
        bool ok = true;
        std::size_t i = 0;
        std::apply(
            [&](const auto&... item) {
                ((ok = ok && set_item(tuple.get(), i++, ToPython<std::remove_cvref_t<decltype(item)>>::convert(item))), ...);
            },
            value);
        return ok ? tuple.release() : nullptr;
    }

private:
    static bool set_item(PyObject* tuple, std::size_t i, PyObject* item) {
        if (item == nullptr) return false;
        PyTuple_SetItem(tuple, static_cast<Py_ssize_t>(i), item);  // steals item
        return true;
    }
};
template <class A, class B>
struct ToPython<std::pair<A, B>> {
    static PyObject* convert(const std::pair<A, B>& value) {
        return ToPython<std::tuple<A, B>>::convert(std::tuple<A, B>(value.first, value.second));
    }
};

// The Python value of a result; a failure to create it (only when memory runs out) ends the
// call in the abort exception.
template <class T>
PyRef to_python(const T& value) {
    PyObject* obj = ToPython<std::remove_cvref_t<T>>::convert(value);
    if (obj == nullptr) {
        convert_pending_to_abort();
        throw PythonErrorSet{};
    }
    return PyRef(obj);
}
inline PyRef to_python(const char* text) { return to_python(std::string_view(text)); }

// ---------------------------------------------------------------------------------------------
// The boundary

// Runs f() and returns its object; every exception ends here: a pending Python exception stays,
// morvik::Abort, std::bad_alloc and any other C++ exception become the abort exception.
template <class F>
PyObject* guarded(F&& f) noexcept {
    try {
        return std::forward<F>(f)();
    } catch (const PythonErrorSet&) {
        return nullptr;
    } catch (const Abort& e) {
        raise_abort(e.what());
    } catch (const std::bad_alloc&) {
        raise_abort("out of memory");
    } catch (const std::exception& e) {
        raise_abort(e.what());
    } catch (...) {
        raise_abort("unknown C++ exception");
    }
    return nullptr;
}

namespace detail {

template <class F>
struct FnTraits;
template <class R, class... A>
struct FnTraits<R (*)(A...)> {
    using Args = std::tuple<std::remove_cvref_t<A>...>;
    static constexpr std::size_t arity = sizeof...(A);
};

template <class Tuple, std::size_t Skip, class Seq>
struct DropFront;
template <class Tuple, std::size_t Skip, std::size_t... I>
struct DropFront<Tuple, Skip, std::index_sequence<I...>> {
    using type = std::tuple<std::tuple_element_t<Skip + I, Tuple>...>;
};

template <class T>
T convert_param(const Signature& sig, std::size_t i, PyObject* obj) {
    try {
        return FromPython<T>::convert(obj);
    } catch (const PythonErrorSet&) {
        rewrite_type_error(sig.params->items[i].name);
        throw;
    }
}

template <class... Ts, std::size_t... I>
std::tuple<Ts...> convert_params(const Signature& sig, const PyRef* bound, std::tuple<Ts...>*,
                                 std::index_sequence<I...>) {
    // Braced initialisation converts in parameter order; the first failure ends the call.
    return std::tuple<Ts...>{convert_param<Ts>(sig, I, bound[I].get())...};
}

}  // namespace detail

// How many Python parameters a body takes after `lead` leading C++ arguments.
template <auto Body, std::size_t Lead = 0>
inline constexpr std::size_t python_arity_v = detail::FnTraits<decltype(Body)>::arity - Lead;

// Binds, converts, runs Body(lead..., converted...) and returns its object (or null with an
// exception set). Never lets an exception through.
template <auto Body, class... Lead>
PyObject* call(const Signature& sig, PyObject* args, PyObject* kwargs, Lead&&... lead) noexcept {
    return guarded([&]() -> PyObject* {
        using Traits = detail::FnTraits<decltype(Body)>;
        constexpr std::size_t n = Traits::arity - sizeof...(Lead);
        using Converted = typename detail::DropFront<typename Traits::Args, sizeof...(Lead),
                                                     std::make_index_sequence<n>>::type;
        if (sig.params->count != n) fail(std::string("parameter table of ") + sig.name +
                                         " does not match its body");
        std::array<PyRef, n == 0 ? 1 : n> bound;
        bind_arguments(sig, args, kwargs, bound.data());
        Converted converted = detail::convert_params(sig, bound.data(), static_cast<Converted*>(nullptr),
                                                     std::make_index_sequence<n>{});
        PyRef result = std::apply(
            [&](auto&&... values) { return Body(std::forward<Lead>(lead)..., std::move(values)...); },
            std::move(converted));
        return result.release();
    });
}

// A module function's entry as the parameter table stores it.
using Invoker = PyObject* (*)(const Signature&, PyObject*, PyObject*);

template <auto Body>
PyObject* invoke(const Signature& sig, PyObject* args, PyObject* kwargs) {
    return call<Body>(sig, args, kwargs);
}

}  // namespace morvik::pymod
