/*
 * Creates the Python exception type for core aborts and makes it the pending error, either from a
 * message or from the text of an error that is already pending. Both ways end in raise_abort, and
 * callers must hold the GIL.
 */
#include "abort_exception.hpp"

#include "py_ref.hpp"

namespace morvik::pymod {

PyObject* abort_exception_type() {
    // Creation that fails leaves this null, so the next call tries again.
    static PyObject* type = nullptr;
    if (type == nullptr) {
        type = PyErr_NewExceptionWithDoc(
            "morvik._native.Abort",
            "A call ended because the native core aborted (a broken invariant or an input check "
            "that stops the call). Derived from BaseException.",
            PyExc_BaseException, nullptr);
    }
    return type;
}

void raise_abort(std::string_view message) noexcept {
    PyObject* type = abort_exception_type();
    if (type == nullptr) return;  // the failure to create it is pending instead
    PyRef text(PyUnicode_DecodeUTF8(message.data(), static_cast<Py_ssize_t>(message.size()),
                                    "replace"));
    if (!text) return;
    PyErr_SetObject(type, text.get());
}

void convert_pending_to_abort() noexcept {
    PyObject* type = nullptr;
    PyObject* value = nullptr;
    PyObject* traceback = nullptr;
    // Fetching clears the pending error, so the str() call below runs with none set.
    PyErr_Fetch(&type, &value, &traceback);
    if (type == nullptr) {
        raise_abort("result conversion failed");
        return;
    }
    // Normalising may release the fetched references and store new ones: take ownership after.
    PyErr_NormalizeException(&type, &value, &traceback);
    const PyRef t(type);
    const PyRef v(value);
    const PyRef tb(traceback);
    PyRef text(v ? PyObject_Str(v.get()) : nullptr);
    Py_ssize_t size = 0;
    const char* utf8 = text ? PyUnicode_AsUTF8AndSize(text.get(), &size) : nullptr;
    if (utf8 == nullptr) {
        // str() or the UTF-8 encoding may have set an error of its own; the fixed message replaces
        // it.
        PyErr_Clear();
        raise_abort("result conversion failed");
        return;
    }
    raise_abort(std::string_view(utf8, static_cast<std::size_t>(size)));
}

}  // namespace morvik::pymod
