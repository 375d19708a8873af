// The Python class Shape: an immutable wrapper round one core geom::ops::Shape.
#pragma once

#include <Python.h>

#include "binder.hpp"
#include "geom/ops/shape.hpp"
#include "py_ref.hpp"

namespace morvik::pymod {

// The class object, created on first use and kept for the life of the process. Returns a
// borrowed reference, or null with an exception set when it cannot be created.
PyObject* shape_type();

// A new Shape instance holding `shape`. A failure (only when memory runs out) ends the call in
// the abort exception (throws PythonErrorSet with the abort exception set).
PyRef new_shape(geom::ops::Shape shape);

// The core shape of an object known to be a Shape instance.
const geom::ops::Shape& core_shape(PyObject* instance);

// The argument kind "shape": a Shape instance; anything else raises
// TypeError "'<type>' object cannot be converted to 'Shape'".
struct ShapeArg {
    const geom::ops::Shape* shape = nullptr;
};

template <>
struct FromPython<ShapeArg> {
    static ShapeArg convert(PyObject* obj);
};

// A core shape as a result: a new Shape instance (copies the shape; use new_shape to move).
template <>
struct ToPython<geom::ops::Shape> {
    static PyObject* convert(const geom::ops::Shape& shape);
};

}  // namespace morvik::pymod
