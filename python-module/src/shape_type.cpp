/*
 * Implements the Python class Shape as a heap type whose instances each own one core geometry
 * object. Callables with parameters pair a static parameter table with a typed body and go through
 * the binder's call, while argument-free methods and properties read the core directly. Geometry
 * results come back through new_shape, which wraps them in a fresh instance, so an operation
 * leaves the shape it was called on unchanged. The class itself is created on first use by
 * shape_type and cached; the conversions in both directions rely on it, so callers need no set-up
 * step.
 */
#include "shape_type.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "abort_exception.hpp"

namespace morvik::pymod {

namespace {

using geom::Point;
using geom::Ring;
using geom::ops::Shape;

// The instance layout: the object header and the owned core shape (never replaced).
struct ShapeObject {
    // Must stay the first member, because a PyObject pointer is cast straight to ShapeObject
    // wherever the core is reached.
    PyObject_HEAD
    Shape* core;
};

using PairArg = std::pair<double, double>;  // a point (x, y)

// Copies the points in order, without adding a closing point or dropping duplicates; an empty list
// gives an empty ring. The polyline and multipoint bodies use it too, where the result is just a
// sequence of points.
Ring to_ring(const std::vector<PairArg>& points) {
    Ring ring;
    ring.reserve(points.size());
    for (const auto& [x, y] : points) ring.push_back({x, y});
    return ring;
}

// --- Results -----------------------------------------------------------------------------------

PyRef point_object(const Point& p) {
    // If one of the floats cannot be made, the exception destroys this reference and with it the
    // partly filled tuple.
    PyRef tuple = checked(PyTuple_New(2));
    // PyTuple_SetItem takes over the reference it is given, hence the release; keeping it in the
    // PyRef as well would drop it twice.
    PyTuple_SetItem(tuple.get(), 0, checked(PyFloat_FromDouble(p.x)).release());
    PyTuple_SetItem(tuple.get(), 1, checked(PyFloat_FromDouble(p.y)).release());
    return tuple;
}

// The list is created at full length with null slots, each filled exactly once. Should a point
// fail midway, the list can still be released, since the interpreter tolerates null slots when
// freeing it.
PyRef ring_object(const Ring& ring) {
    PyRef list = checked(PyList_New(static_cast<Py_ssize_t>(ring.size())));
    for (std::size_t i = 0; i < ring.size(); ++i) {
        PyList_SetItem(list.get(), static_cast<Py_ssize_t>(i), point_object(ring[i]).release());
    }
    return list;
}

// Gives one (exterior, holes) tuple per polygon. Two polygons of which only the second has a hole
// become [(e0, []), (e1, [h0])], so holes is an empty list rather than None when there are none.
PyRef polygons_object(const std::vector<geom::ops::PolygonRings>& polygons) {
    PyRef list = checked(PyList_New(static_cast<Py_ssize_t>(polygons.size())));
    for (std::size_t i = 0; i < polygons.size(); ++i) {
        const geom::ops::PolygonRings& polygon = polygons[i];
        PyRef holes = checked(PyList_New(static_cast<Py_ssize_t>(polygon.holes.size())));
        for (std::size_t h = 0; h < polygon.holes.size(); ++h) {
            PyList_SetItem(holes.get(), static_cast<Py_ssize_t>(h),
                           ring_object(polygon.holes[h]).release());
        }
        PyRef entry = checked(PyTuple_New(2));
        PyTuple_SetItem(entry.get(), 0, ring_object(polygon.exterior).release());
        PyTuple_SetItem(entry.get(), 1, holes.release());
        // The list owns the tuple from here on, and the tuple already owns its exterior and holes,
        // so releasing the list frees the whole tree.
        PyList_SetItem(list.get(), static_cast<Py_ssize_t>(i), entry.release());
    }
    return list;
}

// Runs a result builder whose Python allocations may fail; such a failure becomes the abort
// exception.
template <class F>
PyObject* build_result(F&& build) {
    // The inner catch sees only Python failures and runs before guarded does; other C++ exceptions
    // pass it by and reach guarded unchanged.
    return guarded([&]() -> PyObject* {
        try {
            return std::forward<F>(build)().release();
        } catch (const PythonErrorSet&) {
            // Works on the exception that is pending in the interpreter, so it has to come before
            // the rethrow.
            convert_pending_to_abort();
            throw;
        }
    });
}

// --- Static constructors -----------------------------------------------------------------------

PyRef from_ring_body(std::vector<PairArg> ring) {
    return new_shape(Shape::from_ring(to_ring(ring)));
}

// The contours are handed over together in one call, because the even-odd rule decides inside and
// outside from all of them at once.
PyRef from_contours_evenodd_body(std::vector<std::vector<PairArg>> contours) {
    std::vector<Ring> rings;
    rings.reserve(contours.size());
    for (const auto& contour : contours) rings.push_back(to_ring(contour));
    return new_shape(Shape::from_contours_evenodd(rings));
}

// The core takes quad_segs first while Python takes it last. All four are numbers that convert
// into each other, so a mix-up in this order would still compile.
PyRef disk_body(double cx, double cy, double radius, std::uint32_t quad_segs) {
    return new_shape(Shape::disk(quad_segs, cx, cy, radius));
}

PyRef capsule_body(double x1, double y1, double x2, double y2, double radius) {
    return new_shape(Shape::capsule(x1, y1, x2, y2, radius));
}

// Since to_ring adds no closing point, the path reaches the core just as open or closed as the
// caller gave it.
PyRef polyline_buffer_body(std::vector<PairArg> pts, double radius) {
    return new_shape(Shape::polyline_buffer(to_ring(pts), radius));
}

PyRef multipoint_buffer_body(std::vector<PairArg> pts, double radius) {
    return new_shape(Shape::multipoint_buffer(to_ring(pts), radius));
}

PyRef annular_body(double cx, double cy, double r, double stroke_width) {
    return new_shape(Shape::annular(cx, cy, r, stroke_width));
}

// --- Methods -----------------------------------------------------------------------------------

PyRef buffer_body(const Shape& self, double dist) { return new_shape(self.buffer(dist)); }
PyRef halo_body(const Shape& self, double dist) { return new_shape(self.halo(dist)); }
// The argument is a pointer to the core inside the other instance, not a copy. It stays valid
// because the call's arguments hold that instance until the body returns. Both sides are only
// read, so a shape may be combined with itself.
PyRef union_body(const Shape& self, ShapeArg other) {
    return new_shape(self.union_(*other.shape));
}
// Unlike in union and xor, the order matters: other is taken away from self.
PyRef difference_body(const Shape& self, ShapeArg other) {
    return new_shape(self.difference(*other.shape));
}
PyRef xor_body(const Shape& self, ShapeArg other) { return new_shape(self.xor_(*other.shape)); }
PyRef translate_body(const Shape& self, double dx, double dy) {
    return new_shape(self.translate(dx, dy));
}
PyRef scale_body(const Shape& self, double sx, double sy, double ox, double oy) {
    return new_shape(self.scale(sx, sy, ox, oy));
}
PyRef contains_body(const Shape& self, double x, double y) {
    return to_python(self.contains(x, y));
}
PyRef horizontal_span_at_body(const Shape& self, double y) {
    return to_python(self.horizontal_span_at(y));
}

// --- Parameter tables --------------------------------------------------------------------------

// A callable with parameters: its short name (docstrings), its qualified name (errors), its
// parameters and whether it is a method.
struct CallableDef {
    const char* name;
    const char* qualified_name;
    ParamList params;
};

// These tables are template arguments of the entry functions, passed by reference, so they must be
// constants with static storage rather than locals. Their parameter order has to follow the body's
// argument order, as the build checks only the count.
constexpr CallableDef FROM_RING{"from_ring", "Shape.from_ring", {required("ring")}};
constexpr CallableDef FROM_CONTOURS{
    "from_contours_evenodd", "Shape.from_contours_evenodd", {required("contours")}};
// A call such as Shape.disk(0, 0, 5) leaves out the last parameter, and disk_body then receives 12
// for quad_segs.
constexpr CallableDef DISK{"disk", "Shape.disk",
                           {required("cx"), required("cy"), required("radius"),
                            defaulted("quad_segs", 12)}};
constexpr CallableDef CAPSULE{"capsule", "Shape.capsule",
                              {required("x1"), required("y1"), required("x2"), required("y2"),
                               required("radius")}};
constexpr CallableDef POLYLINE_BUFFER{"polyline_buffer", "Shape.polyline_buffer",
                                      {required("pts"), required("radius")}};
constexpr CallableDef MULTIPOINT_BUFFER{"multipoint_buffer", "Shape.multipoint_buffer",
                                        {required("pts"), required("radius")}};
constexpr CallableDef ANNULAR{"annular", "Shape.annular",
                              {required("cx"), required("cy"), required("r"),
                               required("stroke_width")}};
constexpr CallableDef BUFFER{"buffer", "Shape.buffer", {required("dist")}};
constexpr CallableDef HALO{"halo", "Shape.halo", {required("dist")}};
constexpr CallableDef UNION{"union", "Shape.union", {required("other")}};
constexpr CallableDef DIFFERENCE{"difference", "Shape.difference", {required("other")}};
constexpr CallableDef XOR{"xor", "Shape.xor", {required("other")}};
constexpr CallableDef TRANSLATE{"translate", "Shape.translate", {required("dx"), required("dy")}};
// scale(2, 3) reaches scale_body as 2, 3, 0.0, 0.0.
constexpr CallableDef SCALE{"scale", "Shape.scale",
                            {required("sx"), required("sy"), defaulted("ox", 0.0),
                             defaulted("oy", 0.0)}};
constexpr CallableDef CONTAINS{"contains", "Shape.contains", {required("x"), required("y")}};
constexpr CallableDef HORIZONTAL_SPAN_AT{"horizontal_span_at", "Shape.horizontal_span_at",
                                         {required("y")}};

// Pairs the qualified name with the address of the table's parameters, so an argument error can
// name Shape.disk rather than just disk.
template <const CallableDef& Def>
constexpr Signature signature_of() {
    return Signature{Def.qualified_name, &Def.params};
}

// The entry the interpreter calls for a static method, one instantiation per table and body. The
// first parameter is unnamed because a static method receives no instance there.
template <const CallableDef& Def, auto Body>
PyObject* static_entry(PyObject*, PyObject* args, PyObject* kwargs) {
    // DISK lists four parameters and disk_body takes four arguments; changing one without the
    // other stops the build.
    static_assert(python_arity_v<Body> == Def.params.count);
    static constexpr Signature sig = signature_of<Def>();
    return call<Body>(sig, args, kwargs);
}

// As static_entry, but the instance's core is passed ahead of the converted arguments.
template <const CallableDef& Def, auto Body>
PyObject* method_entry(PyObject* self, PyObject* args, PyObject* kwargs) {
    // The 1 leaves the leading self out of the count: translate_body takes three arguments, of
    // which two remain to match dx and dy.
    static_assert(python_arity_v<Body, 1> == Def.params.count);
    static constexpr Signature sig = signature_of<Def>();
    // No type check is needed on self, since the interpreter's method descriptor has already
    // refused objects of another class.
    return call<Body>(sig, args, kwargs, core_shape(self));
}

// --- Callables without arguments, properties, truth value ----------------------------------------

PyObject* empty_entry(PyObject*, PyObject*) {
    // Registered with METH_NOARGS, so the interpreter itself rejects arguments and no signature is
    // involved.
    return build_result([] { return new_shape(Shape()); });
}

PyObject* simplify_entry(PyObject* self, PyObject*) {
    return guarded([&] { return new_shape(core_shape(self).simplify()).release(); });
}

PyObject* to_svg_d_entry(PyObject* self, PyObject*) {
    return guarded([&] { return to_python(core_shape(self).to_svg_d()).release(); });
}

PyObject* polygons_entry(PyObject* self, PyObject*) {
    // Uses build_result rather than plain guarded because polygons_object makes many Python
    // objects of its own, and a failure of one of them must end up as the abort exception.
    return build_result([&] { return polygons_object(core_shape(self).polygons_rings()); });
}

// The unnamed second parameter of the getters is the closure from the property table, which is
// null there. Values are asked of the core at each access and not stored in the instance.
PyObject* get_is_empty(PyObject* self, void*) {
    return guarded([&] { return to_python(core_shape(self).is_empty()).release(); });
}

PyObject* get_area(PyObject* self, void*) {
    return guarded([&] { return to_python(core_shape(self).area()).release(); });
}

PyObject* get_bounds(PyObject* self, void*) {
    return guarded([&] {
        std::optional<std::tuple<double, double, double, double>> value;
        // The core's struct is repacked as a plain tuple in the order xmin, ymin, xmax, ymax, so
        // bounds of 0 to 4 in x and 1 to 3 in y give (0, 1, 4, 3). When the core reports no
        // bounds, the optional stays empty.
        if (const auto b = core_shape(self).bounds()) value.emplace(b->xmin, b->ymin, b->xmax, b->ymax);
        return to_python(value).release();
    });
}

PyObject* get_centroid(PyObject* self, void*) {
    return guarded([&] {
        std::optional<std::tuple<double, double>> value;
        // As with the bounds, a shape without a centroid leaves the optional empty instead of
        // producing made-up coordinates.
        if (const auto c = core_shape(self).centroid()) value.emplace(c->x, c->y);
        return to_python(value).release();
    });
}

PyObject* get_has_holes(PyObject* self, void*) {
    return guarded([&] { return to_python(core_shape(self).has_holes()).release(); });
}

PyObject* get_point_count(PyObject* self, void*) {
    return guarded([&] { return to_python(core_shape(self).point_count()).release(); });
}

// Makes an empty shape false in a condition; without this slot every instance would count as true.
// The slot's error value, -1, is not used.
int shape_bool(PyObject* self) { return core_shape(self).is_empty() ? 0 : 1; }

// Calling the class from Python ends here in a TypeError. Instances are made by new_shape, which
// goes to the allocator directly and so does not pass through this slot.
PyObject* shape_new(PyTypeObject* type, PyObject*, PyObject*) {
    PyObject* name = PyType_GetName(type);
    if (name == nullptr) return nullptr;
    // Formats the name object itself, so the message reads "No constructor defined for Shape"
    // after the renaming done in shape_type.
    PyErr_Format(PyExc_TypeError, "No constructor defined for %U", name);
    Py_DECREF(name);
    return nullptr;
}

// The order is fixed: the type is read while the instance still exists, the core is deleted before
// the memory that points to it, and the type's reference is dropped last because the free function
// is looked up on it.
void shape_dealloc(PyObject* self) {
    PyTypeObject* type = Py_TYPE(self);
    delete reinterpret_cast<ShapeObject*>(self)->core;
    // The class sets no free function of its own, so this finds the inherited one that matches the
    // inherited allocator used in new_shape.
    auto free_slot = reinterpret_cast<freefunc>(PyType_GetSlot(type, Py_tp_free));
    free_slot(self);
    Py_DECREF(type);  // instances of heap types own a reference to their type
}

// --- The class ---------------------------------------------------------------------------------

template <class F>
PyCFunction as_cfunction(F* f) {
    // Hides the real parameter list, which may have three entries where PyCFunction has two. The
    // interpreter goes by the flags in the method record, so these must fit the function:
    // WITH_KEYWORDS for three parameters, METH_NOARGS for two.
    return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(f));
}

constexpr int WITH_KEYWORDS = METH_VARARGS | METH_KEYWORDS;

// The interpreter keeps pointers to these records and their docstrings for the life of the
// class, which lives until the process ends: they are built once and never freed.
struct ClassTables {
    std::vector<std::string> docs;
    // The slot table stores the address of the first element, so the vector must not grow once the
    // slots are filled in.
    std::vector<PyMethodDef> methods;
    // Six properties and the null record that ends the list. Adding a property means raising the
    // size as well.
    std::array<PyGetSetDef, 7> properties{};
    // Six slots and the terminating zero entry.
    std::array<PyType_Slot, 7> slots{};

    // Stores the docstring and returns a pointer into it, which is only sound while docs keeps its
    // elements in place. The method flag is passed on to docstring so that the text can differ
    // between instance and static methods.
    const char* doc(const CallableDef& def, bool method, const char* body = "") {
        docs.push_back(docstring(def.name, def.params, body, method));
        return docs.back().c_str();
    }
    const char* doc_no_args(const char* name, bool method, const char* body = "") {
        docs.push_back(docstring(name, ParamList{}, body, method));
        return docs.back().c_str();
    }
};

// Fills the tables in the order of their dependence: docstrings, the methods that point at them,
// the properties, and last the slots that point at both lists.
ClassTables* build_class_tables() {
    auto* t = new ClassTables;
    // Each of the 20 methods adds one string, which leaves room for 12 more. Beyond 32 the strings
    // would move and the records already written would point at freed memory.
    t->docs.reserve(32);  // c_str() pointers must stay valid: no reallocation
    const int STATIC = METH_STATIC;
    // Three things in a row must agree: static_entry goes with STATIC and a false method flag,
    // method_entry with no STATIC and a true one. The null record at the end is how the
    // interpreter finds the end of the list.
    t->methods = {
        {"empty", as_cfunction(&empty_entry), METH_NOARGS | STATIC, t->doc_no_args("empty", false)},
        {"from_ring", as_cfunction(&static_entry<FROM_RING, from_ring_body>),
         WITH_KEYWORDS | STATIC, t->doc(FROM_RING, false)},
        {"from_contours_evenodd",
         as_cfunction(&static_entry<FROM_CONTOURS, from_contours_evenodd_body>),
         WITH_KEYWORDS | STATIC, t->doc(FROM_CONTOURS, false)},
        {"disk", as_cfunction(&static_entry<DISK, disk_body>), WITH_KEYWORDS | STATIC,
         t->doc(DISK, false)},
        {"capsule", as_cfunction(&static_entry<CAPSULE, capsule_body>), WITH_KEYWORDS | STATIC,
         t->doc(CAPSULE, false)},
        {"polyline_buffer", as_cfunction(&static_entry<POLYLINE_BUFFER, polyline_buffer_body>),
         WITH_KEYWORDS | STATIC, t->doc(POLYLINE_BUFFER, false)},
        {"multipoint_buffer",
         as_cfunction(&static_entry<MULTIPOINT_BUFFER, multipoint_buffer_body>),
         WITH_KEYWORDS | STATIC, t->doc(MULTIPOINT_BUFFER, false)},
        {"annular", as_cfunction(&static_entry<ANNULAR, annular_body>), WITH_KEYWORDS | STATIC,
         t->doc(ANNULAR, false)},
        {"buffer", as_cfunction(&method_entry<BUFFER, buffer_body>), WITH_KEYWORDS,
         t->doc(BUFFER, true)},
        {"halo", as_cfunction(&method_entry<HALO, halo_body>), WITH_KEYWORDS, t->doc(HALO, true)},
        {"simplify", as_cfunction(&simplify_entry), METH_NOARGS, t->doc_no_args("simplify", true)},
        {"union", as_cfunction(&method_entry<UNION, union_body>), WITH_KEYWORDS,
         t->doc(UNION, true)},
        {"difference", as_cfunction(&method_entry<DIFFERENCE, difference_body>), WITH_KEYWORDS,
         t->doc(DIFFERENCE, true)},
        {"xor", as_cfunction(&method_entry<XOR, xor_body>), WITH_KEYWORDS, t->doc(XOR, true)},
        {"translate", as_cfunction(&method_entry<TRANSLATE, translate_body>), WITH_KEYWORDS,
         t->doc(TRANSLATE, true)},
        {"scale", as_cfunction(&method_entry<SCALE, scale_body>), WITH_KEYWORDS,
         t->doc(SCALE, true)},
        {"contains", as_cfunction(&method_entry<CONTAINS, contains_body>), WITH_KEYWORDS,
         t->doc(CONTAINS, true)},
        {"to_svg_d", as_cfunction(&to_svg_d_entry), METH_NOARGS, t->doc_no_args("to_svg_d", true)},
        {"horizontal_span_at",
         as_cfunction(&method_entry<HORIZONTAL_SPAN_AT, horizontal_span_at_body>), WITH_KEYWORDS,
         t->doc(HORIZONTAL_SPAN_AT, true)},
        {"polygons", as_cfunction(&polygons_entry), METH_NOARGS,
         t->doc_no_args("polygons", true,
                        "List of `(exterior, holes)` rings for introspection / annotate.")},
        {nullptr, nullptr, 0, nullptr},
    };
    // The null setters make the properties read-only, so assigning to one raises AttributeError.
    t->properties = {{
        {"is_empty", get_is_empty, nullptr, "", nullptr},
        {"area", get_area, nullptr, "", nullptr},
        {"bounds", get_bounds, nullptr, "", nullptr},
        {"centroid", get_centroid, nullptr, "", nullptr},
        {"has_holes", get_has_holes, nullptr, "", nullptr},
        {"point_count", get_point_count, nullptr, "", nullptr},
        {nullptr, nullptr, nullptr, nullptr, nullptr},
    }};
    // Must follow the two assignments above, as it stores the addresses of their data. Allocation
    // and free are not listed and are thus inherited.
    t->slots = {{
        {Py_tp_doc, const_cast<char*>("Multipolygon geometry (Shapely stand-in).")},
        {Py_tp_new, reinterpret_cast<void*>(shape_new)},
        {Py_tp_dealloc, reinterpret_cast<void*>(shape_dealloc)},
        {Py_tp_methods, t->methods.data()},
        {Py_tp_getset, t->properties.data()},
        {Py_nb_bool, reinterpret_cast<void*>(shape_bool)},
        {0, nullptr},
    }};
    return t;
}

}  // namespace

// Returns a borrowed reference, or null with a Python exception set. The result is cached only on
// success, so a later call tries again after a failure.
PyObject* shape_type() {
    static PyObject* type = nullptr;
    if (type == nullptr) {
        // Static separately from the type, so a repeated attempt to create the class reuses the
        // same records.
        static ClassTables* tables = build_class_tables();
        // Named as a builtin (a dotted name, so that no module warning is raised): __module__
        // "builtins", __name__ and __qualname__ "Shape". No base-type flag: it cannot be subclassed. No
        // dictionary or weak-reference offsets: instances take no attributes or weak references.
        static PyType_Spec spec = {
            "builtins.Shape",
            static_cast<int>(sizeof(ShapeObject)),
            0,
            Py_TPFLAGS_DEFAULT,
            tables->slots.data(),
        };
        PyObject* created = PyType_FromSpec(&spec);
        if (created == nullptr) return nullptr;
        // Renaming a heap type sets its C-level name too: representations and the interpreter's
        // messages then name it 'Shape' alone while __module__ stays "builtins".
        PyObject* short_name = PyUnicode_FromString("Shape");
        // A failed string creation is folded into the same -1 as a failed assignment, leaving a
        // single error path below.
        const int renamed =
            short_name == nullptr ? -1 : PyObject_SetAttrString(created, "__name__", short_name);
        Py_XDECREF(short_name);
        if (renamed < 0) {
            Py_DECREF(created);
            return nullptr;
        }
        // Reached only with the renaming done, so no caller gets to see a class under its first
        // name.
        type = created;
    }
    return type;
}

// Casts without checking: the caller must know that the object is a Shape. The reference is valid
// only as long as the instance lives.
const Shape& core_shape(PyObject* instance) {
    return *reinterpret_cast<ShapeObject*>(instance)->core;
}

// The single place where instances are made. It takes the shape by value and moves it into the
// core, and a Python failure on the way is turned into the abort exception before PythonErrorSet
// is thrown.
PyRef new_shape(Shape shape) {
    PyObject* type = shape_type();
    if (type == nullptr) {
        convert_pending_to_abort();
        throw PythonErrorSet{};
    }
    auto* type_object = reinterpret_cast<PyTypeObject*>(type);
    auto alloc = reinterpret_cast<allocfunc>(PyType_GetSlot(type_object, Py_tp_alloc));
    // The inherited allocator returns zeroed memory and takes the reference to the type that
    // shape_dealloc gives back. The 0 says that no variable-size items follow the struct.
    PyRef instance(alloc(type_object, 0));
    if (!instance) {
        convert_pending_to_abort();
        throw PythonErrorSet{};
    }
    // A failed allocation here leaves the core null; the dealloc then deletes nothing.
    reinterpret_cast<ShapeObject*>(instance.get())->core = new Shape(std::move(shape));
    return instance;
}

// Accepts only instances of this class and refuses other objects with a conversion error. The
// result borrows the core from the object, so it must not outlive it.
ShapeArg FromPython<ShapeArg>::convert(PyObject* obj) {
    PyObject* type = shape_type();
    if (type == nullptr) throw PythonErrorSet{};
    if (!PyObject_TypeCheck(obj, reinterpret_cast<PyTypeObject*>(type))) {
        raise_cannot_convert(obj, "Shape");
    }
    return ShapeArg{&core_shape(obj)};
}

// Copies the shape into the new instance, since the caller's object is only lent by reference and
// the instance has to own its core.
PyObject* ToPython<Shape>::convert(const Shape& shape) {
    return guarded([&] { return new_shape(shape).release(); });
}

}  // namespace morvik::pymod
