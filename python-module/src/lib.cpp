// Module initialisation of morvik._native.
#include <Python.h>

static PyModuleDef native_module = {PyModuleDef_HEAD_INIT, "_native", "", -1, nullptr,
                                    nullptr, nullptr, nullptr, nullptr};

PyMODINIT_FUNC PyInit__native(void) {
    PyObject* m = PyModule_Create(&native_module);
    if (m == nullptr) return nullptr;
    if (PyModule_AddStringConstant(m, "__version__", "0.3.0") < 0) {
        Py_DECREF(m);
        return nullptr;
    }
    return m;
}
