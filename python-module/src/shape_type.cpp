#include "shape_type.hpp"

namespace morvik::pymod {

namespace {

PyObject* shape_new(PyTypeObject* type, PyObject*, PyObject*) {
    PyObject* name = PyType_GetName(type);
    if (name == nullptr) return nullptr;
    PyErr_Format(PyExc_TypeError, "No constructor defined for %U", name);
    Py_DECREF(name);
    return nullptr;
}

PyType_Slot shape_slots[] = {
    {Py_tp_doc, const_cast<char*>("Multipolygon geometry (Shapely stand-in).")},
    {Py_tp_new, reinterpret_cast<void*>(shape_new)},
    {0, nullptr},
};

PyType_Spec shape_spec = {
    "Shape",
    static_cast<int>(sizeof(PyObject)),
    0,
    Py_TPFLAGS_DEFAULT,
    shape_slots,
};

}  // namespace

PyObject* shape_type() {
    static PyObject* type = nullptr;
    if (type == nullptr) type = PyType_FromSpec(&shape_spec);
    return type;
}

}  // namespace morvik::pymod
