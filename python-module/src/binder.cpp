/*
 * Turns the arguments of a Python call into C++ values and builds the signature text that Python
 * shows for a function. bind_arguments fills one slot per parameter from positional arguments,
 * keywords and defaults; the FromPython converters then read single objects, and
 * rewrite_type_error can add the parameter name to a failed conversion. Failures leave a Python
 * exception pending and mostly travel as a thrown PythonErrorSet, so a catcher has to return to
 * the interpreter without clearing that exception.
 */
#include "binder.hpp"

#include <charconv>
#include <climits>
#include <cstdio>

namespace morvik::pymod {

// If the message text cannot be created, that failure stays pending instead of the wanted error.
// An exception is pending in both cases when PythonErrorSet is thrown.
void raise_error(PyObject* type, std::string_view message) {
    PyRef text(PyUnicode_DecodeUTF8(message.data(), static_cast<Py_ssize_t>(message.size()),
                                    "replace"));
    if (text) PyErr_SetObject(type, text.get());
    throw PythonErrorSet{};
}

void raise_runtime_error(std::string_view message) { raise_error(PyExc_RuntimeError, message); }

// Takes over a new reference from a C API call and turns null into a throw. A borrowed reference
// must go through PyRef::borrow instead, or its count drops once too often.
PyRef checked(PyObject* obj) {
    if (obj == nullptr) throw PythonErrorSet{};
    return PyRef(obj);
}

// ---------------------------------------------------------------------------------------------
// Signatures and docstrings

namespace {

void append_default(std::string& out, const Default& def) {
    switch (def.kind) {
        case Default::Kind::REQUIRED:
            return;
        case Default::Kind::NONE:
            out += "=None";
            return;
        case Default::Kind::BOOL:
            out += def.bool_value ? "=True" : "=False";
            return;
        case Default::Kind::INT:
            out += '=';
            out += std::to_string(def.int_value);
            return;
        case Default::Kind::FLOAT: {
            // Python's repr of a float: the shortest round-trip digits, ".0" on integral values.
            char buf[64];
            const auto res = std::to_chars(buf, buf + sizeof buf, def.float_value);
            std::string text(buf, res.ptr);
            // to_chars writes 1.0 as "1", which becomes "1.0", while "0.5" and "1e+30" stay as
            // they are. The 'n' in the search set keeps "inf" and "nan" from getting a suffix.
            if (text.find_first_of(".en") == std::string::npos) text += ".0";
            out += '=';
            out += text;
            return;
        }
        case Default::Kind::STR:
            out += "=\"";
            out += def.str_value;
            out += '"';
            return;
    }
}

PyRef default_object(const Default& def) {
    switch (def.kind) {
        case Default::Kind::REQUIRED:
            break;
        case Default::Kind::NONE:
            // None, True and False are shared objects, so they go through borrow; the other kinds
            // create a new object that checked takes over.
            return PyRef::borrow(Py_None);
        case Default::Kind::BOOL:
            return PyRef::borrow(def.bool_value ? Py_True : Py_False);
        case Default::Kind::INT:
            return checked(PyLong_FromLongLong(def.int_value));
        case Default::Kind::FLOAT:
            return checked(PyFloat_FromDouble(def.float_value));
        case Default::Kind::STR:
            return checked(PyUnicode_FromString(def.str_value));
    }
    fail("default object of a required parameter");
}

}  // namespace

// For a required a and a b that defaults to None, the result is "f(a, b=None)", or "f($self, a,
// b=None)" with self_prefix. CPython understands $self as the bound first parameter and hides it
// on bound methods.
std::string text_signature(const char* name, const ParamList& params, bool self_prefix) {
    std::string out = name;
    out += '(';
    bool first = true;
    if (self_prefix) {
        out += "$self";
        first = false;
    }
    for (std::size_t i = 0; i < params.count; ++i) {
        if (!first) out += ", ";
        first = false;
        out += params.items[i].name;
        append_default(out, params.items[i].def);
    }
    out += ')';
    return out;
}

std::string docstring(const char* name, const ParamList& params, std::string_view body,
                      bool self_prefix) {
    std::string out = text_signature(name, params, self_prefix);
    // CPython looks for this exact separator in the doc of a built-in: the text before it becomes
    // __text_signature__, the text after it __doc__.
    out += "\n--\n\n";
    out += body;
    return out;
}

// ---------------------------------------------------------------------------------------------
// Binding

namespace {

[[noreturn]] void raise_type_error_format(PyObject* text) {
    // Takes over the reference to text. Null means that formatting failed, and then the error of
    // that failure is the one left pending.
    if (text != nullptr) {
        PyErr_SetObject(PyExc_TypeError, text);
        Py_DECREF(text);
    }
    throw PythonErrorSet{};
}

// "'a'", "'a' and 'b'", "'a', 'b', and 'c'".
std::string quoted_name_list(const std::vector<const char*>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            if (names.size() == 2) {
                out += " and ";
            } else {
                out += i + 1 == names.size() ? ", and " : ", ";
            }
        }
        out += '\'';
        out += names[i];
        out += '\'';
    }
    return out;
}

}  // namespace

// bound must point to params.count empty slots, because an occupied slot counts as an argument
// already given. After a throw some slots may be filled.
void bind_arguments(const Signature& sig, PyObject* args, PyObject* kwargs, PyRef* bound) {
    const ParamList& params = *sig.params;
    const std::size_t n = params.count;
    const Py_ssize_t given = args == nullptr ? 0 : PyTuple_Size(args);
    if (given < 0) throw PythonErrorSet{};
    const auto npos = static_cast<std::size_t>(given);

    // This check comes before the copy loop, which would otherwise write past the end of bound.
    // With three parameters, one of them required, and four arguments the message says "takes from
    // 1 to 3 positional arguments but 4 were given".
    if (npos > n) {
        std::size_t nrequired = 0;
        for (std::size_t i = 0; i < n; ++i) nrequired += params.items[i].required() ? 1 : 0;
        const char* verb = npos == 1 ? "was" : "were";
        if (nrequired == n) {
            raise_type_error_format(PyUnicode_FromFormat(
                "%s() takes %zu positional arguments but %zu %s given", sig.name, n, npos, verb));
        }
        raise_type_error_format(
            PyUnicode_FromFormat("%s() takes from %zu to %zu positional arguments but %zu %s given",
                                 sig.name, nrequired, n, npos, verb));
    }
    for (std::size_t i = 0; i < npos; ++i) {
        // The tuple only lends its items; borrow gives the slot its own reference.
        bound[i] = PyRef::borrow(PyTuple_GetItem(args, static_cast<Py_ssize_t>(i)));
    }

    if (kwargs != nullptr) {
        Py_ssize_t pos = 0;
        PyObject* key = nullptr;
        PyObject* value = nullptr;
        while (PyDict_Next(kwargs, &pos, &key, &value)) {
            // n stands for no match. A key that is not a string keeps it too and is reported as
            // unexpected.
            std::size_t index = n;
            if (PyUnicode_Check(key)) {
                for (std::size_t i = 0; i < n; ++i) {
                    if (PyUnicode_CompareWithASCIIString(key, params.items[i].name) == 0) {
                        index = i;
                        break;
                    }
                }
            }
            if (index == n) {
                raise_type_error_format(PyUnicode_FromFormat(
                    "%s() got an unexpected keyword argument '%S'", sig.name, key));
            }
            // A dict holds each key once, so a filled slot comes from a positional argument, as in
            // f(1, a=2) where a is the first parameter.
            if (bound[index]) {
                raise_type_error_format(PyUnicode_FromFormat(
                    "%s() got multiple values for argument '%s'", sig.name,
                    params.items[index].name));
            }
            bound[index] = PyRef::borrow(value);
        }
    }

    // Names are gathered first so that one error lists every missing argument.
    std::vector<const char*> missing;
    for (std::size_t i = 0; i < n; ++i) {
        if (!bound[i] && params.items[i].required()) missing.push_back(params.items[i].name);
    }
    if (!missing.empty()) {
        const std::string names = quoted_name_list(missing);
        raise_type_error_format(PyUnicode_FromFormat(
            "%s() missing %zu required positional %s: %s", sig.name, missing.size(),
            missing.size() == 1 ? "argument" : "arguments", names.c_str()));
    }

    // Required parameters are all bound by now, so default_object is not asked for a default that
    // does not exist.
    for (std::size_t i = 0; i < n; ++i) {
        if (!bound[i]) bound[i] = default_object(params.items[i].def);
    }
}

// Replaces a pending TypeError by one whose text starts with the parameter name, for example
// "argument 'x': 'str' object cannot be converted to 'bool'". The first error stays attached as
// cause and context.
void rewrite_type_error(const char* param) noexcept {
    PyObject* type = nullptr;
    PyObject* value = nullptr;
    PyObject* traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    // The comparison is exact: subclasses of TypeError and other exceptions are put back
    // unchanged.
    if (type != PyExc_TypeError) {
        PyErr_Restore(type, value, traceback);
        return;
    }
    PyErr_NormalizeException(&type, &value, &traceback);
    PyRef t(type);
    PyRef cause(value);
    PyRef tb(traceback);
    // Fetch returns the traceback apart from the exception, so it is attached here to remain
    // visible on the cause.
    if (tb && cause) PyException_SetTraceback(cause.get(), tb.get());
    PyRef text(cause ? PyObject_Str(cause.get()) : nullptr);
    if (!text) return;  // the failure of str() is pending instead
    PyRef message(PyUnicode_FromFormat("argument '%s': %U", param, text.get()));
    if (!message) return;
    PyRef exc(PyObject_CallFunctionObjArgs(PyExc_TypeError, message.get(), nullptr));
    if (!exc) return;
    // Both setters steal a reference. The context gets an extra one first, because release()
    // leaves cause empty.
    PyException_SetContext(exc.get(), Py_NewRef(cause.get()));  // steals
    PyException_SetCause(exc.get(), cause.release());           // steals
    PyErr_SetObject(PyExc_TypeError, exc.get());
}

void raise_cannot_convert(PyObject* obj, const char* expected) {
    PyRef type_name(PyType_GetName(Py_TYPE(obj)));
    if (!type_name) throw PythonErrorSet{};
    raise_type_error_format(PyUnicode_FromFormat("'%U' object cannot be converted to '%s'",
                                                 type_name.get(), expected));
}

// ---------------------------------------------------------------------------------------------
// Converters

double FromPython<double>::convert(PyObject* obj) {
    const double value = PyFloat_AsDouble(obj);
    // -1.0 is a valid value as well as the error marker; only a pending exception tells them
    // apart.
    if (value == -1.0 && PyErr_Occurred() != nullptr) throw PythonErrorSet{};
    return value;
}

namespace {

// An integer argument as a 64-bit signed value: ints and objects with __index__ (a float is
// refused by the interpreter); beyond the 64-bit range the interpreter's OverflowError.
long long integer_value(PyObject* obj) {
    PyRef index = checked(PyNumber_Index(obj));
    const long long value = PyLong_AsLongLong(index.get());
    if (value == -1 && PyErr_Occurred() != nullptr) throw PythonErrorSet{};
    return value;
}

[[noreturn]] void raise_integral_overflow() {
    raise_error(PyExc_OverflowError, "out of range integral type conversion attempted");
}

}  // namespace

std::int32_t FromPython<std::int32_t>::convert(PyObject* obj) {
    const long long value = integer_value(obj);
    // 2147483648 fits 64 bits and is refused here; a value beyond 64 bits has already raised
    // OverflowError in integer_value.
    if (value < INT32_MIN || value > INT32_MAX) raise_integral_overflow();
    return static_cast<std::int32_t>(value);
}

std::uint32_t FromPython<std::uint32_t>::convert(PyObject* obj) {
    const long long value = integer_value(obj);
    // The value was read as signed, so a negative argument is still recognisable here and does not
    // wrap around.
    if (value < 0 || value > static_cast<long long>(UINT32_MAX)) raise_integral_overflow();
    return static_cast<std::uint32_t>(value);
}

std::size_t FromPython<std::size_t>::convert(PyObject* obj) {
    // PyLong_AsUnsignedLongLong accepts only real ints, so objects with __index__ are converted
    // first. It raises OverflowError for negative values.
    PyRef index = checked(PyNumber_Index(obj));
    const unsigned long long value = PyLong_AsUnsignedLongLong(index.get());
    // The largest 64-bit value equals the error marker and is a valid result when nothing is
    // pending.
    if (value == static_cast<unsigned long long>(-1) && PyErr_Occurred() != nullptr) {
        throw PythonErrorSet{};
    }
    static_assert(sizeof(std::size_t) == sizeof(unsigned long long));
    return static_cast<std::size_t>(value);
}

namespace {

// NumPy's boolean scalar ("numpy.bool_", "numpy.bool" from NumPy 2) is not an int subclass; it is
// accepted through its __bool__.
bool is_numpy_bool(PyObject* obj) {
    PyTypeObject* type = Py_TYPE(obj);
    PyRef name(PyType_GetName(type));
    if (!name) {
        // A failed lookup only means no match; its error must not stay pending beside a normal
        // return.
        PyErr_Clear();
        return false;
    }
    if (PyUnicode_CompareWithASCIIString(name.get(), "bool_") != 0 &&
        PyUnicode_CompareWithASCIIString(name.get(), "bool") != 0) {
        return false;
    }
    PyRef module(PyObject_GetAttrString(reinterpret_cast<PyObject*>(type), "__module__"));
    if (!module) {
        PyErr_Clear();
        return false;
    }
    return PyUnicode_Check(module.get()) &&
           PyUnicode_CompareWithASCIIString(module.get(), "numpy") == 0;
}

}  // namespace

bool FromPython<bool>::convert(PyObject* obj) {
    // True and False are singletons, so identity is enough. Integers such as 0 and 1 are refused.
    if (obj == Py_True) return true;
    if (obj == Py_False) return false;
    if (is_numpy_bool(obj)) {
        const int truth = PyObject_IsTrue(obj);
        if (truth < 0) throw PythonErrorSet{};
        return truth != 0;
    }
    raise_cannot_convert(obj, "bool");
}

std::string FromPython<std::string>::convert(PyObject* obj) { return std::string(FromPython<std::string_view>::convert(obj)); }

// The view points into the UTF-8 form cached inside the str object, so it is valid only while obj
// lives. A str with a lone surrogate cannot be encoded and raises.
std::string_view FromPython<std::string_view>::convert(PyObject* obj) {
    if (!PyUnicode_Check(obj)) raise_cannot_convert(obj, "str");
    Py_ssize_t size = 0;
    const char* utf8 = PyUnicode_AsUTF8AndSize(obj, &size);
    if (utf8 == nullptr) throw PythonErrorSet{};
    return {utf8, static_cast<std::size_t>(size)};
}

PyRef sequence_iterator(PyObject* obj) {
    // A str is itself a sequence; without the first test "abc" would pass as three items. Sets and
    // generators fail the second.
    if (PyUnicode_Check(obj) || PySequence_Check(obj) != 1) raise_cannot_convert(obj, "Sequence");
    return checked(PyObject_GetIter(obj));
}

PyRef next_item(PyObject* iterator) {
    PyObject* item = PyIter_Next(iterator);
    // PyIter_Next returns null both at the end and on an error. An empty PyRef therefore means
    // that the iterator is used up.
    if (item == nullptr && PyErr_Occurred() != nullptr) throw PythonErrorSet{};
    return PyRef(item);
}

void expect_tuple(PyObject* obj, std::size_t n) {
    // Tuple subclasses pass, while lists are refused even when their length fits.
    if (!PyTuple_Check(obj)) raise_cannot_convert(obj, "tuple");
    const Py_ssize_t size = PyTuple_Size(obj);
    if (size < 0) throw PythonErrorSet{};
    if (static_cast<std::size_t>(size) != n) {
        PyErr_Format(PyExc_ValueError, "expected tuple of length %zu, but got tuple of length %zd",
                     n, size);
        throw PythonErrorSet{};
    }
}

// The result is borrowed from the tuple and must not be released by the caller. An index out of
// range raises IndexError.
PyObject* tuple_item(PyObject* tuple, std::size_t i) {
    PyObject* item = PyTuple_GetItem(tuple, static_cast<Py_ssize_t>(i));
    if (item == nullptr) throw PythonErrorSet{};
    return item;
}

}  // namespace morvik::pymod
