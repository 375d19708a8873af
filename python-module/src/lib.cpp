// Module initialisation of morvik._native and the table of its functions.
#include <Python.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

#include "binder.hpp"
#include "functions.hpp"
#include "shape_type.hpp"

#ifndef MORVIK_VERSION
#error "MORVIK_VERSION (the version of pyproject.toml) is set by python-module/CMakeLists.txt"
#endif

namespace morvik::pymod {

namespace {

// One row of the function table. The parameter list describes the Python side and the remaining
// fields come from the C++ body, so a row holds all that is needed to build the docstring,
// register the function and run it.
struct FunctionDef {
    const char* name;
    ParamList params;
    const char* doc_body;  // the docstring after the text signature
    Invoker invoke;
    // Counted from the body's own C++ signature rather than typed in by hand, which is what makes
    // the comparison with params.count below meaningful.
    std::size_t body_arity;
};

// The body is a template argument, so each one gets its own invoke<Body> whose address fits the
// common Invoker type. Bodies with quite different C++ signatures can therefore sit in one array.
template <auto Body>
constexpr FunctionDef function(const char* name, ParamList params, const char* doc_body) {
    return FunctionDef{name, params, doc_body, &invoke<Body>, python_arity_v<Body>};
}

// The module's functions, in the order in which they are added to it: the one statement of their
// names, parameters, defaults and docstrings. python/morvik/_native.pyi states the same for type
// checkers; tests/test_module.py fails when the two disagree.
constexpr std::array FUNCTIONS = {
    function<multi_bond_offset>(
        "multi_bond_offset", {required("length")},
        "Parallel spacing for double/triple strokes (RDKit `multipleBondOffset`)."),
    function<centered_displacements>(
        "centered_displacements", {required("order"), required("off")},
        "Signed offsets of a centered multiple bond along the left normal."),
    function<depict_molecule>(
        "depict_molecule", {required("molecule_json")},
        "Paint one molecule: `MoleculeIn` JSON → `Scene` JSON (MVP ABI)."),
    function<element_symbol>(
        "element_symbol", {required("z")},
        "Element symbol for atomic number (`0` → ``*``, `1` → ``H``, …)."),
    function<atomic_number>(
        "atomic_number", {required("symbol")},
        "Atomic number for an element symbol (case-insensitive)."),
    function<kabsch_2d>(
        "kabsch_2d", {required("src"), required("dst"), defaulted("allow_reflect", true)},
        "Kabsch 2D: paired ``src`` → ``dst``. Returns ``(cos, sin, tx, ty, det)``."),
    function<rigid_align_coords>(
        "rigid_align_coords", {required("template"), required("other"), required("mapping")},
        "Rigid-align ``other`` coords onto a template.\n"
        "\n"
        "``template`` / ``other`` are ``(index, x, y)``. ``mapping`` is\n"
        "``(other_index, template_index)``. Returns transformed ``(index, x, y)``."),
    function<plotdot_rings>(
        "plotdot_rings", {required("z"), defaulted("levels", 4)},
        "PlotDot rings for one normalized score `z`."),
    function<plotdot_disks>(
        "plotdot_disks", {required("zs"), required("coords"), defaulted("levels", 4)},
        "PlotDot disks: list of `(radius_frac, color_z, x, y)`."),
    function<capsule_halo_path_d>(
        "capsule_halo_path_d",
        {required("x1"), required("y1"), required("x2"), required("y2"), required("ink_radius"),
         required("grow")},
        "SVG path `d` for a capsule ink halo (bond shaft knockout)."),
    function<disk_halo_path_d>(
        "disk_halo_path_d",
        {required("cx"), required("cy"), required("ink_radius"), required("grow")},
        "SVG path `d` for a disk ink halo."),
    function<ruv_layout_json>(
        "ruv_layout_json", {required("graph_json")},
        "Lay out an RUV JSON graph; returns laid-out JSON (native gorsan)."),
    function<face_metrics>(
        "face_metrics", {defaulted("style", "regular")},
        "`(upem, ascent, descent, line_gap, cap_height, x_height, stem_em)`."),
    function<glyph_metrics>(
        "glyph_metrics", {required("ch"), defaulted("style", "regular")},
        "`(advance, ink_xmin, ink_ymin, ink_xmax, ink_ymax)` — ink may be None via NaN "
        "sentinel…  \n"
        "Returns `(advance, Option<(xmin,ymin,xmax,ymax)>)`."),
    function<outline_run_em>(
        "outline_run_em", {required("text"), defaulted("style", "regular")},
        "Outline plain text in font space; returns `(Shape|None, advance_em)`."),
    function<compile_text_shapes>(
        "compile_text_shapes",
        {required("text"), required("x"), required("y"), required("font_size"),
         defaulted("anchor", "middle"), defaulted("style", "regular")},
        "Compile plain text to SVG-space Shape."),
    function<place_backbone>(
        "place_backbone",
        {required("atoms"), required("bonds"), defaulted("font_size", none_default),
         defaulted("weight", none_default)},
        "Returns `(bond_ends, labels)` where each bond end is `(x1,y1,x2,y2)` and\n"
        "each label is `None` or\n"
        "`(text, origin_x, y, atom_x, atom_y, side, clearance, path_d, raw)`\n"
        "with `side` in `{\"east\",\"west\",\"north\",\"south\"}`."),
    function<split_atom_label>(
        "split_atom_label", {required("raw")},
        "Split label into `(center, traveling)` parts."),
    function<compose_atom_label>(
        "compose_atom_label", {required("center"), required("traveling"), required("side")},
        "Compose display string for a side (`\"east\"` / `\"west\"`)."),
    function<label_ink_shape>(
        "label_ink_shape",
        {required("raw"), required("origin_x"), required("y"), required("atom_x"),
         required("atom_y"), required("side"), defaulted("font_size", none_default)},
        "Glyph ink shape for a placed chem label (halo occupancy)."),
};

// Compares counts alone: the kabsch_2d row lists three parameters, so its body must take three
// arguments. Two swapped names of the same row would still pass, so the order in a row has to be
// kept in step with the body by hand.
constexpr bool parameter_tables_match_bodies() {
    for (const FunctionDef& def : FUNCTIONS) {
        if (def.params.count != def.body_arity) return false;
    }
    return true;
}
static_assert(parameter_tables_match_bodies(),
              "a function's parameter table and its body take different argument counts");

// The interpreter passes a C function the module and the arguments but not the row it belongs to,
// so the row index is baked into the function's type. Index 0, for example, yields the entry that
// runs multi_bond_offset.
template <std::size_t I>
PyObject* entry(PyObject*, PyObject* args, PyObject* kwargs) {
    // Points into FUNCTIONS, which has static storage, so the signature is a compile-time constant
    // and nothing is built per call.
    static constexpr Signature sig{FUNCTIONS[I].name, &FUNCTIONS[I].params};
    return FUNCTIONS[I].invoke(sig, args, kwargs);
}

// The interpreter keeps pointers to the method records and their docstrings for as long as the
// functions live, so they are built once and never freed.
struct MethodTable {
    // Each record in defs points at the characters of the string with the same index. The array
    // has a fixed size and the table stays where it was allocated, so these pointers hold;
    // changing a string later would break them.
    std::array<std::string, FUNCTIONS.size()> docs;
    // Has no terminating null record, because create_module walks the array by its known size
    // instead of handing it to the interpreter as a list.
    std::array<PyMethodDef, FUNCTIONS.size()> defs{};
};

// Expands to one pair of assignments per row, run in index order by the comma fold. Within a pair
// the docstring must be stored first, since the record then takes a pointer to its characters.
template <std::size_t... I>
MethodTable* build_method_table(std::index_sequence<I...>) {
    auto* table = new MethodTable;
    ((table->docs[I] = docstring(FUNCTIONS[I].name, FUNCTIONS[I].params, FUNCTIONS[I].doc_body),
      table->defs[I] = PyMethodDef{
          FUNCTIONS[I].name,
          reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&entry<I>)),
          METH_VARARGS | METH_KEYWORDS, table->docs[I].c_str()}),
     ...);
    return table;
}

using ConstantValue = std::variant<const char*, double, bool>;

// The alternative held by the variant decides the Python type of the attribute, so 20.0 arrives as
// a float and true as a bool.
struct Constant {
    const char* name;
    ConstantValue value;
};

constexpr double BOND_PX = 20.0;
constexpr double STROKE_PX = BOND_PX * 0.042;  // 0.8400000000000001, one ulp above 0.84

// Added after the functions and the class, in this order, so these names close __all__. Being
// listed there also lets a star import pick up __version__, which its leading underscore would
// otherwise hide.
const std::array<Constant, 8> CONSTANTS = {{
    {"__version__", MORVIK_VERSION},
    {"BOND_PX", BOND_PX},
    {"OFFSET_PX", 3.0},
    {"STROKE_PX", STROKE_PX},
    {"SHADE_FRAC", 0.9},
    {"HAS_RUV", true},
    {"HAS_GEOM", true},
    {"HAS_FONT", true},
}};

// Returns an owned reference for each alternative, so the caller can treat them alike.
PyRef constant_object(const ConstantValue& value) {
    if (const auto* text = std::get_if<const char*>(&value)) {
        return checked(PyUnicode_FromString(*text));
    }
    if (const auto* number = std::get_if<double>(&value)) {
        return checked(PyFloat_FromDouble(*number));
    }
    // With the other two alternatives ruled out, the get cannot throw. True and False are shared
    // objects, so a reference is added here to balance the one that PyRef drops.
    return PyRef::borrow(std::get<bool>(value) ? Py_True : Py_False);
}

// Sets the attribute and appends its name to __all__ (created empty at the first addition).
void add(PyObject* module, PyRef& all, const char* name, PyObject* value) {
    // The caller passes an empty PyRef before the first addition. The module and this reference
    // then share one list object, so names appended later show up in the module's __all__ without
    // setting it again.
    if (!all) {
        all = checked(PyList_New(0));
        if (PyModule_AddObjectRef(module, "__all__", all.get()) < 0) throw PythonErrorSet{};
    }
    // Takes its own reference, so the caller keeps the one it holds. The attribute is set before
    // the name is listed, so __all__ gains no name whose attribute could not be set.
    if (PyModule_AddObjectRef(module, name, value) < 0) throw PythonErrorSet{};
    PyRef text = checked(PyUnicode_FromString(name));
    if (PyList_Append(all.get(), text.get()) < 0) throw PythonErrorSet{};
}

// m_size 0 (not -1): the interpreter then calls PyInit__native again for another interpreter
// instead of copying this module's dictionary, so the interpreter check below runs.
PyModuleDef native_module = {PyModuleDef_HEAD_INIT, "_native", "", 0, nullptr,
                             nullptr, nullptr, nullptr, nullptr};

// Builds a complete module or throws PythonErrorSet; on a throw the local references release what
// was made so far. The order of the steps is the order of __all__: functions, Shape, constants.
PyRef create_module() {
    // Built once even if a later step fails, so another attempt reuses the same records.
    static MethodTable* methods =
        build_method_table(std::make_index_sequence<FUNCTIONS.size()>{});
    // The definition carries no method list, so the new module starts without functions; the loop
    // below attaches them so that each also enters __all__.
    PyRef module = checked(PyModule_Create(&native_module));
    // Passed to each function as its __module__.
    PyRef module_name = checked(PyModule_GetNameObject(module.get()));
    PyRef all;
    // Iterates by reference on purpose: the function object keeps the address of its record, and a
    // loop copy would be gone after the iteration.
    for (PyMethodDef& def : methods->defs) {
        PyRef fn = checked(PyCFunction_NewEx(&def, module.get(), module_name.get()));
        add(module.get(), all, def.ml_name, fn.get());
    }
    // A borrowed reference to the cached class, so it is not put in a PyRef; add takes its own.
    PyObject* shape = shape_type();
    if (shape == nullptr) throw PythonErrorSet{};
    add(module.get(), all, "Shape", shape);
    for (const Constant& constant : CONSTANTS) {
        PyRef value = constant_object(constant.value);
        add(module.get(), all, constant.name, value.get());
    }
    return module;
}

}  // namespace

}  // namespace morvik::pymod

// The first successful call builds the module, and later calls from the same interpreter return
// that same object with a new reference.
PyMODINIT_FUNC PyInit__native(void) {
    using namespace morvik::pymod;
    // Only the first interpreter that imports the module may use it: its objects are shared
    // process-wide state.
    static std::int64_t owner_interpreter = -1;
    // Stays null until creation has succeeded, so a failed import can be tried again.
    static PyObject* module = nullptr;

    const std::int64_t id = PyInterpreterState_GetID(PyInterpreterState_Get());
    // A negative id means the call failed with an exception set. Valid ids start at 0, which is
    // why -1 can stand for "no owner yet" above.
    if (id < 0) return nullptr;
    if (owner_interpreter < 0) {
        // Claimed before the module is built, so the first interpreter remains the owner even if
        // its creation fails.
        owner_interpreter = id;
    } else if (id != owner_interpreter) {
        PyErr_SetString(PyExc_ImportError,
                        "morvik._native can only be used by the first interpreter that imports it");
        return nullptr;
    }
    if (module != nullptr) return Py_NewRef(module);
    return guarded([]() -> PyObject* {
        PyRef created = create_module();
        // Two references are needed: this one keeps the module alive for later calls, and the one
        // released below goes to the interpreter.
        module = Py_NewRef(created.get());
        return created.release();
    });
}
