// The Python class Shape.
#pragma once

#include <Python.h>

namespace morvik::pymod {

// The class object, created on first use and kept for the life of the process. Returns a
// borrowed reference, or null with an exception set when it cannot be created.
PyObject* shape_type();

}  // namespace morvik::pymod
